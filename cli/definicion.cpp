// The quick test for visual lines in a machine file and the writer of
// definition entries. This file's external interface is cli/definicion.h.
#include "cli/definicion.h"

#include <array>
#include <string_view>
#include <vector>

#include "cli/comandos.h"
#include "plataforma/archivo.h"
#include "plataforma/texto.h"

bool PuedeLlevarLineasVisuales(const std::string& ruta) {
  CFile archivo(ruta.c_str(), CFile::modeRead);
  // The file's lines as the archive splits them, read in large pieces; a
  // line that crosses a piece's end is carried over.
  std::vector<char> pieza(1 << 16);
  std::string resto;
  size_t i = 0;  // where the next line starts in resto
  bool fin = false;
  auto Linea = [&](std::string_view* linea) {
    for (;;) {
      const size_t lf = resto.find('\n', i);
      if (lf != std::string::npos || (fin && i < resto.size())) {
        const size_t hasta = lf == std::string::npos ? resto.size() : lf;
        *linea = std::string_view(resto).substr(i, hasta - i);
        i = hasta + 1;
        return true;
      }
      if (fin) return false;
      resto.erase(0, i);
      i = 0;
      const UINT n =
          archivo.Read(pieza.data(), static_cast<UINT>(pieza.size()));
      fin = n == 0;
      resto.append(pieza.data(), n);
    }
  };
  std::string_view primera, segunda, linea;
  if (!Linea(&primera)) return false;
  const std::string tipo(primera);  // the next line may move the text
  if (!Linea(&segunda)) return false;
  const long long desde = PrimeraLineaVisual(tipo, segunda);
  if (desde < 0) return false;
  for (long long n = 2; Linea(&linea); ++n)
    if (n >= desde && EsLineaVisual(linea)) return true;
  return false;
}

long long PrimeraLineaVisual(std::string_view primera,
                             std::string_view segunda) {
  // The reading of a saved automaton looks for visual lines only in a
  // finite automaton, and only after the heading of the transitions: line
  // 7 + 6 n + 1 on, for n state records of six lines.
  if (VistaDelValor(primera) != "Finito") return -1;
  const long long estados =
      EnteroDeTexto(ValorDeLinea(CString(std::string(segunda))));
  return 8 + 6 * (estados > 0 ? estados : 0);
}

bool EsLineaVisual(std::string_view linea) {
  return VistaDeEtiqueta(linea) == kEtiquetaVisual;
}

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
