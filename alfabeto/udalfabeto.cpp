// Alphabets of many-character symbols: the unique-decodability test, the
// greedy cut, the search for cuts and for ambiguous words. This file's
// external interface is UDAlfabeto and CCortesAlfabeto, declared in
// alfabeto/udalfabeto.h.
#include "alfabeto/udalfabeto.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The test follows dangling suffixes one by one instead of set by set. A set
// S(i+1) is the union of what each suffix of S(i) yields on its own (the
// suffixes left by a symbol that it begins with, and those left of a symbol
// that begins with it), so the union of all the sets is exactly what can be
// reached from S2 in the graph of suffixes. The sequence of sets ends (empty
// or repeated) only after every one of its sets has been seen, so it meets a
// symbol exactly when some reachable suffix is a symbol.
//
// Every dangling suffix is a proper suffix of a symbol; equal suffixes of
// different symbols are one state, found in a trie of the reversed symbols.
// The symbols that begin the suffixes of a symbol are all found in one pass
// over it with the suffix links of the symbols' trie, and the suffixes left
// of the symbols that begin with a suffix s are read off the trie node of
// s, one state standing for all of them. The time is about the symbols'
// total length plus the number of places where a symbol occurs inside
// another (not at its start); no step depends on the square of a length.

namespace {

// The distinct non-empty symbols of an alphabet in a trie whose nodes cost
// nothing while they only continue a symbol: each insertion that leaves the
// tree adds a chain of nodes with consecutive numbers, read off a span of
// the symbol's own bytes (forwards or backwards). Node 0 is the root; a child
// always comes after its parent, and the children of a node run from the
// most recently added to the oldest, as nodes one by one would give. Only
// the suffix links (Enlazar) cost memory per node: 8 bytes. The bytes are
// those of the caller's strings, which must outlive the trie.
class CTrieSimbolos {
 public:
  explicit CTrieSimbolos(CStringList* alfabeto) {
    if (!alfabeto) return;
    for (const CString& s : *alfabeto) {
      if (s.IsEmpty()) {
        con_vacio_ = true;
        continue;
      }
      const std::string& b = s.Std();
      int nodo = Insertar(b.data(), static_cast<int>(b.size()), 1);
      if (Simbolo(nodo) >= 0) continue;  // listed before
      Marcar(nodo, static_cast<int>(simbolos_.size()));
      simbolos_.push_back(&b);
      nodo_de_.push_back(nodo);
    }
  }

  // Walks down from the root along the largo bytes at p, read with the step
  // paso, adding what is missing; calls en(i, nodo) for every byte i that
  // needed a new node, and returns the node of the last byte.
  template <typename F>
  int Insertar(const char* p, int largo, int paso, F* en) {
    int nodo = 0, i = 0;
    for (; i < largo; ++i) {
      int h = Hijo(nodo, p[paso * i]);
      if (h < 0) break;
      nodo = h;
    }
    if (i == largo) return nodo;
    Cadena c;
    c.primero = Nodos();
    c.largo = largo - i;
    c.bytes = p + paso * i;
    c.paso = paso;
    c.padre = nodo;
    c.profundidad = Profundidad(nodo) + 1;
    auto e = extra_.find(nodo);
    c.hermana = e == extra_.end() ? -1 : e->second;
    extra_[nodo] = static_cast<int>(cadenas_.size());
    con_extra_[static_cast<size_t>(nodo)] = true;
    cadenas_.push_back(c);
    nodos_ += c.largo;
    marcado_.resize(static_cast<size_t>(nodos_), false);
    con_extra_.resize(static_cast<size_t>(nodos_), false);
    while (static_cast<int>(bloque_.size()) * kBloque < nodos_)
      bloque_.push_back(static_cast<int>(cadenas_.size()) - 1);
    if (en)
      for (int j = i; j < largo; ++j) (*en)(j, c.primero + (j - i));
    return nodos_ - 1;
  }
  int Insertar(const char* p, int largo, int paso) {
    return Insertar<void (*)(int, int)>(p, largo, paso, nullptr);
  }

  int Hijo(int nodo, char c) const {
    if (nodo > 0) {
      const Cadena& k = cadenas_[CadenaDe(nodo)];
      if (nodo + 1 < k.primero + k.largo && Car(k, nodo + 1) == c)
        return nodo + 1;
    }
    if (!con_extra_[static_cast<size_t>(nodo)]) return -1;
    for (int i = extra_.find(nodo)->second; i >= 0; i = cadenas_[i].hermana)
      if (cadenas_[i].bytes[0] == c) return cadenas_[i].primero;
    return -1;
  }
  // The symbol that ends at the node, or -1.
  int Simbolo(int nodo) const {
    if (!marcado_[static_cast<size_t>(nodo)]) return -1;
    const Cadena& k = cadenas_[CadenaDe(nodo)];
    if (nodo == k.primero + k.largo - 1 && k.simbolo >= 0) return k.simbolo;
    return simbolo_.find(nodo)->second;
  }
  bool TieneHijos(int nodo) const {
    if (con_extra_[static_cast<size_t>(nodo)]) return true;
    if (nodo == 0) return false;
    const Cadena& k = cadenas_[CadenaDe(nodo)];
    return nodo + 1 < k.primero + k.largo;
  }
  int Profundidad(int nodo) const {
    if (nodo == 0) return 0;
    const Cadena& k = cadenas_[CadenaDe(nodo)];
    return k.profundidad + (nodo - k.primero);
  }
  int Nodos() const { return nodos_; }

