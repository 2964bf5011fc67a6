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

// The distinct non-empty symbols of an alphabet in a compact trie: nodes in
// one array, children in first-child, next-sibling lists. Node 0 is the
// root; a child always comes after its parent in the array.
class CTrieSimbolos {
 public:
  explicit CTrieSimbolos(CStringList* alfabeto) {
    int total = 0;
    if (alfabeto)
      for (const CString& s : *alfabeto) total += s.GetLength();
    Reservar(total + 1);
    NuevoNodo(0, -1);
    if (!alfabeto) return;
    for (const CString& s : *alfabeto) {
      if (s.IsEmpty()) {
        con_vacio_ = true;
        continue;
      }
      int nodo = 0;
      for (int i = 0; i < s.GetLength(); ++i) nodo = HijoNuevo(nodo, s[i]);
      if (nodos_[nodo].simbolo >= 0) continue;  // listed before
      nodos_[nodo].simbolo = static_cast<int>(simbolos_.size());
      simbolos_.push_back(s.Std());
      nodo_de_.push_back(nodo);
    }
  }

  int Hijo(int nodo, char c) const {
    for (int h = nodos_[nodo].primero; h >= 0; h = nodos_[h].siguiente)
      if (nodos_[h].car == c) return h;
    return -1;
  }
  // The child for c, created when missing.
  int HijoNuevo(int nodo, char c) {
    int h = Hijo(nodo, c);
    if (h >= 0) return h;
    h = NuevoNodo(c, nodo);
    nodos_[h].siguiente = nodos_[nodo].primero;
    nodos_[nodo].primero = h;
    return h;
  }
  // Room for so many nodes, to build without copying.
  void Reservar(int nodos) { nodos_.reserve(static_cast<size_t>(nodos)); }
  // The symbol that ends at the node, or -1.
  int Simbolo(int nodo) const { return nodos_[nodo].simbolo; }
  bool TieneHijos(int nodo) const { return nodos_[nodo].primero >= 0; }
  int Profundidad(int nodo) const { return nodos_[nodo].profundidad; }
  int Nodos() const { return static_cast<int>(nodos_.size()); }

  // Lists the symbols in preorder, so that those below a node are the range
  // desde .. hasta of orden_, the node's own symbol first. Needed before
  // SimbolosDebajo.
  void OrdenarSimbolos() {
    const int n = Nodos();
    // Symbols per subtree, kept in hasta for now: children come after their
    // parents, so a backward pass sees every subtree before its parent.
    for (Nodo& v : nodos_) v.hasta = v.simbolo >= 0 ? 1 : 0;
    for (int v = n - 1; v > 0; --v)
      nodos_[nodos_[v].padre].hasta += nodos_[v].hasta;
    // A forward pass gives each child its range after its parent's symbol
    // and its elder siblings' ranges.
    orden_.assign(simbolos_.size(), 0);
    nodos_[0].desde = 0;
    for (Nodo& v : nodos_) {
      int pos = v.desde;
      if (v.simbolo >= 0) orden_[pos++] = v.simbolo;
      for (int h = v.primero; h >= 0; h = nodos_[h].siguiente) {
        nodos_[h].desde = pos;
        pos += nodos_[h].hasta;
      }
      v.hasta = pos;
    }
  }
  // Links every node to the node of its longest proper suffix in the trie
  // (fallo) and to the nearest of those that ends a symbol (salida), so that
  // one pass over a text finds every symbol in it. Needed before Avanzar,
  // Fallo and Salida.
  void Enlazar() {
    // Breadth first: a node's links depend on shallower nodes only.
    std::vector<int> cola{0};
    for (size_t i = 0; i < cola.size(); ++i) {
      const int v = cola[i];
      for (int h = nodos_[v].primero; h >= 0; h = nodos_[h].siguiente) {
        int f = v == 0 ? 0 : Avanzar(nodos_[v].fallo, nodos_[h].car);
        nodos_[h].fallo = f;
        nodos_[h].salida = nodos_[f].simbolo >= 0 ? f : nodos_[f].salida;
        cola.push_back(h);
      }
    }
  }
  // The node of the longest suffix of (the node's string, c) in the trie.
  int Avanzar(int nodo, char c) const {
    for (;;) {
      int h = Hijo(nodo, c);
      if (h >= 0) return h;
      if (nodo == 0) return 0;
      nodo = nodos_[nodo].fallo;
    }
  }
  // The node of the longest proper suffix in the trie; the root for none.
  int Fallo(int nodo) const { return nodos_[nodo].fallo; }
  // The node of the longest proper suffix that is a symbol, or -1.
  int Salida(int nodo) const { return nodos_[nodo].salida; }

