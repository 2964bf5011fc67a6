// Pieces of the host's `definicion` path that keep a large machine file
// cheap to read.
#ifndef TRAMORA_CLI_DEFINICION_H_
#define TRAMORA_CLI_DEFINICION_H_

#include <string>

// False when the file at ruta surely has none of the visual lines that a
// saved automaton carries after its transition records: it is no finite
// automaton, or no line past its state records is labelled "Posición".
// Then the search for them (LeerSinLineasVisuales), which reads the file
// value by value, can be left out. Raises CFileException* when the file
// cannot be read.
bool PuedeLlevarLineasVisuales(const std::string& ruta);

#endif  // TRAMORA_CLI_DEFINICION_H_
