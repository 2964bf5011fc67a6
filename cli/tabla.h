// The transition table of a finite automaton, as text and as JSON: the
// default view of every command that outputs an automaton.
#ifndef TRAMORA_CLI_TABLA_H_
#define TRAMORA_CLI_TABLA_H_

#include <functional>
#include <string>
#include <vector>

#include "cli/comun.h"

class CVisualAF;

// The table as the automaton's public lists give it. Rows are states in list
// order; columns are the symbols of the alphabet list and of the labels, in
// byte order, then "ε" when there are empty moves (the labels "" and "€").
struct CTablaTransiciones {
  struct Fila {
    std::string nombre;  // UTF-8
    bool inicial = false;
    bool final = false;
    std::vector<std::vector<std::string>> destinos;  // per column, in order
  };
  std::vector<std::string> columnas;  // UTF-8 symbols; "ε" the empty word
  std::vector<Fila> filas;
  // One target at most per cell and no empty moves.
  bool determinista = true;
};
CTablaTransiciones Tabla(CVisualAF* a);

// The table as lines of text (UTF-8): a header of symbols, then one row per
// state marked "→" when initial and "*" when final; a deterministic cell
// holds its target or "—", any other holds a set "{x, y}" or "∅".
std::vector<std::string> TablaComoTexto(const CTablaTransiciones& t);
// The same lines of the automaton's table handed over one by one as they
// are made, without holding the table: for automata of millions of states.
void EscribirTabla(CVisualAF* a,
                   const std::function<void(const std::string&)>& linea);

// {"alfabeto": [...], "determinista": bool, "estados": [{"nombre", "inicial",
// "final", "destinos": {symbol: [targets]}}]}; the empty word's column is
// "ε".
CJson TablaComoJson(const CTablaTransiciones& t);

#endif  // TRAMORA_CLI_TABLA_H_
