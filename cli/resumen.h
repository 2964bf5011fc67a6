// The short view of an automaton that `automata` prints by default (with the
// transition table of cli/tabla.h), its data as JSON, and the lookup of its
// states that both go through.
#ifndef TRAMORA_CLI_RESUMEN_H_
#define TRAMORA_CLI_RESUMEN_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/comun.h"

class CVisualAF;
class CVisualEstado;

// The states of an automaton by row (their list order) and by id: the first
// state with each id, as the automaton's own lookup finds it. An automaton
// whose ids are its rows (the construction's) costs one pointer per state.
class CEstadosPorId {
 public:
  explicit CEstadosPorId(CVisualAF* a);
  int Cantidad() const { return static_cast<int>(estados_.size()); }
  CVisualEstado* Estado(int fila) const { return estados_[fila]; }
  // The row of the first state with the id; -1 when no state has it.
  int Fila(int id) const;

 private:
  std::vector<CVisualEstado*> estados_;
  // (id, first row with it) in id order; empty when every id is its row.
  std::vector<std::pair<int, int>> filas_;
};

// States, transitions, alphabet, initial and final states: a few lines.
std::vector<std::string> ResumenDeAutomata(CVisualAF* a);

// The lists below are made as they are printed, one element at a time; each
// keeps the automaton alive until then.
// [{"nombre", "inicial", "final", "posicion": {"x", "y"}}, ...]
CJson EstadosJson(std::shared_ptr<CVisualAF> a);
// [{"origen", "destino", "etiquetas": [...]}, ...]; "" is the empty word.
CJson TransicionesJson(std::shared_ptr<CVisualAF> a);
// The lines of the automaton's last description.
CJson DescripcionJson(std::shared_ptr<CVisualAF> a);
// The alphabet's symbols in byte order (the table's columns), without
// the empty word.
std::vector<std::string> SimbolosDeAutomata(CVisualAF* a);

#endif  // TRAMORA_CLI_RESUMEN_H_