  // Calls f(simbolo) for every symbol that ends strictly below the node.
  template <typename F>
  void SimbolosDebajo(int nodo, F&& f) const {
    const Nodo& v = nodos_[nodo];
    for (int i = v.desde + (v.simbolo >= 0 ? 1 : 0); i < v.hasta; ++i)
      f(orden_[i]);
  }

  // Distinct non-empty symbols in the order first listed, and their nodes.
  const std::vector<std::string>& Simbolos() const { return simbolos_; }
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
  struct Nodo {
    char car;
    int padre, profundidad;
    int primero = -1, siguiente = -1;  // children; -1 ends the list
    int simbolo = -1;
    int desde = 0, hasta = 0;    // symbols of the subtree in orden_
    int fallo = 0, salida = -1;  // suffix links
  };

  int NuevoNodo(char c, int padre) {
    Nodo v;
    v.car = c;
    v.padre = padre;
    v.profundidad = padre < 0 ? 0 : nodos_[padre].profundidad + 1;
    nodos_.push_back(v);
    return Nodos() - 1;
  }

  std::vector<Nodo> nodos_;
  std::vector<int> orden_;
  std::vector<std::string> simbolos_;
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
    // node reached by reading y backwards down to position k.
    CTrieSimbolos inverso(nullptr);
    int total = 0;
    for (const std::string& s : t.Simbolos())
      total += static_cast<int>(s.size());
    inverso.Reservar(total);
    sufijo_.reserve(static_cast<size_t>(total));
    muestra_.reserve(static_cast<size_t>(total));
    for (const std::string& s : t.Simbolos()) {
      const int n = static_cast<int>(s.size());
      primero_.push_back(inverso.Nodos());
      base_.push_back(static_cast<int>(sufijo_.size()));
      sufijo_.resize(sufijo_.size() + static_cast<size_t>(n), 0);
      int nodo = 0;
      for (int k = n - 1; k > 0; --k) {
        nodo = inverso.HijoNuevo(nodo, s[k]);
        sufijo_[base_.back() + k] = nodo;
        if (static_cast<int>(muestra_.size()) <= nodo) {
          muestra_.resize(static_cast<size_t>(nodo) + 1);
          muestra_[nodo] = {static_cast<int>(base_.size()) - 1, k};
        }
      }
    }
    sufijos_ = inverso.Nodos();
    muestra_.resize(static_cast<size_t>(sufijos_));

