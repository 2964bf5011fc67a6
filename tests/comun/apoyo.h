// Helpers shared by the test programs.
#ifndef TRAMORA_TESTS_COMUN_APOYO_H_
#define TRAMORA_TESTS_COMUN_APOYO_H_

#include <string>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/listas.h"
#include "plataforma/traza.h"

namespace prueba {

// Collects the trace text written while it lives. Test programs start with
// the trace silenced (deep trees write a line per node); a capture turns it on
// for its scope only.
class CapturaTraza {
 public:
  CapturaTraza();
  ~CapturaTraza();
  CapturaTraza(const CapturaTraza&) = delete;
  CapturaTraza& operator=(const CapturaTraza&) = delete;
  const std::string& Texto() const { return texto_; }
  // The captured text split at line feeds (a last piece without one too).
  std::vector<std::string> Lineas() const;
  void Limpiar() { texto_.clear(); }

 private:
  std::string texto_;
  SumideroTraza previo_;
};

// A fresh folder under the build tree, removed with its contents at the end.
class CarpetaTemporal {
 public:
  CarpetaTemporal();
  ~CarpetaTemporal();
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  const std::string& Ruta() const { return ruta_; }
  std::string Archivo(const std::string& nombre) const {
    return ruta_ + "/" + nombre;
  }
  // Writes the bytes to a file in the folder and returns its path.
  std::string Escribir(const std::string& nombre,
                       const std::string& bytes) const;

 private:
  std::string ruta_;
};

std::string LeerArchivo(const std::string& ruta);

// Fixture files shipped with the tests.
std::string RutaFixture(const std::string& relativa);

// List <-> vector, for compact assertions.
std::vector<std::string> ComoVector(const CStringList& lista);
void Llenar(CStringList* lista, const std::vector<std::string>& items);

// Whether the address sanitizer is built in: its bookkeeping, not the code
// under test, then decides peaks of memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kConSanitizador = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kConSanitizador = true;
#else
constexpr bool kConSanitizador = false;
#endif
#else
constexpr bool kConSanitizador = false;
#endif

}  // namespace prueba

#endif  // TRAMORA_TESTS_COMUN_APOYO_H_
