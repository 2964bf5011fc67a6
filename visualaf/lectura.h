// Reading a saved finite automaton back into a visual automaton.
//
// Two layouts are read: the description that CVisualAF::Grabar writes (every
// transition record followed by its visual lines: label position, connectors
// and, for a curved route, its two Bezier points) and the host's own
// finite-automaton machine files, whose transition records end with their
// translation lines. Translations are read and dropped: the visual automaton
// holds input labels only.
//
// The reading is lenient and never stops early: a missing line reads as
// empty, a bad number as 0 (or its leading digits), any flag other than "Si"
// as false; counts larger than what the text holds end at its last line. A
// state whose name is empty or already taken gets a free name "q<id>"; a
// transition that names an unknown state id is dropped; a label "€" or an
// empty label is the empty word.
#ifndef TRAMORA_VISUALAF_LECTURA_H_
#define TRAMORA_VISUALAF_LECTURA_H_

#include <string>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"

class CVisualAF;

// A new automaton owned by the caller, from the lines of a saved automaton;
// null when the first line's value is not "Finito". *dispuesto (when given)
// is set to 1 when the text carries the drawing whole: a position for every
// state and the visual lines of every transition, so that it can be drawn
// without a new layout; else 0.
TRAMORA_API CVisualAF* LeerAutomataFinito(CStringList* lineas,
                                          int* dispuesto = nullptr);

// The same from a file (Windows-1252 text, lines ending in "\n" or "\r\n").
// Raises CFileException* when the file cannot be opened or read.
TRAMORA_API CVisualAF* LeerAutomataFinito(CString ruta,
                                          int* dispuesto = nullptr);

// The lines of a text file (Windows-1252, lines ending in "\n" or "\r\n")
// appended to *lineas. Raises CFileException* when the file cannot be opened
// or read.
TRAMORA_API void LeerLineas(CString ruta, CStringList* lineas);

// Removes from the lines of a saved finite automaton the visual lines that
// Grabar writes after each transition record, which leaves the layout of a
// finite-automaton machine file; the number of lines removed. Lines that are
// not a finite automaton are left as they were.
TRAMORA_API int QuitarLineasVisuales(CStringList* lineas);

// The same for a file, read as it is parsed: when it has visual lines, the
// text of the file without them (lines ending in "\n") goes to *texto; the
// number of lines left out. Raises CFileException* when the file cannot be
// opened or read.
TRAMORA_API int LeerSinLineasVisuales(CString ruta, std::string* texto);

#endif  // TRAMORA_VISUALAF_LECTURA_H_
