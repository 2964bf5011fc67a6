// Class-specific allocation for the library's many small objects: tree
// nodes, tokens, list cells, visual states and transitions, document
// elements.
//
// Blocks come in sizes of 8 to 256 bytes, carved in order from large
// chunks, so that objects built together sit together, and recycled through
// one free list per size and thread. Larger requests go to the general
// allocator. Chunks are never handed back: freed blocks wait for the next
// objects of their size. Sanitized builds of the library hand every request
// to the general allocator, so that use after free is still caught.
#ifndef TRAMORA_PLATAFORMA_RESERVA_H_
#define TRAMORA_PLATAFORMA_RESERVA_H_

#include <cstddef>
#include <new>

#include "plataforma/exportar.h"

// A block of at least tam bytes, aligned for any object of that size.
TRAMORA_API void* ReservaTomar(std::size_t tam);
// The same from a second set of pages: for objects that walks over the
// structure they belong to step over, so that the ordinary pages hold
// what the walks read, densely. Given back with ReservaDevolver.
TRAMORA_API void* ReservaTomarAparte(std::size_t tam);
// Gives back a block that ReservaTomar(tam) or ReservaTomarAparte(tam)
// returned, with the same tam.
TRAMORA_API void ReservaDevolver(void* p, std::size_t tam) noexcept;

// Host code calls the two functions above. The library's own code is
// compiled with the pool's fast paths inline instead (its build gives every
// source file the internal header that defines these two names first); both
// lead to the same pages.
#ifndef TRAMORA_RESERVA_TOMAR
#define TRAMORA_RESERVA_TOMAR ReservaTomar
#define TRAMORA_RESERVA_TOMAR_APARTE ReservaTomarAparte
#define TRAMORA_RESERVA_DEVOLVER ReservaDevolver
#endif

// A new T (a class with TRAMORA_RESERVADA) on the pages set apart; deleted
// with delete as any other.
template <typename T, typename... A>
T* NuevoAparte(A&&... a) {
  void* p = TRAMORA_RESERVA_TOMAR_APARTE(sizeof(T));
  try {
    return new (p) T(static_cast<A&&>(a)...);
  } catch (...) {
    TRAMORA_RESERVA_DEVOLVER(p, sizeof(T));
    throw;
  }
}

// Inside a class: new and delete of it (and of the classes derived from it,
// each with its own size) draw from the blocks. Placement and nothrow forms
// stay available to host code.
#define TRAMORA_RESERVADA                                                      \
  static void* operator new(std::size_t tam) {                                 \
    return TRAMORA_RESERVA_TOMAR(tam);                                         \
  }                                                                            \
  static void* operator new(std::size_t tam, const std::nothrow_t&) noexcept { \
    try {                                                                      \
      return TRAMORA_RESERVA_TOMAR(tam);                                       \
    } catch (...) {                                                            \
      return nullptr;                                                          \
    }                                                                          \
  }                                                                            \
  static void* operator new(std::size_t, void* p) noexcept { return p; }       \
  static void operator delete(void* p, std::size_t tam) noexcept {             \
    TRAMORA_RESERVA_DEVOLVER(p, tam);                                          \
  }                                                                            \
  static void operator delete(void*, void*) noexcept {}

#endif  // TRAMORA_PLATAFORMA_RESERVA_H_
