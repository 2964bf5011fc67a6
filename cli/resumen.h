// The short views of an automaton that the host prints by default: a
// summary and the transition table, and the same data as JSON.
#ifndef TRAMORA_CLI_RESUMEN_H_
#define TRAMORA_CLI_RESUMEN_H_

#include <string>
#include <vector>

#include "cli/comun.h"

class CVisualAF;

// States, transitions, alphabet, initial and final states: a few lines.
std::vector<std::string> ResumenDeAutomata(CVisualAF* a);

// One row per state (marked → initial, * final), one column per symbol of
// the alphabet and one, ε, for the empty moves when there are any; a cell
// lists the states the move reaches, "-" when none.
std::vector<std::string> TablaDeTransiciones(CVisualAF* a);

// [{"nombre", "inicial", "final", "posicion": {"x", "y"}}, ...]
CJson EstadosJson(CVisualAF* a);
// [{"origen", "destino", "etiquetas": [...]}, ...]; "" is the empty word.
CJson TransicionesJson(CVisualAF* a);
// The alphabet's symbols in byte order, without the empty word.
std::vector<std::string> SimbolosDeAutomata(CVisualAF* a);

#endif  // TRAMORA_CLI_RESUMEN_H_