  // Lists the symbols in preorder, so that those below a node are a range
  // of orden_, the node's own symbol first. Only the nodes where something
  // happens (the root, symbol ends, branchings) get a range; a node inside
  // a chain has the range of the next such node down its chain. Needed
  // before SimbolosDebajo.
  void OrdenarSimbolos() {
    claves_.clear();
    claves_.push_back(0);
    for (const auto& e : extra_)
      if (e.first > 0) claves_.push_back(e.first);
    for (int nodo : nodo_de_) claves_.push_back(nodo);
    for (const Cadena& k : cadenas_) claves_.push_back(k.primero + k.largo - 1);
    std::sort(claves_.begin(), claves_.end());
    claves_.erase(std::unique(claves_.begin(), claves_.end()), claves_.end());
    rangos_.assign(claves_.size(), {0, 0});
    orden_.clear();
    orden_.reserve(simbolos_.size());
    // Depth first, children in list order: the newer chains hanging from a
    // node, then the chain that goes on through it.
    struct Marco {
      int clave;
      int siguiente;  // the next hanging chain to enter, -1 none
      bool sigue;     // the chain through the node is still to enter
    };
    std::vector<Marco> pila;
    auto entrar = [&](int nodo) {
      const int c = Clave(nodo);
      rangos_[c].first = static_cast<int>(orden_.size());
      const int v = claves_[c];
      if (marcado_[static_cast<size_t>(v)]) orden_.push_back(Simbolo(v));
      auto e = extra_.find(v);
      bool sigue = false;
      if (v > 0) {
        const Cadena& k = cadenas_[CadenaDe(v)];
        sigue = v + 1 < k.primero + k.largo;
      }
      pila.push_back({c, e == extra_.end() ? -1 : e->second, sigue});
    };
    entrar(0);
    while (!pila.empty()) {
      Marco& m = pila.back();
      if (m.siguiente >= 0) {
        const int h = cadenas_[m.siguiente].primero;
        m.siguiente = cadenas_[m.siguiente].hermana;
        entrar(h);
      } else if (m.sigue) {
        m.sigue = false;
        entrar(claves_[m.clave] + 1);
      } else {
        rangos_[m.clave].second = static_cast<int>(orden_.size());
        pila.pop_back();
      }
    }
  }
  // Links every node to the node of its longest proper suffix in the trie
  // (fallo) and to the nearest of those that ends a symbol (salida), so that
  // one pass over a text finds every symbol in it. Needed before Avanzar,
  // Fallo and Salida.
  void Enlazar() {
    fallo_.assign(static_cast<size_t>(nodos_), 0);
    salida_.assign(static_cast<size_t>(nodos_), -1);
    // Depth by depth, over the chains that reach each depth: a node's links
    // depend on shallower nodes only.
    std::vector<int> orden(cadenas_.size());
    for (size_t c = 0; c < orden.size(); ++c) orden[c] = static_cast<int>(c);
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) {
      return cadenas_[x].profundidad < cadenas_[y].profundidad;
    });
    std::vector<int> activas;
    size_t entra = 0;
    for (int d = 1; entra < orden.size() || !activas.empty(); ++d) {
      while (entra < orden.size() && cadenas_[orden[entra]].profundidad == d)
        activas.push_back(orden[entra++]);
      size_t quedan = 0;
      for (int c : activas) {
        const Cadena& k = cadenas_[c];
        const int h = k.primero + (d - k.profundidad);
        const int v = h == k.primero ? k.padre : h - 1;
        const int f = v == 0 ? 0 : Avanzar(fallo_[v], Car(k, h));
        fallo_[h] = f;
        salida_[h] = Simbolo(f) >= 0 ? f : salida_[f];
        if (d + 1 < k.profundidad + k.largo) activas[quedan++] = c;
      }
      activas.resize(quedan);
    }
    // The nearest symbol above each chain, for MarcadoArriba.
    marcados_.clear();
    marcados_ = nodo_de_;
    std::sort(marcados_.begin(), marcados_.end());
    arriba_.resize(cadenas_.size());
    for (size_t c = 0; c < cadenas_.size(); ++c) {
      const int p = cadenas_[c].padre;
      arriba_[c] = p == 0 ? -1 : Simbolo(p) >= 0 ? p : MarcadoArriba(p);
    }
  }
  // The nearest proper ancestor of the node that ends a symbol, or -1.
  int MarcadoArriba(int nodo) const {
    if (nodo == 0) return -1;
    const int c = CadenaDe(nodo);
    auto it = std::lower_bound(marcados_.begin(), marcados_.end(), nodo);
    if (it != marcados_.begin() && *(it - 1) >= cadenas_[c].primero)
      return *(it - 1);
    return arriba_[c];
  }
  // The node of the longest suffix of (the node's string, c) in the trie.
  int Avanzar(int nodo, char c) const {
    for (;;) {
      int h = Hijo(nodo, c);
      if (h >= 0) return h;
      if (nodo == 0) return 0;
      nodo = fallo_[nodo];
    }
  }
  // The node of the longest proper suffix in the trie; the root for none.
  int Fallo(int nodo) const { return fallo_[nodo]; }
  // The node of the longest proper suffix that is a symbol, or -1.
  int Salida(int nodo) const { return salida_[nodo]; }
  // Frees the links (Avanzar, Fallo and Salida no longer work): once every
  // symbol has been scanned, a search needs only the trie itself.
  void SoltarEnlaces() {
    std::vector<int>().swap(fallo_);
    std::vector<int>().swap(salida_);
  }

  // Calls f(simbolo) for every symbol that ends strictly below the node.
  template <typename F>
  void SimbolosDebajo(int nodo, F&& f) const {
    const int c = Clave(nodo);
    int desde = rangos_[c].first;
    if (claves_[c] == nodo && marcado_[static_cast<size_t>(nodo)]) ++desde;
    for (int i = desde; i < rangos_[c].second; ++i) f(orden_[i]);
  }

  // Distinct non-empty symbols in the order first listed, and their nodes.
  const std::vector<const std::string*>& Simbolos() const { return simbolos_; }
  int NodoDe(int simbolo) const { return nodo_de_[simbolo]; }
  // Whether some symbol begins a longer one; without, there is no dangling
  // suffix at all.
  bool ConPrefijos() const {
    for (int nodo : nodo_de_)
      if (TieneHijos(nodo)) return true;
    return false;
  }
  // Whether the empty string is listed.
  bool ConVacio() const { return con_vacio_; }

 private:
  // Nodes primero .. primero + largo - 1, the first a child of padre, each
  // of the others the oldest child of the one before; node primero + i
  // stands for the byte bytes[paso * i].
  struct Cadena {
    int primero, largo;
    const char* bytes;
    int paso;
    int padre, profundidad;  // the first node's parent and depth
    int hermana;             // the next older chain hanging from padre
    int simbolo = -1;        // the symbol that ends at the last node
  };
  static constexpr int kBloque = 8;

  static char Car(const Cadena& k, int nodo) {
    return k.bytes[k.paso * (nodo - k.primero)];
  }
  int CadenaDe(int nodo) const {
    // Chains are numbered in the order of their nodes; bloque_ gives the
    // chain of every kBloque-th node.
    int c = bloque_[static_cast<size_t>(nodo / kBloque)];
    while (c + 1 < static_cast<int>(cadenas_.size()) &&
           cadenas_[static_cast<size_t>(c) + 1].primero <= nodo)
      ++c;
    return c;
  }
  void Marcar(int nodo, int simbolo) {
    marcado_[static_cast<size_t>(nodo)] = true;
    Cadena& k = cadenas_[CadenaDe(nodo)];
    if (nodo == k.primero + k.largo - 1)
      k.simbolo = simbolo;
    else
      simbolo_[nodo] = simbolo;
  }
  // The index in claves_ of the first node with a range at or below the
  // node on its chain.
  int Clave(int nodo) const {
    return static_cast<int>(
        std::lower_bound(claves_.begin(), claves_.end(), nodo) -
        claves_.begin());
  }

  std::vector<Cadena> cadenas_;
  std::unordered_map<int, int> extra_;  // node -> newest chain hanging from it
  // Marked node inside a chain -> its symbol.
  std::unordered_map<int, int> simbolo_;
  std::vector<bool> marcado_{false};
  std::vector<bool> con_extra_{false};  // whether chains hang from the node
  std::vector<int> bloque_{-1};         // node / kBloque -> its chain
  int nodos_ = 1;
  std::vector<int> claves_;                  // nodes with a range, sorted
  std::vector<std::pair<int, int>> rangos_;  // their ranges of orden_
  std::vector<int> orden_;
  std::vector<int> fallo_, salida_;
  std::vector<int> marcados_;  // marked nodes, sorted
  std::vector<int> arriba_;    // chain -> the nearest symbol above it, or -1
  std::vector<const std::string*> simbolos_;
  std::vector<int> nodo_de_;
  bool con_vacio_ = false;
};

