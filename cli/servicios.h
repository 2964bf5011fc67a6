// The library services the subcommands call beyond the exported classes'
// own operations: drawing into a file, the expression of a whole language
// and the witness of an ambiguous alphabet.
#ifndef TRAMORA_CLI_SERVICIOS_H_
#define TRAMORA_CLI_SERVICIOS_H_

#include <string>
#include <vector>

#include "expreg/generadorer.h"
#include "plataforma/cadena.h"

class CVisualAF;

enum CFormatoDibujo {
  kDibujoDesconocido,
  kDibujoSvg,
  kDibujoPng,
  kDibujoPdf,
  kDibujoDot
};

// By the path's extension, in any letter case.
CFormatoDibujo FormatoDeDibujo(const std::string& ruta);

// The bytes of a picture of the finite automaton as it stands, in the
// format of the path's extension (Dibujo of cli/dibujo.h); raises CErrorCli
// (file problem) when the page cannot be drawn.
std::string DibujoDeAutomata(CVisualAF* a, const std::string& ruta);

// The expression of the automaton's whole language in the given format
// text into *expresion ("" for the empty language); false, and *expresion
// untouched, when it would pass maximo bytes.
bool ExpresionDelLenguaje(CVisualAF* a, const CString& formato,
                          long long maximo, const GeneradorER::Opciones& o,
                          CString* expresion);

// A shortest word with two different cuts into the alphabet's symbols.
struct CPalabraAmbigua {
  bool encontrada = false;
  CString palabra;
  std::vector<CString> primero, segundo;
};
CPalabraAmbigua PalabraAmbigua(const std::vector<CString>& alfabeto);

#endif  // TRAMORA_CLI_SERVICIOS_H_