    primero_.push_back(sufijos_);
    t.Enlazar();
    leido_.assign(t.Simbolos().size(), 0);
    rango_.resize(static_cast<size_t>(sufijos_));
  }

  int Estados() const { return sufijos_ + t_.Nodos(); }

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
        int largo = static_cast<int>(t_.Simbolos()[y].size());
        f(Paso{sufijo_[base_[y] + d], y, true, largo - d});
      });
      return;
    }
    const int y = muestra_[estado].simbolo;
    if (!leido_[y]) Leer(y);
    for (int i = rango_[estado].first; i < rango_[estado].second; ++i)
      f(Paso{pasos_[i].siguiente, pasos_[i].simbolo, false, 0});
  }

 private:
  // A step out of a suffix: the lagging cut takes the symbol and stays
  // behind.
  struct Arista {
    int siguiente, simbolo;
  };
  // Where a suffix state's string was first met: symbol and position.
  struct Muestra {
    int simbolo = 0, desde = 0;
  };

  // Finds the steps out of the states first met in y, which were numbered
  // while y was read, and appends them to pasos_, grouped by state in the
  // order found. Each symbol is read once, when the search first needs it.
  void Leer(int y) {
    leido_[y] = 1;
    locales_.clear();
    PasosDeSufijos(y, &locales_);
    const int desde = primero_[y], hasta = primero_[y + 1];
    // Counting sort: the counts first, then the ranges, then the steps.
    for (int e = desde; e < hasta; ++e) rango_[e] = {0, 0};
    for (const auto& p : locales_) ++rango_[p.first].second;
    int fin = static_cast<int>(pasos_.size());
    for (int e = desde; e < hasta; ++e) {
      const int cuenta = rango_[e].second;
      rango_[e] = {fin, fin};
      fin += cuenta;
    }
    pasos_.resize(static_cast<size_t>(fin));
    for (const auto& p : locales_) pasos_[rango_[p.first].second++] = p.second;
  }

  // The steps out of the suffixes y[k..] whose string was first met in y:
  // the lagging cut takes a symbol that begins the suffix, the whole
  // suffix, or the start of a longer symbol. The symbols inside y are read
  // off the trie's suffix links while y is scanned; the suffixes of y that
  // are whole trie strings, off the links of y's own node.
  void PasosDeSufijos(int y, std::vector<std::pair<int, Arista>>* pasos) const {
    const std::string& s = t_.Simbolos()[y];
    const int n = static_cast<int>(s.size());
    auto estado = [&](int k) { return sufijo_[base_[y] + k]; };
    auto propio = [&](int k) {
      const Muestra& m = muestra_[estado(k)];
      return m.simbolo == y && m.desde == k;
    };
    int nodo = 0;
    for (int j = 0; j + 1 < n; ++j) {
      // The symbols that end at j (suffixes of y's prefix up to j), those
      // that start at k > 0 only.
      nodo = t_.Avanzar(nodo, s[j]);
      int v = t_.Simbolo(nodo) >= 0 ? nodo : t_.Salida(nodo);
      for (; v >= 0; v = t_.Salida(v)) {
        int k = j + 1 - t_.Profundidad(v);
        if (k > 0 && propio(k))
          pasos->emplace_back(estado(k), Arista{estado(j + 1), t_.Simbolo(v)});
      }
    }
    for (int v = t_.Fallo(t_.NodoDe(y)); v != 0; v = t_.Fallo(v)) {
      int k = n - t_.Profundidad(v);
      if (!propio(k)) continue;
      if (t_.Simbolo(v) >= 0)
        pasos->emplace_back(estado(k), Arista{kFinal, t_.Simbolo(v)});
      if (t_.TieneHijos(v))
        pasos->emplace_back(estado(k), Arista{sufijos_ + v, -1});
    }
  }

  const CTrieSimbolos& t_;
  std::vector<int> base_;    // symbol -> its first entry in sufijo_
  std::vector<int> sufijo_;  // base_[y] + k -> the state of y[k..], k > 0
  std::vector<Muestra> muestra_;
  std::vector<int> primero_;  // symbol -> the first state first met in it
  std::vector<char> leido_;   // symbol -> whether Leer has run
  std::vector<std::pair<int, int>> rango_;  // suffix state -> its pasos_
  std::vector<Arista> pasos_;
  std::vector<std::pair<int, Arista>> locales_;
  int sufijos_ = 0;
};