// The graph of dangling suffixes, for a search that keeps two cuts of one
// word side by side: one cut runs ahead of the other by a dangling suffix,
// and each step appends one symbol to the cut that lags behind.
//
// States 0 .. sufijos_-1 are the distinct proper suffixes of the symbols
// (the nodes of the trie of reversed symbols; state 0, the empty suffix, is
// never reached). State sufijos_ + u is the trie node u of a suffix s that
// some longer symbol begins with: its successors are the rests of all those
// symbols.
class CGrafoSufijos {
 public:
  // A step from a state: the lagging cut appends simbolo; when cambia is
  // set, the two cuts trade places (the lagging one overtakes); the word
  // grows by crece characters. siguiente is kFinal when both cuts end
  // together: the word is ambiguous.
  struct Paso {
    int siguiente;
    int simbolo;
    bool cambia;
    int crece;
  };
  static constexpr int kFinal = -1;

  explicit CGrafoSufijos(CTrieSimbolos& t) : t_(t) {
    t.OrdenarSimbolos();
    // The trie of reversed symbols: the suffix y[k..] of symbol y is the
    // node reached by reading y backwards down to position k. The nodes
    // that y adds are its suffixes from the longest first met, k = desde_[y],
    // down to k = 1, numbered on from primero_[y].
    // Only the states of the suffixes met before are kept (in compartido_);
    // the others follow from desde_ and primero_.
    CTrieSimbolos inverso(nullptr);
    for (const std::string* s : t.Simbolos()) {
      const int n = static_cast<int>(s->size());
      primero_.push_back(inverso.Nodos());
      base_.push_back(static_cast<int>(compartido_.size()));
      int nuevo = 0;  // the first new k, 0 for none
      auto en = [&](int i, int) {
        if (!nuevo) nuevo = n - 1 - i;
      };
      if (n > 1) inverso.Insertar(s->data() + n - 1, n - 1, -1, &en);
      desde_.push_back(nuevo);
      // The suffixes met before: their nodes, walked down once more.
      if (n - 1 > nuevo)
        compartido_.resize(compartido_.size() +
                           static_cast<size_t>(n - 1 - nuevo));
      int nodo = 0;
      for (int k = n - 1; k > nuevo; --k) {
        nodo = inverso.Hijo(nodo, (*s)[k]);
        compartido_[base_.back() + (k - nuevo - 1)] = nodo;
      }
    }
    sufijos_ = inverso.Nodos();
    primero_.push_back(sufijos_);
    t.Enlazar();
    leido_.assign(t.Simbolos().size(), 0);
    for (size_t y = 0; y < t.Simbolos().size(); ++y)
      if (primero_[y] < primero_[y + 1]) ++por_leer_;
    mayor_.resize(static_cast<size_t>(sufijos_));
  }

