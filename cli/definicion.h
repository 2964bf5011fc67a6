// Pieces of the host's `definicion` path that keep a large machine file
// cheap to read and write.
#ifndef TRAMORA_CLI_DEFINICION_H_
#define TRAMORA_CLI_DEFINICION_H_

#include <string>
#include <string_view>

struct CSalida;

// False when the file at ruta surely has none of the visual lines that a
// saved automaton carries after its transition records: it is no finite
// automaton, or no line past its state records is labelled "Posición".
// Then the search for them (LeerSinLineasVisuales), which reads the file
// value by value, can be left out. Raises CFileException* when the file
// cannot be read.
bool PuedeLlevarLineasVisuales(const std::string& ruta);

// The same test in parts, for a file whose lines are at hand (from 0, split
// at line feeds): the index of the first line that may be a visual one,
// from the file's first two lines (-1: no finite automaton), and whether a
// line is labelled as a visual line's first, "Posición".
long long PrimeraLineaVisual(std::string_view primera,
                             std::string_view segunda);
bool EsLineaVisual(std::string_view linea);
inline constexpr std::string_view kEtiquetaVisual = "Posici\xF3n";

// Writes definition entries as `definicion` prints them, one entry a line:
// most entries end in their own line feed; the empty ones, the translation
// symbols and the submodules get one, so that entry boundaries stay
// visible. In UTF-8 or, crudo (--crudo), as their Windows-1252 bytes. The
// text is gathered in pieces of about 64 KiB; Vaciar writes what is left.
class CEscritorDeEntradas {
 public:
  CEscritorDeEntradas(bool crudo, CSalida* salida)
      : crudo_(crudo), salida_(salida) {}
  void Escribir(std::string_view entrada);
  void Vaciar();

 private:
  const bool crudo_;
  CSalida* const salida_;  // not owned
  std::string pieza_;
};

#endif  // TRAMORA_CLI_DEFINICION_H_
