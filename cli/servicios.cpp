// The library services the subcommands call. This file's external
// interface is cli/servicios.h.
#include "cli/servicios.h"

#include <strings.h>

#include "alfabeto/udalfabeto.h"
#include "cli/comun.h"
#include "cli/dibujo.h"
#include "expreg/generadorer.h"
#include "plataforma/archivo.h"
#include "visualaf/visualaf.h"

namespace {

// The path must be longer than the extension: a bare ".svg" is refused, and the subtraction below
// cannot wrap around. For "a.SVG", n is 4 and the comparison starts at offset 1, ignoring case.
bool TerminaEn(const std::string& ruta, const char* extension) {
  size_t n = std::char_traits<char>::length(extension);
  return ruta.size() > n &&
         strcasecmp(ruta.c_str() + ruta.size() - n, extension) == 0;
}

}  // namespace

CFormatoDibujo FormatoDeDibujo(const std::string& ruta) {
  if (TerminaEn(ruta, ".svg")) return kDibujoSvg;
  if (TerminaEn(ruta, ".png")) return kDibujoPng;
  if (TerminaEn(ruta, ".pdf")) return kDibujoPdf;
  if (TerminaEn(ruta, ".dot")) return kDibujoDot;
  // A path with no extension, or with one not listed above, ends here.
  return kDibujoDesconocido;
}

std::string DibujoDeAutomata(CVisualAF* a, const std::string& ruta) {
  return Dibujo(a, kMaquinaFinita, ruta);
}

bool ExpresionDelLenguaje(CVisualAF* a, const CString& formato,
                          long long maximo, const GeneradorER::Opciones& o,
                          CString* expresion) {
  // The library's result is numeric, and any nonzero value counts as success.
  return GeneradorER::GetExpresionAutomata(a, formato, maximo, *expresion, o) !=
         0;
}

CPalabraAmbigua PalabraAmbigua(const std::vector<CString>& alfabeto) {
  CStringList lista, corte1, corte2;
  // The search takes a CStringList, so the symbols are copied into one in the caller's order.
  for (const CString& s : alfabeto) lista.AddTail(s);
  CPalabraAmbigua r;
  r.encontrada = CCortesAlfabeto::BuscarPalabraAmbigua(&lista, &r.palabra,
                                                       &corte1, &corte2) != 0;
  // The two cuts come back as lists and are turned into vectors whether or not a word was found,
  // so check encontrada before using them.
  r.primero = Elementos(corte1);
  r.segundo = Elementos(corte2);
  return r;
}