// Whether some reachable dangling suffix is a symbol, by a plain search.
bool HaySufijoSimbolo(CGrafoSufijos& g) {
  std::vector<char> visto(static_cast<size_t>(g.Estados()), 0);
  std::vector<int> pendientes;
  auto agregar = [&](int e) {
    if (!visto[e]) {
      visto[e] = 1;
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

void Agregar(CStringList* lista, const std::string& s) {
  if (lista) lista->AddTail(CString(s));
}

}  // namespace

// --- UDAlfabeto -------------------------------------------------------------

int UDAlfabeto::Verificar(CStringList* alfabeto) {
  if (EsCodigoPrefijo(alfabeto)) return 1;
  CTrieSimbolos t(alfabeto);
  // With the empty string as a symbol, every other symbol shorter than the
  // longest is a dangling suffix of itself.
  if (t.ConVacio()) {
    int m = MaximaLongitud(alfabeto);
    for (const std::string& s : t.Simbolos())
      if (static_cast<int>(s.size()) < m) return 0;
  }
  if (!t.ConPrefijos()) return 1;
  CGrafoSufijos g(t);
  return HaySufijoSimbolo(g) ? 0 : 1;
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
  auto Piezas = [&](CStringList* corte, const std::vector<int>& l, size_t de,
                    size_t a) {
    for (size_t k = de; k < a; ++k)
      corte->AddTail(palabra.Mid(l[k], l[k + 1] - l[k]));
  };
  std::vector<int> primero = Limites(n);
  if (corte1) Piezas(corte1, primero, 0, primero.size() - 1);
  if (corte2 && r == 2) {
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
    Piezas(corte2, antes, 0, antes.size() - 1);
    corte2->AddTail(palabra.Mid(otro, fin - otro));
    Piezas(corte2, primero, m, primero.size() - 1);
  } else if (corte2 && t.ConVacio()) {
    corte2->AddTail(CString());
    Piezas(corte2, primero, 0, primero.size() - 1);
  }
  if (t.ConVacio()) return CORTES_VARIOS;
  return r == 1 ? CORTES_UNO : CORTES_VARIOS;
}

int CCortesAlfabeto::BuscarPalabraAmbigua(CStringList* alfabeto,
                                          CString* palabra, CStringList* corte1,
                                          CStringList* corte2) {
  if (EsCodigoPrefijo(alfabeto)) return 0;
  CTrieSimbolos t(alfabeto);
  const std::vector<std::string>& simbolos = t.Simbolos();
  if (simbolos.empty()) return 0;
  if (t.ConVacio()) {
    // The shortest symbol, alone and after the empty string.
    const std::string* corta = &simbolos[0];
    for (const std::string& s : simbolos)
      if (s.size() < corta->size()) corta = &s;
    if (palabra) *palabra = CString(*corta);
    Agregar(corte1, *corta);
    Agregar(corte2, "");
    Agregar(corte2, *corta);
    return 1;
  }

  if (!t.ConPrefijos()) return 0;

  // Shortest paths by the length of the word so far, which is the length of
  // the cut ahead. How each state was first reached at its least length is
  // kept to spell the two cuts at the end.
  CGrafoSufijos g(t);
  const long long kSinVisitar = -1;
  std::vector<long long> largo(static_cast<size_t>(g.Estados()), kSinVisitar);
  struct Origen {
    int previo;  // the state before, or -1 at a start
    int simbolo;
    bool cambia;
  };
  std::vector<Origen> origen(static_cast<size_t>(g.Estados()));
  std::vector<char> cerrado(static_cast<size_t>(g.Estados()), 0);
  typedef std::pair<long long, int> Entrada;
  std::priority_queue<Entrada, std::vector<Entrada>, std::greater<Entrada>>
      cola;
  auto mejorar = [&](int e, long long l, const Origen& o) {
    if (largo[e] != kSinVisitar && largo[e] <= l) return;
    largo[e] = l;
    origen[e] = o;
    cola.emplace(l, e);
  };
  g.Iniciales([&](int e, int x) {
    mejorar(e, static_cast<long long>(simbolos[x].size()),
            Origen{-1, x, false});
  });
  int ultimo = -1, cierre = -1;
  while (!cola.empty() && ultimo < 0) {
    Entrada tope = cola.top();
    cola.pop();
    int e = tope.second;
    if (cerrado[e]) continue;
    cerrado[e] = 1;
    g.Pasos(e, [&](const CGrafoSufijos::Paso& p) {
      if (ultimo >= 0) return;
      if (p.siguiente == CGrafoSufijos::kFinal) {
        ultimo = e;
        cierre = p.simbolo;
      } else {
        mejorar(p.siguiente, tope.first + p.crece,
                Origen{e, p.simbolo, p.cambia});
      }
    });
  }
  if (ultimo < 0) return 0;

  // Replay the steps from the start: the first symbol opens one cut, each
  // step appends to the lagging cut, the closing symbol ends both together.
  std::vector<int> camino;
  for (int e = ultimo; e >= 0; e = origen[e].previo) camino.push_back(e);
  std::vector<int> cortes[2];
  int delante = 0;
  for (auto e = camino.rbegin(); e != camino.rend(); ++e) {
    const Origen& o = origen[*e];
    if (o.simbolo < 0) continue;  // into a trie node: nothing appended
    if (o.previo < 0) {
      cortes[0].push_back(o.simbolo);
      continue;
    }
    cortes[1 - delante].push_back(o.simbolo);
    if (o.cambia) delante = 1 - delante;
  }
  cortes[1 - delante].push_back(cierre);

  std::string w;
  for (int s : cortes[0]) w += simbolos[s];
  if (palabra) *palabra = CString(w);
  for (int s : cortes[0]) Agregar(corte1, simbolos[s]);
  for (int s : cortes[1]) Agregar(corte2, simbolos[s]);
  return 1;
}
