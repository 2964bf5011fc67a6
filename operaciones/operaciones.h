// Operations on finite automata: removal of empty moves, trimming, subset
// construction, minimisation, complement, products, and decisions on
// languages (equivalence, inclusion, emptiness, finiteness, words by
// length).
//
// Every operation reads a CVisualAF and never changes it; results are new
// automata owned by the caller, without layout (call Generar to place them).
// Each automaton is read once into one dense internal form that every
// operation shares.
//
// How an automaton is read:
//   - its states in list order; a transition names its states by id, the
//     first state in list order with that id;
//   - the initial state is the first state flagged initial; without one the
//     language is empty;
//   - each label is one symbol, of any number of characters; the empty label
//     and "\x80" are the empty word;
//   - its alphabet is the symbols of its alphabet list and of its labels,
//     together with the extra symbols of the options, ordered byte-wise. That
//     order is the order of columns, of the breadth-first walks that number
//     result states, and of words ("length-then-alphabet": shorter words
//     first, words of one length by their first differing symbol).
//
// Names of result states:
//   - subset construction: "{" and the names of the states of the subset,
//     blanks removed, joined by ",", then "}": "{e0,e2,e10}". Names are
//     ordered byte-wise except that runs of digits compare as numbers; "{}"
//     is the empty subset. Subsets are closed under empty moves;
//   - minimisation: "q0", "q1", ... in breadth-first order from the initial
//     state, symbols in order, so that automata of one language over one
//     alphabet give the same result, byte for byte once laid out and saved;
//   - products: "(x,y)" from the names of the two deterministic operands
//     (an operand that is deterministic already keeps its own names);
//   - a name already taken gets "'" appended until it is free.
// Deterministic results (subsets, minimisation, complement, products) hold
// only the states reachable from the initial state, numbered breadth first;
// EliminarVacias, Accesibles and Podar keep the input's states, names and
// order.
#ifndef TRAMORA_OPERACIONES_OPERACIONES_H_
#define TRAMORA_OPERACIONES_OPERACIONES_H_

#include <string>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"

class CVisualAF;

// What became of an operation.
enum EstadoOperacionAF {
  kOperacionHecha = 0,
  kEstadoInexistente = 1,  // a transition names an id that no state has
  kLimiteAlcanzado = 2,    // the bound on states was reached
};

// A word: its symbols in order (the empty word has none).
typedef std::vector<CString> CPalabraAF;

struct TRAMORA_API COpcionesAF {
  // Default bound on the states that one operation builds.
  static constexpr long long kLimite = 10000000;

  // Most states a deterministic result, a product or a comparison may hold
  // before the operation stops with kLimiteAlcanzado (subset contents count
  // too: at most 16 input states per allowed state on average).
  long long limite = kLimite;
  // Deterministic results: 1 complete (every state has a move on every
  // symbol, with a state that accepts nothing where needed); 0 without the
  // states from which no word is accepted.
  int completo = 1;
  // Symbols added to the alphabet of every operand (not owned; may be null).
  const CStringList* alfabeto = nullptr;
  // Deterministic results named "q0", "q1", ... in their order (short names
  // for drawings).
  int renombrar = 0;
};

// How two languages L1 and L2 stand.
struct TRAMORA_API CComparacionAF {
  enum Relacion {
    kIguales,
    kPrimeroIncluido,  // L1 strictly inside L2
    kSegundoIncluido,  // L2 strictly inside L1
    kDistintos,        // neither inside the other
  };
  Relacion relacion = kIguales;
  // The first words, in length-then-alphabet order, of L1 \ L2 and of
  // L2 \ L1, when there are any.
  int haySoloPrimero = 0;
  int haySoloSegundo = 0;
  CPalabraAF soloPrimero;
  CPalabraAF soloSegundo;
};

// Results: a new automaton owned by the caller, or null with *estado (when
// given) saying why; *estado is kOperacionHecha on success.
class TRAMORA_API OperacionesAF {
 public:
  // The same states and names without empty moves: a state gets the moves
  // and the finality of the states its empty moves reach.
  static CVisualAF* EliminarVacias(CVisualAF* a, int* estado = nullptr);
  // Only the states reachable from the initial state.
  static CVisualAF* Accesibles(CVisualAF* a, int* estado = nullptr);
  // Only the states both reachable and from which a final state is reached.
  static CVisualAF* Podar(CVisualAF* a, int* estado = nullptr);

  // The subset construction.
  static CVisualAF* Determinizar(CVisualAF* a, const COpcionesAF& o = {},
                                 int* estado = nullptr);
  // The minimal deterministic automaton (Hopcroft's partition refinement).
  static CVisualAF* Minimizar(CVisualAF* a, const COpcionesAF& o = {},
                              int* estado = nullptr);
  // The words over the alphabet that a does not accept.
  static CVisualAF* Complemento(CVisualAF* a, const COpcionesAF& o = {},
                                int* estado = nullptr);
  // Products of the two deterministic automata, over both alphabets.
  static CVisualAF* Interseccion(CVisualAF* a, CVisualAF* b,
                                 const COpcionesAF& o = {},
                                 int* estado = nullptr);
  static CVisualAF* Union(CVisualAF* a, CVisualAF* b, const COpcionesAF& o = {},
                          int* estado = nullptr);
  static CVisualAF* Diferencia(CVisualAF* a, CVisualAF* b,
                               const COpcionesAF& o = {},
                               int* estado = nullptr);

  // Decisions: 1 yes, 0 no; -1 with *estado saying why when undecided.
  // Equivalence and inclusion walk the product of the two automata as they
  // are determinised, and stop at the first word that tells them apart
  // (the first in length-then-alphabet order), put in *palabra.
  static int Equivalentes(CVisualAF* a, CVisualAF* b, CPalabraAF* palabra,
                          const COpcionesAF& o = {}, int* estado = nullptr);
  // Whether every word of a is a word of b; else the first that is not.
  static int Incluido(CVisualAF* a, CVisualAF* b, CPalabraAF* palabra,
                      const COpcionesAF& o = {}, int* estado = nullptr);
  // 1 done, with *r filled; -1 with *estado saying why.
  static int Comparar(CVisualAF* a, CVisualAF* b, CComparacionAF* r,
                      const COpcionesAF& o = {}, int* estado = nullptr);
  static int EsVacio(CVisualAF* a, int* estado = nullptr);
  static int EsFinito(CVisualAF* a, int* estado = nullptr);

  // The number of accepted words of each length 0 to largo, in decimal
  // (exact, of any size), into *cuentas. 1 done; -1 with *estado.
  static int ContarPalabras(CVisualAF* a, int largo,
                            std::vector<std::string>* cuentas,
                            const COpcionesAF& o = {}, int* estado = nullptr);
  // The first `cantidad` accepted words in length-then-alphabet order (all
  // of them when the language has fewer), of at most largoMaximo symbols
  // (no bound when negative), into *palabras. 1 done; -1 with *estado.
  static int PrimerasPalabras(CVisualAF* a, int cantidad, int largoMaximo,
                              std::vector<CPalabraAF>* palabras,
                              const COpcionesAF& o = {}, int* estado = nullptr);
};

#endif  // TRAMORA_OPERACIONES_OPERACIONES_H_
