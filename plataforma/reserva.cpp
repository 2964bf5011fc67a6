// The blocks behind the class-specific allocation of the small objects: the
// pages' slow paths and the entry points for host code. This file's external
// interface is plataforma/reserva.h; the fast paths are in
// plataforma/bloques.h.
#include "plataforma/reserva.h"

#include <functional>
#include <utility>

#include "plataforma/bloques.h"
#include "plataforma/mapeos.h"

#ifndef TRAMORA_RESERVA_GENERAL

#include <pthread.h>

#include <mutex>

namespace bloques {

namespace {

// Pages are cut from regions of one huge page of the system's, so that a
// structure of millions of nodes costs few address translations. Regions
// come from the store of large spans: a document loaded after a file check
// is built on the pages the check let go.
constexpr std::size_t kRegion = kPaginaGrande;

// Where every thread's sizes start: a page with no room that belongs to no
// one, so that the fast path needs no test for a missing page.
Pagina llena;

Pagina* NuevaPagina(std::size_t lado, Hilo& h) {
  if (h.region == h.finRegion) {
    void* region = mapeos::Tomar(kRegion);
    h.region = static_cast<char*>(region);
    h.finRegion = h.region + kRegion;
  }
  void* memoria = h.region;
  h.region += kPagina;
  Pagina* g = new (memoria) Pagina();
  const std::size_t bloque = (lado % kClases + 1) * kPaso;
  g->bloque = bloque;
  g->lado = lado;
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

void Agregar(Hilo& h, std::size_t lado, Pagina* g) {
  g->izquierda = g->derecha = nullptr;
  h.conLugar[lado] = Unir(h.conLugar[lado], g);
}

Pagina* SacarMenor(Hilo& h, std::size_t lado) {
  Pagina* g = h.conLugar[lado];
  if (g) {
    h.conLugar[lado] = Unir(g->izquierda, g->derecha);
    g->izquierda = g->derecha = nullptr;
  }
  return g;
}

// An empty current page gives way to a lower page with room: the next
// request then starts the structure at the lowest address. Called when a
// page joins the heap or the current page empties, never per block.
void Ceder(Hilo& h, std::size_t lado) {
  Pagina* g = h.actual[lado];
  Pagina* menor = h.conLugar[lado];
  if (g == &llena || g->usados != 0 || !menor ||
      !std::less<Pagina*>()(menor, g))
    return;
  h.actual[lado] = &llena;
  Agregar(h, lado, g);
}

// Takes back on the owner's side the blocks other threads freed. Release
// too: a thread whose free finds the list emptied here must also see the
// page's notice cleared before it (Atender), or it would not tell again.
void Recoger(Pagina* g) {
  Libre* l = g->ajenos.exchange(nullptr, std::memory_order_acq_rel);
  while (l) {
    Libre* s = l->siguiente;
    l->siguiente = g->libres;
    g->libres = l;
    --g->usados;
    l = s;
  }
}

// A page whose blocks came back: carved afresh once all are back, and
// among the pages with room again if it was retired.
void Reponer(Hilo& h, Pagina* g) {
  if (g->usados == 0) {
    g->libres = nullptr;
    g->cursor = g->inicio;
  }
  if (g->retirada) {
    g->retirada = false;
    Agregar(h, g->lado, g);
  }
  Ceder(h, g->lado);
}

// Takes in the pages that other threads gave blocks back to.
void Atender(Hilo& h) {
  if (!h.avisadas.load(std::memory_order_relaxed)) return;
  Pagina* g = h.avisadas.exchange(nullptr, std::memory_order_acquire);
  while (g) {
    Pagina* s = g->siguienteAvisada;
    g->avisada.store(false, std::memory_order_relaxed);
    Recoger(g);
    if (g->libres || g->usados == 0) Reponer(h, g);
    g = s;
  }
}

#define TRAMORA_LLENAS4 &llena, &llena, &llena, &llena
#define TRAMORA_LLENAS16 \
  TRAMORA_LLENAS4, TRAMORA_LLENAS4, TRAMORA_LLENAS4, TRAMORA_LLENAS4
#define TRAMORA_LLENAS64 \
  TRAMORA_LLENAS16, TRAMORA_LLENAS16, TRAMORA_LLENAS16, TRAMORA_LLENAS16
// Every thread's table until its first page, and again after its exit
// (later frees at exit then go to their pages as other threads' do). Only
// read: no page is ever its own.
Hilo sinPaginas = {{TRAMORA_LLENAS64}, {}, nullptr, nullptr, nullptr, {}};
static_assert(kLados == 64, "one initial page per size and side above");

// Tables of threads that have exited, and how many were ever made.
std::mutex cerrojo;
Hilo* sueltos = nullptr;
std::size_t hechos = 0;

void Soltar(void* p) {
  Hilo* h = static_cast<Hilo*>(p);
  hilo = &sinPaginas;
  std::lock_guard<std::mutex> l(cerrojo);
  h->siguiente = sueltos;
  sueltos = h;
}

// What gives a thread's table back at its exit. Deleted when the library
// is unloaded, so that no later thread exit calls into it (the tables of
// the threads still running are then kept).
struct Clave {
  pthread_key_t clave;
  bool hecha;
  Clave() : hecha(pthread_key_create(&clave, Soltar) == 0) {}
  ~Clave() {
    if (hecha) pthread_key_delete(clave);
  }
};

// The thread's table: one left by a thread that exited, else a new one;
// given back at the thread's exit.
Hilo* Propio() {
  static Clave clave;
  Hilo* h;
  {
    std::lock_guard<std::mutex> l(cerrojo);
    h = sueltos;
    if (h) {
      sueltos = h->siguiente;
    } else {
      h = new Hilo{{TRAMORA_LLENAS64}, {}, nullptr, nullptr, nullptr, {}};
      ++hechos;
    }
  }
  if (clave.hecha) pthread_setspecific(clave.clave, h);
  hilo = h;
  Atender(*h);
  return h;
}
#undef TRAMORA_LLENAS64
#undef TRAMORA_LLENAS16
#undef TRAMORA_LLENAS4

}  // namespace

__thread Hilo* hilo __attribute__((tls_model("initial-exec"))) = &sinPaginas;

Hilos CuentaDeHilos() {
  std::lock_guard<std::mutex> l(cerrojo);
  std::size_t libres = 0;
  for (Hilo* h = sueltos; h; h = h->siguiente) ++libres;
  return {hechos, libres};
}

// The current page of the size is full: blocks other threads gave back,
// else another page with room, else a new one.
void* TomarDeOtraPagina(std::size_t lado) {
  Hilo& h = hilo != &sinPaginas ? *hilo : *Propio();
  Pagina* g = h.actual[lado];
  if (g != &llena) {
    Recoger(g);
    if (void* p = TomarDe(g)) return p;
    g->retirada = true;
  }
  Atender(h);
  g = SacarMenor(h, lado);
  if (!g) g = NuevaPagina(lado, h);
  h.actual[lado] = g;
  return TomarDe(g);
}

// A block back on its owner's page that empties it or finds it retired.
void DevolverDespacio(Pagina* g, void* p) noexcept {
  if (g->usados != 0) {
    Libre* l = static_cast<Libre*>(p);
    l->siguiente = g->libres;
    g->libres = l;
  }
  Reponer(*hilo, g);
}

// A block back from a thread that does not own its page. The first one
// since the owner last took them in tells the owner which page to look at.
// (Tables outlive their threads, waiting for the next: the owner is always
// there to tell.)
void DevolverAjeno(Pagina* g, void* p) noexcept {
  Libre* l = static_cast<Libre*>(p);
  Libre* cabeza = g->ajenos.load(std::memory_order_relaxed);
  do {
    l->siguiente = cabeza;
  } while (!g->ajenos.compare_exchange_weak(
      cabeza, l, std::memory_order_acq_rel, std::memory_order_relaxed));
  if (cabeza || g->avisada.exchange(true, std::memory_order_acq_rel)) return;
  Hilo* h = g->dueno;
  Pagina* primera = h->avisadas.load(std::memory_order_relaxed);
  do {
    g->siguienteAvisada = primera;
  } while (!h->avisadas.compare_exchange_weak(
      primera, g, std::memory_order_release, std::memory_order_relaxed));
}

}  // namespace bloques

#endif

void* ReservaTomar(std::size_t tam) { return bloques::Tomar(tam); }

void* ReservaTomarAparte(std::size_t tam) { return bloques::TomarAparte(tam); }

void ReservaDevolver(void* p, std::size_t tam) noexcept {
  bloques::Devolver(p, tam);
}
