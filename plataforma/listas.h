// The root object type and the ordered lists of the class library.
//
// CStringList, CPtrList and CObList are doubly linked lists addressed through
// POSITION values. A POSITION names one element and stays valid until that
// element itself is removed, whatever else is added or removed. Lists own
// their nodes, never the objects that pointer lists point to. Lists are not
// copyable.
#ifndef TRAMORA_PLATAFORMA_LISTAS_H_
#define TRAMORA_PLATAFORMA_LISTAS_H_

#include <cstddef>
#include <iterator>
#include <utility>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/reserva.h"

class CArchive;

// Root of the class hierarchy: only a virtual destructor.
class TRAMORA_API CObject {
 public:
  CObject() = default;
  virtual ~CObject();
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

struct PosicionLista_ {};
struct CambiosDeLista;
typedef PosicionLista_* POSITION;

#ifndef NULL
#define NULL nullptr
#endif

// Shared implementation of the three lists; T is the element type.
//
// The head's backward link names the tail (every other backward link the
// element before), so the list object keeps one end pointer: an empty list,
// of which a document holds several per element, takes 32 bytes with its
// vtable pointer.
template <typename T>
class CListaEnlazada {
  struct Nodo : PosicionLista_ {
    Nodo* anterior;
    Nodo* siguiente;
    T dato;
    Nodo(Nodo* a, Nodo* s, const T& d) : anterior(a), siguiente(s), dato(d) {}
    TRAMORA_RESERVADA
  };
  static Nodo* N(POSITION p) { return static_cast<Nodo*>(p); }

 public:
  CListaEnlazada() = default;
  CListaEnlazada(const CListaEnlazada&) = delete;
  CListaEnlazada& operator=(const CListaEnlazada&) = delete;
  ~CListaEnlazada() { RemoveAll(); }

  int GetCount() const { return cantidad_; }
  int GetSize() const { return cantidad_; }
  BOOL IsEmpty() const { return cantidad_ == 0; }

  T& GetHead() { return cabeza_->dato; }
  const T& GetHead() const { return cabeza_->dato; }
  T& GetTail() { return cabeza_->anterior->dato; }
  const T& GetTail() const { return cabeza_->anterior->dato; }

  POSITION GetHeadPosition() const { return cabeza_; }
  POSITION GetTailPosition() const { return Cola(); }

  // Returns the element at pos and moves pos to the next (previous) one,
  // or to NULL past the end.
  T& GetNext(POSITION& pos) {
    Nodo* n = N(pos);
    pos = n->siguiente;
    return n->dato;
  }
  const T& GetNext(POSITION& pos) const {
    Nodo* n = N(pos);
    pos = n->siguiente;
    return n->dato;
  }
  T& GetPrev(POSITION& pos) {
    Nodo* n = N(pos);
    pos = n == cabeza_ ? nullptr : n->anterior;
    return n->dato;
  }
  const T& GetPrev(POSITION& pos) const {
    Nodo* n = N(pos);
    pos = n == cabeza_ ? nullptr : n->anterior;
    return n->dato;
  }
  T& GetAt(POSITION pos) { return N(pos)->dato; }
  const T& GetAt(POSITION pos) const { return N(pos)->dato; }
  void SetAt(POSITION pos, const T& v) {
    N(pos)->dato = v;
    ++cambios_;
  }

  POSITION AddHead(const T& v) {
    Nodo* n = new Nodo(nullptr, cabeza_, v);
    if (cabeza_) {
      n->anterior = cabeza_->anterior;
      cabeza_->anterior = n;
    } else {
      n->anterior = n;
    }
    cabeza_ = n;
    ++cantidad_;
    ++cambios_;
    return n;
  }
  POSITION AddTail(const T& v) { return AlFinal(new Nodo(Cola(), nullptr, v)); }
  // The same, the cell on the pool's pages set apart (plataforma/reserva.h):
  // for elements that walks over the list's owner step over.
  POSITION AddTailAparte(const T& v) {
    return AlFinal(NuevoAparte<Nodo>(Cola(), nullptr, v));
  }
  // Copies every element of the other list, in order (the other list may be
  // this one: its elements are then repeated once).
  void AddTail(const CListaEnlazada* otra) {
    int n = otra->cantidad_;
    Nodo* x = otra->cabeza_;
    for (int i = 0; i < n; ++i, x = x->siguiente) AddTail(x->dato);
  }
  void AddHead(const CListaEnlazada* otra) {
    int n = otra->cantidad_;
    Nodo* x = otra->Cola();
    for (int i = 0; i < n; ++i, x = x->anterior) AddHead(x->dato);
  }

