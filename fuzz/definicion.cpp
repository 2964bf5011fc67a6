// Fuzz target: any byte sequence given as a machine file must load and yield
// a definition, or raise one of the class library's file or archive
// exceptions; never crash, hang or leak.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tramora.h"

namespace {

// One scratch file per process, removed at exit.
const std::string& RutaTemporal() {
  static const std::string ruta = [] {
    const char* dir = getenv("TMPDIR");
    std::string plantilla =
        std::string(dir && *dir ? dir : "/tmp") + "/tramora-fuzz-XXXXXX";
    int fd = mkstemp(&plantilla[0]);
    if (fd >= 0) close(fd);
    return plantilla;
  }();
  static const bool registrado = [] {
    atexit([] { unlink(RutaTemporal().c_str()); });
    return true;
  }();
  (void)registrado;
  return ruta;
}

void Escribir(const std::string& ruta, const uint8_t* datos, size_t n) {
  FILE* f = fopen(ruta.c_str(), "wb");
  if (!f) abort();
  if (n > 0 && fwrite(datos, 1, n, f) != n) abort();
  fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const std::string& ruta = RutaTemporal();
  Escribir(ruta, datos, n);
  CStringList destino;
  destino.AddTail("previo");
  try {
    RecuperaDefinicion(ruta.c_str(), &destino);
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  // A definition, when one was built, starts with "" and the TIPO entry;
  // otherwise the caller's list is untouched.
  if (destino.GetCount() == 1) {
    if (destino.GetHead() != "previo") abort();
  } else if (destino.GetCount() < 2 || !destino.GetHead().IsEmpty()) {
    abort();
  }
  return 0;
}