  int Estados() const { return sufijos_ + t_.Nodos(); }
  // The states below this number are suffix states; the others trie nodes.
  int Sufijos() const { return sufijos_; }
  int Largo(int simbolo) const {
    return static_cast<int>(t_.Simbolos()[simbolo]->size());
  }
  // Whether the state is a trie node (a suffix that longer symbols begin
  // with), whose steps make the cuts trade places.
  bool EsNodo(int estado) const { return estado >= sufijos_; }

  // The start of every pair of cuts whose first symbols differ: one cut is
  // the symbol x and the other must go on with a longer symbol that begins
  // with x. Calls f(estado, x) with the state of x's trie node.
  template <typename F>
  void Iniciales(F&& f) const {
    const int n = static_cast<int>(t_.Simbolos().size());
    for (int x = 0; x < n; ++x)
      if (t_.TieneHijos(t_.NodoDe(x))) f(sufijos_ + t_.NodoDe(x), x);
  }

  // Calls f(Paso) for every step out of the state.
  template <typename F>
  void Pasos(int estado, F&& f) {
    if (estado >= sufijos_) {
      // The suffix ends inside the symbols below the node: the lagging cut
      // takes one of them and runs ahead by its rest.
      int u = estado - sufijos_;
      int d = t_.Profundidad(u);
      t_.SimbolosDebajo(u, [&](int y) {
        int largo = static_cast<int>(t_.Simbolos()[y]->size());
        f(Paso{Sufijo(y, d), y, true, largo - d});
      });
      return;
    }
    const int y = SimboloDe(estado);
    if (!leido_[y]) Leer(y);
    const int w = mayor_[estado];
    if (w < 0) return;
    // The symbols that begin the suffix are w and those above it, or those
    // above it when w is the whole suffix.
    const int k = desde_[y] - (estado - primero_[y]);
    const int n = static_cast<int>(t_.Simbolos()[y]->size());
    const bool entero = t_.Profundidad(w) == n - k;
    for (int a = entero ? t_.MarcadoArriba(w) : w; a > 0;
         a = t_.MarcadoArriba(a))
      f(Paso{Sufijo(y, k + t_.Profundidad(a)), t_.Simbolo(a), false, 0});
    if (!entero) return;
    // The whole suffix is a symbol, the start of longer ones, or both.
    if (t_.Simbolo(w) >= 0) f(Paso{kFinal, t_.Simbolo(w), false, 0});
    if (t_.TieneHijos(w)) f(Paso{sufijos_ + w, -1, false, 0});
  }

  // The trie-node state that a suffix state steps into: the node of its
  // whole suffix (only for a state that has that step).
  int NodoEntero(int estado) const { return sufijos_ + mayor_[estado]; }
  // The symbol that a trie-node state stands for.
  int SimboloDeNodo(int estado) const { return t_.Simbolo(estado - sufijos_); }
  // The symbol appended by the step from desde to hasta: no two steps out
  // of one state reach the same state.
  int SimboloDelPaso(int desde, int hasta) {
    int r = -1;
    Pasos(desde, [&](const Paso& p) {
      if (r < 0 && p.siguiente == hasta) r = p.simbolo;
    });
    return r;
  }

 private:
  // The state of y[k..], 0 < k < |y|.
  int Sufijo(int y, int k) const {
    if (k <= desde_[y]) return primero_[y] + (desde_[y] - k);
    return compartido_[base_[y] + (k - desde_[y] - 1)];
  }

  // The symbol in which a suffix state was first met.
  int SimboloDe(int estado) const {
    return static_cast<int>(
               std::upper_bound(primero_.begin(), primero_.end(), estado) -
               primero_.begin()) -
           1;
  }

  // Finds, for each state first met in y, the longest trie string that
  // begins its suffix and is a symbol or the whole suffix: all its steps
  // follow from that node. Each symbol is read once, when the search first
  // needs it.
  void Leer(int y) {
    leido_[y] = 1;
    for (int e = primero_[y]; e < primero_[y + 1]; ++e) mayor_[e] = -1;
    // Longer strings come later for each state.
    PasosDeSufijos(y, [&](int e, int nodo) { mayor_[e] = nodo; });
    if (--por_leer_ == 0) t_.SoltarEnlaces();
  }

  // Calls paso(state, node) for the suffixes y[k..] whose string was first
  // met in y: first for each symbol that begins the suffix, shorter ones
  // first, then for the suffix's own trie node when it has one. The symbols
  // inside y are read off the trie's suffix links while y is scanned; the
  // suffixes of y that are whole trie strings, off the links of y's own
  // node.
  template <typename F>
  void PasosDeSufijos(int y, F&& paso) const {
    const std::string& s = *t_.Simbolos()[y];
    const int n = static_cast<int>(s.size());
    auto estado = [&](int k) { return Sufijo(y, k); };
    // Suffixes from desde_[y] down were first met in y.
    const int propios = desde_[y];
    auto propio = [&](int k) { return k > 0 && k <= propios; };
    int nodo = 0;
    for (int j = 0; j + 1 < n; ++j) {
      // The symbols that end at j (suffixes of y's prefix up to j), those
      // that start at k > 0 only.
      nodo = t_.Avanzar(nodo, s[j]);
      int v = t_.Simbolo(nodo) >= 0 ? nodo : t_.Salida(nodo);
      for (; v >= 0; v = t_.Salida(v)) {
        int k = j + 1 - t_.Profundidad(v);
        if (propio(k)) paso(estado(k), v);
      }
    }
    for (int v = t_.Fallo(t_.NodoDe(y)); v != 0; v = t_.Fallo(v)) {
      int k = n - t_.Profundidad(v);
      if (!propio(k)) continue;
      paso(estado(k), v);
    }
  }

