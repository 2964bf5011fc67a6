// Fuzz target: any byte sequence given as a machine file must load and yield
// a definition, or raise one of the class library's file or archive
// exceptions; never crash, hang or leak.
//
// The input may also carry the files its submodule lines name. It is cut at
// every "\n#ARCHIVO\n": the first piece is the machine file m.mt, the next
// pieces are s1.mt, s2.mt and s3.mt (files a piece does not fill are
// empty). All of them live in a scratch folder that is the working
// directory while an input runs, next to a folder "carpeta" and a pipe
// without writer "tuberia", so that relative submodule paths reach real
// files, missing files, a directory and a pipe.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tramora.h"

namespace {

const char kSeparador[] = "\n#ARCHIVO\n";
const char* const kArchivos[] = {"m.mt", "s1.mt", "s2.mt", "s3.mt"};

struct Carpeta {
  std::string ruta;
  int anterior = -1;  // the working directory outside the inputs
};

std::string En(const std::string& carpeta, const char* nombre) {
  return carpeta + "/" + nombre;
}

// The scratch folder, made once per process and removed at exit.
const Carpeta& Temporal() {
  static const Carpeta carpeta = [] {
    Carpeta c;
    const char* dir = getenv("TMPDIR");
    std::string plantilla =
        std::string(dir && *dir ? dir : "/tmp") + "/tramora-fuzz-XXXXXX";
    if (!mkdtemp(&plantilla[0])) abort();
    c.ruta = plantilla;
    if (mkdir(En(c.ruta, "carpeta").c_str(), 0700) != 0) abort();
    if (mkfifo(En(c.ruta, "tuberia").c_str(), 0600) != 0) abort();
    c.anterior = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (c.anterior < 0) abort();
    return c;
  }();
  static const bool registrado = [] {
    atexit([] {
      const std::string& r = Temporal().ruta;
      for (const char* a : kArchivos) unlink(En(r, a).c_str());
      unlink(En(r, "tuberia").c_str());
      rmdir(En(r, "carpeta").c_str());
      rmdir(r.c_str());
    });
    return true;
  }();
  (void)registrado;
  return carpeta;
}

void Escribir(const std::string& ruta, const char* datos, size_t n) {
  FILE* f = fopen(ruta.c_str(), "wb");
  if (!f) abort();
  if (n > 0 && fwrite(datos, 1, n, f) != n) abort();
  fclose(f);
}

// Writes the pieces of the input to their files; files past the last piece
// are left empty.
void Repartir(const std::string& carpeta, const std::string& entrada) {
  const size_t largo = sizeof(kSeparador) - 1;
  size_t inicio = 0;
  bool quedan = true;
  for (const char* archivo : kArchivos) {
    size_t fin = quedan ? entrada.find(kSeparador, inicio) : inicio;
    if (fin == std::string::npos) fin = entrada.size();
    Escribir(En(carpeta, archivo), entrada.data() + inicio, fin - inicio);
    quedan = quedan && fin < entrada.size();
    if (quedan) inicio = fin + largo;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const Carpeta& carpeta = Temporal();
  Repartir(carpeta.ruta, std::string(reinterpret_cast<const char*>(datos), n));
  if (chdir(carpeta.ruta.c_str()) != 0) abort();
  CStringList destino;
  destino.AddTail("previo");
  bool excepcion = false;
  try {
    RecuperaDefinicion(En(carpeta.ruta, kArchivos[0]).c_str(), &destino);
  } catch (CException* e) {
    e->Delete();
    excepcion = true;
  }
  if (fchdir(carpeta.anterior) != 0) abort();
  if (excepcion) return 0;
  // A definition, when one was built, starts with "" and the TIPO entry;
  // otherwise the caller's list is untouched.
  if (destino.GetCount() == 1) {
    if (destino.GetHead() != "previo") abort();
  } else if (destino.GetCount() < 2 || !destino.GetHead().IsEmpty()) {
    abort();
  }
  return 0;
}
