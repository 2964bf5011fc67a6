// The change counter of the lists, for the library's lookup indexes. This
// header is internal to the library and is not installed.
#ifndef TRAMORA_PLATAFORMA_CAMBIOS_H_
#define TRAMORA_PLATAFORMA_CAMBIOS_H_

#include "plataforma/listas.h"

// How many times the list had an element added, removed or replaced. An
// index that records the count when it is built is up to date while the
// count stays the same; edits made through the elements themselves (a field
// changed in place) are not counted.
struct CambiosDeLista {
  template <typename T>
  static unsigned long long De(const CListaEnlazada<T>& lista) {
    return lista.cambios_;
  }
};

#endif  // TRAMORA_PLATAFORMA_CAMBIOS_H_
