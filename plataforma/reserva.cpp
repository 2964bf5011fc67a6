// The blocks behind the class-specific allocation of the small objects: the
// pages' slow paths and the entry points for host code. This file's external
// interface is plataforma/reserva.h; the fast paths are in
// plataforma/bloques.h.
#include "plataforma/reserva.h"

#include <cstdlib>
#include <functional>
#include <utility>

#include "plataforma/bloques.h"

#ifndef TRAMORA_RESERVA_GENERAL

#include <sys/mman.h>

namespace bloques {

namespace {

// Pages are cut from regions of one huge page of the system's, so that a
// structure of millions of nodes costs few address translations.
constexpr std::size_t kRegion = kPaginaGrande;

// Where every thread's sizes start: a page with no room that belongs to no
// one, so that the fast path needs no test for a missing page.
Pagina llena;

}  // namespace

#define TRAMORA_LLENAS4 &llena, &llena, &llena, &llena
#define TRAMORA_LLENAS16 \
  TRAMORA_LLENAS4, TRAMORA_LLENAS4, TRAMORA_LLENAS4, TRAMORA_LLENAS4
__thread Hilo hilo __attribute__((tls_model("initial-exec"))) = {
    {TRAMORA_LLENAS16, TRAMORA_LLENAS16}, {}, nullptr, nullptr};
#undef TRAMORA_LLENAS16
#undef TRAMORA_LLENAS4
static_assert(kClases == 32, "one initial page per size above");

namespace {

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

// The pages with room form a skew heap by address, through the pages' own
// headers: a page joins or the lowest leaves in amortized logarithmic
// steps, with no storage of its own. Two heaps merged top down.
Pagina* Unir(Pagina* a, Pagina* b) {
  Pagina* raiz = nullptr;
  Pagina** enlace = &raiz;
  while (a && b) {
    if (std::less<Pagina*>()(b, a)) std::swap(a, b);
    *enlace = a;
    Pagina* resto = a->derecha;
    a->derecha = a->izquierda;
    enlace = &a->izquierda;
    a = resto;
  }
  *enlace = a ? a : b;
  return raiz;
}

void Agregar(Hilo& h, std::size_t clase, Pagina* g) {
  g->izquierda = g->derecha = nullptr;
  h.conLugar[clase] = Unir(h.conLugar[clase], g);
}

Pagina* SacarMenor(Hilo& h, std::size_t clase) {
  Pagina* g = h.conLugar[clase];
  if (g) {
    h.conLugar[clase] = Unir(g->izquierda, g->derecha);
    g->izquierda = g->derecha = nullptr;
  }
  return g;
}

// An empty current page gives way to a lower page with room: the next
// request then starts the structure at the lowest address. Called when a
// page joins the heap or the current page empties, never per block.
void Ceder(Hilo& h, std::size_t clase) {
  Pagina* g = h.actual[clase];
  Pagina* menor = h.conLugar[clase];
  if (g == &llena || g->usados != 0 || !menor ||
      !std::less<Pagina*>()(menor, g))
    return;
  h.actual[clase] = &llena;
  Agregar(h, clase, g);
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

}  // namespace

// The current page of the size is full: blocks other threads gave back,
// else another page with room, else a new one.
void* TomarDeOtraPagina(std::size_t clase) {
  Hilo& h = hilo;
  Pagina* g = h.actual[clase];
  if (g != &llena) {
    Recoger(g);
    if (void* p = TomarDe(g)) return p;
    g->retirada = true;
  }
  g = SacarMenor(h, clase);
  if (!g) g = NuevaPagina((clase + 1) * kPaso, h);
  h.actual[clase] = g;
  return TomarDe(g);
}

// A block back on its owner's page that empties it or finds it retired.
void DevolverDespacio(Pagina* g, void* p) noexcept {
  if (g->usados == 0) {
    // Every block is back: carve the page afresh.
    g->libres = nullptr;
    g->cursor = g->inicio;
  } else {
    Libre* l = static_cast<Libre*>(p);
    l->siguiente = g->libres;
    g->libres = l;
  }
  Hilo& h = hilo;
  std::size_t clase = ClaseDe(g->bloque);
  if (g->retirada) {
    g->retirada = false;
    Agregar(h, clase, g);
  }
  Ceder(h, clase);
}

// A block back from a thread that does not own its page.
void DevolverAjeno(Pagina* g, void* p) noexcept {
  Libre* l = static_cast<Libre*>(p);
  Libre* cabeza = g->ajenos.load(std::memory_order_relaxed);
  do {
    l->siguiente = cabeza;
  } while (!g->ajenos.compare_exchange_weak(
      cabeza, l, std::memory_order_release, std::memory_order_relaxed));
}

}  // namespace bloques

#endif

void* ReservaTomar(std::size_t tam) { return bloques::Tomar(tam); }

void ReservaDevolver(void* p, std::size_t tam) noexcept {
  bloques::Devolver(p, tam);
}
