// The pool's pages and the owner's fast paths, inline in the library's own
// code: its build includes this header ahead of every source file. It is
// internal to the library and is not installed; host code reaches the same
// pool through ReservaTomar and ReservaDevolver.
//
// A page holds blocks of one size for one thread. It is carved in address
// order and, whenever all its blocks are back, carved again from the start;
// the pages with room are taken lowest address first. So a structure built,
// freed (in any order) and built again lands in address order each time,
// across pages too, instead of scattering through a free list's history:
// walks can tell from addresses which way it was built. Blocks freed by
// other threads wait on a list of their own until the owner takes them.
//
// Every size has a second, cold set of pages, for objects that walks step
// over (a tree's operator leaves, say): kept off the pages the walks read,
// they leave those pages dense with what is read.
#ifndef TRAMORA_PLATAFORMA_BLOQUES_H_
#define TRAMORA_PLATAFORMA_BLOQUES_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include "plataforma/memoria.h"

namespace bloques {

// A page's size, also its alignment (walks read how a structure was built
// from whether its blocks share a page).
constexpr std::size_t kPagina = 64 * 1024;

#ifndef TRAMORA_RESERVA_GENERAL

// Sizes step by 8 bytes: the small objects' sizes are multiples of 8, and a
// 16-byte step would leave 8 bytes unused in a token, a list cell, a state
// and a transition. A block is aligned to 16 bytes when its size is a
// multiple of 16 (the first block starts on 16 and every step keeps it),
// else to 8, which is all an object of that size may need.
constexpr std::size_t kPaso = 8;
constexpr std::size_t kMaximo = 256;
constexpr std::size_t kClases = kMaximo / kPaso;
// A thread's tables hold the sizes' ordinary pages, then their cold ones.
constexpr std::size_t kLados = 2 * kClases;

struct Libre {
  Libre* siguiente;
};

struct Hilo;

struct Pagina {
  // The owner's side, read and written on every request.
  Libre* libres = nullptr;
  char* cursor = nullptr;
  char* fin = nullptr;  // past the last whole block
  std::size_t bloque = 0;
  std::size_t usados = 0;
  std::size_t lado = 0;  // its place in its thread's tables
  // Set while the page is full and in no list: the next block back puts
  // it among the pages with room.
  bool retirada = false;
  Hilo* dueno = nullptr;
  // Children in its thread's heap of pages with room, ordered by address.
  Pagina* izquierda = nullptr;
  Pagina* derecha = nullptr;
  char* inicio = nullptr;
  std::atomic<Libre*> ajenos{nullptr};
  // Whether the page waits on its owner's list of pages with blocks from
  // other threads, and the next page there.
  std::atomic<bool> avisada{false};
  Pagina* siguienteAvisada = nullptr;
};

// One thread's pages: the one each size takes from (a full page of no one's
// until the first request), and the root of a heap of the others that have
// room, lowest address on top.
struct Hilo {
  Pagina* actual[kLados];
  Pagina* conLugar[kLados];
  char* region;  // what is left of the region pages come from
  char* finRegion;
  Hilo* siguiente;  // while no thread has it, the next such
  // Pages that other threads gave blocks back to since the owner last
  // looked: a full page is in no list, and would otherwise never be seen
  // again if its blocks all came back that way.
  std::atomic<Pagina*> avisadas;
};

// The thread's own pages. A thread keeps only this pointer in its static
// thread storage (a library opened at run time takes that storage from a
// small reserve): it starts at a table of full pages shared by every
// thread, so that the fast paths need no test, and the first request for
// a new page gives the thread a table of its own. At the thread's exit the
// table, its pages and what is left of its region wait for the next thread
// that needs one.
extern __thread Hilo* hilo __attribute__((tls_model("initial-exec")));

constexpr std::size_t ClaseDe(std::size_t tam) {
  return tam == 0 ? 0 : (tam - 1) / kPaso;
}

inline Pagina* PaginaDe(void* p) {
  return reinterpret_cast<Pagina*>(reinterpret_cast<std::uintptr_t>(p) &
                                   ~(kPagina - 1));
}

// The slow paths, out of line.
void* TomarDeOtraPagina(std::size_t lado);
void DevolverDespacio(Pagina* g, void* p) noexcept;
void DevolverAjeno(Pagina* g, void* p) noexcept;

// Tables made so far, and those that wait for a thread (for tests).
struct Hilos {
  std::size_t hechos;
  std::size_t libres;
};
Hilos CuentaDeHilos();

// A block from the page's free list or carving cursor, or null when it is
// full.
inline void* TomarDe(Pagina* g) {
  if (Libre* l = g->libres) {
    g->libres = l->siguiente;
    ++g->usados;
    return l;
  }
  char* c = g->cursor;
  if (c == g->fin) return nullptr;
  g->cursor = c + g->bloque;
  ++g->usados;
  return c;
}

// A block of the size from the ordinary pages (desde 0) or the cold ones
// (desde kClases).
inline void* TomarDelLado(std::size_t tam, std::size_t desde) {
  if (tam > kMaximo) return ::operator new(tam);
  std::size_t lado = desde + ClaseDe(tam);
  if (void* p = TomarDe(hilo->actual[lado])) return p;
  return TomarDeOtraPagina(lado);
}

inline void* Tomar(std::size_t tam) { return TomarDelLado(tam, 0); }
inline void* TomarAparte(std::size_t tam) { return TomarDelLado(tam, kClases); }

// A block back onto its page's free list.
inline void Devolver(void* p, std::size_t tam) noexcept {
  if (tam > kMaximo) {
    ::operator delete(p);
    return;
  }
  if (!p) return;
  Pagina* g = PaginaDe(p);
  if (g->dueno != hilo) {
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

inline void* Tomar(std::size_t tam) { return ::operator new(tam); }
inline void* TomarAparte(std::size_t tam) { return ::operator new(tam); }
inline void Devolver(void* p, std::size_t) noexcept { ::operator delete(p); }

#endif

}  // namespace bloques

// What the class-specific new and delete (plataforma/reserva.h) call.
#define TRAMORA_RESERVA_TOMAR bloques::Tomar
#define TRAMORA_RESERVA_TOMAR_APARTE bloques::TomarAparte
#define TRAMORA_RESERVA_DEVOLVER bloques::Devolver

#endif  // TRAMORA_PLATAFORMA_BLOQUES_H_