  CTrieSimbolos& t_;
  std::vector<int> base_;        // symbol -> its first entry in compartido_
  std::vector<int> compartido_;  // the states of y[k..] for k > desde_[y]
  std::vector<int> primero_;     // symbol -> the first state first met in it
  std::vector<int> desde_;       // symbol -> the longest suffix first met in it
  std::vector<char> leido_;      // symbol -> whether Leer has run
  // Suffix state -> the longest symbol that begins it or its whole trie
  // node, -1 for none.
  std::vector<int> mayor_;
  int sufijos_ = 0;
  int por_leer_ = 0;  // symbols with suffix states that Leer has not read
};

// Whether some reachable dangling suffix is a symbol, by a plain search.
bool HaySufijoSimbolo(CGrafoSufijos& g) {
  std::vector<bool> visto(static_cast<size_t>(g.Estados()), false);
  std::vector<int> pendientes;
  auto agregar = [&](int e) {
    if (!visto[e]) {
      visto[e] = true;
      pendientes.push_back(e);
    }
  };
  g.Iniciales([&](int e, int) { agregar(e); });
  bool hallado = false;
  while (!pendientes.empty() && !hallado) {
    int e = pendientes.back();
    pendientes.pop_back();
    g.Pasos(e, [&](const CGrafoSufijos::Paso& p) {
      if (p.siguiente == CGrafoSufijos::kFinal)
        hallado = true;
      else
        agregar(p.siguiente);
    });
  }
  return hallado;
}

// Whether no symbol is empty and none begins another (a prefix code, which
// is uniquely decodable and has no dangling suffix), found by sorting: a
// symbol that begins another sorts right before one that it begins. Checked
// before any trie is built, so that the common case costs a pointer per
// symbol however long the symbols are.
bool EsCodigoPrefijo(CStringList* alfabeto) {
  std::vector<const std::string*> orden;
  if (alfabeto)
    for (const CString& s : *alfabeto) {
      if (s.IsEmpty()) return false;
      orden.push_back(&s.Std());
    }
  std::sort(orden.begin(), orden.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });
  for (size_t i = 1; i < orden.size(); ++i) {
    const std::string& a = *orden[i - 1];
    const std::string& b = *orden[i];
    if (a != b && b.compare(0, a.size(), a) == 0) return false;
  }
  return true;
}

// An array of which a search may touch only a few entries: pages of 4096
// entries are made on the first write; the others read as the initial value.
template <typename T>
class CPaginas {
 public:
  CPaginas(size_t n, const T& inicial)
      : inicial_(inicial), paginas_((n + kPagina - 1) / kPagina) {}
  T Leer(size_t i) const {
    const std::unique_ptr<T[]>& p = paginas_[i / kPagina];
    return p ? p[i % kPagina] : inicial_;
  }
  T& operator[](size_t i) {
    std::unique_ptr<T[]>& p = paginas_[i / kPagina];
    if (!p) {
      p.reset(new T[kPagina]);
      std::fill(p.get(), p.get() + kPagina, inicial_);
    }
    return p[i % kPagina];
  }

 private:
  static constexpr size_t kPagina = 4096;
  T inicial_;
  std::vector<std::unique_ptr<T[]>> paginas_;
};

// A shortest ambiguous word, by Dijkstra's search over the graph of
// dangling suffixes by the length of the word so far (the length of the cut
// ahead). States close in the order of (length, state). Only the steps out
// of trie-node states make the word longer, and those states are numbered
// after every suffix state, so the states of one length close in two runs:
// the suffix states (in order of number, those reached meanwhile included),
// then the trie-node states reached at that length, in order of number.
//
// What is kept per state is what the spelling of the two cuts needs: the
// state each was first reached from at its least length. The symbol of each
// step is found again from the two states; a trie-node state reached from a
// suffix state (the suffix is the node's whole string) is passed over: the
// state after it records that suffix state. A length and a queue entry are
// kept only for the suffix states waiting for a greater length.
class CBusquedaTestigo {
 public:
  explicit CBusquedaTestigo(CGrafoSufijos& g)
      : g_(g), previo_(static_cast<size_t>(g.Sufijos()), 0) {}

  // Whether the alphabet is ambiguous; when it is, the two cuts (indices of
  // the trie's symbols) of a shortest ambiguous word, which differ in their
  // first symbol.
  bool Buscar(std::vector<int>* corte1, std::vector<int>* corte2) {
    if (!Recorrer()) return false;
    Deletrear(corte1, corte2);
    return true;
  }

