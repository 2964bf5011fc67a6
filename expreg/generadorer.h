// GeneradorER: regular expressions from finite automata by state elimination.
//
// The building blocks (the state lists, one elimination step, the choice of a
// single final state, the reading of the final expression) work on automata
// whose transition labels are expression trees; the driver
// GetExpresionAutomata puts them together into the expression of a whole
// automaton.
//
// How the texts read. "+" is the sum, juxtaposition the concatenation, a
// trailing "*" the star, and parentheses group; the star binds tightest, then
// concatenation, then the sum. The empty word prints as nothing (the driver
// can be given a text for it), and so does a star or a pair of parentheses
// around an operand that prints nothing; an empty operand therefore stands
// for the empty word:
//   "a+"      a or the empty word (the driver puts the empty word last)
//   "+a"      the same
//   "(a+)b"   b or ab
//   "a(b+)"   a or ab
//   "(+)"     the empty word (a sum of two empty words)
//   "\x80"    as the whole text: the language of the empty word alone
//   ""        the empty language from the driver; from GetExpresionRegular
//             also the empty word when the initial state is final and its
//             loop's labels print nothing
// A symbol of several characters prints as its characters, so "ab" is one
// symbol or two by the alphabet (the driver writes its star "(ab)*" and can
// separate symbols that touch), and a label "\x80" is taken as a symbol.
#ifndef TRAMORA_EXPREG_GENERADORER_H_
#define TRAMORA_EXPREG_GENERADORER_H_

#include <functional>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"

class CVisualAF;
class CVisualEstado;
class CVisualTransicion;
class PTreeToken;

// Static operations only; never instantiated.
class TRAMORA_API GeneradorER {
 public:
  // The format text that selects the sum form S*U(T+VS*U)*; any other text
  // selects the product form S*U(T*(VS*U)*)*.
  static const char* const kFormatoSuma;

  // How the driver picks the next state to eliminate.
  enum OrdenEliminacion {
    ORDEN_LISTA = 0,  // the order of CargarNoFinalesNoIniciales
    ORDEN_PESO = 1,   // the state whose elimination adds the least text
    ORDEN_MEJOR = 2,  // the shortest text of several candidate orders
  };

  // Empties lista, then appends the states of a that are neither initial nor
  // final, in state order. The pointers are borrowed from a.
  static void CargarNoFinalesNoIniciales(CObList* lista, CVisualAF* a);
  // Appends the final states of a, in state order (lista is not emptied).
  static void CargarFinales(CObList* lista, CVisualAF* a);

  // One elimination step for k: origen is only read; destino must hold the
  // same states and transitions as origen and receives the result.
  static void EliminarEstado(CVisualEstado* k, CVisualAF* origen,
                             CVisualAF* destino);
  // The pair p, q of the elimination of k: removes k from destino, then
  // writes R + S U* T (read from origen) as the label p to q of destino.
  static void EliminarEstado(CVisualEstado* p, CVisualEstado* k,
                             CVisualEstado* q, CVisualAF* origen,
                             CVisualAF* destino);
  // New tree for R + S U* T, from copies of origen's labels p to q (R), p to
  // k (S), k to k (U) and k to q (T). Owned by the caller. destino is unused.
  static PTreeToken* ConstruirExpresion(CVisualEstado* p, CVisualEstado* k,
                                        CVisualEstado* q, CVisualAF* origen,
                                        CVisualAF* destino);

  static void SetearTodosNoFinales(CVisualAF* a);
  // esFinal = valor on the state of that name (nothing when there is none).
  static void SetearFinal(CString nombre, int valor, CVisualAF* a);
  // 1 when the list holds exactly one state and it is initial, else 0.
  static int FinalEsInicial(CObList* lista);

  // The texts of the labels between the initial state i and the first final
  // state f: S = i to i, T = f to f, U = i to f, V = f to i ("" for a missing
  // transition; only S when i is f).
  static void GetSTUV(CVisualAF* a, CString& S, CString& T, CString& U,
                      CString& V);
  // The expression read off an automaton reduced to its initial state and its
  // first final state: S* when they are one state ("\x80" without a loop),
  // else by the format. "" is the empty language; a text that prints empty
  // from a present i-to-f label is the empty word (see the driver).
  static CString GetExpresionRegular(CString formato, CVisualAF* a);

  // What the driver is asked for besides the language and the format.
  struct Opciones {
    OrdenEliminacion orden = ORDEN_MEJOR;
    // States to eliminate first, by name (the first state of each name), in
    // this order; the others follow in state order. When given, orden is not
    // used and there is one run. Names of no state, of the initial state or
    // of states that lead nowhere are passed over.
    std::vector<CString> estados;
    // The empty word inside the text ("" prints it as an empty operand, as
    // ToString does); the text of the empty word alone is this text, or
    // "\x80" when it is "".
    CString vacia;
    // Written between two symbols that would otherwise touch.
    CString separador;
    // Called with the generalized automaton of the run whose text is
    // returned: once before the first elimination (eliminado "") and after
    // each one (the name of the state gone). Its states are the ones left,
    // by their names, the initial and final flags as in the run; each
    // transition carries its expression's text as its one label. The
    // automaton is the driver's and lives during the call.
    std::function<void(const CString& eliminado, CVisualAF* generalizado)> paso;
  };

  // The driver: one expression text for the whole language of a; a is left
  // unchanged. The initial state is the first one flagged initial; without
  // one, or without a final state that it reaches, the result is "" (the
  // empty language), and "\x80" when the language is the empty word alone.
  // A transition's label is its expression tree when it has one, else the
  // alternation of its labels ("" is the empty word). States that the
  // initial state does not reach or that reach no final state go first.
  // With one final state the expression is read off it and the initial state
  // in the given format (GetExpresionRegular's); with several, a new final
  // state (named "fin", with primes when taken) follows each of them by the
  // empty word. Labels are kept in a short form of their language as they
  // are built (see formanormal.h); the orders tried are list order, a weight
  // order (the state whose elimination adds the least text first), both with
  // and without the new final state, and the shortest text wins.
  static CString GetExpresionAutomata(CVisualAF* a, CString formato,
                                      OrdenEliminacion orden = ORDEN_MEJOR);
  // The same, for automata whose expression may be too long to build: the
  // expression of n states can be exponentially longer than the automaton.
  // Gives up when the result would pass maximo bytes or when the labels
  // being built hold more memory than 16 times maximo plus 1 KiB per state,
  // transition and label byte of the input plus 8 MiB: returns 0 and leaves
  // resultado as it was.
  // Otherwise returns 1 with the expression in resultado.
  static int GetExpresionAutomata(CVisualAF* a, CString formato,
                                  long long maximo, CString& resultado,
                                  OrdenEliminacion orden = ORDEN_MEJOR);
  static int GetExpresionAutomata(CVisualAF* a, CString formato,
                                  long long maximo, CString& resultado,
                                  const Opciones& opciones);

 private:
  GeneradorER();
  ~GeneradorER();

  static CString GetExpresionCompleja(CVisualEstado* i, CVisualEstado* f,
                                      CVisualAF* a, CString formato);
  static CString GetExpresionCompleja(CVisualTransicion* tS,
                                      CVisualTransicion* tU,
                                      CVisualTransicion* tV,
                                      CVisualTransicion* tT, CString formato);
  static CString GetExpresionSAsterisco(CVisualTransicion* t);
};

#endif  // TRAMORA_EXPREG_GENERADORER_H_
