// Finite automata: the breadth-first run search and the lazy subset
// automaton for bare membership.
// This file's external interface is EjecutarFinito and CCompilada, declared
// in motor/interno.h.
#include <algorithm>
#include <cstring>
#include <string>

#include "motor/interno.h"

namespace motor {

// Deterministic states are sets of the automaton's states closed under "€"
// moves, built when the word first needs them. Their transitions sit in one
// table of states times symbol classes (symbols no transition reads share
// class 0). The cache is bounded: when it passes its bytes it is emptied
// and refilled from the set at hand, so memory stays bounded whatever the
// word and the run still advances one symbol per lookup.
class CDfaPerezoso {
 public:
  CDfaPerezoso(const CMaquinaMotor& m, size_t presupuesto)
      : m_(m), presupuesto_(presupuesto) {
    const int estados = m.estados;
    clase_.assign(static_cast<size_t>(m.CantidadSimbolos()), 0);
    for (const CTransicionFinita& t : m.finitas)
      if (t.simbolo != kSimboloVacio && clase_[t.simbolo] == 0)
        clase_[t.simbolo] = ++clases_;
    ++clases_;
    vacias_.resize(static_cast<size_t>(estados));
    lleva_.resize(static_cast<size_t>(estados));
    for (const CTransicionFinita& t : m.finitas) {
      if (t.simbolo == kSimboloVacio)
        vacias_[t.origen].push_back(t.destino);
      else
        lleva_[t.origen].push_back({clase_[t.simbolo], t.destino});
    }
    marca_.assign(static_cast<size_t>(estados), 0);
  }

  // Whether the automaton accepts the word; false with *indecidida when a
  // bound was reached first.
  bool Acepta(const std::vector<int>& w, CContexto* x, bool* indecidida) {
    *indecidida = false;
    if (m_.inicial < 0) return false;
    std::vector<int> s{m_.inicial};
    Cierre(&s);
    // The cache outlives the run: later words start from what earlier ones
    // built.
    if (conjuntos_.empty()) Vaciar();
    int d = Agregar(s);
    const size_t n = w.size();
    long long quedan = x->limites->pasos - x->pasos;
    size_t hasta = n;
    if (quedan < static_cast<long long>(n))
      hasta = quedan < 0 ? 0 : static_cast<size_t>(quedan);
    const int* clase = clase_.data();
    const size_t nclase = clase_.size();
    size_t i = 0;
    for (; i < hasta && d != muerto_; ++i) {
      unsigned s = static_cast<unsigned>(w[i]);
      int k = s < nclase ? clase[s] : 0;
      int e = tabla_[static_cast<size_t>(d) * clases_ + k];
      d = e >= 0 ? e : Calcular(d, k);
    }
    x->pasos += static_cast<long long>(i);
    if (d == muerto_) return false;
    if (i < n) {
      x->Agotado("pasos");
      *indecidida = true;
      return false;
    }
    return aceptante_[d] != 0;
  }

  size_t Bytes() const { return bytes_; }

 private:
  void Cierre(std::vector<int>* s) {
    ++generacion_;
    for (int q : *s) marca_[q] = generacion_;
    for (size_t i = 0; i < s->size(); ++i)
      for (int r : vacias_[(*s)[i]])
        if (marca_[r] != generacion_) {
          marca_[r] = generacion_;
          s->push_back(r);
        }
    std::sort(s->begin(), s->end());
  }

  void Vaciar() {
    conjuntos_.clear();
    aceptante_.clear();
    tabla_.clear();
    ids_.clear();
    bytes_ = 0;
    muerto_ = -1;
    std::vector<int> nada;
    muerto_ = Agregar(nada);
  }

  int Agregar(const std::vector<int>& s) {
    std::string clave(reinterpret_cast<const char*>(s.data()),
                      s.size() * sizeof(int));
    auto it = ids_.find(clave);
    if (it != ids_.end()) return it->second;
    int id = static_cast<int>(conjuntos_.size());
    bool acepta = false;
    for (int q : s) acepta = acepta || m_.finales[q];
    conjuntos_.push_back(s);
    aceptante_.push_back(acepta);
    tabla_.resize(tabla_.size() + clases_, -1);
    if (s.empty())
      std::fill(tabla_.end() - static_cast<long>(clases_), tabla_.end(), id);
    bytes_ += 2 * clave.size() + clases_ * sizeof(int) + 64;
    ids_.emplace(std::move(clave), id);
    return id;
  }

