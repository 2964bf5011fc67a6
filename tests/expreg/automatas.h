// Automata as text for compact assertions, read by walking their public lists
// (never through the automaton's own lookups).
#ifndef TRAMORA_TESTS_EXPREG_AUTOMATAS_H_
#define TRAMORA_TESTS_EXPREG_AUTOMATAS_H_

#include <string>
#include <vector>

#include "visualaf/visualaf.h"

namespace prueba {

// "id name", then " i" and " f" for set flags: "4 e 4 i".
std::vector<std::string> Estados(CVisualAF* a);
// "id source>target labels", the states by the name of the first state with
// that id (or "?" when none), each label quoted: "2 e 4>e 2 \"\"".
std::vector<std::string> Transiciones(CVisualAF* a);
// The alphabet, in order.
std::vector<std::string> Alfabeto(CVisualAF* a);
// All three, for comparing two automata.
std::vector<std::string> Volcado(CVisualAF* a);

}  // namespace prueba

#endif  // TRAMORA_TESTS_EXPREG_AUTOMATAS_H_
