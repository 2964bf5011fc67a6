// Loading helpers for the Turing-machine tests.
#ifndef TRAMORA_TESTS_TURING_APOYO_TURING_H_
#define TRAMORA_TESTS_TURING_APOYO_TURING_H_

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "comun/documentos.h"
#include "docs/docturing.h"
#include "plataforma/archivo.h"

namespace prueba {

// Makes a folder the working directory for its scope: submodule paths in
// the fixtures are relative to their own folder.
class EnCarpeta {
 public:
  explicit EnCarpeta(const std::string& carpeta) {
    char* actual = ::getcwd(nullptr, 0);
    previa_ = actual ? actual : ".";
    ::free(actual);
    cambiada_ = ::chdir(carpeta.c_str()) == 0;
  }
  ~EnCarpeta() {
    if (cambiada_) (void)!::chdir(previa_.c_str());
  }
  EnCarpeta(const EnCarpeta&) = delete;
  EnCarpeta& operator=(const EnCarpeta&) = delete;

 private:
  std::string previa_;
  bool cambiada_ = false;
};

inline std::string CarpetaTuring() { return RutaFixture("turing"); }

// A Turing document loaded from a file (a relative path from the Turing
// fixtures' folder).
inline std::unique_ptr<CDocTuring> CargarTuring(const std::string& ruta) {
  EnCarpeta en(CarpetaTuring());
  return CargarDocumento<CDocTuring>(ruta);
}

// The cells of one table column, row 0 first.
inline std::vector<std::string> Columna(const CDocTuring& doc, int c) {
  std::vector<std::string> r;
  CDocTuring& d = const_cast<CDocTuring&>(doc);
  for (int f = 0; f < d.GetTabla().CantidadFilas(); ++f)
    r.push_back(d.GetCelda(f, c).ToStdString());
  return r;
}

// Lines joined with "\n" and a last one, as a file's bytes.
inline std::string Texto(const std::vector<std::string>& lineas) {
  std::string r;
  for (const std::string& l : lineas) r += l + "\n";
  return r;
}

}  // namespace prueba

#endif  // TRAMORA_TESTS_TURING_APOYO_TURING_H_
