/*
 * Backs the test helpers for capturing trace text, temporary folders and list conversion. A
 * capture swaps its own sink in on construction and puts the previous one back on destruction, so
 * nested captures must end in reverse order. A temporary folder owns one directory, created at
 * once and deleted with the object, and its writes go inside it.
 */
#include "comun/apoyo.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace prueba {

CapturaTraza::CapturaTraza()
    : previo_(SetSumideroTraza(
          [this](const char* t, size_t n) { texto_.append(t, n); })) {}

CapturaTraza::~CapturaTraza() { SetSumideroTraza(std::move(previo_)); }

std::vector<std::string> CapturaTraza::Lineas() const {
  std::vector<std::string> r;
  std::string actual;
  for (char c : texto_) {
    if (c == '\n') {
      r.push_back(actual);
      actual.clear();
    } else {
      actual += c;
    }
  }
  // Only an unfinished last piece is added here: "a\n\nb" gives a, an empty line and b, while
  // "a\n" gives just a.
  if (!actual.empty()) r.push_back(actual);
  return r;
}

CarpetaTemporal::CarpetaTemporal() {
  std::string plantilla =
      std::string(TRAMORA_DIR_BINARIO) + "/tmp-pruebas-XXXXXX";
  std::filesystem::create_directories(TRAMORA_DIR_BINARIO);
  // mkdtemp fills in the X's inside the string's own buffer, so it needs writable storage and an
  // existing parent.
  char* r = ::mkdtemp(&plantilla[0]);
  ruta_ = r ? r : plantilla;
}

CarpetaTemporal::~CarpetaTemporal() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(ruta_, ec);
}

std::string CarpetaTemporal::Escribir(const std::string& nombre,
                                      const std::string& bytes) const {
  std::string ruta = Archivo(nombre);
  std::ofstream f(ruta, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return ruta;
}

std::string LeerArchivo(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string RutaFixture(const std::string& relativa) {
  return std::string(TRAMORA_DIR_PRUEBAS) + "/fixtures/" + relativa;
}

std::vector<std::string> ComoVector(const CStringList& lista) {
  std::vector<std::string> r;
  for (const CString& s : lista) r.push_back(s.ToStdString());
  return r;
}

void Llenar(CStringList* lista, const std::vector<std::string>& items) {
  for (const std::string& s : items) lista->AddTail(CString(s));
}

}  // namespace prueba
