// An allocator for the few buffers that grow to hundreds of megabytes with
// the input (a file held whole, its table of lines). Past 2 MiB a buffer is
// mapped on its own, on a 2 MiB boundary, and asked for transparent huge
// pages: filling it then takes one page fault per 2 MiB instead of one per
// 4 KiB, and walking it misses the TLB far less. Smaller buffers, and all of
// them in sanitized builds (whose checks need the general allocator), come
// from operator new.
//
// Internal; header only, usable by the host too.
#ifndef TRAMORA_PLATAFORMA_PAGINASGRANDES_H_
#define TRAMORA_PLATAFORMA_PAGINASGRANDES_H_

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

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
    // Mapped with room to start on a boundary; the ends beyond are cut off.
    const std::size_t largo = Redondeado(bytes);
    void* p = mmap(nullptr, largo + kPaginaGrande, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const std::uintptr_t desde = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t inicio = Redondeado(desde);
    if (inicio > desde) munmap(p, inicio - desde);
    const std::uintptr_t sobra = desde + kPaginaGrande - inicio;
    if (sobra > 0) munmap(reinterpret_cast<void*>(inicio + largo), sobra);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(inicio), largo, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<T*>(inicio);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (Mapeado(bytes))
      munmap(p, Redondeado(bytes));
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
