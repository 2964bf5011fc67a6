// Pictures of machines, for every subcommand that draws: the drawing
// options, the layout (Graphviz's when the library has it, else the
// library's own), the labels that the host draws itself (the empty word as
// "ε", one line per rule), and the files written: SVG, PNG, PDF, DOT and the
// saved automaton (.QX).
#ifndef TRAMORA_CLI_DIBUJO_H_
#define TRAMORA_CLI_DIBUJO_H_

#include <string>
#include <vector>

#include "motor/definicion.h"

namespace CLI {
class App;
}
class CVisualAF;
class CVisualTransicion;

// The drawing options of a subcommand.
struct COpcionesDibujo {
  std::string dibujo;       // -o: .svg, .png, .pdf or .dot; "" for none
  std::string guardar;      // --guardar: the automaton as drawn (.QX)
  std::string disposicion;  // --disposicion: "graphviz", "tramora"; ""
                            // for the default
};

// Adds -o/--dibujo (required or not), --guardar and --disposicion.
void AgregarOpcionesDibujo(CLI::App* suborden, COpcionesDibujo* o,
                           bool dibujoObligatorio);
// Adds --disposicion alone.
void AgregarOpcionDisposicion(CLI::App* suborden, std::string* disposicion);

// "" when the picture's extension is one the host writes (.svg, .png, .pdf,
// .dot, in any letter case), else why not.
std::string ValidarDibujo(const std::string& ruta);

// Lays the machine out: Graphviz's layout unless disposicion is "tramora"
// (the library's own). Without Graphviz in the build the default is the
// library's own (the help says how to get Graphviz's), and "graphviz" is a
// usage error that says it. Returns the layout used.
std::string Disponer(CVisualAF* a, CTipoMaquina clase,
                     const std::string& disposicion);

// The lines (UTF-8) that a picture shows for the transition's labels: a
// finite automaton's labels on one line, "€" and "" as "ε"; a pushdown
// automaton's rules one a line, "€" as "ε"; a Turing machine's table
// columns one a line, "€" (the blank) as "□".
std::vector<std::string> LineasEtiqueta(CVisualTransicion* t,
                                        CTipoMaquina clase);

// The bytes of the picture of the machine as it stands, in the format of
// the path's extension; raises CErrorCli (file problem) when the page cannot
// be drawn.
std::string Dibujo(CVisualAF* a, CTipoMaquina clase, const std::string& ruta);

// Writes what the options ask for, the picture and the saved automaton
// together or neither. Saving is for finite automata only (usage error
// otherwise).
void EscribirDibujo(CVisualAF* a, CTipoMaquina clase, const COpcionesDibujo& o);

#endif  // TRAMORA_CLI_DIBUJO_H_
