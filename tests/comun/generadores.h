// Random and shaped inputs that the tests and the benchmarks share: parse
// trees (chains, random shapes, random expressions), visual automata and
// machine files.
// Everything returned is owned by the caller.
#ifndef TRAMORA_TESTS_COMUN_GENERADORES_H_
#define TRAMORA_TESTS_COMUN_GENERADORES_H_

#include <random>
#include <string>
#include <vector>

#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"

namespace prueba {

inline PTreeToken* Sim(const char* s) { return new PTreeToken(CString(s)); }
inline PTreeToken* Hoja(int tipo) {
  return new PTreeToken(new Token(tipo, ""));
}

// Chains nested one level per operator, built with the builders from the
// symbol a: a star of a star of ..., sums or concatenations with a new symbol
// b on the right (Izq: the chain grows to the left) or on the left, and the
// five operators in turn.
enum Cadena {
  kEstrellas,
  kSumasIzq,
  kSumasDer,
  kConcatIzq,
  kConcatDer,
  kMezcla
};
// niveles - 1 operators over niveles - 1 b's (or none, for the stars).
PTreeToken* Encadenar(Cadena c, int niveles);
// The chain's text.
std::string TextoDeCadena(Cadena c, int niveles);
const char* NombreDeCadena(Cadena c);
// Every chain.
const std::vector<Cadena>& TodasLasCadenas();

// A random tree, up to profundidad levels: sums, terms, factors and starts
// with the usual child counts and some odd ones, symbol and empty-word
// leaves, operator leaves and nodes without token, some built with the
// builders.
PTreeToken* ArbolAlAzar(unsigned semilla, int profundidad);

// How ExpresionAlAzar builds: after each leaf the last two trees are joined
// (a concatenation or a sum, even odds) while a coin of chance juntar says
// so, then the last tree is starred with chance estrella.
struct FormaAlAzar {
  bool vacio = true;  // a tenth of the leaves are the empty word
  double juntar = 0.6;
  double estrella = 0.2;
};
// A random expression of the given number of leaves over a and b, built
// bottom-up by the builders; what remains at the end is concatenated.
PTreeToken* ExpresionAlAzar(std::mt19937* azar, int hojas,
                            const FormaAlAzar& forma = FormaAlAzar());

// A random automaton with 2 to maxEstados states (named "q0", "q1", ...):
// labels over the alphabet and empty-word labels, parallel labels, loops,
// several finals, unreachable states, at times no initial state or a removed
// state (a gap in the ids).
CVisualAF* AutomataAlAzar(std::mt19937* azar, const std::string& alfabeto,
                          int maxEstados);

// An automaton of exactly n states ("q0" initial), about two labels leaving
// each, over a and b with some empty moves; a fifth of the states final.
CVisualAF* AutomataDeTamano(int n, unsigned semilla);

// The text of a finite ("Finito") or pushdown ("Pila") machine file of t
// transitions over max(t/4, 2) states with ids 7, 10, 13, ... (not 0..n-1),
// random arcs: each finite label one of a, b, c translated to x, each
// pushdown rule "a Z APILAR 2 A Z SALIDA 1 x". Lines end in "\r\n".
// enOrden: transition k goes from state k / 4 to the next one instead, so
// that the states are named in file order (the same bytes per transition,
// for telling random lookups from the rest).
std::string MaquinaDeTransiciones(bool pila, int t, bool enOrden = false);

}  // namespace prueba

#endif  // TRAMORA_TESTS_COMUN_GENERADORES_H_
