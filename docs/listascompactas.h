// A fixed number of string lists kept packed in one short string.
//
// A document holds millions of labels and rules, each with a few short
// string lists (mostly one symbol, often none). As CStringLists they cost 40
// bytes a list and 48 a symbol; packed they cost a byte a symbol beyond its
// text, within one string that is usually short enough to need no heap.
// Whoever asks for a list itself (Lista) gets real CStringLists from then on,
// and so does a label whose lists outgrow the packing: what a caller holds
// stays valid and shows every change, as a list held by value would.
//
// Internal to the library.
#ifndef TRAMORA_DOCS_LISTASCOMPACTAS_H_
#define TRAMORA_DOCS_LISTASCOMPACTAS_H_

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "plataforma/listas.h"

template <int N>
class CListasCompactas {
  static_assert(N >= 1 && N < 64, "a byte a count");

 public:
  CListasCompactas() = default;
  CListasCompactas(const CListasCompactas&) = delete;
  CListasCompactas& operator=(const CListasCompactas&) = delete;

  // Appends s at the tail of list l.
  void Agregar(int l, std::string_view s) {
    if (listas_ || !Cabe(s)) {
      Lista(l).AddTail(Cadena(s));
      return;
    }
    if (paquete_.empty()) paquete_.assign(N - 1, '\0');
    if (l == N - 1 || Total() == Hasta(l + 1)) {
      Poner(&paquete_, s);  // the lists after l are empty
    } else {
      // Before the first string of a later list: the packing is short, it
      // is written again.
      std::string nuevo(paquete_, 0, N - 1);
      bool puesto = false;
      Recorrer([&](int lista, std::string_view t) {
        if (lista > l && !puesto) Poner(&nuevo, s);
        puesto = puesto || lista > l;
        Poner(&nuevo, t);
      });
      paquete_ = std::move(nuevo);
    }
    if (l < N - 1) ++paquete_[static_cast<size_t>(l)];
  }

  // List l becomes the single string s.
  void Fijar(int l, std::string_view s) {
    if (!listas_ && Cantidad(l) == 0) {
      Agregar(l, s);
      return;
    }
    if (listas_ || !Cabe(s)) {
      CStringList& lista = Lista(l);
      lista.RemoveAll();
      lista.AddTail(Cadena(s));
      return;
    }
    std::string nuevo = paquete_.empty() ? std::string(N - 1, '\0')
                                         : std::string(paquete_, 0, N - 1);
    bool puesto = false;
    Recorrer([&](int lista, std::string_view t) {
      if (lista >= l && !puesto) Poner(&nuevo, s);
      puesto = puesto || lista >= l;
      if (lista != l) Poner(&nuevo, t);
    });
    if (!puesto) Poner(&nuevo, s);
    if (l < N - 1) nuevo[static_cast<size_t>(l)] = 1;
    paquete_ = std::move(nuevo);
  }

  int Cantidad(int l) const {
    if (listas_) return (*listas_)[static_cast<size_t>(l)].GetCount();
    if (paquete_.empty()) return 0;
    if (l < N - 1) return static_cast<unsigned char>(paquete_[l]);
    return Total() - Hasta(N - 1);
  }

  // f(std::string_view) for each string of list l, in order.
  template <class F>
  void ParaCada(int l, F f) const {
    if (listas_) {
      for (const CString& s : (*listas_)[static_cast<size_t>(l)])
        f(std::string_view(s.Std()));
      return;
    }
    Recorrer([&](int lista, std::string_view s) {
      if (lista == l) f(s);
    });
  }

  // The first string of list l; "" for an empty list.
  CString Primero(int l) const {
    if (listas_) {
      const CStringList& lista = (*listas_)[static_cast<size_t>(l)];
      return lista.IsEmpty() ? CString() : lista.GetHead();
    }
    CString r;
    bool hay = false;
    ParaCada(l, [&](std::string_view s) {
      if (!hay) r = Cadena(s);
      hay = true;
    });
    return r;
  }

  // List l itself, valid as long as this object: every list is unpacked.
  CStringList& Lista(int l) const {
    if (!listas_) {
      listas_.reset(new std::array<CStringList, N>());
      Recorrer([&](int lista, std::string_view s) {
        (*listas_)[static_cast<size_t>(lista)].AddTail(Cadena(s));
      });
      std::string().swap(paquete_);
    }
    return (*listas_)[static_cast<size_t>(l)];
  }

 private:
  // The packing, empty while every list is: the counts of lists 0 to N-2, a
  // byte each, then every string in list order, a length byte and its
  // bytes; list N-1 holds what the counts leave. It stays short, so that an
  // edit may write it again whole.
  static constexpr size_t kMaximo = 120;

  static CString Cadena(std::string_view s) { return CString(std::string(s)); }
  bool Cabe(std::string_view s) const {
    const size_t usado = paquete_.empty() ? N - 1 : paquete_.size();
    return usado + 1 + s.size() <= kMaximo;
  }
  static void Poner(std::string* p, std::string_view s) {
    *p += static_cast<char>(s.size());
    p->append(s.data(), s.size());
  }
  // The strings of the lists before l, by the counts.
  int Hasta(int l) const {
    int n = 0;
    for (int k = 0; k < l && k < N - 1; ++k)
      n += static_cast<unsigned char>(paquete_[static_cast<size_t>(k)]);
    return n;
  }
  int Total() const {
    int n = 0;
    for (size_t i = N - 1; i < paquete_.size();
         i += 1 + static_cast<unsigned char>(paquete_[i]))
      ++n;
    return n;
  }
  // f(list, string) for every packed string, in order.
  template <class F>
  void Recorrer(F f) const {
    const std::string_view p(paquete_);
    int lista = 0;
    int quedan = N > 1 && !p.empty() ? static_cast<unsigned char>(p[0]) : -1;
    for (size_t i = N - 1; i < p.size();) {
      while (quedan == 0) {
        ++lista;
        quedan = lista < N - 1 ? static_cast<unsigned char>(p[lista]) : -1;
      }
      const size_t largo = static_cast<unsigned char>(p[i]);
      f(lista, p.substr(i + 1, largo));
      i += 1 + largo;
      --quedan;
    }
  }

  mutable std::string paquete_;
  mutable std::unique_ptr<std::array<CStringList, N>> listas_;
};

#endif  // TRAMORA_DOCS_LISTASCOMPACTAS_H_
