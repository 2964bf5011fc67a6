// The blocks behind the class-specific allocation of the small objects.
// This file's external interface is plataforma/reserva.h.
#include "plataforma/reserva.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TRAMORA_RESERVA_GENERAL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TRAMORA_RESERVA_GENERAL 1
#endif
#endif

#ifndef TRAMORA_RESERVA_GENERAL

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace {

// Sizes step by 8 bytes: the small objects' sizes are multiples of 8, and a
// 16-byte step would leave 8 bytes unused in a token, a list cell, a state
// and a transition. A block is aligned to 16 bytes when its size is a
// multiple of 16 (the first block starts on 16 and every step keeps it),
// else to 8, which is all an object of that size may need.
constexpr std::size_t kPaso = 8;
constexpr std::size_t kMaximo = 256;
constexpr std::size_t kClases = kMaximo / kPaso;
constexpr std::size_t kPagina = 64 * 1024;  // also the pages' alignment
// Pages are cut from regions of one huge page of the system's, so that a
// structure of millions of nodes costs few address translations.
constexpr std::size_t kRegion = 2 * 1024 * 1024;

struct Libre {
  Libre* siguiente;
};

struct Hilo;

// A page holds blocks of one size for one thread. It is carved in address
// order and, whenever all its blocks are back, carved again from the start:
// a structure built, freed and built again lands in the same order each
// time instead of scattering through a free list's history. Blocks freed by
// other threads wait on a list of their own until the owner takes them.
struct Pagina {
  // The owner's side, read and written on every request.
  Libre* libres = nullptr;
  char* cursor = nullptr;
  char* fin = nullptr;  // past the last whole block
  std::size_t bloque = 0;
  std::size_t usados = 0;
  // Set while the page is full and in no list: the next block back puts
  // it among the pages with room.
  bool retirada = false;
  const Hilo* dueno = nullptr;
  Pagina* siguiente = nullptr;  // in its thread's list of pages with room
  char* inicio = nullptr;
  std::atomic<Libre*> ajenos{nullptr};
};

// Where every thread's sizes start: a page with no room that belongs to no
// one, so that the fast path needs no test for a missing page.
Pagina llena;

// One thread's pages: the one each size takes from, and the others that
// have room.
struct Hilo {
  Pagina* actual[kClases] = {
      &llena, &llena, &llena, &llena, &llena, &llena, &llena, &llena,
      &llena, &llena, &llena, &llena, &llena, &llena, &llena, &llena,
      &llena, &llena, &llena, &llena, &llena, &llena, &llena, &llena,
      &llena, &llena, &llena, &llena, &llena, &llena, &llena, &llena};
  Pagina* conLugar[kClases] = {};
  char* region = nullptr;  // what is left of the region pages come from
  char* finRegion = nullptr;
};
static_assert(kClases == 32, "one initial page per size above");

__attribute__((tls_model("initial-exec"))) thread_local Hilo hilo;

std::size_t ClaseDe(std::size_t tam) {
  return tam == 0 ? 0 : (tam - 1) / kPaso;
}

Pagina* PaginaDe(void* p) {
  return reinterpret_cast<Pagina*>(reinterpret_cast<std::uintptr_t>(p) &
                                   ~(kPagina - 1));
}

Pagina* NuevaPagina(std::size_t bloque, Hilo& h) {
  if (h.region == h.finRegion) {
    void* region = std::aligned_alloc(kRegion, kRegion);
    if (!region) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(region, kRegion, MADV_HUGEPAGE);
#endif
    h.region = static_cast<char*>(region);
    h.finRegion = h.region + kRegion;
  }
  void* memoria = h.region;
  h.region += kPagina;
  Pagina* g = new (memoria) Pagina();
  g->bloque = bloque;
  g->dueno = &h;
  // The first block starts past the header, on a 16-byte boundary.
  std::size_t cabecera = (sizeof(Pagina) + 15) / 16 * 16;
  g->inicio = static_cast<char*>(memoria) + cabecera;
  g->cursor = g->inicio;
  g->fin = g->inicio + (kPagina - cabecera) / bloque * bloque;
  return g;
}

// Takes back on the owner's side the blocks other threads freed.
void Recoger(Pagina* g) {
  Libre* l = g->ajenos.exchange(nullptr, std::memory_order_acquire);
  while (l) {
    Libre* s = l->siguiente;
    l->siguiente = g->libres;
    g->libres = l;
    --g->usados;
    l = s;
  }
}

void* Tomar(Pagina* g) {
  if (Libre* l = g->libres) {
    g->libres = l->siguiente;
    ++g->usados;
    return l;
  }
  if (g->cursor != g->fin) {
    void* p = g->cursor;
    g->cursor += g->bloque;
    ++g->usados;
    return p;
  }
  return nullptr;
}

// The current page of the size is full: blocks other threads gave back,
// else another page with room, else a new one.
__attribute__((noinline)) void* TomarDeOtraPagina(std::size_t clase) {
  Hilo& h = hilo;
  Pagina* g = h.actual[clase];
  if (g != &llena) {
    Recoger(g);
    if (void* p = Tomar(g)) return p;
    g->retirada = true;
  }
  g = h.conLugar[clase];
  if (g) {
    h.conLugar[clase] = g->siguiente;
    g->siguiente = nullptr;
  } else {
    g = NuevaPagina((clase + 1) * kPaso, h);
  }
  h.actual[clase] = g;
  return Tomar(g);
}

// A block back on its owner's page that empties it or finds it retired.
__attribute__((noinline)) void DevolverDespacio(Pagina* g, void* p) {
  if (g->usados == 0) {
    // Every block is back: carve the page afresh.
    g->libres = nullptr;
    g->cursor = g->inicio;
  } else {
    Libre* l = static_cast<Libre*>(p);
    l->siguiente = g->libres;
    g->libres = l;
  }
  if (g->retirada) {
    Hilo& h = hilo;
    g->retirada = false;
    std::size_t clase = ClaseDe(g->bloque);
    g->siguiente = h.conLugar[clase];
    h.conLugar[clase] = g;
  }
}

// A block back from a thread that does not own its page.
__attribute__((noinline)) void DevolverAjeno(Pagina* g, void* p) {
  Libre* l = static_cast<Libre*>(p);
  Libre* cabeza = g->ajenos.load(std::memory_order_relaxed);
  do {
    l->siguiente = cabeza;
  } while (!g->ajenos.compare_exchange_weak(
      cabeza, l, std::memory_order_release, std::memory_order_relaxed));
}

}  // namespace