  POSITION InsertBefore(POSITION pos, const T& v) {
    if (!pos || pos == cabeza_) return AddHead(v);
    Nodo* s = N(pos);
    Nodo* n = new Nodo(s->anterior, s, v);
    s->anterior->siguiente = n;
    s->anterior = n;
    ++cantidad_;
    ++cambios_;
    return n;
  }
  POSITION InsertAfter(POSITION pos, const T& v) {
    if (!pos || !N(pos)->siguiente) return AddTail(v);
    Nodo* a = N(pos);
    Nodo* n = new Nodo(a, a->siguiente, v);
    a->siguiente->anterior = n;
    a->siguiente = n;
    ++cantidad_;
    ++cambios_;
    return n;
  }

  void RemoveAt(POSITION pos) {
    Nodo* n = N(pos);
    Nodo* s = n->siguiente;
    if (n == cabeza_) {
      if (s) s->anterior = n->anterior;  // the tail
      cabeza_ = s;
    } else {
      n->anterior->siguiente = s;
      if (s)
        s->anterior = n->anterior;
      else
        cabeza_->anterior = n->anterior;  // the new tail
    }
    --cantidad_;
    ++cambios_;
    delete n;
  }
  T RemoveHead() {
    T v = std::move(cabeza_->dato);
    RemoveAt(cabeza_);
    return v;
  }
  T RemoveTail() {
    Nodo* cola = Cola();
    T v = std::move(cola->dato);
    RemoveAt(cola);
    return v;
  }
  void RemoveAll() {
    Nodo* n = cabeza_;
    while (n) {
      Nodo* s = n->siguiente;
      delete n;
      n = s;
    }
    cabeza_ = nullptr;
    cantidad_ = 0;
    ++cambios_;
  }

  // Empties the list in one pass, head to tail, handing each element to
  // cadaUno as its cell is released: how an owner destroys the objects a
  // pointer list names without reading the cells twice.
  template <typename F>
  void VaciarCon(F cadaUno) {
    Nodo* n = cabeza_;
    cabeza_ = nullptr;
    cantidad_ = 0;
    ++cambios_;
    while (n) {
      Nodo* s = n->siguiente;
      cadaUno(n->dato);
      delete n;
      n = s;
    }
  }

  // Takes apart a tree whose elements hold lists of their children, depth
  // first from this list: each element is handed to hijosDe, which may
  // return a list whose elements come next, before the rest, and then to
  // soltar. With kDesdeElFinal a list's elements go last first, else first
  // first. The cells themselves are the stack, linked through the end
  // each pops from, so nothing is allocated, nothing below the top is
  // written, and depth has no bound; every list reached is left empty, its
  // cells released.
  template <bool kDesdeElFinal, typename H, typename S>
  void Desarmar(H hijosDe, S soltar) {
    Nodo* tope = Apilar<kDesdeElFinal>(this, nullptr);
    while (tope) {
      Nodo* debajo = kDesdeElFinal ? tope->anterior : tope->siguiente;
      T dato = tope->dato;
      delete tope;
      if (CListaEnlazada* hijos = hijosDe(dato))
        debajo = Apilar<kDesdeElFinal>(hijos, debajo);
      soltar(dato);
      tope = debajo;
    }
  }