  int Calcular(int d, int k) {
    std::vector<int> destino;
    ++generacion_;
    for (int q : conjuntos_[d])
      for (const CArco& a : lleva_[q])
        if (a.clase == k && marca_[a.destino] != generacion_) {
          marca_[a.destino] = generacion_;
          destino.push_back(a.destino);
        }
    Cierre(&destino);
    if (bytes_ > presupuesto_) {
      std::vector<int> origen = conjuntos_[d];
      Vaciar();
      d = Agregar(origen);
    }
    int e = Agregar(destino);
    tabla_[static_cast<size_t>(d) * clases_ + k] = e;
    return e;
  }

  const CMaquinaMotor& m_;
  size_t presupuesto_;
  std::vector<int> clase_;
  size_t clases_ = 0;
  std::vector<std::vector<int>> vacias_;
  struct CArco {
    int clase, destino;
  };
  // Per state its moves on symbols: a list, not a row per class, so that
  // memory goes with the transitions, not with states times symbols.
  std::vector<std::vector<CArco>> lleva_;
  std::vector<unsigned> marca_;
  unsigned generacion_ = 0;
  std::vector<std::vector<int>> conjuntos_;
  std::vector<char> aceptante_;
  std::vector<int> tabla_;
  std::unordered_map<std::string, int> ids_;
  size_t bytes_ = 0;
  int muerto_ = -1;
};

CCompilada::CCompilada() = default;
CCompilada::~CCompilada() = default;

namespace {

// The breadth-first search over (state, input position).
struct CBusquedaFinita {
  std::vector<int> estado, posicion, padre, transicion;
  CConjunto vistos;

  size_t Bytes() const { return estado.size() * 16 + vistos.Bytes(); }
  // Adds the configuration unless it was seen; its number, or -1.
  int Agregar(int q, int p, int de, int t) {
    int64_t n = static_cast<int64_t>(estado.size());
    uint64_t h =
        Mezclar(Mezclar(0, static_cast<uint64_t>(q)), static_cast<uint64_t>(p));
    if (vistos.Insertar(n, h, [&](int64_t o) {
          return estado[o] == q && posicion[o] == p;
        }) >= 0)
      return -1;
    estado.push_back(q);
    posicion.push_back(p);
    padre.push_back(de);
    transicion.push_back(t);
    return static_cast<int>(n);
  }
  // The steps from the start to configuration c.
  std::vector<CPasoMotor> Camino(int c) const {
    std::vector<CPasoMotor> r;
    for (; padre[c] >= 0; c = padre[c]) r.push_back({transicion[c], -1});
    std::reverse(r.begin(), r.end());
    return r;
  }
};

}  // namespace

CEjecucion EjecutarFinito(CCompilada* c, const std::vector<int>& w,
                          bool recorrido, CContexto* x) {
  const CMaquinaMotor& m = *c->m;
  CEjecucion r;
  if (!recorrido) {
    if (!c->dfa)
      c->dfa.reset(
          new CDfaPerezoso(m, static_cast<size_t>(std::min<long long>(
                                  x->limites->memoria / 2, 64LL << 20))));
    bool indecidida = false;
    bool acepta = c->dfa->Acepta(w, x, &indecidida);
    r.veredicto = indecidida ? kIndecidida : acepta ? kAceptada : kRechazada;
    r.limite = x->limite;
    return r;
  }
  r.conRecorrido = true;
  if (m.inicial < 0) return r;
  const int n = static_cast<int>(w.size());
  CBusquedaFinita b;
  b.Agregar(m.inicial, 0, -1, -1);
  int aceptada = (n == 0 && m.finales[m.inicial]) ? 0 : -1;
  int mejor = 0;
  for (size_t i = 0; i < b.estado.size() && aceptada < 0; ++i) {
    const int q = b.estado[i], p = b.posicion[i];
    for (int t : c->salientes[q]) {
      const CTransicionFinita& f = m.finitas[t];
      int np = p;
      if (f.simbolo != kSimboloVacio) {
        if (p >= n || w[p] != f.simbolo) continue;
        np = p + 1;
      }
      if (!x->Paso()) break;
      int k = b.Agregar(f.destino, np, static_cast<int>(i), t);
      if (k < 0) continue;
      if (np > b.posicion[mejor]) mejor = k;
      if (np == n && m.finales[f.destino]) {
        aceptada = k;
        break;
      }
    }
    if (!x->Memoria(b.Bytes())) break;
  }
  Concluir(
      aceptada, mejor, true, *x, [&](int k) { return b.Camino(k); }, &r);
  if (r.veredicto == kAceptada)
    for (const CPasoMotor& s : r.pasos)
      r.salida += m.finitas[s.transicion].salida;
  return r;
}

}  // namespace motor
