// Minimisation of deterministic automata by partition refinement: a few
// rounds of Moore's, then Hopcroft's, O(n k log n) in all; canonical
// numbering of the result.
// This file's external interface is Minimizar, declared in operaciones/denso.h
// (internal).
#include <algorithm>
#include <cstdint>
#include <utility>

#include "operaciones/denso.h"

namespace operaciones {

namespace {

constexpr int kRondasMoore = 8;
// How many rows ahead a walk over the table fetches the rows it will read.
constexpr size_t kAdelanto = 16;
// States whose hashes a round of Moore's refinement computes at once.
constexpr int kLote = 32;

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
  const int k = t.k, columnas = d.Columnas();
  // A complete automaton without empty moves has its targets at fixed
  // places: row q's are destinos[q * k ..].
  bool fijo = d.destinos.size() == size_t(d.Estados()) * k;
  for (int q = 0; fijo && q < d.Estados(); ++q)
    fijo = d.inicio[int64_t(q + 1) * columnas] == int64_t(q + 1) * k &&
           d.inicio[int64_t(q) * columnas + k] == int64_t(q + 1) * k;
  std::vector<int> nuevo(d.Estados(), kNinguno);
  std::vector<int> original;  // new -> old; kNinguno for the dead state
  original.reserve(d.Estados() + 1);
  t.destino.reserve((d.Estados() + size_t(1)) * k);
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
    // The walk's rows are scattered over the table: fetch a few ahead.
    if (fijo && i + kAdelanto < original.size() &&
        original[i + kAdelanto] != kNinguno) {
      const int* fila =
          d.destinos.data() + int64_t(original[i + kAdelanto]) * k;
      for (int a = 0; a < k; a += 16) __builtin_prefetch(fila + a);
    }
    const int q = original[i];
    if (q == kNinguno) {
      t.destino.insert(t.destino.end(), k, muerto);
    } else if (fijo) {
      const int* fila = d.destinos.data() + int64_t(q) * k;
      for (int a = 0; a < k; ++a) t.destino.push_back(numero(fila[a]));
    } else {
      for (int a = 0; a < k; ++a) t.destino.push_back(numero(d.Destino(q, a)));
    }
    t.final.push_back(q == kNinguno ? 0 : d.finales[q]);
  }
  t.n = static_cast<int>(original.size());
  return t;
}

// Rounds of Moore's refinement, from {finals, non-finals}: each round splits
// every block by the blocks its states' successors are in. Cheap rounds that
// read the table in order; the block of every state into *bloque, and
// whether the partition is stable. A state alone in its block stays so, and
// a round hashes only the others; after `rondas` rounds, rounds go on while
// each hashes at most 3/4 of the states the one before did (so that they
// cost a bounded multiple of the first), and stop there.
bool Moore(const CTabla& t, int rondas, std::vector<int>* bloque,
           int* bloques) {
  const int n = t.n, k = t.k;
  bloque->assign(n, 0);
  std::vector<int>& b = *bloque;
  // The initial blocks, numbered by first appearance, and their sizes.
  std::vector<int> cuantos(2, 0);
  int numero[2] = {-1, -1};
  *bloques = 0;
  for (int q = 0; q < n; ++q) {
    int& x = numero[t.final[q]];
    if (x < 0) x = (*bloques)++;
    b[q] = x;
    ++cuantos[x];
  }
  // Open addressing: a state of each signature met, beside part of its
  // hash, so that a probe reads one place.
  struct Casilla {
    int estado;
    uint32_t huella;
  };
  std::vector<Casilla> tabla;
  std::vector<int> nuevo(n), cuantosNuevo;
  const int* destino = t.destino.data();
  // A sum of terms mixed each on its own rather than a chain of products:
  // the row's lookups and multiplications overlap.
  auto huella = [&](int q) {
    auto mezcla = [](uint64_t x) {
      x *= 0xBF58476D1CE4E5B9ull;
      x ^= x >> 31;
      return x * 0x94D049BB133111EBull;
    };
    uint64_t h = mezcla(uint64_t(b[q]) + 1);
    const int* fila = destino + int64_t(q) * k;
    for (int a = 0; a < k; ++a)
      h += mezcla(uint64_t(b[fila[a]]) | (uint64_t(a + 2) << 32));
    return h ^ (h >> 29);
  };
  auto iguales = [&](int p, int q) {
    if (b[p] != b[q]) return false;
    const int* x = destino + int64_t(p) * k;
    const int* y = destino + int64_t(q) * k;
    for (int a = 0; a < k; ++a)
      if (b[x[a]] != b[y[a]]) return false;
    return true;
  };
  int64_t hashados = int64_t(n) + 1;  // by the round before
  for (int ronda = 0;; ++ronda) {
    int64_t acompanados = 0;  // states not alone in their block
    for (int q = 0; q < n; ++q) acompanados += cuantos[b[q]] > 1;
    if (ronda >= rondas && 4 * acompanados > 3 * hashados) return false;
    hashados = acompanados;
    size_t tamano = 16;
    while (tamano < 2 * size_t(acompanados)) tamano *= 2;
    tabla.assign(tamano, Casilla{kNinguno, 0});
    cuantosNuevo.clear();
    int nuevos = 0;
    // States in batches: the hashes of a batch first, so that its probes
    // can be fetched before they are walked.
    int lote[kLote];
    uint64_t huellas[kLote];
    for (int q = 0; q < n;) {
      int m = 0;
      for (; q < n && m < kLote; ++q) {
        if (cuantos[b[q]] == 1) {
          nuevo[q] = nuevos++;
          cuantosNuevo.push_back(1);
          continue;
        }
        lote[m] = q;
        huellas[m] = huella(q);
        __builtin_prefetch(&tabla[huellas[m] & (tamano - 1)]);
        ++m;
      }
      for (int j = 0; j < m; ++j) {
        const int p = lote[j];
        const uint64_t h = huellas[j];
        const uint32_t corta = uint32_t(h >> 32);
        for (size_t i = h & (tamano - 1);; i = (i + 1) & (tamano - 1)) {
          const int r = tabla[i].estado;
          if (r == kNinguno) {
            tabla[i] = {p, corta};
            nuevo[p] = nuevos++;
            cuantosNuevo.push_back(1);
            break;
          }
          if (tabla[i].huella == corta && iguales(r, p)) {
            nuevo[p] = nuevo[r];
            ++cuantosNuevo[nuevo[r]];
            break;
          }
        }
      }
    }
    const bool estable = nuevos == *bloques;
    b.swap(nuevo);
    cuantos.swap(cuantosNuevo);
    *bloques = nuevos;
    if (estable) return true;
  }
}

