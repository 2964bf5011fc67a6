// Minimisation of deterministic automata by partition refinement: a few
// rounds of Moore's, then Hopcroft's, O(n k log n) in all; canonical
// numbering of the result.
// This file's external interface is Minimizar, declared in operaciones/denso.h
// (internal).
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "operaciones/denso.h"

namespace operaciones {

namespace {

constexpr int kRondasMoore = 8;
// How many rows ahead a walk over the table fetches the rows it will read,
// at random and in order.
constexpr size_t kAdelanto = 16;
constexpr int kAdelantoOrden = 64;
// States whose signatures a round of Moore's refinement computes at once.
constexpr int kLote = 32;
// A round whose sample has shown mostly new signatures groups the states
// left to read by partitions of their keys, of about kPorParte states each,
// when one table of their signatures would outgrow the caches that their
// rows' reads also fill: when the states left, times their rows' length
// plus two, come to kParticionar or more.
constexpr int64_t kParticionar = int64_t(1) << 21;
constexpr int64_t kPorParte = 4096;
// Rounds read only the states not alone in their block once fewer than one
// in kDisperso are.
constexpr int64_t kDisperso = 8;

// A complete deterministic automaton as a flat table, k targets per state.
// A complete input is read in place, unreachable states and all: they cost
// a share of the refinement, while renumbering would walk the whole table
// at random; the quotient keeps only what the initial state reaches.
// Otherwise its accessible part is copied, numbered breadth first, with a
// dead state where a move is missing (or as the only state, without an
// initial state).
struct CTabla {
  int n = 0;
  int k = 0;
  int inicial = 0;
  const int* destino = nullptr;
  const uint8_t* final = nullptr;
  std::vector<int> destinoPropio;  // the copy, when one was made
  std::vector<uint8_t> finalPropio;
};

// Fills *t, which must be fresh (it may point into d or into itself).
void Completar(const CDenso& d, CTabla* t) {
  t->k = d.Simbolos();
  const int k = t->k;
  // Deterministic with n * k targets: every cell holds one, at a fixed
  // place.
  if (d.inicial != kNinguno &&
      d.destinos.size() == size_t(d.Estados()) * size_t(k)) {
    t->n = d.Estados();
    t->inicial = d.inicial;
    t->destino = d.destinos.data();
    t->final = d.finales.data();
    return;
  }
  std::vector<int> nuevo(d.Estados(), kNinguno);
  std::vector<int> original;  // new -> old; kNinguno for the dead state
  original.reserve(d.Estados() + 1);
  std::vector<int>& destino = t->destinoPropio;
  destino.reserve((d.Estados() + size_t(1)) * k);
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
    if (q == kNinguno) {
      destino.insert(destino.end(), k, muerto);
    } else {
      for (int a = 0; a < k; ++a) destino.push_back(numero(d.Destino(q, a)));
    }
    t->finalPropio.push_back(q == kNinguno ? 0 : d.finales[q]);
  }
  t->n = static_cast<int>(original.size());
  t->destino = destino.data();
  t->final = t->finalPropio.data();
}

// The result's table is written once, in order, and read only after the
// walk that writes it: its stores bypass the caches, so that they neither
// read each line before writing it nor evict the lines the walk looks up.
void Guardar(int* p, int v) {
#if defined(__SSE2__)
  _mm_stream_si32(p, v);
#else
  *p = v;
#endif
}

void TerminarGuardado() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// Fetches a row of k targets. Inlined by force: the compiler takes a
// function that only fetches for one without effect and drops its calls.
inline __attribute__((always_inline)) void AnticiparFila(const int* x, int k) {
  if (k == 0) return;
  for (int a = 0; a < k; a += 16) __builtin_prefetch(x + a);
  __builtin_prefetch(x + k - 1);
}

uint64_t Mezcla(uint64_t x) {
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 31;
  return x * 0x94D049BB133111EBull;
}

// The signatures met in a round of Moore's refinement: open addressing on
// a key of 32 bits, beside a state that has it (8 bytes a place). The table
// grows with what it holds, so that a round with few blocks probes a few
// hot lines.
class CFirmas {
 public:
  struct Casilla {
    uint32_t clave;
    int estado;  // kNinguno: empty
  };
  explicit CFirmas(size_t esperadas) { Vaciar(Tamano(esperadas)); }
  // No room at all, for a table that Reiniciar sizes before each use.
  CFirmas() = default;
  // Empty, with room for that many keys.
  void Reiniciar(size_t esperadas) { Vaciar(Tamano(esperadas)); }
  template <typename F>
  void ParaCada(F f) const {
    for (const Casilla& c : casillas_)
      if (c.estado != kNinguno) f(c);
  }
  // Room for that many keys without growing.
  void Reservar(size_t claves) {
    if (Tamano(claves) > casillas_.size()) Crecer(Tamano(claves));
  }
  void Anticipar(uint32_t clave) const {
    __builtin_prefetch(&casillas_[Lugar(clave)]);
  }
  // The place of the key, or of the empty place where it would go; `igual`
  // tells a state of the same key from one of the same signature.
  template <typename Igual>
  Casilla* Buscar(uint32_t clave, Igual igual) {
    const size_t mascara = casillas_.size() - 1;
    for (size_t i = Lugar(clave);; i = (i + 1) & mascara) {
      Casilla& c = casillas_[i];
      if (c.estado == kNinguno || (c.clave == clave && igual(c.estado)))
        return &c;
    }
  }
  // Fills an empty place; the table doubles past half full.
  void Llenar(Casilla* c, uint32_t clave, int estado) {
    *c = {clave, estado};
    if (2 * ++llenas_ > casillas_.size()) Crecer(2 * casillas_.size());
  }

