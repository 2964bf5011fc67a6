// The short view of an automaton that `automata` prints by default (with the
// transition table of cli/tabla.h), and its data as JSON.
#ifndef TRAMORA_CLI_RESUMEN_H_
#define TRAMORA_CLI_RESUMEN_H_

#include <string>
#include <vector>

#include "cli/comun.h"

class CVisualAF;

// States, transitions, alphabet, initial and final states: a few lines.
std::vector<std::string> ResumenDeAutomata(CVisualAF* a);

// [{"nombre", "inicial", "final", "posicion": {"x", "y"}}, ...]
CJson EstadosJson(CVisualAF* a);
// [{"origen", "destino", "etiquetas": [...]}, ...]; "" is the empty word.
CJson TransicionesJson(CVisualAF* a);
// The alphabet's symbols in its order, without the empty word.
std::vector<std::string> SimbolosDeAutomata(CVisualAF* a);

#endif  // TRAMORA_CLI_RESUMEN_H_