  // First element equal to v after startAfter (from the head when NULL).
  POSITION Find(const T& v, POSITION startAfter = nullptr) const {
    Nodo* n = startAfter ? N(startAfter)->siguiente : cabeza_;
    for (; n; n = n->siguiente)
      if (n->dato == v) return n;
    return nullptr;
  }
  // Element at a 0-based index, NULL when out of range.
  POSITION FindIndex(int indice) const {
    if (indice < 0 || indice >= cantidad_) return nullptr;
    Nodo* n = cabeza_;
    while (indice-- > 0) n = n->siguiente;
    return n;
  }

  // Range-for support for the library's own code.
  template <typename V, typename P>
  class Iterador {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;
    explicit Iterador(P n) : n_(n) {}
    V& operator*() const { return n_->dato; }
    V* operator->() const { return &n_->dato; }
    Iterador& operator++() {
      n_ = n_->siguiente;
      return *this;
    }
    bool operator!=(const Iterador& o) const { return n_ != o.n_; }
    bool operator==(const Iterador& o) const { return n_ == o.n_; }

   private:
    P n_;
  };
  using iterator = Iterador<T, Nodo*>;
  using const_iterator = Iterador<const T, const Nodo*>;
  iterator begin() { return iterator(cabeza_); }
  iterator end() { return iterator(nullptr); }
  const_iterator begin() const { return const_iterator(cabeza_); }
  const_iterator end() const { return const_iterator(nullptr); }

 private:
  friend struct CambiosDeLista;
  Nodo* Cola() const { return cabeza_ ? cabeza_->anterior : nullptr; }
  // Links a new cell, made with the tail before it, in as the tail.
  POSITION AlFinal(Nodo* n) {
    if (Nodo* cola = n->anterior) {
      cola->siguiente = n;
      cabeza_->anterior = n;
    } else {
      n->anterior = n;
      cabeza_ = n;
    }
    ++cantidad_;
    ++cambios_;
    return n;
  }
  // Empties l onto Desarmar's stack above debajo; the new top.
  template <bool kDesdeElFinal>
  static Nodo* Apilar(CListaEnlazada* l, Nodo* debajo) {
    Nodo* cabeza = l->cabeza_;
    if (!cabeza) return debajo;
    l->cabeza_ = nullptr;
    l->cantidad_ = 0;
    ++l->cambios_;
    Nodo* cola = cabeza->anterior;
    if (kDesdeElFinal) {
      cabeza->anterior = debajo;
      return cola;
    }
    cola->siguiente = debajo;
    return cabeza;
  }

  Nodo* cabeza_ = nullptr;
  int cantidad_ = 0;
  // Elements added, removed or replaced since construction: lookup indexes
  // built over a list are stale once it moves.
  unsigned long long cambios_ = 0;
};

// Ordered list of strings.
class TRAMORA_API CStringList : public CListaEnlazada<CString> {
 public:
  CStringList() = default;
  virtual ~CStringList();
  using CListaEnlazada<CString>::AddTail;
  using CListaEnlazada<CString>::AddHead;
  POSITION AddTail(const char* s) { return AddTail(CString(s)); }
  POSITION AddHead(const char* s) { return AddHead(CString(s)); }
  POSITION Find(const char* s, POSITION startAfter = nullptr) const {
    return CListaEnlazada<CString>::Find(CString(s), startAfter);
  }
  POSITION Find(const CString& s, POSITION startAfter = nullptr) const {
    return CListaEnlazada<CString>::Find(s, startAfter);
  }

  // The class library's archive encoding: the count, then each string.
  // Loading appends to the list.
  void Serialize(CArchive& ar);
};

// Ordered list of untyped pointers; the pointed-to objects are not owned.
class TRAMORA_API CPtrList : public CListaEnlazada<void*> {
 public:
  CPtrList() = default;
  virtual ~CPtrList();
};

// Ordered list of CObject pointers; the objects are not owned.
class TRAMORA_API CObList : public CListaEnlazada<CObject*> {
 public:
  CObList() = default;
  virtual ~CObList();
};

#endif  // TRAMORA_PLATAFORMA_LISTAS_H_
