// The store of large spans given back for reuse (plataforma/mapeos.h).
#include "plataforma/mapeos.h"

#include <sys/mman.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <new>

namespace mapeos {

namespace {

struct Almacen {
  std::mutex cerrojo;
  // The spans kept, by start address; neighbours are joined.
  std::map<std::uintptr_t, std::size_t> libres;
  std::size_t guardados = 0;
  std::size_t mapeados = 0;
};

// Never destroyed: buffers of static objects may be given back after the
// end of main.
Almacen& Unico() {
  static Almacen* a = new Almacen;
  return *a;
}

std::uintptr_t Redondeado(std::uintptr_t n) {
  return (n + kPaginaGrande - 1) & ~std::uintptr_t{kPaginaGrande - 1};
}

// A new mapping of largo bytes: mapped with room to start on a boundary, the
// ends beyond cut off.
void* Mapear(std::size_t largo) {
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
  return reinterpret_cast<void*>(inicio);
}

}  // namespace

void* Tomar(std::size_t largo) {
  if (largo == 0 || largo % kPaginaGrande != 0 ||
      largo > SIZE_MAX - kPaginaGrande)
    throw std::bad_alloc();
  Almacen& a = Unico();
  {
    std::lock_guard<std::mutex> l(a.cerrojo);
    // The smallest span that serves, the lowest of equals; cut from its
    // start.
    auto mejor = a.libres.end();
    for (auto i = a.libres.begin(); i != a.libres.end(); ++i)
      if (i->second >= largo &&
          (mejor == a.libres.end() || i->second < mejor->second))
        mejor = i;
    if (mejor != a.libres.end()) {
      const std::uintptr_t inicio = mejor->first;
      const std::size_t resto = mejor->second - largo;
      a.libres.erase(mejor);
      if (resto > 0) a.libres.emplace(inicio + largo, resto);
      a.guardados -= largo;
      return reinterpret_cast<void*>(inicio);
    }
    ++a.mapeados;
  }
  return Mapear(largo);
}

void Devolver(void* p, std::size_t largo) noexcept {
  if (!p || largo == 0) return;
    // Kept, but the kernel may take the pages back; a later write keeps those
    // it has not taken, without a fault. Told before the span is in the store,
    // where another thread may take it and write to it.
#ifdef MADV_FREE
  madvise(p, largo, MADV_FREE);
#endif
  Almacen& a = Unico();
  {
    std::lock_guard<std::mutex> l(a.cerrojo);
    if (a.guardados + largo <= kMaximoGuardado) {
      std::uintptr_t inicio = reinterpret_cast<std::uintptr_t>(p);
      std::size_t tam = largo;
      auto siguiente = a.libres.lower_bound(inicio);
      if (siguiente != a.libres.end() && siguiente->first == inicio + tam) {
        tam += siguiente->second;
        siguiente = a.libres.erase(siguiente);
      }
      if (siguiente != a.libres.begin()) {
        auto anterior = std::prev(siguiente);
        if (anterior->first + anterior->second == inicio) {
          inicio = anterior->first;
          tam += anterior->second;
          a.libres.erase(anterior);
        }
      }
      a.libres.emplace(inicio, tam);
      a.guardados += largo;
      return;
    }
  }
  munmap(p, largo);
}

void Soltar() noexcept {
  Almacen& a = Unico();
  std::map<std::uintptr_t, std::size_t> libres;
  {
    std::lock_guard<std::mutex> l(a.cerrojo);
    libres.swap(a.libres);
    a.guardados = 0;
  }
  for (const auto& s : libres)
    munmap(reinterpret_cast<void*>(s.first), s.second);
}

std::size_t Guardados() noexcept {
  Almacen& a = Unico();
  std::lock_guard<std::mutex> l(a.cerrojo);
  return a.guardados;
}

std::size_t Mapeados() noexcept {
  Almacen& a = Unico();
  std::lock_guard<std::mutex> l(a.cerrojo);
  return a.mapeados;
}

}  // namespace mapeos
