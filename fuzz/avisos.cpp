// Fuzz target: the host's check of machine files. Any byte sequence, read as
// the lines of a finite-automaton, pushdown or Turing-machine file, must be
// checked without a crash, a hang or a leak, and every warning must name a
// line of the text (or the one past its end).
#include "cli/avisos.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  // Lines as the file reader cuts them: at "\n", one "\r" before it dropped.
  CStringList lineas;
  std::string linea;
  for (size_t i = 0; i < n; ++i) {
    const char c = static_cast<char>(datos[i]);
    if (c != '\n') {
      linea += c;
      continue;
    }
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    lineas.AddTail(CString(linea));
    linea.clear();
  }
  if (!linea.empty()) lineas.AddTail(CString(linea));
  const CRevision r = RevisarLineas(lineas);
  for (const CAviso& a : r.avisos)
    if (a.linea < 1 || a.linea > lineas.GetCount() + 1 || a.texto.empty())
      std::abort();
  return 0;
}