 private:
  bool Recorrer() {
    const int sufijos = g_.Sufijos();
    std::vector<bool> tomado(static_cast<size_t>(g_.Estados()), false);
    // Waiting for a greater length: those lengths, and the queue of them.
    std::vector<bool> espera(static_cast<size_t>(sufijos), false);
    CPaginas<long long> largo(static_cast<size_t>(sufijos), 0);
    typedef std::pair<long long, int> Entrada;
    std::priority_queue<Entrada, std::vector<Entrada>, std::greater<Entrada>>
        despues;
    std::priority_queue<int, std::vector<int>, std::greater<int>> ahora;
    // The trie-node states of the current length: a start (its own number)
    // or the suffix state whose whole string the node is. Room for all of
    // them is set aside at once (it costs nothing until used), so that the
    // cuts spelled afterwards can take its place.
    std::vector<int> nodos;
    nodos.reserve(static_cast<size_t>(g_.Estados() - sufijos));
    auto Nodo = [&](int v) { return v >= sufijos ? v : g_.NodoEntero(v); };
    // Every symbol that begins a longer one starts a pair of cuts at its own
    // length.
    std::vector<std::pair<long long, int>> inicios;
    g_.Iniciales([&](int e, int x) {
      inicios.emplace_back(static_cast<long long>(g_.Largo(x)), e);
    });
    std::sort(inicios.begin(), inicios.end());
    size_t inicio = 0;
    for (;;) {
      long long l = -1;
      if (!despues.empty()) l = despues.top().first;
      if (inicio < inicios.size() && (l < 0 || inicios[inicio].first < l))
        l = inicios[inicio].first;
      if (l < 0) return false;
      for (; !despues.empty() && despues.top().first == l; despues.pop()) {
        const int x = despues.top().second;
        if (tomado[x] || largo.Leer(static_cast<size_t>(x)) != l) continue;
        tomado[x] = true;
        ahora.push(x);
      }
      for (; inicio < inicios.size() && inicios[inicio].first == l; ++inicio) {
        const int e = inicios[inicio].second;
        if (tomado[e]) continue;
        tomado[e] = true;
        nodos.push_back(e);
      }
      while (!ahora.empty()) {
        const int e = ahora.top();
        ahora.pop();
        bool fin = false;
        g_.Pasos(e, [&](const CGrafoSufijos::Paso& p) {
          if (fin) return;
          if (p.siguiente == CGrafoSufijos::kFinal) {
            fin = true;
            ultimo_ = e;
            cierre_ = p.simbolo;
            return;
          }
          const int x = p.siguiente;
          if (tomado[x]) return;
          if (g_.EsNodo(x)) {
            // A start keeps its own length, which is never greater.
            const int simbolo = g_.SimboloDeNodo(x);
            if (simbolo >= 0 && g_.Largo(simbolo) <= l) return;
            tomado[x] = true;
            nodos.push_back(e);
            return;
          }
          tomado[x] = true;
          previo_[static_cast<size_t>(x)] = e;
          ahora.push(x);
        });
        if (fin) return true;
      }
      std::sort(nodos.begin(), nodos.end(),
                [&](int a, int b) { return Nodo(a) < Nodo(b); });
      for (int v : nodos) {
        const int desde = v >= sufijos ? v : ~v;
        g_.Pasos(Nodo(v), [&](const CGrafoSufijos::Paso& p) {
          const int x = p.siguiente;
          const long long m = l + p.crece;
          if (tomado[x] ||
              (espera[x] && largo.Leer(static_cast<size_t>(x)) <= m))
            return;
          espera[x] = true;
          largo[static_cast<size_t>(x)] = m;
          previo_[static_cast<size_t>(x)] = desde;
          despues.emplace(m, x);
        });
      }
      nodos.clear();
    }
  }

  // Walks the path back from its last state, calls poner(cut, symbol) for
  // each symbol from the last, and returns the cut that lags behind after
  // the first symbol (cut 1; the other is cut 0). Cuts are told apart by
  // which one lagged at the end (0) until the walk is done. Each step adds
  // to the cut that lagged before it; a step out of a trie-node state lets
  // that cut overtake. simbolos leaves the symbols out.
  template <typename F>
  int Desandar(F&& poner, bool simbolos) {
    const int sufijos = g_.Sufijos();
    int atrasado = 0;
    poner(atrasado, cierre_);
    for (int x = ultimo_;;) {
      const int p = previo_.Leer(static_cast<size_t>(x));
      if (p >= 0 && p < sufijos) {
        poner(atrasado, simbolos ? g_.SimboloDelPaso(p, x) : -1);
        x = p;
        continue;
      }
      const int nodo = p >= 0 ? p : g_.NodoEntero(~p);
      atrasado = 1 - atrasado;
      poner(atrasado, simbolos ? g_.SimboloDelPaso(nodo, x) : -1);
      if (p < 0) {
        x = ~p;
        continue;
      }
      poner(1 - atrasado, simbolos ? g_.SimboloDeNodo(nodo) : -1);
      return atrasado;
    }
  }

  // Counts the symbols of each cut, then writes them from the back.
  void Deletrear(std::vector<int>* corte1, std::vector<int>* corte2) {
    size_t cuenta[2] = {0, 0};
    const int segundo = Desandar([&](int c, int) { ++cuenta[c]; }, false);
    std::vector<int>* cortes[2];
    cortes[segundo] = corte2;
    cortes[1 - segundo] = corte1;
    for (int c = 0; c < 2; ++c) cortes[c]->resize(cuenta[c]);
    Desandar([&](int c, int s) { (*cortes[c])[--cuenta[c]] = s; }, true);
  }

  CGrafoSufijos& g_;
  // Suffix state -> the state it was first reached from at its least
  // length: a suffix state; a start (a trie-node state); or ~s when the
  // step came out of the trie node of suffix state s.
  CPaginas<int> previo_;
  int ultimo_ = -1;  // the state with the closing step
  int cierre_ = -1;  // that step's symbol
};

// What the test and the search find on one trie and one graph of suffixes,
// built once for both.
struct CExamen {
  int ud = 1;            // Verificar's verdict, when asked for
  bool ambigua = false;  // a shortest ambiguous word was found
  // Its cuts, by the positions in the list of their symbols (where each is
  // first listed).
  std::vector<int> cortes[2];
};

// Turns cuts of the trie's symbols (-1 the empty string) into positions in
// the list, in place: a cut of millions of symbols is held once.
void Posiciones(CStringList* alfabeto, const CTrieSimbolos& t,
                std::vector<int> cortes[2]) {
  const std::vector<const std::string*>& simbolos = t.Simbolos();
  std::vector<int> posicion(simbolos.size());
  int vacio = -1, p = 0;
  size_t i = 0;
  for (const CString& s : *alfabeto) {
    if (i < simbolos.size() && &s.Std() == simbolos[i]) posicion[i++] = p;
    if (s.IsEmpty() && vacio < 0) vacio = p;
    ++p;
  }
  for (int k = 0; k < 2; ++k)
    for (int& s : cortes[k])
      s = s < 0 ? vacio : posicion[static_cast<size_t>(s)];
}

