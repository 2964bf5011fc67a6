// Checks of a laid-out automaton's geometry for the layout tests, measured on
// what the automaton holds (each transition's cubic sampled), and a set of
// textbook automata to check: automata of classic course expressions, their
// subset-construction and minimal DFAs, the bundled examples and automata of
// random expressions.
#ifndef TRAMORA_TESTS_CLI_APOYO_GRAFO_H_
#define TRAMORA_TESTS_CLI_APOYO_GRAFO_H_

#include <memory>
#include <string>
#include <vector>

#include "plataforma/geometria.h"
#include "visualaf/visualaf.h"

namespace prueba {

// The label lines of a finite automaton's transition as the host shows
// them: the labels joined by ", ", the empty word as "ε" (UTF-8).
std::string TextoDeEtiqueta(CVisualTransicion* t);
// The box of each transition's label text, in list order, in Arial 15.
std::vector<CSize> TamanosDeEtiquetas(CVisualAF* a);

// What is wrong with a layout, one line per fault:
// - a transition passes within the state radius (15) of a state it does
//   not join;
// - two transitions between the same two states (one each way) share their
//   curve: nowhere more than 10 apart;
// - a label's box (its corner and size) lies more than 12 from its own
//   curve;
// - a loop comes within 3 of another transition farther from its state
//   than the circle and an arrowhead (27), where routes meet the state.
std::vector<std::string> DefectosDeDisposicion(
    CVisualAF* a, const std::vector<CSize>& etiquetas);

// Width of the picture: states, routes and label boxes.
int AnchoDeDisposicion(CVisualAF* a, const std::vector<CSize>& etiquetas);

// An automaton with a name for the test's messages.
struct CCaso {
  std::string nombre;
  std::unique_ptr<CVisualAF> automata;
};

// The automaton that the library builds from an expression (over single
// characters; "€" the empty word).
std::unique_ptr<CVisualAF> AutomataDeExpresion(const std::string& expresion);
// The subset-construction DFA of an automaton with empty moves (only the
// reachable subsets, no dead state), minimal when minimo is set.
std::unique_ptr<CVisualAF> Determinista(CVisualAF* a, bool minimo);

// The textbook set: every automaton has at most 40 states.
std::vector<CCaso> AutomatasDeLibro();

}  // namespace prueba

#endif  // TRAMORA_TESTS_CLI_APOYO_GRAFO_H_
