// Fuzz target: the host's check of machine files. Any byte sequence, read as
// the lines of a finite-automaton, pushdown or Turing-machine file, must be
// checked without a crash, a hang or a leak, and every warning must name a
// line of the text (or the one past its end).
#include "cli/avisos.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/lineas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  CStringList lineas;
  Lineas(datos, n, &lineas);
  const CRevision r = RevisarLineas(lineas, true);
  for (const CAviso& a : r.avisos)
    if (a.linea < 1 || a.linea > lineas.GetCount() + 1 || a.texto.empty())
      std::abort();
  return 0;
}
