// Pushdown automata: the breadth-first search over (state, input position,
// stack). This file's external interface is EjecutarPila, declared in
// motor/interno.h.
//
// Stacks are nodes of one tree, grown from the empty stack: a node is its
// top symbol over its parent, and pushing a symbol reuses the child that
// already holds it, so equal stacks are one node and popping is a step to
// the parent. Each node lists the configurations seen with it; a node with
// many of them moves them to a hash set. A deterministic run therefore
// touches its memory in order and never hashes.
#include <algorithm>

#include "motor/interno.h"

namespace motor {

namespace {

constexpr int kMuchas = 8;

struct CBusquedaPila {
  struct CNodo {
    int simbolo, padre, hijo, hermano;
    int configuraciones;  // first of the node's list; -2 once in the set
    int cuantas;
  };
  struct CConfig {
    int estado, posicion, nodo, padre, regla, siguiente;
  };
  std::vector<CNodo> nodos{{kSimboloVacio, -1, -1, -1, -1, 0}};
  std::vector<CConfig> configs;
  CConjunto vistos;

  size_t Bytes() const {
    return nodos.size() * sizeof(CNodo) + configs.size() * sizeof(CConfig) +
           vistos.Bytes();
  }
  int Hijo(int n, int s) {
    for (int h = nodos[n].hijo; h >= 0; h = nodos[h].hermano)
      if (nodos[h].simbolo == s) return h;
    nodos.push_back({s, n, -1, nodos[n].hijo, -1, 0});
    int h = static_cast<int>(nodos.size()) - 1;
    nodos[n].hijo = h;
    return h;
  }
  static uint64_t Hash(int q, int p, int n) {
    return Mezclar(
        Mezclar(Mezclar(0, static_cast<uint64_t>(q)), static_cast<uint64_t>(p)),
        static_cast<uint64_t>(n));
  }
  bool EnConjunto(int q, int p, int n, int64_t nueva) {
    return vistos.Insertar(nueva, Hash(q, p, n), [&](int64_t o) {
      const CConfig& c = configs[static_cast<size_t>(o)];
      return c.estado == q && c.posicion == p && c.nodo == n;
    }) >= 0;
  }
  // Adds the configuration unless it was seen; its number, or -1.
  int Agregar(int q, int p, int n, int de, int r) {
    CNodo& nodo = nodos[n];
    const int nueva = static_cast<int>(configs.size());
    if (nodo.configuraciones == -2) {
      if (EnConjunto(q, p, n, nueva)) return -1;
    } else {
      for (int c = nodo.configuraciones; c >= 0; c = configs[c].siguiente)
        if (configs[c].estado == q && configs[c].posicion == p) return -1;
      if (++nodo.cuantas > kMuchas) {
        for (int c = nodo.configuraciones; c >= 0; c = configs[c].siguiente)
          EnConjunto(configs[c].estado, configs[c].posicion, n, c);
        EnConjunto(q, p, n, nueva);
        nodo.configuraciones = -2;
      }
    }
    configs.push_back({q, p, n, de, r, -1});
    if (nodos[n].configuraciones != -2) {
      configs.back().siguiente = nodos[n].configuraciones;
      nodos[n].configuraciones = nueva;
    }
    return nueva;
  }
  std::vector<CPasoMotor> Camino(int c) const {
    std::vector<CPasoMotor> r;
    for (; configs[c].padre >= 0; c = configs[c].padre)
      r.push_back({configs[c].regla, -1});
    std::reverse(r.begin(), r.end());
    return r;
  }
};

}  // namespace

CEjecucion EjecutarPila(CCompilada* c, const std::vector<int>& w,
                        bool recorrido, bool pilaVacia, CContexto* x) {
  const CMaquinaMotor& m = *c->m;
  CEjecucion r;
  r.conRecorrido = recorrido;
  if (m.inicial < 0) return r;
  const int n = static_cast<int>(w.size());
  CBusquedaPila b;
  // A deterministic run takes about one configuration per symbol and one
  // node per push: room for that up front, so that it never copies.
  b.configs.reserve(2 * static_cast<size_t>(n) + 16);
  b.nodos.reserve(static_cast<size_t>(n) + 16);
  int fondo = m.topePila == kSimboloVacio ? 0 : b.Hijo(0, m.topePila);
  auto Acepta = [&](int q, int p, int nodo) {
    return p == n && (pilaVacia ? nodo == 0 : m.finales[q] != 0);
  };
  b.Agregar(m.inicial, 0, fondo, -1, -1);
  int aceptada = Acepta(m.inicial, 0, fondo) ? 0 : -1;
  int mejor = 0;
  for (size_t i = 0; i < b.configs.size() && aceptada < 0; ++i) {
    const CBusquedaPila::CConfig k = b.configs[i];
    const int tope = b.nodos[k.nodo].simbolo;
    for (int t : c->salientes[k.estado]) {
      const CReglaMotor& g = m.reglas[t];
      int p = k.posicion;
      if (g.entrada != kSimboloVacio) {
        if (p >= n || w[p] != g.entrada) continue;
        ++p;
      }
      int nodo = k.nodo;
      if (g.tope != kSimboloVacio) {
        if (nodo == 0 || tope != g.tope) continue;
        nodo = b.nodos[nodo].padre;
      }
      if (!x->Paso()) break;
      for (size_t j = g.apilar.size(); j-- > 0;)
        if (g.apilar[j] != kSimboloVacio) nodo = b.Hijo(nodo, g.apilar[j]);
      int nueva = b.Agregar(g.destino, p, nodo, static_cast<int>(i), t);
      if (nueva < 0) continue;
      if (p > b.configs[mejor].posicion) mejor = nueva;
      if (Acepta(g.destino, p, nodo)) {
        aceptada = nueva;
        break;
      }
    }
    if (!x->Memoria(b.Bytes())) break;
  }
  Concluir(
      aceptada, mejor, recorrido, *x, [&](int k) { return b.Camino(k); }, &r);
  for (const CPasoMotor& s : r.pasos)
    for (int o : m.reglas[s.transicion].salida)
      if (o != kSimboloVacio) r.salida += m.Texto(o);
  return r;
}

}  // namespace motor
