// The diagnostic trace channel.
//
// In diagnostic builds (TRAMORA_TRAZA defined) text goes to a sink that the
// host can replace. The channel starts closed unless the environment
// variable TRAMORA_TRAZA is set (to anything but "" or "0"), in which case
// it starts on standard error. Release builds write nothing. The trace carries
// no behaviour: dumps and destruction notices only.
#ifndef TRAMORA_PLATAFORMA_TRAZA_H_
#define TRAMORA_PLATAFORMA_TRAZA_H_

#include <cstddef>
#include <functional>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"

// Receives each piece of trace text as bytes (not NUL-terminated).
typedef std::function<void(const char* texto, size_t longitud)> SumideroTraza;

// Replaces the sink and returns the previous one. An empty function silences
// the channel.
TRAMORA_API SumideroTraza SetSumideroTraza(SumideroTraza sumidero);

// A sink that writes to standard error.
TRAMORA_API SumideroTraza SumideroError();

// True when trace text reaches a sink: a diagnostic build with a sink set.
// Callers test it before building costly text.
TRAMORA_API bool TrazaActiva();

// Writes the text literally (a '%' is just a '%').
TRAMORA_API void TrazaTexto(const char* texto, size_t longitud);
inline void TrazaTexto(const CString& texto) {
  if (TrazaActiva())
    TrazaTexto(texto.GetString(), static_cast<size_t>(texto.GetLength()));
}

// printf-style trace, like the class library's TRACE.
template <typename... Args>
void Traza(const char* formato, const Args&... args) {
  if (!TrazaActiva()) return;
  CString s;
  s.Format(formato, args...);
  TrazaTexto(s);
}

#ifndef TRACE
#define TRACE(...) Traza(__VA_ARGS__)
#endif

#endif  // TRAMORA_PLATAFORMA_TRAZA_H_
