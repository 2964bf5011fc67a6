// An allocator for the few buffers that grow to hundreds of megabytes with
// the input (a file held whole, its table of lines). Past 2 MiB a buffer is
// a span of whole huge pages from plataforma/mapeos.h, on a 2 MiB boundary:
// filling it then takes one page fault per 2 MiB instead of one per 4 KiB
// (none when the span is one given back before), and walking it misses the
// TLB far less. Smaller buffers, and all of them in sanitized builds (whose
// checks need the general allocator), come from operator new.
//
// Internal; header only, usable by the host too.
#ifndef TRAMORA_PLATAFORMA_PAGINASGRANDES_H_
#define TRAMORA_PLATAFORMA_PAGINASGRANDES_H_

#include <cstddef>
#include <limits>
#include <new>

#include "plataforma/mapeos.h"
#include "plataforma/memoria.h"

template <class T>
class CReservaGrande {
 public:
  using value_type = T;

  CReservaGrande() = default;
  template <class U>
  CReservaGrande(const CReservaGrande<U>&) noexcept {}  // NOLINT

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T) - kPaginaGrande)
      throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (!Mapeado(bytes)) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(mapeos::Tomar(Redondeado(bytes)));
  }

  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (Mapeado(bytes))
      mapeos::Devolver(p, Redondeado(bytes));
    else
      ::operator delete(p);
  }

  template <class U>
  bool operator==(const CReservaGrande<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const CReservaGrande<U>&) const noexcept {
    return false;
  }

 private:
  static bool Mapeado(std::size_t bytes) {
#ifdef TRAMORA_RESERVA_GENERAL
    (void)bytes;
    return false;
#else
    return bytes >= kPaginaGrande;
#endif
  }
  static std::size_t Redondeado(std::size_t n) {
    return (n + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
  }
};

#endif  // TRAMORA_PLATAFORMA_PAGINASGRANDES_H_
