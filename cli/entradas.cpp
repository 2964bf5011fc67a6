// The writer of definition entries as `definicion` prints them. This file's
// external interface is CEscritorDeEntradas, declared in cli/definicion.h;
// it stands apart from the visual-line test, which the file check links
// without the host's output.
#include <array>
#include <string>
#include <string_view>

#include "cli/comandos.h"
#include "cli/definicion.h"
#include "plataforma/texto.h"

void CEscritorDeEntradas::Escribir(std::string_view entrada) {
  // Each byte's UTF-8 form, as AUtf8 converts it.
  static const auto kUtf8 = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b)
      t[b] = AUtf8(CString(std::string(1, static_cast<char>(b))));
    return t;
  }();
  if (crudo_) {
    pieza_ += entrada;
  } else {
    for (char c : entrada) {
      if (static_cast<unsigned char>(c) < 0x80)
        pieza_ += c;
      else
        pieza_ += kUtf8[static_cast<unsigned char>(c)];
    }
  }
  if (entrada.empty() || entrada.back() != '\n') pieza_ += '\n';
  if (pieza_.size() >= (1u << 16)) Vaciar();
}

void CEscritorDeEntradas::Vaciar() {
  salida_->Escribir(pieza_);
  pieza_.clear();
}
