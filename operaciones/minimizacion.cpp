// Minimisation of deterministic automata by Hopcroft's partition refinement,
// O(n k log n), with canonical numbering of the result.
#include <algorithm>

#include "operaciones/denso.h"

namespace operaciones {

namespace {

// The accessible part of a deterministic automaton made complete, as a flat
// table (k targets per state) numbered breadth first; a dead state is added
// where a move is missing (or as the only state, without an initial state).
struct CTabla {
  int n = 0;
  int k = 0;
  std::vector<int> destino;
  std::vector<uint8_t> final;
};

CTabla Completa(const CDenso& d) {
  CTabla t;
  t.k = d.Simbolos();
  const int k = t.k;
  std::vector<int> nuevo(d.Estados(), kNinguno);
  std::vector<int> original;  // new -> old; kNinguno for the dead state
  int muerto = kNinguno;
  auto numero = [&](int q) {
    if (q == kNinguno) {
      if (muerto == kNinguno) {
        muerto = static_cast<int>(original.size());
        original.push_back(kNinguno);
      }
      return muerto;
    }
    if (nuevo[q] == kNinguno) {
      nuevo[q] = static_cast<int>(original.size());
      original.push_back(q);
    }
    return nuevo[q];
  };
  numero(d.inicial);
  for (size_t i = 0; i < original.size(); ++i) {
    const int q = original[i];
    for (int a = 0; a < k; ++a) {
      const int x = numero(q == kNinguno ? kNinguno : d.Destino(q, a));
      t.destino.push_back(x);
    }
    t.final.push_back(q == kNinguno ? 0 : d.finales[q]);
  }
  t.n = static_cast<int>(original.size());
  return t;
}

// Hopcroft's refinement of {finals, non-finals} into the coarsest partition
// compatible with the moves; the block of every state.
//
// Blocks are runs of `elementos`; a block split by a splitter keeps its
// unmarked states and the marked ones form a new block. The work list holds
// blocks: each one is a splitter on every symbol at once, so that the
// predecessors of a splitter's states are read in one pass over the reversed
// table.
std::vector<int> Refinar(const CTabla& t) {
  const int n = t.n, k = t.k;
  // Predecessors of each state, ordered by source and symbol.
  std::vector<int64_t> inicio(n + 1, 0);
  for (int x : t.destino) ++inicio[x + 1];
  for (int q = 0; q < n; ++q) inicio[q + 1] += inicio[q];
  std::vector<int> origen(t.destino.size()), simbolo(t.destino.size());
  {
    std::vector<int64_t> cursor(inicio.begin(), inicio.end() - 1);
    for (int q = 0; q < n; ++q)
      for (int a = 0; a < k; ++a) {
        const int64_t j = cursor[t.destino[int64_t(q) * k + a]]++;
        origen[j] = q;
        simbolo[j] = a;
      }
  }

  std::vector<int> elementos(n), lugar(n), bloque(n);
  std::vector<int> primero, fin, marcados;
  std::vector<uint8_t> pendiente;
  std::vector<int> trabajo;
  // The initial blocks: finals, then the rest.
  {
    int i = 0;
    for (int pasada = 1; pasada >= 0; --pasada) {
      const int inicioBloque = i;
      for (int q = 0; q < n; ++q)
        if (t.final[q] == pasada) {
          elementos[i] = q;
          lugar[q] = i++;
          bloque[q] = static_cast<int>(primero.size());
        }
      if (i > inicioBloque) {
        primero.push_back(inicioBloque);
        fin.push_back(i);
        marcados.push_back(0);
        pendiente.push_back(0);
      }
    }
  }
  if (primero.size() == 2) {
    const int menor = fin[0] - primero[0] <= fin[1] - primero[1] ? 0 : 1;
    trabajo.push_back(menor);
    pendiente[menor] = 1;
  }

  std::vector<std::vector<int>> cubetas(k);
  std::vector<int> simbolosUsados, tocados;
  while (!trabajo.empty()) {
    const int s = trabajo.back();
    trabajo.pop_back();
    pendiente[s] = 0;
    // The splitter's predecessors by symbol, read before any split moves
    // its states around.
    for (int i = primero[s]; i < fin[s]; ++i) {
      const int q = elementos[i];
      for (int64_t j = inicio[q]; j < inicio[q + 1]; ++j) {
        std::vector<int>& c = cubetas[simbolo[j]];
        if (c.empty()) simbolosUsados.push_back(simbolo[j]);
        c.push_back(origen[j]);
      }
    }
    for (int a : simbolosUsados) {
      for (int p : cubetas[a]) {
        // Mark p: move it to the marked front of its block.
        const int b = bloque[p];
        const int i = lugar[p], j = primero[b] + marcados[b];
        if (i < j) continue;
        const int otro = elementos[j];
        elementos[j] = p;
        lugar[p] = j;
        elementos[i] = otro;
        lugar[otro] = i;
        if (marcados[b]++ == 0) tocados.push_back(b);
      }
      cubetas[a].clear();
      for (int b : tocados) {
        const int m = marcados[b];
        marcados[b] = 0;
        const int tamano = fin[b] - primero[b];
        if (m == tamano) continue;
        const int nuevo = static_cast<int>(primero.size());
        primero.push_back(primero[b]);
        fin.push_back(primero[b] + m);
        marcados.push_back(0);
        pendiente.push_back(0);
        primero[b] += m;
        for (int i = primero[nuevo]; i < fin[nuevo]; ++i)
          bloque[elementos[i]] = nuevo;
        const int agregar = pendiente[b] || m <= tamano - m ? nuevo : b;
        if (!pendiente[agregar]) {
          pendiente[agregar] = 1;
          trabajo.push_back(agregar);
        }
      }
      tocados.clear();
    }
    simbolosUsados.clear();
  }
  return bloque;
}

}  // namespace

CDenso Minimizar(const CDenso& dfa) {
  const CTabla t = Completa(dfa);
  const int k = t.k;
  const std::vector<int> bloque = Refinar(t);
  // The quotient, numbered breadth first from the initial state's block.
  const int bloques = *std::max_element(bloque.begin(), bloque.end()) + 1;
  std::vector<int> nuevo(bloques, kNinguno), representante;
  nuevo[bloque[0]] = 0;
  representante.push_back(0);
  CDenso r;
  r.simbolos = dfa.simbolos;
  r.inicial = 0;
  for (size_t i = 0; i < representante.size(); ++i) {
    const int q = representante[i];
    r.AgregarEstado(t.final[q]);
    for (int a = 0; a < k; ++a) {
      const int b = bloque[t.destino[int64_t(q) * k + a]];
      if (nuevo[b] == kNinguno) {
        nuevo[b] = static_cast<int>(representante.size());
        representante.push_back(t.destino[int64_t(q) * k + a]);
      }
      r.AgregarDestino(nuevo[b]);
      r.CerrarCelda();
    }
    r.CerrarCelda();
  }
  return r;
}

}  // namespace operaciones
