// Fuzz target: any byte sequence given as a saved finite automaton (the
// text that Grabar writes, or a finite-automaton machine file) must be read
// leniently or refused; a readable one must lay out, draw and describe
// itself, and small ones must give back an expression. Never a crash, a hang
// or a leak.
#include "visualaf/lectura.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "expreg/generadorer.h"
#include "fuzz/lineas.h"
#include "plataforma/dc.h"
#include "plataforma/traza.h"
#include "visualaf/visualaf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static const bool silencio = (SetSumideroTraza(SumideroTraza()), true);
  (void)silencio;
  CStringList lineas;
  Lineas(datos, n, &lineas);
  int dispuesto = 0;
  std::unique_ptr<CVisualAF> a(LeerAutomataFinito(&lineas, &dispuesto));
  if (!a) return 0;
  if (!dispuesto) a->Generar();
  CDCRegistro registro;
  a->Draw(&registro);
  CDCSvg svg(1000, 1000);
  a->Draw(&svg);
  (void)svg.Documento();
  // State elimination may grow texts exponentially: the bounded driver
  // bounds its memory too.
  CString expresion;
  (void)GeneradorER::GetExpresionAutomata(a.get(), "S*U(T+VS*U)*", 1 << 16,
                                          expresion);
  return 0;
}
