// The subset construction: subsets found on demand, and the whole
// deterministic automaton built breadth first.
// This file's external interface is operaciones/subconjuntos.h.
#include "operaciones/subconjuntos.h"

#include <algorithm>

#include "plataforma/orden.h"

namespace operaciones {

namespace {

// Input states a subset may hold on average, so that large subsets are
// bounded along with their number.
constexpr long long kMiembrosPorEstado = 16;

// The result depends on the order in which values are mixed in, so equal sets must arrive in the
// same order.
uint64_t Mezclar(uint64_t h, uint64_t x) {
  h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

uint64_t Huella(const int* a, const int* b) {
  uint64_t h = 0x1234567ull + uint64_t(b - a);
  for (; a != b; ++a) h = Mezclar(h, uint64_t(*a));
  return h;
}

}  // namespace

// The alphabet in simbolos must be sorted and contain the symbols of afn, since columns are
// located by binary search. It may be larger, as when two operands share one: afn over a, c within
// a, b, c gets columns 0 and 2.
CSubconjuntos::CSubconjuntos(const CDenso& afn,
                             const std::vector<CString>& simbolos,
                             long long limite)
    : afn_(afn),
      k_(static_cast<int>(simbolos.size())),
      limite_(limite),
      determinista_(afn.EsDeterminista()),
      columna_(afn.Simbolos()),
      tabla_(64, kNinguno),
      marca_(afn.Estados(), 0),
      cubetas_(simbolos.size()) {
  for (int c = 0; c < afn.Simbolos(); ++c)
    columna_[c] = static_cast<int>(
        std::lower_bound(simbolos.begin(), simbolos.end(), afn.simbolos[c]) -
        simbolos.begin());
}

// Without an initial state this gives the empty subset, which is numbered like any other.
int CSubconjuntos::Inicial() {
  std::vector<int> v;
  if (afn_.inicial != kNinguno) v.push_back(afn_.inicial);
  return Subconjunto(&v);
}

// Gives the number of the closure of *v, adding it when new, or kNinguno at the limit. *v may hold
// duplicates and is overwritten with the sorted closure.
int CSubconjuntos::Subconjunto(std::vector<int>* v) {
  // Closure, depth first; a fresh stamp marks the states met.
  if (++sello_ == 0) {
    // When the stamp wraps to 0, old marks could match a reused stamp, so they are wiped and
    // counting restarts at 1.
    std::fill(marca_.begin(), marca_.end(), 0);
    sello_ = 1;
  }
  pila_.clear();
  size_t n = 0;
  for (int q : *v)
    if (marca_[q] != sello_) {
      // Drops duplicates in place: 3,1,3 becomes 3,1. The write position never passes the read
      // position.
      marca_[q] = sello_;
      (*v)[n++] = q;
      pila_.push_back(q);
    }
  v->resize(n);
  const int vacia = afn_.Vacia();
  if (!determinista_)
    while (!pila_.empty()) {
      const int x = pila_.back();
      pila_.pop_back();
      for (const int *t = afn_.Desde(x, vacia), *fin = afn_.Hasta(x, vacia);
           t != fin; ++t)
        if (marca_[*t] != sello_) {
          marca_[*t] = sello_;
          // The walk is driven by pila_, so *v can grow and reallocate here.
          v->push_back(*t);
          pila_.push_back(*t);
        }
    }
  // Sorting gives each set one form, so 2,0 and 0,2 get the same hash and compare equal.
  std::sort(v->begin(), v->end());

  const uint64_t h = Huella(v->data(), v->data() + v->size());
  const size_t mascara = tabla_.size() - 1;
  size_t i = h & mascara;
  // Linear probing ends because the table is kept at least half empty. Equal hashes are not
  // enough, so sizes and members are compared too.
  for (; tabla_[i] != kNinguno; i = (i + 1) & mascara) {
    const int s = tabla_[i];
    if (huella_[s] == h &&
        comienzo_[s + 1] - comienzo_[s] == int64_t(v->size()) &&
        std::equal(v->begin(), v->end(), miembros_.begin() + comienzo_[s]))
      return s;
  }
  const int s = Cantidad();
  // Checked after the lookup, so known subsets are still found once the limit is reached. With
  // limite 100, the subsets may hold 1600 members in total.
  if (s >= limite_ || int64_t(miembros_.size() + v->size()) >
                          std::max<long long>(limite_, 1) * kMiembrosPorEstado)
    return kNinguno;
  uint8_t final = 0;
  for (int q : *v) final |= afn_.finales[q];
  miembros_.insert(miembros_.end(), v->begin(), v->end());
  comienzo_.push_back(int64_t(miembros_.size()));
  final_.push_back(final);
  huella_.push_back(h);
  hecha_.push_back(0);
  filas_.resize(filas_.size() + k_, kNinguno);
  // The probe stopped at this free slot, which is valid only until the table grows below.
  tabla_[i] = s;
  // The size stays a power of two, as the mask requires. From 64 slots, the 33rd subset brings
  // 128. Stored hashes and distinct subsets make rehashing possible without comparing members.
  if (2 * (s + 1) > static_cast<int64_t>(tabla_.size())) {
    std::vector<int> nueva(tabla_.size() * 2, kNinguno);
    const size_t m = nueva.size() - 1;
    for (int x = 0; x <= s; ++x) {
      size_t j = huella_[x] & m;
      while (nueva[j] != kNinguno) j = (j + 1) & m;
      nueva[j] = x;
    }
    tabla_.swap(nueva);
  }
  return s;
}

// Gathers the targets of all members by symbol, then turns each bucket into a subset; a symbol
// without targets leads to the empty subset.
bool CSubconjuntos::HacerFila(int s) {
  for (int64_t i = comienzo_[s]; i < comienzo_[s + 1]; ++i) {
    const int q = miembros_[i];
    for (int c = 0; c < afn_.Simbolos(); ++c)
      cubetas_[columna_[c]].insert(cubetas_[columna_[c]].end(),
                                   afn_.Desde(q, c), afn_.Hasta(q, c));
  }
  bool bien = true;
  // After a failure the loop still runs to the end, because targets left in a bucket would leak
  // into the next row.
  for (int a = 0; a < k_; ++a) {
    const int t = bien ? Subconjunto(&cubetas_[a]) : kNinguno;
    bien = t != kNinguno;
    // Indexed afresh each time, since Subconjunto may have reallocated filas_.
    filas_[int64_t(s) * k_ + a] = t;
    cubetas_[a].clear();
  }
  hecha_[s] = bien;
  return bien;
}

CString CSubconjuntos::Nombre(int s, bool simple) const {
  const int64_t n = comienzo_[s + 1] - comienzo_[s];
  // The empty subset of a deterministic automaton has no member to take a name from and still
  // becomes {}.
  if (simple && determinista_ && n == 1 && !afn_.nombres.empty())
    return afn_.nombres[miembros_[comienzo_[s]]];
  std::vector<std::string> nombres;
  for (int64_t i = comienzo_[s]; i < comienzo_[s + 1]; ++i) {
    const int q = miembros_[i];
    std::string x;
    if (afn_.nombres.empty()) {
      x = "q" + std::to_string(q);
    } else {
      for (char c : afn_.nombres[q].Std())
        if (c != ' ') x += c;
    }
    nombres.push_back(x);
  }
  std::sort(nombres.begin(), nombres.end(), AntesPorNombre);
  std::string r = "{";
  for (size_t i = 0; i < nombres.size(); ++i) r += (i ? "," : "") + nombres[i];
  return CString(r + "}");
}

bool Determinizar(const CDenso& d, long long limite, bool nombresSimples,
                  CDenso* r) {
  CSubconjuntos sub(d, d.simbolos, limite);
  *r = CDenso();
  r->simbolos = d.simbolos;
  if (sub.Inicial() == kNinguno) return false;
  // The initial subset is requested before any other, so it has number 0.
  r->inicial = 0;
  // Rows in the order subsets are found: breadth first.
  for (int s = 0; s < sub.Cantidad(); ++s) {
    for (int a = 0; a < d.Simbolos(); ++a) {
      // This can add subsets, which extends the outer loop until each one has its row.
      const int t = sub.Sucesor(s, a);
      if (t == kNinguno) return false;
      r->AgregarDestino(t);
      r->CerrarCelda();
    }
    r->CerrarCelda();
  }
  for (int s = 0; s < sub.Cantidad(); ++s)
    r->AgregarEstado(sub.EsFinal(s), sub.Nombre(s, nombresSimples));
  return true;
}

}  // namespace operaciones
