// Questions about a language: finiteness, the number of words of each length
// and the first words in length-then-alphabet order.
// This file's external interface is EsFinito, ContarPalabras and
// PrimerasPalabras, declared in operaciones/denso.h (internal).
#include <algorithm>
#include <cstdint>

#include "operaciones/denso.h"

namespace operaciones {

namespace {

// A natural number of any size, only ever added to.
class CNatural {
 public:
  // Zero is held as no digits at all. EsCero and Decimal rely on this, so a stored number must
  // never have a zero as its top digit.
  explicit CNatural(uint32_t v = 0) {
    if (v) cifras_.push_back(v);
  }
  void Sumar(const CNatural& o) {
    if (o.cifras_.size() > cifras_.size()) cifras_.resize(o.cifras_.size(), 0);
    uint64_t acarreo = 0;
    for (size_t i = 0; i < cifras_.size(); ++i) {
      // Two 32-bit digits plus a carry of at most 1 fit easily in 64 bits. The low half is the new
      // digit and the high half the next carry.
      acarreo +=
          uint64_t(cifras_[i]) + (i < o.cifras_.size() ? o.cifras_[i] : 0);
      cifras_[i] = uint32_t(acarreo);
      acarreo >>= 32;
      // Past the end of o with nothing to carry, the higher digits stay as they are.
      if (!acarreo && i >= o.cifras_.size()) break;
    }
    // Adding 1 to the single digit 0xFFFFFFFF leaves digit 0 and carry 1, giving the digits {0,
    // 1}.
    if (acarreo) cifras_.push_back(uint32_t(acarreo));
  }
  bool EsCero() const { return cifras_.empty(); }
  size_t Tamano() const { return cifras_.size(); }
  std::string Decimal() const {
    if (cifras_.empty()) return "0";
    std::vector<uint32_t> v = cifras_;
    std::string r;
    while (!v.empty()) {
      // Divide by 10^9, keeping the remainder's nine digits.
      uint64_t resto = 0;
      for (size_t i = v.size(); i-- > 0;) {
        // The remainder is below 10^9, so x is below 10^9 * 2^32 and the quotient fits back into
        // one 32-bit digit.
        const uint64_t x = (resto << 32) | v[i];
        v[i] = uint32_t(x / 1000000000u);
        resto = x % 1000000000u;
      }
      while (!v.empty() && v.back() == 0) v.pop_back();
      std::string trozo = std::to_string(resto);
      // Inner groups need their leading zeros: 1000000005 gives remainder 5, stored as
      // "000000005", then "1" in front. The top group is not padded.
      if (!v.empty()) trozo.insert(0, 9 - trozo.size(), '0');
      r.insert(0, trozo);
    }
    return r;
  }

