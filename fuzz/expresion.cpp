// Fuzz target: any text given to the host's expression reader must give a
// tree or a placed error; a tree must print, copy, convert to an automaton
// and lay it out, and every node must be released. Never a crash, a hang or
// a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/lector.h"
#include "expreg/ptreetoken.h"
#include "plataforma/traza.h"
#include "visualaf/visualaf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static const bool silencio = (SetSumideroTraza(SumideroTraza()), true);
  (void)silencio;
  // The first line, when the input has more, is a comma-separated alphabet.
  std::string texto(reinterpret_cast<const char*>(datos), n);
  std::vector<CString> alfabeto;
  size_t salto = texto.find('\n');
  if (salto != std::string::npos) {
    std::string simbolos = texto.substr(0, salto);
    texto.erase(0, salto + 1);
    size_t inicio = 0;
    while (inicio <= simbolos.size()) {
      size_t coma = simbolos.find(',', inicio);
      if (coma == std::string::npos) coma = simbolos.size();
      CString s(simbolos.substr(inicio, coma - inicio));
      if (!s.IsEmpty() && CLectorExpresion::ValidarSimbolo(s).empty())
        alfabeto.push_back(s);
      inicio = coma + 1;
    }
  }
  int vivos = PTreeToken::cantidad;
  CErrorLectura error;
  std::unique_ptr<PTreeToken> arbol(
      CLectorExpresion(alfabeto).Leer(texto, &error));
  if (arbol) {
    (void)arbol->ToString();
    std::unique_ptr<PTreeToken> copia(arbol->Clonar());
    int contador = 0;
    std::unique_ptr<CVisualAF> a(copia->GetAutomata(contador));
    if (a && a->GetEstados()->GetCount() <= 2000) a->Generar();
  }
  arbol.reset();
  if (PTreeToken::cantidad != vivos) std::abort();
  return 0;
}
