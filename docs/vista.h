// Pushdown automata and Turing machines as visual automata, for pictures:
// the states and transitions of their machine files in a CVisualAF that
// layout places and a host draws, each label in the usual notation.
#ifndef TRAMORA_DOCS_VISTA_H_
#define TRAMORA_DOCS_VISTA_H_

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"

class CVisualAF;

// A new automaton owned by the caller, from a machine file of the kind
// "Pila" (*tipo = 2) or "Maquina de Turing" (*tipo = 3); null for a file of
// another kind (*tipo = 1 for "Finito", -1 for none). States keep their
// names and flags; a Turing machine's initial state is the current state of
// its first transition and its final state the one its file names.
//
// Every rule or table column is one label of the transition between its two
// states:
//   pushdown "a, Z / AZ": input, stack top, " / ", the pushed symbols ("€"
//     for a pop), then " ; " and the output in a translator;
//   Turing "a/b, D" for each tape (read, written, move), the tapes joined by
//     " | "; a submodule call adds " » " and the call as written, and leads
//     to the first state the call names (back to its own state when it
//     names none).
// "€" keeps its meaning: the empty word, or the blank of a tape. Raises
// CFileException* or CArchiveException* when the file cannot be read.
TRAMORA_API CVisualAF* LeerMaquinaVisual(CString ruta, int* tipo);

#endif  // TRAMORA_DOCS_VISTA_H_