 private:
  std::vector<uint32_t> cifras_;  // base 2^32, least significant first
};

}  // namespace

// Needs the cell starts, since it walks rows through Desde and Hasta; the flat form has none.
bool EsFinito(const CDenso& d) {
  const int n = d.Estados();
  std::vector<uint8_t> util = Alcanzables(d), co = Coalcanzables(d);
  // A cycle adds words only if the initial state reaches it and it reaches a final state, so all
  // other states are ignored.
  for (int q = 0; q < n; ++q) util[q] = util[q] && co[q];
  // Strongly connected components of the useful states (Tarjan's, with an
  // explicit stack); the language is infinite when a symbol move stays
  // inside one.
  std::vector<int> indice(n, -1), bajo(n, 0), componente(n, -1), pila;
  std::vector<uint8_t> enPila(n, 0);
  struct Marco {
    int q;
    const int* siguiente;
  };
  std::vector<Marco> llamadas;
  int contador = 0, componentes = 0;
  const int* fin = nullptr;
  for (int raiz = 0; raiz < n; ++raiz) {
    if (!util[raiz] || indice[raiz] >= 0) continue;
    llamadas.push_back({raiz, d.Desde(raiz, 0)});
    indice[raiz] = bajo[raiz] = contador++;
    pila.push_back(raiz);
    enPila[raiz] = 1;
    while (!llamadas.empty()) {
      Marco& m = llamadas.back();
      // The cells of a row are contiguous, so one pointer range covers every symbol and the empty
      // moves too.
      fin = d.Hasta(m.q, d.Vacia());
      if (m.siguiente != fin) {
        const int t = *m.siguiente++;
        if (!util[t]) continue;
        if (indice[t] < 0) {
          indice[t] = bajo[t] = contador++;
          pila.push_back(t);
          enPila[t] = 1;
          // This push may move the frames and leave m dangling, so nothing may use m after it.
          llamadas.push_back({t, d.Desde(t, 0)});
        } else if (enPila[t]) {
          bajo[m.q] = std::min(bajo[m.q], indice[t]);
        }
        continue;
      }
      const int q = m.q;
      llamadas.pop_back();
      if (!llamadas.empty())
        bajo[llamadas.back().q] = std::min(bajo[llamadas.back().q], bajo[q]);
      // No state below q on the stack is reachable from its subtree, so q and everything above it
      // form one component.
      if (bajo[q] == indice[q]) {
        int x;
        do {
          x = pila.back();
          pila.pop_back();
          enPila[x] = 0;
          componente[x] = componentes;
        } while (x != q);
        ++componentes;
      }
    }
  }
  for (int q = 0; q < n; ++q) {
    if (!util[q]) continue;
    // Stops before the empty column: a cycle of empty moves alone lengthens no word. A symbol move
    // from a state to itself does count.
    for (const int* t = d.Desde(q, 0); t != d.Hasta(q, d.Vacia() - 1); ++t)
      if (util[*t] && componente[*t] == componente[q]) return false;
  }
  return true;
}

// In a deterministic automaton each word follows one path, so counting paths counts words. At
// length l, actual[q] is the number of words of that length leading from the initial state to q.
bool ContarPalabras(const CDenso& dfa, int largo, long long limite,
                    std::vector<std::string>* r) {
  const CDenso d = QuitarMuertos(dfa);
  r->clear();
  const int n = d.Estados(), k = d.Simbolos();
  if ((long long)(largo + 1) * std::max<long long>(d.destinos.size(), 1) >
      limite * 100)
    return false;
  std::vector<CNatural> actual(n), siguiente(n);
  if (d.inicial != kNinguno) actual[d.inicial] = CNatural(1);
  for (int l = 0; l <= largo; ++l) {
    CNatural total;
    for (int q = 0; q < n; ++q)
      if (d.finales[q]) total.Sumar(actual[q]);
    r->push_back(total.Decimal());
    if (l == largo) break;
    // After the swap this holds the counts of an earlier length, which must not be added to.
    for (CNatural& x : siguiente) x = CNatural();
    for (int q = 0; q < n; ++q) {
      if (actual[q].EsCero()) continue;
      for (int a = 0; a < k; ++a) {
        const int t = d.Destino(q, a);
        if (t != kNinguno) siguiente[t].Sumar(actual[q]);
      }
    }
    actual.swap(siguiente);
  }
  return true;
}

// Takes lengths in increasing order and lists each one depth first, guided by exacto. On false, r
// keeps the words already found.
bool PrimerasPalabras(const CDenso& dfa, int cantidad, int largoMaximo,
                      long long limite, std::vector<std::vector<int>>* r) {
  const CDenso d = QuitarMuertos(dfa);
  r->clear();
  const int n = d.Estados(), k = d.Simbolos();
  if (d.inicial == kNinguno || cantidad <= 0) return true;
  // With no cycle every word is shorter than n.
  const long long mayor = EsFinito(d) ? n - 1 : -1;
  // exacto[l][q]: some word of length exactly l leads from q to a final
  // state.
  std::vector<std::vector<uint8_t>> exacto;
  exacto.emplace_back(d.finales);
  long long trabajo = 0;
  std::vector<int> palabra, estados, cursor;
  for (long long l = 0;; ++l) {
    if (largoMaximo >= 0 && l > largoMaximo) return true;
    if (mayor >= 0 && l > mayor) return true;
    if (l > 0) {
      trabajo += (long long)n * std::max(k, 1);
      if (trabajo > limite * 16) return false;
      std::vector<uint8_t> x(n, 0);
      for (int q = 0; q < n; ++q)
        for (int a = 0; a < k && !x[q]; ++a) {
          const int t = d.Destino(q, a);
          x[q] = t != kNinguno && exacto.back()[t];
        }
      // Every layer is kept, because the search at depth p of length l looks up layer l - p - 1.
      exacto.push_back(std::move(x));
    }
    if (!exacto[l][d.inicial]) continue;
    // The words of length l in alphabet order, depth first.
    palabra.clear();
    // estados and cursor grow and shrink together and stay one entry longer than palabra, as the
    // initial state has no symbol leading to it.
    estados.assign(1, d.inicial);
    cursor.assign(1, 0);
    while (!cursor.empty()) {
      const size_t profundidad = palabra.size();
      if ((long long)profundidad == l) {
        r->push_back(palabra);
        if ((int)r->size() == cantidad) return true;
        cursor.pop_back();
        estados.pop_back();
        if (!palabra.empty()) palabra.pop_back();
        continue;
      }
      int& a = cursor.back();
      const int q = estados.back();
      const long long resto = l - (long long)profundidad - 1;
      while (a < k) {
        const int t = d.Destino(q, a);
        // Only prefixes that can be completed in exactly the symbols left are entered, so no
        // descent ends without a word.
        if (t != kNinguno && exacto[resto][t]) break;
        ++a;
      }
      if (a == k) {
        cursor.pop_back();
        estados.pop_back();
        if (!palabra.empty()) palabra.pop_back();
        continue;
      }
      palabra.push_back(a);
      estados.push_back(d.Destino(q, a));
      // Advanced before the push below, which may invalidate the reference a; on return the search
      // resumes at the next symbol.
      ++a;
      cursor.push_back(0);
    }
  }
}

}  // namespace operaciones