 private:
  static size_t Tamano(size_t claves) {
    size_t tamano = 16;
    while (tamano < 2 * claves) tamano *= 2;
    return tamano;
  }
  size_t Lugar(uint32_t clave) const {
    return size_t((clave * 0x9E3779B97F4A7C15ull) >> desplazamiento_);
  }
  void Vaciar(size_t tamano) {
    casillas_.assign(tamano, Casilla{0, kNinguno});
    desplazamiento_ = 64;
    for (size_t x = tamano; x > 1; x /= 2) --desplazamiento_;
    llenas_ = 0;
  }
  void Crecer(size_t tamano) {
    std::vector<Casilla> viejas;
    viejas.swap(casillas_);
    Vaciar(tamano);
    const size_t mascara = tamano - 1;
    for (const Casilla& v : viejas) {
      if (v.estado == kNinguno) continue;
      size_t i = Lugar(v.clave);
      while (casillas_[i].estado != kNinguno) i = (i + 1) & mascara;
      casillas_[i] = v;
      ++llenas_;
    }
  }

  std::vector<Casilla> casillas_;
  int desplazamiento_ = 64;
  size_t llenas_ = 0;
};

// The hashed signature of state q under blocks c: the sum of its block's
// and its successors' blocks mixed each on its own rather than a chain of
// products, so that the row's lookups and multiplications overlap.
template <typename T>
uint32_t Resumen(const CTabla& t, const T* c, int q) {
  const int* fila = t.destino + int64_t(q) * t.k;
  uint64_t h = Mezcla(uint64_t(c[q]) + 1);
  for (int a = 0; a < t.k; ++a)
    h += Mezcla(uint64_t(c[fila[a]]) | (uint64_t(a + 2) << 32));
  return uint32_t((h ^ (h >> 29)) >> 32);
}

template <typename T>
bool MismaFirma(const CTabla& t, const T* c, int p, int q) {
  if (c[p] != c[q]) return false;
  const int* x = t.destino + int64_t(p) * t.k;
  const int* y = t.destino + int64_t(q) * t.k;
  for (int a = 0; a < t.k; ++a)
    if (c[x[a]] != c[y[a]]) return false;
  return true;
}

// One round of Moore's refinement: every state not alone in its block is
// split by the blocks of its successors. c holds the blocks, in the
// narrowest type that fits them, so that their random reads stay in the
// nearer caches; `ancho` > 0 packs a state's block and its successors' into
// one key of that many bits each, exact, and 0 hashes them, telling equal
// keys apart by their rows. The new blocks are numbered by first state.
template <typename T>
int Ronda(const CTabla& t, const T* c, int ancho,
          const std::vector<int>& cuantos, std::vector<int>* nuevo,
          std::vector<int>* cuantosNuevo) {
  const int n = t.n, k = t.k;
  const int* destino = t.destino;
  auto clave = [&](int q) {
    const int* fila = destino + int64_t(q) * k;
    uint64_t h = c[q];
    if (ancho > 0) {
      for (int a = 0; a < k; ++a) h = h << ancho | c[fila[a]];
      return uint32_t(h);
    }
    return Resumen(t, c, q);
  };
  auto iguales = [&](int p, int q) {
    return ancho > 0 || MismaFirma(t, c, p, q);
  };
  // At least one signature per block being split; when the first states
  // read have mostly new ones, room for all of them at once rather than
  // doubling up to it.
  int64_t esperadas = 0, acompanados = 0;
  for (int x : cuantos)
    if (x > 1) {
      ++esperadas;
      acompanados += x;
    }
  CFirmas firmas(static_cast<size_t>(esperadas));
  constexpr int kMuestra = 4096;
  int leidos = 0;
  cuantosNuevo->clear();
  int nuevos = 0;
  // Through plain pointers: the sizes' growth would have the vectors read
  // again at every state.
  const int* tamano = cuantos.data();
  int* v = nuevo->data();
  // States in batches: the keys of a batch first, so that its probes can be
  // fetched before they are walked.
  int lote[kLote];
  uint32_t claves[kLote];
  int q = 0;
  while (q < n) {
    int m = 0;
    for (; q < n && m < kLote; ++q) {
      if (tamano[c[q]] == 1) {
        v[q] = nuevos++;
        cuantosNuevo->push_back(1);
        continue;
      }
      lote[m] = q;
      claves[m] = clave(q);
      firmas.Anticipar(claves[m]);
      ++m;
    }
    for (int j = 0; j < m; ++j) {
      const int p = lote[j];
      CFirmas::Casilla* x =
          firmas.Buscar(claves[j], [&](int r) { return iguales(r, p); });
      if (x->estado == kNinguno) {
        v[p] = nuevos++;
        cuantosNuevo->push_back(1);
        firmas.Llenar(x, claves[j], p);
      } else {
        v[p] = v[x->estado];
        ++(*cuantosNuevo)[v[p]];
      }
    }
    if (leidos < kMuestra && (leidos += m) >= kMuestra &&
        2 * int64_t(nuevos) > q) {
      if ((acompanados - leidos) * (k + 2) >= kParticionar) break;
      firmas.Reservar(static_cast<size_t>(acompanados));
    }
  }
  if (q == n) return nuevos;
  // The rest of a large round of mostly new signatures: one table of them
  // all would be probed at random far beyond the caches. The keys are
  // sorted by a partition of their bits instead, and each partition's
  // signatures are told apart in a table of its own that the caches hold.
  // A partition lists the sample's signatures first, each by its first
  // state, then its own states in order; the blocks are numbered as above,
  // by first state, in one pass at the end.
  const int desde = q;
  int bits = 1;
  while ((kPorParte << bits) < acompanados - leidos) ++bits;
  auto parte = [&](uint32_t x) {
    return size_t((x * 0xD6E8FEB86659FD93ull) >> (64 - bits));
  };
  // The keys wait in v, which holds nothing of these states yet.
  std::vector<int64_t> inicio((size_t(1) << bits) + 1, 0);
  firmas.ParaCada(
      [&](const CFirmas::Casilla& x) { ++inicio[parte(x.clave) + 1]; });
  // The rows are read in order, each fetched well ahead so that the reads
  // run on past the ends of pages (where the hardware's own fetching stops).
  for (int p = desde; p < n; ++p) {
    if (p + kAdelantoOrden < n)
      __builtin_prefetch(destino + int64_t(p + kAdelantoOrden) * k);
    if (tamano[c[p]] == 1) continue;
    const uint32_t x = clave(p);
    v[p] = static_cast<int>(x);
    ++inicio[parte(x) + 1];
  }
  for (size_t j = 1; j < inicio.size(); ++j) inicio[j] += inicio[j - 1];
  std::vector<CFirmas::Casilla> orden(inicio.back());
  {
    std::vector<int64_t> cursor(inicio.begin(), inicio.end() - 1);
    firmas.ParaCada([&](const CFirmas::Casilla& x) {
      orden[cursor[parte(x.clave)]++] = x;
    });
    for (int p = desde; p < n; ++p) {
      if (tamano[c[p]] == 1) continue;
      const uint32_t x = static_cast<uint32_t>(v[p]);
      orden[cursor[parte(x)]++] = {x, p};
    }
  }
  // Each state read here gets kNinguno as the first of a new signature, or
  // -2 - r as a later state of r's.
  CFirmas propias;
  for (size_t j = 0; j + 1 < inicio.size(); ++j) {
    propias.Reiniciar(static_cast<size_t>(inicio[j + 1] - inicio[j]));
    for (int64_t i = inicio[j]; i < inicio[j + 1]; ++i) {
      const CFirmas::Casilla x = orden[i];
      CFirmas::Casilla* y =
          propias.Buscar(x.clave, [&](int r) { return iguales(r, x.estado); });
      if (y->estado == kNinguno) {
        propias.Llenar(y, x.clave, x.estado);
        if (x.estado >= desde) v[x.estado] = kNinguno;
      } else {
        v[x.estado] = -2 - y->estado;
      }
    }
  }
  for (int p = desde; p < n; ++p) {
    if (tamano[c[p]] == 1 || v[p] == kNinguno) {
      v[p] = nuevos++;
      cuantosNuevo->push_back(1);
      continue;
    }
    if (v[p] < 0) v[p] = v[-2 - v[p]];
    ++(*cuantosNuevo)[v[p]];
  }
  return nuevos;
}

// The blocks b as T, for a round whose blocks fit it.
template <typename T>
const T* Estrechar(const std::vector<int>& b, std::vector<T>* c) {
  c->assign(b.begin(), b.end());
  return c->data();
}

// A round over the states not alone in their block, once they are few:
// it reads only them (`lista`, in state order), with hashed signatures. A
// block keeps its number for the group of its first listed state; its
// other groups take new numbers after the last. Blocks and sizes (one per
// block, so that their count is the number of blocks) change in place once
// every signature is read, and the list keeps the states still not alone.
// The new number of blocks.
int RondaDispersa(const CTabla& t, std::vector<int>* bloque,
                  std::vector<int>* cuantos, std::vector<int>* lista) {
  const int* c = bloque->data();
  std::vector<int>& l = *lista;
  const int m = static_cast<int>(l.size());
  // The index in l of the first state of each state's signature, then its
  // new block.
  std::vector<int> grupo(m);
  CFirmas firmas(static_cast<size_t>(m));
  // The rows are read at random, then their targets' blocks: each is
  // fetched a few states ahead.
  auto fila = [&](int i) { return t.destino + int64_t(l[i]) * t.k; };
  for (int i = 0; i < m; ++i) {
    if (i + 8 < m) AnticiparFila(fila(i + 8), t.k);
    if (i + 4 < m)
      for (const int* x = fila(i + 4); x < fila(i + 4) + t.k; ++x)
        __builtin_prefetch(&c[*x]);
    const int q = l[i];
    const uint32_t x = Resumen(t, c, q);
    CFirmas::Casilla* y =
        firmas.Buscar(x, [&](int j) { return MismaFirma(t, c, l[j], q); });
    if (y->estado == kNinguno) firmas.Llenar(y, x, i);
    grupo[i] = y->estado == kNinguno ? i : y->estado;
  }
  std::vector<int>& cu = *cuantos;
  for (int i = 0; i < m; ++i) {
    if (grupo[i] < i) {
      grupo[i] = grupo[grupo[i]];
    } else if (int& x = cu[c[l[i]]]; x > 0) {
      grupo[i] = c[l[i]];
      x = 0;
    } else {
      grupo[i] = static_cast<int>(cu.size());
      cu.push_back(0);
    }
  }
  for (int i = 0; i < m; ++i) ++cu[grupo[i]];
  int quedan = 0;
  for (int i = 0; i < m; ++i) {
    (*bloque)[l[i]] = grupo[i];
    if (cu[grupo[i]] > 1) l[quedan++] = l[i];
  }
  l.resize(quedan);
  return static_cast<int>(cu.size());
}

// Rounds of Moore's refinement, from {finals, non-finals}: each round splits
// every block by the blocks its states' successors are in. Cheap rounds that
// read the table in order; the block of every state into *bloque, and
// whether the partition is stable. A state alone in its block stays so, and
// a round reads only the others; after `rondas` rounds, rounds go on while
// each reads at most 3/4 of the states the one before did (so that they
// cost a bounded multiple of the first), and stop there.
bool Moore(const CTabla& t, int rondas, std::vector<int>* bloque,
           int* bloques) {
  const int n = t.n, k = t.k;
  bloque->assign(n, 0);
  std::vector<int>& b = *bloque;
  // The initial blocks, numbered by first appearance, and their sizes: one
  // block when every state is final or none is.
  std::vector<int> cuantos;
  int numero[2] = {-1, -1};
  for (int q = 0; q < n; ++q) {
    int& x = numero[t.final[q]];
    if (x < 0) {
      x = static_cast<int>(cuantos.size());
      cuantos.push_back(0);
    }
    b[q] = x;
    ++cuantos[x];
  }
  *bloques = static_cast<int>(cuantos.size());
  std::vector<int> nuevo(n), cuantosNuevo;
  std::vector<uint8_t> b8;
  std::vector<uint16_t> b16;
  int64_t leidos = int64_t(n) + 1;  // by the round before
  // Once few states share blocks, rounds read only them.
  bool disperso = false;
  std::vector<int> lista;
  for (int ronda = 0;; ++ronda) {
    int64_t acompanados = 0;  // states not alone in their block
    if (disperso) {
      acompanados = static_cast<int64_t>(lista.size());
    } else {
      for (int q = 0; q < n; ++q) acompanados += cuantos[b[q]] > 1;
    }
    if (ronda >= rondas && 4 * acompanados > 3 * leidos) return false;
    leidos = acompanados;
    if (!disperso && kDisperso * acompanados < n) {
      disperso = true;
      lista.reserve(static_cast<size_t>(acompanados));
      for (int q = 0; q < n; ++q)
        if (cuantos[b[q]] > 1) lista.push_back(q);
    }
    if (disperso) {
      const int nuevos = RondaDispersa(t, &b, &cuantos, &lista);
      const bool estable = nuevos == *bloques;
      *bloques = nuevos;
      if (estable) return true;
      continue;
    }
    // Bits per block number, and whether a row's fit one key.
    int ancho = 1;
    while (ancho < 31 && (int64_t(1) << ancho) < *bloques) ++ancho;
    if ((k + 1) * ancho > 32) ancho = 0;
    int nuevos;
    if (*bloques <= 1 << 8)
      nuevos =
          Ronda(t, Estrechar(b, &b8), ancho, cuantos, &nuevo, &cuantosNuevo);
    else if (*bloques <= 1 << 16)
      nuevos =
          Ronda(t, Estrechar(b, &b16), ancho, cuantos, &nuevo, &cuantosNuevo);
    else
      nuevos = Ronda(t, b.data(), ancho, cuantos, &nuevo, &cuantosNuevo);
    const bool estable = nuevos == *bloques;
    b.swap(nuevo);
    cuantos.swap(cuantosNuevo);
    *bloques = nuevos;
    if (estable) return true;
  }
}

// Hopcroft's refinement of a partition into the coarsest one compatible
// with the moves; the block of every state, and the number of blocks into
// *bloques.
//
// Blocks are runs of `elementos`; a block split by a splitter keeps its
// unmarked states and the marked ones form a new block. The work list holds
// blocks: each one is a splitter on every symbol at once, so that the
// predecessors of a splitter's states are read in one pass over the reversed
// table. It starts with every block but a largest one.
std::vector<int> Hopcroft(const CTabla& t, std::vector<int> bloque,
                          int* cuantosBloques) {
  const int bloques = *cuantosBloques;
  const int n = t.n, k = t.k;
  // Predecessors of each state, ordered by source and symbol.
  std::vector<int64_t> inicio(n + 1, 0);
  const int64_t celdas = int64_t(n) * k;
  for (int64_t i = 0; i < celdas; ++i) ++inicio[t.destino[i] + 1];
  for (int q = 0; q < n; ++q) inicio[q + 1] += inicio[q];
  std::vector<int> origen(celdas), simbolo(celdas);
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
  *cuantosBloques = static_cast<int>(primero.size());
  return bloque;
}

}  // namespace