// With veredicto, the verdict, for which maxima gives the longest symbol's
// length; with testigo, a shortest ambiguous word (only when the verdict, if
// asked for, is 0).
CExamen Examinar(CStringList* alfabeto, bool veredicto, bool testigo,
                 int (*maxima)(CStringList*)) {
  CExamen r;
  if (EsCodigoPrefijo(alfabeto)) return r;
  CTrieSimbolos t(alfabeto);
  const std::vector<const std::string*>& simbolos = t.Simbolos();
  std::unique_ptr<CGrafoSufijos> g;
  if (veredicto) {
    // With the empty string as a symbol, every other symbol shorter than the
    // longest is a dangling suffix of itself; without a shorter one, no
    // symbol begins another.
    if (t.ConVacio()) {
      const int m = maxima(alfabeto);
      for (const std::string* s : simbolos)
        if (static_cast<int>(s->size()) < m) r.ud = 0;
    } else if (t.ConPrefijos()) {
      g.reset(new CGrafoSufijos(t));
      if (HaySufijoSimbolo(*g)) r.ud = 0;
    }
    if (r.ud) return r;
  }
  if (!testigo || simbolos.empty()) return r;
  if (t.ConVacio()) {
    // The shortest symbol, alone and after the empty string.
    int corta = 0;
    for (size_t k = 1; k < simbolos.size(); ++k)
      if (simbolos[k]->size() < simbolos[corta]->size())
        corta = static_cast<int>(k);
    r.ambigua = true;
    r.cortes[0] = {corta};
    r.cortes[1] = {-1, corta};
  } else if (t.ConPrefijos()) {
    if (!g) g.reset(new CGrafoSufijos(t));
    r.ambigua = CBusquedaTestigo(*g).Buscar(&r.cortes[0], &r.cortes[1]);
  }
  if (r.ambigua) Posiciones(alfabeto, t, r.cortes);
  return r;
}

void Agregar(CStringList* lista, const std::string& s) {
  if (lista) lista->AddTail(CString(s));
}

// Appends a cut to the caller's, taking its storage when that is empty.
void Poner(std::vector<int>* corte, std::vector<int>* destino) {
  if (!destino) return;
  if (destino->empty())
    destino->swap(*corte);
  else
    destino->insert(destino->end(), corte->begin(), corte->end());
}

}  // namespace

// --- UDAlfabeto -------------------------------------------------------------

int UDAlfabeto::Verificar(CStringList* alfabeto) {
  return Examinar(alfabeto, true, false, MaximaLongitud).ud;
}

int UDAlfabeto::Verificar(CStringList* alfabeto, const CString& cadena) {
  if (!alfabeto) {
    CStringList solo;
    solo.AddTail(cadena);
    return Verificar(&solo);
  }
  alfabeto->AddHead(cadena);
  int r = Verificar(alfabeto);
  alfabeto->RemoveAt(alfabeto->Find(cadena));
  return r;
}

CTreeChar* UDAlfabeto::BuidTreeParser(CStringList* alfabeto) {
  CTreeChar* raiz = new CTreeChar(static_cast<CTreeChar*>(nullptr));
  if (alfabeto)
    for (const CString& s : *alfabeto) raiz->AddCadena(s);
  return raiz;
}

int UDAlfabeto::GetSimbolos(CStringList* alfabeto, const CString& palabra,
                            CStringList* simbolos) {
  std::unique_ptr<CTreeChar> raiz(BuidTreeParser(alfabeto));
  return GetSimbolos(raiz.get(), palabra, simbolos);
}

int UDAlfabeto::GetSimbolos(CTreeChar* raiz, const CString& palabra,
                            CStringList* simbolos) {
  if (palabra.IsEmpty()) return 0;
  CTreeChar* nodo = raiz->BuscarHijo(palabra[0]);
  if (!nodo) return 0;
  return GetSimbolos(raiz, nodo, palabra, 1, simbolos);
}

int UDAlfabeto::GetSimbolos(CTreeChar* raiz, CTreeChar* nodo,
                            const CString& palabra, int resto,
                            CStringList* simbolos) {
  const int n = palabra.GetLength();
  for (;;) {
    if (resto == n) {
      if (!nodo->EsHoja()) return 0;
      if (simbolos) simbolos->AddTail(nodo->GetCadena());
      return 1;
    }
    CTreeChar* hijo = nodo->BuscarHijo(palabra[resto]);
    if (!hijo) {
      // The symbol cannot grow: it ends here, or the cut fails.
      if (!nodo->EsHoja()) return 0;
      if (simbolos) simbolos->AddTail(nodo->GetCadena());
      hijo = raiz->BuscarHijo(palabra[resto]);
      if (!hijo) return 0;
    }
    nodo = hijo;
    ++resto;
  }
}

int UDAlfabeto::MaximaLongitud(CStringList* lista) {
  int m = INT_MIN;
  if (lista)
    for (const CString& s : *lista)
      if (s.GetLength() > m) m = s.GetLength();
  return m;
}

// --- CCortesAlfabeto --------------------------------------------------------

int CCortesAlfabeto::ContarCortes(CStringList* alfabeto, const CString& palabra,
                                  CStringList* corte) {
  return BuscarCortes(alfabeto, palabra, corte, nullptr, nullptr);
}

int CCortesAlfabeto::BuscarCortes(CStringList* alfabeto, const CString& palabra,
                                  CStringList* corte1, CStringList* corte2,
                                  int* alcanzado) {
  std::vector<int> fines1, fines2;
  const int r = BuscarFinesCortes(alfabeto, palabra, corte1 ? &fines1 : nullptr,
                                  corte2 ? &fines2 : nullptr, alcanzado);
  auto Piezas = [&](const std::vector<int>& fines, CStringList* corte) {
    int inicio = 0;
    for (int fin : fines) {
      corte->AddTail(palabra.Mid(inicio, fin - inicio));
      inicio = fin;
    }
  };
  if (corte1) Piezas(fines1, corte1);
  if (corte2) Piezas(fines2, corte2);
  return r;
}

