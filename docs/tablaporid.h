// A map from element ids (or element addresses) to values, for the lookups
// that link and number a document of millions of elements.
//
// Open addressing in one array (linear probing, at most 70% full): a
// lookup costs one cache line where a hash node per entry costs two, and
// the whole table takes about twice the entries' size, not a heap node each.
//
// Internal to the library.
#ifndef TRAMORA_DOCS_TABLAPORID_H_
#define TRAMORA_DOCS_TABLAPORID_H_

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "plataforma/paginasgrandes.h"

template <class V, class K = int>
class CTablaPorId {
 public:
  // The value of id, or null.
  const V* Buscar(K id) const {
    if (casillas_.empty()) return nullptr;
    for (size_t i = Inicio(id);; i = (i + 1) & mascara_) {
      const Casilla& c = casillas_[i];
      if (!c.ocupada) return nullptr;
      if (c.id == id) return &c.valor;
    }
  }

  // Starts fetching the line where a lookup or insertion of id begins, so
  // that a later one does not wait for memory.
  void Anticipar(K id) const {
    if (!casillas_.empty()) __builtin_prefetch(&casillas_[Inicio(id)]);
  }

  // Keeps v for id unless id already has a value (the first one stays).
  void Insertar(K id, const V& v) {
    Poner(id, v, [](const V&) { return true; });
  }

  // For keys that are hashes, several values per id, told apart by the
  // caller: the value of id that igual(value) accepts (at most one may), or
  // null after keeping v for id beside the others.
  template <class Igual>
  const V* Poner(K id, const V& v, Igual igual) {
    if (Lleno(cantidad_ + 1)) Crecer();
    for (size_t i = Inicio(id);; i = (i + 1) & mascara_) {
      Casilla& c = casillas_[i];
      if (!c.ocupada) {
        c = {id, true, v};
        ++cantidad_;
        return nullptr;
      }
      if (c.id == id && igual(c.valor)) return &c.valor;
    }
  }

  // Room for n entries without growing.
  void Reservar(size_t n) {
    while (Lleno(n)) Crecer();
  }

  // Empty, with its memory released.
  void Vaciar() {
    decltype(casillas_)().swap(casillas_);
    cantidad_ = 0;
    mascara_ = 0;
  }

 private:
  struct Casilla {
    K id;
    bool ocupada;
    V valor;
  };

  bool Lleno(size_t n) const { return 10 * n > 7 * casillas_.size(); }

  size_t Inicio(K id) const {
    uint64_t clave;
    if constexpr (std::is_pointer_v<K>)
      clave = reinterpret_cast<uintptr_t>(id);
    else
      clave = static_cast<uint32_t>(id);
    const uint64_t h = clave * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(h >> 32) & mascara_;
  }

  void Crecer() {
    decltype(casillas_) viejas;
    viejas.swap(casillas_);
    casillas_.assign(viejas.empty() ? 16 : 2 * viejas.size(), Casilla{});
    mascara_ = casillas_.size() - 1;
    // Every entry moves, those of equal ids too.
    for (const Casilla& c : viejas) {
      if (!c.ocupada) continue;
      size_t i = Inicio(c.id);
      while (casillas_[i].ocupada) i = (i + 1) & mascara_;
      casillas_[i] = c;
    }
  }

  // Past 2 MiB on huge pages: lookups land at random all over it.
  std::vector<Casilla, CReservaGrande<Casilla>> casillas_;
  size_t cantidad_ = 0;
  size_t mascara_ = 0;
};

// Lookups held back a little: each item is kept until N more have been put
// (or the queue is emptied), so the caller can start fetching what the item
// will look up when putting it, and use it N items later, when it has
// arrived. Items reach the resolver in the order they were put.
template <class T, size_t N = 16>
class CColaAnticipada {
 public:
  template <class F>
  void Poner(const T& x, F&& resolver) {
    if (cantidad_ == N) {
      resolver(items_[primero_]);
      items_[primero_] = x;
      primero_ = (primero_ + 1) % N;
      return;
    }
    items_[(primero_ + cantidad_++) % N] = x;
  }
  template <class F>
  void Vaciar(F&& resolver) {
    for (; cantidad_ > 0; --cantidad_, primero_ = (primero_ + 1) % N)
      resolver(items_[primero_]);
    primero_ = 0;
  }
  bool Vacia() const { return cantidad_ == 0; }

 private:
  T items_[N];
  size_t primero_ = 0;
  size_t cantidad_ = 0;
};

#endif  // TRAMORA_DOCS_TABLAPORID_H_
