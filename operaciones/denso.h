// The dense form of a finite automaton that every operation of operaciones/
// works on, and the algorithms over it. Internal to the library: not
// installed; the public interface is operaciones/operaciones.h.
//
// States are 0 .. Estados() - 1, symbols 0 .. Simbolos() - 1 in byte-wise
// order, and column Simbolos() holds the empty moves. The moves of each cell
// (state, column) are one contiguous run of targets, ascending and without
// repeats; a deterministic automaton has at most one target per cell and no
// empty moves.
#ifndef TRAMORA_OPERACIONES_DENSO_H_
#define TRAMORA_OPERACIONES_DENSO_H_

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "operaciones/operaciones.h"
#include "plataforma/cadena.h"

class CVisualAF;

namespace operaciones {

constexpr int kNinguno = -1;

// An allocator whose construction without a value leaves the element as it
// is: a table sized first and written after is not filled with zeros in
// between (for a minimal automaton of 10^6 x 26 moves, a pass of 104 MB).
template <typename T>
struct CSinLlenar : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = CSinLlenar<U>;
  };
  CSinLlenar() = default;
  template <typename U>
  CSinLlenar(const CSinLlenar<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

struct CDenso {
  std::vector<CString> simbolos;  // byte-wise order, distinct, non-empty
  std::vector<CString> nombres;   // one per state, or none at all
  int inicial = kNinguno;         // kNinguno: the empty language
  std::vector<uint8_t> finales;   // one per state
  // Cell (q, c) holds destinos[inicio[q * Columnas() + c] ..
  // inicio[q * Columnas() + c + 1]). An empty `inicio` is the flat form of
  // a complete deterministic automaton: cell (q, c) holds destinos[q *
  // Simbolos() + c] alone and there are no empty moves (a large table then
  // needs no cell starts, which would take twice its room). Only Minimizar
  // makes it, and only AVisual, Restringir, Coalcanzables and QuitarMuertos
  // read it; the accessors below are for the cell starts alone, so that no
  // other walk tests the form at every cell.
  std::vector<int64_t> inicio{0};
  std::vector<int, CSinLlenar<int>> destinos;  // resize leaves new ones unset

  int Estados() const { return static_cast<int>(finales.size()); }
  int Simbolos() const { return static_cast<int>(simbolos.size()); }
  int Columnas() const { return Simbolos() + 1; }
  int Vacia() const { return Simbolos(); }  // the empty-move column
  bool Plano() const { return inicio.empty(); }
  // Where the cells of row q before column c end (c <= Columnas()).
  int64_t Borde(int q, int c) const {
    return inicio[int64_t(q) * Columnas() + c];
  }
  const int* Desde(int q, int c) const { return destinos.data() + Borde(q, c); }
  const int* Hasta(int q, int c) const {
    return destinos.data() + Borde(q, c + 1);
  }
  // The one target of a deterministic cell, kNinguno when empty.
  int Destino(int q, int c) const {
    const int64_t i = Borde(q, c);
    return i < Borde(q, c + 1) ? destinos[i] : kNinguno;
  }
  bool EsDeterminista() const;

  // Building, one state at a time in state order: a state, then the cells
  // of its row from column 0 on. Targets are appended to the last open
  // cell; CerrarCelda moves to the next column. Not for the flat form.
  int AgregarEstado(uint8_t final, CString nombre = CString());
  void AgregarDestino(int destino) { destinos.push_back(destino); }
  void CerrarCelda() { inicio.push_back(int64_t(destinos.size())); }
};

// The automaton's dense form, with the extra symbols added to its alphabet.
// False (and *estado set) when a transition names a missing state.
bool DesdeVisual(CVisualAF* a, const CStringList* extra, CDenso* d,
                 int* estado);
// A new visual automaton, owned by the caller, with d's states in order;
// repeated or missing names are made unique.
CVisualAF* AVisual(const CDenso& d);

// The union of two symbol lists, byte-wise ordered.
std::vector<CString> UnirAlfabetos(const std::vector<CString>& a,
                                   const std::vector<CString>& b);

// The states quedan[q] != 0, renumbered in order, with the moves between them.
CDenso Restringir(const CDenso& d, const std::vector<uint8_t>& quedan);
// Which states the initial state reaches, and which reach a final state.
std::vector<uint8_t> Alcanzables(const CDenso& d);
std::vector<uint8_t> Coalcanzables(const CDenso& d);
// The closure under empty moves of every state taken away.
CDenso SinVacias(const CDenso& d);

// The complete subset construction over d's alphabet, numbering subsets
// breadth first. With nombresSimples, a deterministic d keeps its own names
// (the subsets are single states). False when the bound was reached.
bool Determinizar(const CDenso& d, long long limite, bool nombresSimples,
                  CDenso* r);
// The minimal complete deterministic automaton of a deterministic one
// (partial, or with unreachable states, or none), numbered breadth first from
// the initial state; without names (AVisual names them "q0", "q1", ...), in
// the flat form.
CDenso Minimizar(const CDenso& dfa);
// Without the states from which no word is accepted (a deterministic
// automaton stays deterministic).
CDenso QuitarMuertos(const CDenso& d);

// How a product state accepts.
enum OperacionProducto { kInterseccion, kUnion, kDiferencia };
// The accessible product of the two automata (made deterministic on the
// fly) over the union of their alphabets. False when the bound was reached.
bool Producto(const CDenso& a, const CDenso& b, OperacionProducto op,
              long long limite, CDenso* r);

// The walk of the product of a and b (determinised on the fly) in
// length-then-alphabet order, looking for the first word accepted by a
// and not by b and the other way round. Stops when each wanted kind has been
// found (with unaBasta, when either has), or the product is exhausted.
struct CBusquedaDiferencias {
  bool buscarSoloPrimero = true;
  bool buscarSoloSegundo = true;
  bool unaBasta = false;
  bool limiteAlcanzado = false;
  bool haySoloPrimero = false, haySoloSegundo = false;
  std::vector<int> soloPrimero, soloSegundo;  // symbols of simbolos
  std::vector<CString> simbolos;              // the union alphabet
};
void BuscarDiferencias(const CDenso& a, const CDenso& b, long long limite,
                       CBusquedaDiferencias* r);

// Language queries on any automaton.
bool EsVacio(const CDenso& d);
bool EsFinito(const CDenso& d);
// Counts of words of length 0 .. largo of a deterministic automaton; false
// when the work would pass the bound.
bool ContarPalabras(const CDenso& dfa, int largo, long long limite,
                    std::vector<std::string>* r);
// The first words of a deterministic automaton without dead states; false
// when the work bound was reached first.
bool PrimerasPalabras(const CDenso& dfa, int cantidad, int largoMaximo,
                      long long limite, std::vector<std::vector<int>>* r);

}  // namespace operaciones

#endif  // TRAMORA_OPERACIONES_DENSO_H_