int CCortesAlfabeto::BuscarFinesCortes(CStringList* alfabeto,
                                       const CString& palabra,
                                       std::vector<int>* fines1,
                                       std::vector<int>* fines2,
                                       int* alcanzado) {
  CTrieSimbolos t(alfabeto);
  const std::string& w = palabra.Std();
  const int n = static_cast<int>(w.size());
  // cortes[i]: the cuts of the first i characters, counted up to 2;
  // desde[i]: where the last symbol of one of them begins.
  std::vector<uint8_t> cortes(static_cast<size_t>(n) + 1, 0);
  std::vector<int> desde(static_cast<size_t>(n) + 1, -1);
  cortes[0] = 1;
  int llega = 0;  // the longest prefix that has a cut
  for (int i = 0; i < n; ++i) {
    if (!cortes[i]) continue;
    llega = i;
    int nodo = 0;
    for (int j = i; j < n; ++j) {
      nodo = t.Hijo(nodo, w[j]);
      if (nodo < 0) break;
      if (t.Simbolo(nodo) < 0) continue;
      int suma = cortes[j + 1] + cortes[i];
      cortes[j + 1] = static_cast<uint8_t>(suma > 2 ? 2 : suma);
      if (desde[j + 1] < 0) desde[j + 1] = i;
    }
  }
  int r = cortes[n];
  if (alcanzado) *alcanzado = r ? n : llega;
  if (r == 0) return CORTES_NINGUNO;
  // The bounds of the cut of the first fin characters that follows desde,
  // from 0 to fin.
  auto Limites = [&](int fin) {
    std::vector<int> l;
    for (; fin > 0; fin = desde[fin]) l.push_back(fin);
    l.push_back(0);
    std::reverse(l.begin(), l.end());
    return l;
  };
  // The ends of the pieces between the bounds de .. a.
  auto Fines = [](std::vector<int>* fines, const std::vector<int>& l, size_t de,
                  size_t a) {
    fines->insert(fines->end(), l.begin() + static_cast<long>(de) + 1,
                  l.begin() + static_cast<long>(a) + 1);
  };
  std::vector<int> primero = Limites(n);
  if (fines1) Fines(fines1, primero, 0, primero.size() - 1);
  if (fines2 && r == 2) {
    // Back along the first cut while the prefix before a symbol still has
    // two cuts; there the symbol has a rival that ends where it ends and
    // starts later, after a prefix with a cut of its own.
    size_t m = primero.size() - 1;
    while (cortes[primero[m - 1]] == 2) --m;
    const int fin = primero[m];
    int otro = primero[m - 1] + 1;
    for (;; ++otro) {
      if (!cortes[otro]) continue;
      int nodo = 0;
      for (int j = otro; j < fin && nodo >= 0; ++j) nodo = t.Hijo(nodo, w[j]);
      if (nodo >= 0 && t.Simbolo(nodo) >= 0) break;
    }
    std::vector<int> antes = Limites(otro);
    Fines(fines2, antes, 0, antes.size() - 1);
    fines2->push_back(fin);
    Fines(fines2, primero, m, primero.size() - 1);
  } else if (fines2 && t.ConVacio()) {
    fines2->push_back(0);
    Fines(fines2, primero, 0, primero.size() - 1);
  }
  if (t.ConVacio()) return CORTES_VARIOS;
  return r == 1 ? CORTES_UNO : CORTES_VARIOS;
}

int CCortesAlfabeto::CortarVoraz(CStringList* alfabeto, const CString& palabra,
                                 std::vector<int>* fines) {
  CTrieSimbolos t(alfabeto);
  const std::string& w = palabra.Std();
  const int n = static_cast<int>(w.size());
  if (n == 0) return 0;
  int nodo = t.Hijo(0, w[0]);
  if (nodo < 0) return 0;
  for (int i = 1;; ++i) {
    const int hijo = i < n ? t.Hijo(nodo, w[i]) : -1;
    if (hijo >= 0) {
      nodo = hijo;
      continue;
    }
    // The symbol cannot grow: it ends here, or the cut fails.
    if (t.Simbolo(nodo) < 0) return 0;
    if (fines) fines->push_back(i);
    if (i == n) return 1;
    nodo = t.Hijo(0, w[i]);
    if (nodo < 0) return 0;
  }
}

int CCortesAlfabeto::BuscarPalabraAmbigua(CStringList* alfabeto,
                                          CString* palabra, CStringList* corte1,
                                          CStringList* corte2) {
  std::vector<int> uno, otro;
  if (!BuscarCortesAmbiguos(alfabeto, &uno, &otro)) return 0;
  std::vector<const CString*> simbolos;
  for (const CString& s : *alfabeto) simbolos.push_back(&s);
  std::string w;
  for (int s : uno) w += simbolos[s]->Std();
  if (palabra) *palabra = CString(std::move(w));
  for (int s : uno) Agregar(corte1, simbolos[s]->Std());
  for (int s : otro) Agregar(corte2, simbolos[s]->Std());
  return 1;
}

int CCortesAlfabeto::BuscarCortesAmbiguos(CStringList* alfabeto,
                                          std::vector<int>* corte1,
                                          std::vector<int>* corte2) {
  CExamen e = Examinar(alfabeto, false, true, nullptr);
  if (!e.ambigua) return 0;
  Poner(&e.cortes[0], corte1);
  Poner(&e.cortes[1], corte2);
  return 1;
}

int CCortesAlfabeto::VerificarConTestigo(CStringList* alfabeto,
                                         std::vector<int>* corte1,
                                         std::vector<int>* corte2) {
  CExamen e = Examinar(alfabeto, true, true, UDAlfabeto::MaximaLongitud);
  Poner(&e.cortes[0], corte1);
  Poner(&e.cortes[1], corte2);
  return e.ud;
}