// The owner's paths take a block from the current page's free list or its
// carving cursor, and give one back onto its page's free list; everything
// else is out of line.
void* ReservaTomar(std::size_t tam) {
  if (tam > kMaximo) return ::operator new(tam);
  std::size_t clase = ClaseDe(tam);
  Pagina* g = hilo.actual[clase];
  if (Libre* l = g->libres) {
    g->libres = l->siguiente;
    ++g->usados;
    return l;
  }
  char* c = g->cursor;
  if (c != g->fin) {
    g->cursor = c + g->bloque;
    ++g->usados;
    return c;
  }
  return TomarDeOtraPagina(clase);
}

void ReservaDevolver(void* p, std::size_t tam) noexcept {
  if (tam > kMaximo) {
    ::operator delete(p);
    return;
  }
  if (!p) return;
  Pagina* g = PaginaDe(p);
  if (g->dueno != &hilo) {
    DevolverAjeno(g, p);
    return;
  }
  if (--g->usados == 0 || g->retirada) {
    DevolverDespacio(g, p);
    return;
  }
  Libre* l = static_cast<Libre*>(p);
  l->siguiente = g->libres;
  g->libres = l;
}

#else

void* ReservaTomar(std::size_t tam) { return ::operator new(tam); }
void ReservaDevolver(void* p, std::size_t) noexcept { ::operator delete(p); }

#endif
