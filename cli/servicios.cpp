// The library services the subcommands call. This file's external
// interface is cli/servicios.h.
#include "cli/servicios.h"

#include <strings.h>

#include "alfabeto/udalfabeto.h"
#include "cli/comun.h"
#include "expreg/generadorer.h"
#include "plataforma/archivo.h"
#include "plataforma/dc.h"
#include "visualaf/visualaf.h"

namespace {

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
  return kDibujoDesconocido;
}

std::string DibujoDeAutomata(CVisualAF* a, const std::string& ruta) {
  // The page holds everything drawn: rings, pen widths and long labels too.
  const CSize pagina = TamanoDibujo(a);
  const int ancho = pagina.cx;
  const int alto = pagina.cy;
  const std::string nombre = "«" + Utf8Saneado(ruta) + "»";
  CFormatoDibujo formato = FormatoDeDibujo(ruta);
  if (formato == kDibujoSvg) {
    CDCSvg dc(ancho, alto);
    a->Draw(&dc);
    return dc.Documento();
  }
  if (!CDCCairo::Disponible())
    throw CErrorCli{kSalidaArchivo,
                    "no se puede dibujar " + nombre +
                        ": esta compilación no sabe escribir PNG ni PDF "
                        "(falta cairo); use un dibujo .svg",
                    ""};
  CDCCairo dc(formato == kDibujoPng ? CDCCairo::png : CDCCairo::pdf, ancho,
              alto);
  a->Draw(&dc);
  std::string bytes = dc.Documento();
  if (bytes.empty())
    throw CErrorCli{kSalidaArchivo,
                    "no se puede dibujar " + nombre + ": la página de " +
                        std::to_string(ancho) + " x " + std::to_string(alto) +
                        " es demasiado grande para el formato; use un "
                        "dibujo .svg",
                    ""};
  return bytes;
}

bool ExpresionDelLenguaje(CVisualAF* a, const CString& formato,
                          long long maximo, const GeneradorER::Opciones& o,
                          CString* expresion) {
  return GeneradorER::GetExpresionAutomata(a, formato, maximo, *expresion, o) !=
         0;
}

CPalabraAmbigua PalabraAmbigua(const std::vector<CString>& alfabeto) {
  CStringList lista, corte1, corte2;
  for (const CString& s : alfabeto) lista.AddTail(s);
  CPalabraAmbigua r;
  r.encontrada = CCortesAlfabeto::BuscarPalabraAmbigua(&lista, &r.palabra,
                                                       &corte1, &corte2) != 0;
  r.primero = Elementos(corte1);
  r.segundo = Elementos(corte2);
  return r;
}
