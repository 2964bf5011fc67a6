// The check of a machine or saved-automaton file against the layout the
// graphical simulator writes: where the library's lenient reading would fill
// something in (a missing line, a count that disagrees with the records, a
// bad number or flag, an unknown state id, an empty or repeated name), the
// host warns, naming the line.
//
// The library reads such files by position and never looks at a line's
// label, so one missing line shifts everything after it. The check goes by
// the labels instead, finds the records the file really holds and compares
// them with what the header and the counts announce; after a missing line it
// takes up the following lines where they really are, so that each fault is
// named once. Time and memory are linear in the text.
#ifndef TRAMORA_CLI_AVISOS_H_
#define TRAMORA_CLI_AVISOS_H_

#include <string>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/listas.h"

struct CAviso {
  int linea;          // from 1; one past the last line for the file's end
  std::string texto;  // UTF-8, one line, without the line number
};

// One transition record of a finite automaton, as the file writes it.
struct CRegistroTransicion {
  int idOrigen = 0;
  int idDestino = 0;
  std::vector<CString> entradas;  // the label lines' values ("" left out)
  std::vector<CString> salidas;   // the translation lines, trimmed
};

struct CRevision {
  std::vector<CAviso> avisos;  // in line order
  // Finite automata: "Es traductor: Si", or some transition writes output.
  bool traductor = false;
  // From RevisarArchivo, for a finite automaton: whether a line past its
  // state records is labelled "Posición" (PuedeLlevarLineasVisuales).
  bool lineasVisuales = false;
  // Only when asked for: the state records' ids and the transition records,
  // in file order.
  std::vector<int> idsEstados;
  std::vector<CRegistroTransicion> transiciones;
};

// The check of a file's lines (Windows-1252, line ends removed); registros
// asks for the ids and transitions too. A file of no known machine type gets
// no warnings.
CRevision RevisarLineas(const CStringList& lineas, bool registros = false);
// The same for a file, held as its bytes and an offset a line; soloFinitos
// leaves every other kind of file unchecked. Raises CFileException* when the
// file cannot be read.
CRevision RevisarArchivo(const std::string& ruta, bool registros = false,
                         bool soloFinitos = false);

// A warning as the host prints it: "«ruta», línea N: texto".
std::string TextoDeAviso(const std::string& ruta, const CAviso& aviso);

#endif  // TRAMORA_CLI_AVISOS_H_
