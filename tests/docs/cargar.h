// Helpers of the document and processor tests: machine files from text and
// documents loaded from them.
#ifndef TRAMORA_TESTS_DOCS_CARGAR_H_
#define TRAMORA_TESTS_DOCS_CARGAR_H_

#include <initializer_list>
#include <memory>
#include <string>

#include "comun/apoyo.h"
#include "comun/documentos.h"
#include "docs/docautomata.h"
#include "plataforma/archivo.h"

namespace prueba {

// The lines joined, each ended by a line feed.
inline std::string Lineas(std::initializer_list<std::string> lineas) {
  std::string r;
  for (const std::string& l : lineas) r += l + "\n";
  return r;
}

// Loads a file into a new document of type D.
template <class D>
std::unique_ptr<D> CargarArchivo(const std::string& ruta) {
  return CargarDocumento<D>(ruta);
}

// Loads the bytes of a machine file into a new document of type D.
template <class D>
std::unique_ptr<D> CargarTexto(const std::string& bytes) {
  CarpetaTemporal carpeta;
  return CargarArchivo<D>(carpeta.Escribir("maquina.txt", bytes));
}

template <class D>
std::unique_ptr<D> CargarFixture(const std::string& nombre) {
  return CargarArchivo<D>(RutaFixture("docs/" + nombre));
}

}  // namespace prueba

#endif  // TRAMORA_TESTS_DOCS_CARGAR_H_