// Hopcroft's refinement of a partition into the coarsest one compatible
// with the moves; the block of every state.
//
// Blocks are runs of `elementos`; a block split by a splitter keeps its
// unmarked states and the marked ones form a new block. The work list holds
// blocks: each one is a splitter on every symbol at once, so that the
// predecessors of a splitter's states are read in one pass over the reversed
// table. It starts with every block but a largest one.
std::vector<int> Hopcroft(const CTabla& t, std::vector<int> bloque,
                          int bloques) {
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

  std::vector<int> elementos(n), lugar(n);
  std::vector<int> primero(bloques + 1, 0), fin, marcados(bloques, 0);
  std::vector<uint8_t> pendiente(bloques, 0);
  std::vector<int> trabajo;
  for (int q = 0; q < n; ++q) ++primero[bloque[q] + 1];
  for (int x = 0; x < bloques; ++x) primero[x + 1] += primero[x];
  fin.assign(primero.begin() + 1, primero.end());
  primero.pop_back();
  {
    std::vector<int> cursor(primero);
    for (int q = 0; q < n; ++q) {
      elementos[cursor[bloque[q]]] = q;
      lugar[q] = cursor[bloque[q]]++;
    }
  }
  int mayor = 0;
  for (int x = 0; x < bloques; ++x)
    if (fin[x] - primero[x] > fin[mayor] - primero[mayor]) mayor = x;
  for (int x = 0; x < bloques; ++x)
    if (x != mayor) {
      trabajo.push_back(x);
      pendiente[x] = 1;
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
  // Moore's rounds settle random automata in a few passes over the table;
  // where they split too little, Hopcroft's refinement goes on from them.
  std::vector<int> bloque;
  int bloques = 0;
  if (!Moore(t, kRondasMoore, &bloque, &bloques))
    bloque = Hopcroft(t, std::move(bloque), bloques);
  // The quotient, numbered breadth first from the initial state's block.
  bloques = *std::max_element(bloque.begin(), bloque.end()) + 1;
  std::vector<int> nuevo(bloques, kNinguno), representante;
  nuevo[bloque[0]] = 0;
  representante.push_back(0);
  CDenso r;
  r.simbolos = dfa.simbolos;
  r.inicial = 0;
  r.finales.reserve(bloques);
  r.destinos.reserve(size_t(bloques) * k);
  r.inicio.reserve(size_t(bloques) * (k + 1) + 1);
  for (size_t i = 0; i < representante.size(); ++i) {
    if (i + kAdelanto < representante.size()) {
      const int* fila =
          t.destino.data() + int64_t(representante[i + kAdelanto]) * k;
      for (int a = 0; a < k; a += 16) __builtin_prefetch(fila + a);
    }
    if (i + kAdelanto / 2 < representante.size()) {
      const int* fila =
          t.destino.data() + int64_t(representante[i + kAdelanto / 2]) * k;
      for (int a = 0; a < k; ++a) __builtin_prefetch(&bloque[fila[a]]);
    }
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
