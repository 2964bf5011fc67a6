// The diagnostic trace channel. This file's external interface is
// plataforma/traza.h.
#include "plataforma/traza.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <new>

namespace {

void EscribirEnError(const char* texto, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(2, texto, n);
    if (w <= 0) return;
    texto += w;
    n -= static_cast<size_t>(w);
  }
}

// The environment variable TRAMORA_TRAZA (any value but "" and "0") opens
// the channel to standard error from the start, load-time lines included.
bool PedidaPorEntorno() {
  const char* v = ::getenv("TRAMORA_TRAZA");
  return v && *v && ::strcmp(v, "0") != 0;
}

// Built on first use in static storage and never destroyed, so that the
// library's load- and unload-time lines find it ready whatever the order of
// static destruction (and nothing is left on the heap after an unload).
SumideroTraza& Sumidero() {
  alignas(SumideroTraza) static unsigned char espacio[sizeof(SumideroTraza)];
  static SumideroTraza* s = new (espacio) SumideroTraza(
      PedidaPorEntorno() ? SumideroTraza(&EscribirEnError) : SumideroTraza());
  return *s;
}

}  // namespace

SumideroTraza SumideroError() { return SumideroTraza(&EscribirEnError); }

SumideroTraza SetSumideroTraza(SumideroTraza sumidero) {
  SumideroTraza previo = std::move(Sumidero());
  Sumidero() = std::move(sumidero);
  return previo;
}

bool TrazaActiva() {
#ifdef TRAMORA_TRAZA
  return static_cast<bool>(Sumidero());
#else
  return false;
#endif
}

void TrazaTexto(const char* texto, size_t longitud) {
#ifdef TRAMORA_TRAZA
  SumideroTraza& s = Sumidero();
  if (s && texto) s(texto, longitud);
#else
  (void)texto;
  (void)longitud;
#endif
}
