// The lines of a fuzz input as the file reader cuts them: at "\n", with one
// "\r" before it dropped; a last line without "\n" is a line too.
#ifndef TRAMORA_FUZZ_LINEAS_H_
#define TRAMORA_FUZZ_LINEAS_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "plataforma/listas.h"

inline void Lineas(const uint8_t* datos, size_t n, CStringList* lineas) {
  std::string linea;
  for (size_t i = 0; i < n; ++i) {
    char c = static_cast<char>(datos[i]);
    if (c != '\n') {
      linea += c;
      continue;
    }
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    lineas->AddTail(CString(linea));
    linea.clear();
  }
  if (!linea.empty()) lineas->AddTail(CString(linea));
}

#endif  // TRAMORA_FUZZ_LINEAS_H_
