// The subset construction on demand, shared by determinisation, products and
// comparisons. Internal to the library.
#ifndef TRAMORA_OPERACIONES_SUBCONJUNTOS_H_
#define TRAMORA_OPERACIONES_SUBCONJUNTOS_H_

#include <cstdint>
#include <vector>

#include "operaciones/denso.h"

namespace operaciones {

// The deterministic automaton of an automaton with empty moves, built one
// subset at a time as callers ask for successors. Subsets are closed under
// empty moves, held as ascending lists of states and numbered in the order
// they are found; the empty subset is a state like any other (it accepts
// nothing). Reads the automaton it was given, which must outlive it.
class CSubconjuntos {
 public:
  // simbolos: the alphabet of the result, which must hold the automaton's.
  CSubconjuntos(const CDenso& afn, const std::vector<CString>& simbolos,
                long long limite);
  CSubconjuntos(const CSubconjuntos&) = delete;
  CSubconjuntos& operator=(const CSubconjuntos&) = delete;

  // The subset of the initial state (the empty one without it); kNinguno
  // when the bound was reached.
  int Inicial();
  // The successor of subset s on symbol a of the result's alphabet; the
  // whole row of s is made at the first call. kNinguno when the bound was
  // reached.
  int Sucesor(int s, int a) {
    if (!hecha_[s] && !HacerFila(s)) return kNinguno;
    return filas_[int64_t(s) * k_ + a];
  }
  bool EsFinal(int s) const { return final_[s] != 0; }
  int Cantidad() const { return static_cast<int>(final_.size()); }
  // "{x,y}" from the members' names without blanks; with simple and a
  // deterministic automaton, a single member's own name ("{}" for none).
  CString Nombre(int s, bool simple) const;
  bool Determinista() const { return determinista_; }

 private:
  bool HacerFila(int s);
  // Closes v under empty moves, sorts it and finds or adds its subset.
  int Subconjunto(std::vector<int>* v);

  const CDenso& afn_;
  const int k_;
  const long long limite_;
  bool determinista_;
  std::vector<int> columna_;   // afn column -> symbol of the result
  std::vector<int> miembros_;  // the subsets' states, one after another
  std::vector<int64_t> comienzo_{0};
  std::vector<uint8_t> final_;
  std::vector<uint64_t> huella_;  // hash of each subset
  std::vector<int> tabla_;        // open addressing: subset or kNinguno
  std::vector<int> filas_;        // k_ successors per subset
  std::vector<uint8_t> hecha_;
  std::vector<int> marca_;  // per afn state: last closure that met it
  int sello_ = 0;
  std::vector<std::vector<int>> cubetas_;  // targets per symbol of a row
  std::vector<int> pila_;
};

}  // namespace operaciones

#endif  // TRAMORA_OPERACIONES_SUBCONJUNTOS_H_