CDenso Minimizar(const CDenso& dfa) {
  CTabla t;
  Completar(dfa, &t);
  const int k = t.k;
  // Moore's rounds settle random automata in a few passes over the table;
  // where they split too little, Hopcroft's refinement goes on from them.
  // Either numbers the blocks 0 .. bloques - 1.
  std::vector<int> bloque;
  int bloques = 0;
  if (!Moore(t, kRondasMoore, &bloque, &bloques))
    bloque = Hopcroft(t, std::move(bloque), &bloques);
  // The quotient, numbered breadth first from the initial state's block.
  // A partition into single states needs no block lookups: the walk then
  // numbers states.
  const bool sueltos = bloques == t.n;
  const int* de = bloque.data();
  auto bloqueDe = [&](int q) { return sueltos ? q : de[q]; };
  std::vector<int> nuevo(bloques, kNinguno), representante;
  representante.reserve(bloques);
  nuevo[bloqueDe(t.inicial)] = 0;
  representante.push_back(t.inicial);
  CDenso r;
  r.simbolos = dfa.simbolos;
  r.inicial = 0;
  r.inicio.clear();
  r.finales.reserve(bloques);
  r.destinos.resize(size_t(bloques) * k);
  int* salida = r.destinos.data();
  // The walk reads rows at random, then the blocks of their targets, then
  // those blocks' new numbers, and each row's state's finality: each is
  // fetched a few rows ahead, once what it depends on has been, and short
  // rows further ahead, so that the fetches keep ahead of the walk by about
  // as many moves. The new numbers are fetched for writing: the walk writes
  // those of the blocks it meets first.
  const size_t adelanto = k >= 16 ? kAdelanto : kAdelanto * 16 / (k + 1);
  const auto fila = [&](size_t i) {
    return t.destino + int64_t(representante[i]) * k;
  };
  for (size_t i = 0; i < representante.size(); ++i) {
    if (i + adelanto < representante.size())
      AnticiparFila(fila(i + adelanto), k);
    if (!sueltos && i + adelanto / 2 < representante.size()) {
      const int* x = fila(i + adelanto / 2);
      for (int a = 0; a < k; ++a) __builtin_prefetch(&de[x[a]]);
    }
    if (i + adelanto / 4 < representante.size()) {
      const int* x = fila(i + adelanto / 4);
      for (int a = 0; a < k; ++a) __builtin_prefetch(&nuevo[bloqueDe(x[a])], 1);
      __builtin_prefetch(&t.final[representante[i + adelanto / 4]]);
    }
    r.finales.push_back(t.final[representante[i]]);
    const int* x = fila(i);
    for (int a = 0; a < k; ++a) {
      const int b = bloqueDe(x[a]);
      if (nuevo[b] == kNinguno) {
        nuevo[b] = static_cast<int>(representante.size());
        representante.push_back(x[a]);
      }
      Guardar(salida++, nuevo[b]);
    }
  }
  TerminarGuardado();
  r.destinos.resize(representante.size() * k);
  return r;
}

}  // namespace operaciones
