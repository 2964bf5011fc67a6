// The loading of machine files into documents, for the tests and the
// benchmarks alike.
#ifndef TRAMORA_TESTS_COMUN_DOCUMENTOS_H_
#define TRAMORA_TESTS_COMUN_DOCUMENTOS_H_

#include <memory>
#include <string>

#include "plataforma/archivo.h"
#include "plataforma/texto.h"

namespace prueba {

// A new document of type D loaded from the file, as the library loads it
// (a 4096-byte archive, the lenient line reader). File errors are raised.
template <class D>
std::unique_ptr<D> CargarDocumento(const std::string& ruta) {
  auto doc = std::make_unique<D>();
  CFile archivo(ruta.c_str(), CFile::modeRead);
  CArchive ar(&archivo, CArchive::load, 4096);
  CLectorLineas lector(&ar);
  doc->Cargar(lector);
  return doc;
}

}  // namespace prueba

#endif  // TRAMORA_TESTS_COMUN_DOCUMENTOS_H_
