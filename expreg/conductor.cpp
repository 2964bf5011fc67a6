// The generator's driver: the input as a graph, one elimination run over
// labels in normal form, and the choice among runs. This file's external
// interface is GeneradorER::GetExpresionAutomata.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "expreg/formanormal.h"
#include "expreg/generadorer.h"
#include "expreg/ptreetoken.h"
#include "plataforma/orden.h"
#include "visualaf/visualaf.h"

namespace {

CVisualEstado* EstadoDe(void* p) { return static_cast<CVisualEstado*>(p); }

// The weights and sizes that order and drop the runs count label lengths up
// to this: longer labels all weigh alike (their text could never be built),
// and sums and products of such lengths stay far from overflow.
const long long kLargoTope = 1LL << 40;
long long Acotar(__int128 v) {
  const long long tope = 1LL << 61;
  return v > tope ? tope : v < -tope ? -tope : static_cast<long long>(v);
}

// Up to this many useful states, weight order is also tried with the exact
// growth of each elimination (quadratic in the states, per step), greedily
// and in kSemillas runs that now and then take the second best state: the
// greedy choice is often not the best, and textbook automata are small.
const int kEstadosExacto = 20;
const int kSemillas = 100;

// The input automaton as a graph over the positions of its states in the
// list; a transition names its states by id, the first state with that id.
struct CGrafoEntrada {
  struct Arco {
    int origen;
    int destino;
    CVisualTransicion* transicion;
  };
  std::vector<CVisualEstado*> estados;
  std::vector<Arco> arcos;
  std::vector<std::vector<int>> sucesores;
  std::vector<std::vector<int>> predecesores;
  long long tamano = 0;  // states, transitions and label bytes

  explicit CGrafoEntrada(CVisualAF* a) {
    std::unordered_map<CVisualEstado*, int> posicion;
    for (void* p : *a->GetEstados()) {
      posicion.emplace(EstadoDe(p), static_cast<int>(estados.size()));
      estados.push_back(EstadoDe(p));
    }
    sucesores.resize(estados.size());
    predecesores.resize(estados.size());
    tamano = static_cast<long long>(estados.size());
    for (void* p : *a->GetTransiciones()) {
      CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
      CVisualEstado* o = a->GetEstado(t->idOrigen);
      CVisualEstado* d = a->GetEstado(t->idDestino);
      if (!o || !d) continue;
      Arco arco{posicion[o], posicion[d], t};
      arcos.push_back(arco);
      sucesores[arco.origen].push_back(arco.destino);
      predecesores[arco.destino].push_back(arco.origen);
      tamano += 1;
      for (const CString& e : t->etiquetas) tamano += e.GetLength() + 1;
    }
  }

  // The states reached from desde along the given arcs (desde included).
  static std::vector<char> Alcanzados(
      const std::vector<int>& desde,
      const std::vector<std::vector<int>>& vecinos) {
    std::vector<char> visto(vecinos.size(), 0);
    std::vector<int> pila;
    for (int x : desde)
      if (!visto[x]) {
        visto[x] = 1;
        pila.push_back(x);
      }
    while (!pila.empty()) {
      const int x = pila.back();
      pila.pop_back();
      for (int y : vecinos[x])
        if (!visto[y]) {
          visto[y] = 1;
          pila.push_back(y);
        }
    }
    return visto;
  }

  // Whether the states marked in dentro hold a cycle through two states or
  // more (loops aside).
  bool Ciclo(const std::vector<char>& dentro) const {
    // 0 not seen, 1 on the path, 2 done; the path as (state, next arc).
    std::vector<char> color(estados.size(), 0);
    std::vector<std::pair<int, size_t>> camino;
    for (size_t raiz = 0; raiz < estados.size(); ++raiz) {
      if (!dentro[raiz] || color[raiz]) continue;
      color[raiz] = 1;
      camino.push_back({static_cast<int>(raiz), 0});
      while (!camino.empty()) {
        auto& [x, i] = camino.back();
        if (i == sucesores[x].size()) {
          color[x] = 2;
          camino.pop_back();
          continue;
        }
        const int y = sucesores[x][i++];
        if (y == x || !dentro[y] || color[y] == 2) continue;
        if (color[y] == 1) return true;
        color[y] = 1;
        camino.push_back({y, 0});
      }
    }
    return false;
  }
};

// The input's label tree, without caching one in the input (GetPTreeToken
// would). A start node of a host's reader stands for its first child.
int LeerEtiqueta(CFormaNormal* forma, CVisualTransicion* t) {
  PTreeToken* e = t->expresion;
  if (e && e->token && e->token->tipo == START && !e->hijos.IsEmpty())
    e = static_cast<PTreeToken*>(e->hijos.GetHead());
  if (e) return forma->Leer(e);
  return forma->Leer(t->etiquetas);
}

// What every run shares: the useful part of the input and the states'
// names.
struct CProblema {
  const CGrafoEntrada* g;
  int inicial;
  std::vector<char> vivos;    // on a path from the initial to a final state
  std::vector<int> finales;   // the final states among them, in order
  std::vector<int> primeros;  // given order: positions to eliminate first
  std::vector<int> rango;     // of each state, by its name (AntesPorNombre)
  long long memoria;          // per run, in bytes
};

// How one run eliminates. exacto: in weight order, the weight is the growth
// of the text that eliminating the state gives, found by building the new
// labels (for small automata), instead of its estimate; 0 estimated, 1
// exact, above: exact with a seed. estructura: in weight order, the states
// whose elimination keeps the automaton's shape go first (see
// CEliminacion::Peso).
struct CPlan {
  bool nuevoFinal;
  GeneradorER::OrdenEliminacion orden;
  int exacto;
  bool estructura = false;
};

// One run of state elimination over a generalized automaton whose labels are
// nodes of its own CFormaNormal. States are the input's positions; with a new
// final state, that one is the position after the last.
class CEliminacion {
 public:
  // The labels are nodes of forma, which the runs of one problem share.
  CEliminacion(const CProblema& p, CFormaNormal* forma, const CPlan& plan)
      : p_(p),
        orden_(plan.orden),
        exacto_(plan.exacto > 0),
        estructura_(plan.estructura),
        semilla_(plan.exacto > 1 ? plan.exacto : 0),
        forma_(*forma) {
    const bool nuevoFinal = plan.nuevoFinal;
    const int n = static_cast<int>(p.g->estados.size()) + (nuevoFinal ? 1 : 0);
    salidas_.resize(n);
    entradas_.resize(n);
    lazo_.assign(n, CFormaNormal::kNada);
    largoSale_.assign(n, 0);
    largoEntra_.assign(n, 0);
    vivo_.assign(n, 0);
    peso_.assign(n, 0);
    for (size_t x = 0; x < p.g->estados.size(); ++x) vivo_[x] = p.vivos[x];
    final_ = nuevoFinal ? n - 1 : p.finales.front();
    if (nuevoFinal) vivo_[final_] = 1;
    for (size_t i = 0; i < p.g->arcos.size(); ++i) {
      const CGrafoEntrada::Arco& a = p.g->arcos[i];
      if (!p.vivos[a.origen] || !p.vivos[a.destino]) continue;
      forma_.Rango(p.rango[a.origen]);
      Poner(a.origen, a.destino,
            forma_.Suma(Etiqueta(a.origen, a.destino),
                        LeerEtiqueta(&forma_, a.transicion)));
    }
    if (nuevoFinal)
      for (int f : p.finales) Poner(f, final_, forma_.Vacia());

    std::vector<char> listado(n, 0);
    for (int x : p.primeros)
      if (Eliminable(x) && !listado[x]) {
        listado[x] = 1;
        lista_.push_back(x);
      }
    for (int x = 0; x < n; ++x)
      if (Eliminable(x) && !listado[x]) lista_.push_back(x);
    if (orden_ == GeneradorER::ORDEN_PESO && !exacto_)
      for (int x : lista_) Encolar(x);
  }
  CEliminacion(const CEliminacion&) = delete;
  CEliminacion& operator=(const CEliminacion&) = delete;

  bool Terminada() const {
    if (exacto_) return siguiente_ == lista_.size();
    return orden_ == GeneradorER::ORDEN_PESO ? enCola_ == 0
                                             : siguiente_ == lista_.size();
  }
  // Eliminates the next state; false once the labels hold more memory than
  // the run may use.
  bool Paso() {
    if (Terminada()) return true;
    if (exacto_) {
      // The states not yet eliminated stay at the end of lista_.
      size_t mejor = siguiente_, segundo = siguiente_;
      long long menor = 0, menor2 = 0;
      for (size_t i = siguiente_; i < lista_.size(); ++i) {
        const long long c = Crecimiento(lista_[i]);
        if (i == siguiente_ || c < menor) {
          segundo = mejor;
          menor2 = menor;
          mejor = i;
          menor = c;
        } else if (segundo == mejor || c < menor2) {
          segundo = i;
          menor2 = c;
        }
      }
      // Runs with a seed take the second best now and then: the greedy
      // choice is not always the best one.
      if (semilla_ != 0) {
        semilla_ = semilla_ * 6364136223846793005ULL + 1442695040888963407ULL;
        if ((semilla_ >> 33) % 4 == 0) mejor = segundo;
      }
      std::rotate(lista_.begin() + siguiente_, lista_.begin() + mejor,
                  lista_.begin() + mejor + 1);
      return Eliminar(lista_[siguiente_++]);
    }
    if (orden_ == GeneradorER::ORDEN_PESO) {
      // Entries whose state has gone or has been queued again since are
      // passed over.
      while (!vivo_[cola_.top().second] ||
             cola_.top().first != peso_[cola_.top().second])
        cola_.pop();
      const int k = cola_.top().second;
      cola_.pop();
      --enCola_;
      return Eliminar(k);
    }
    return Eliminar(lista_[siguiente_++]);
  }
  // The length of all labels: a measure of the work the next steps do.
  long long Vivo() const { return total_; }
  bool Excedida() const { return forma_.Bytes() > p_.memoria; }
  int UltimoEliminado() const { return ultimo_; }

  // The expression, once every step is done, read off the initial state i
  // and the final state f by the format.
  int Expresion(const CString& formato) {
    const int i = p_.inicial;
    const int S = lazo_[i];
    if (i == final_) return forma_.Estrella(S);
    const int U = Etiqueta(i, final_);
    const int V = Etiqueta(final_, i);
    const int T = lazo_[final_];
    CFormaNormal& f = forma_;
    const int sU = f.Producto(f.Estrella(S), U);  // S* U
    const int vsU = f.Producto(V, sU);            // V S* U
    if (formato == GeneradorER::kFormatoSuma)
      return f.Producto(sU, f.Estrella(f.Suma(T, vsU)));
    return f.Producto(
        sU, f.Estrella(f.Producto(f.Estrella(T), f.Estrella(vsU)), false));
  }
  CFormaNormal& Forma() { return forma_; }

  // The generalized automaton as it stands, owned by the caller; false when
  // a label's text passes maximo.
  bool Generalizado(const CFormaNormal::Escritura& e, long long maximo,
                    const CString& nombreFinal, CVisualAF** resultado) {
    std::unique_ptr<CVisualAF> a(new CVisualAF());
    auto nombre = [&](int x) {
      return x == static_cast<int>(p_.g->estados.size())
                 ? nombreFinal
                 : p_.g->estados[x]->nombre;
    };
    std::vector<int> estados;
    for (size_t x = 0; x < vivo_.size(); ++x)
      if (vivo_[x]) estados.push_back(static_cast<int>(x));
    for (int x : estados)
      a->AddEstado(nombre(x), x == p_.inicial ? 1 : 0, x == final_ ? 1 : 0);
    GeneradorER::SetearTodosNoFinales(a.get());
    GeneradorER::SetearFinal(nombre(final_), 1, a.get());
    for (int x : estados) {
      std::vector<std::pair<int, int>> arcos(salidas_[x].begin(),
                                             salidas_[x].end());
      if (lazo_[x] != CFormaNormal::kNada) arcos.push_back({x, lazo_[x]});
      std::sort(arcos.begin(), arcos.end());
      for (const auto& [y, etiqueta] : arcos) {
        CString texto;
        if (!forma_.Texto(etiqueta, e, maximo, &texto)) return false;
        a->AddTransicion(nombre(x), nombre(y), texto);
      }
    }
    *resultado = a.release();
    return true;
  }

 private:
  long long Largo(int x) const { return std::min(forma_.Largo(x), kLargoTope); }
  bool Eliminable(int x) const {
    return x >= 0 && x < static_cast<int>(vivo_.size()) && vivo_[x] &&
           x != p_.inicial && x != final_;
  }

  int Etiqueta(int x, int y) const {
    if (x == y) return lazo_[x];
    for (const auto& [destino, etiqueta] : salidas_[x])
      if (destino == y) return etiqueta;
    return CFormaNormal::kNada;
  }

  // Sets the label x to y, keeping the lengths up to date.
  void Poner(int x, int y, int etiqueta) {
    const long long antes = Largo(Etiqueta(x, y));
    const long long ahora = Largo(etiqueta);
    total_ = Acotar(static_cast<__int128>(total_) + ahora - antes);
    if (x == y) {
      lazo_[x] = etiqueta;
      return;
    }
    largoSale_[x] =
        Acotar(static_cast<__int128>(largoSale_[x]) + ahora - antes);
    largoEntra_[y] =
        Acotar(static_cast<__int128>(largoEntra_[y]) + ahora - antes);
    // Few states meet most others, so the lists are searched; the order
    // in them does not matter.
    auto Quitar = [](auto* lista, size_t i) {
      (*lista)[i] = lista->back();
      lista->pop_back();
    };
    std::vector<std::pair<int, int>>& sale = salidas_[x];
    size_t i = 0;
    while (i < sale.size() && sale[i].first != y) ++i;
    if (etiqueta != CFormaNormal::kNada) {
      if (i < sale.size()) {
        sale[i].second = etiqueta;
      } else {
        sale.push_back({y, etiqueta});
        entradas_[y].push_back(x);
      }
      return;
    }
    if (i == sale.size()) return;
    Quitar(&sale, i);
    std::vector<int>& entra = entradas_[y];
    size_t j = 0;
    while (entra[j] != x) ++j;
    Quitar(&entra, j);
  }

  // The growth of the text that eliminating k causes: each of its entering
  // labels is written once per leaving label and the other way round, and
  // its loop once per pair, in place of the labels at k.
  // By structure, the growth comes after a class: first a state on a path
  // (one label in, one out), then one on a cycle of two (one label out to a
  // state that leads back, or one in from a state it leads to: its labels
  // become a loop), then the rest. Eliminating a piece's states this way
  // only once its inside is one label, an expression's automaton comes back
  // as the expression was built.
  long long Peso(int k) const {
    const long long entran = static_cast<long long>(entradas_[k].size());
    const long long salen = static_cast<long long>(salidas_[k].size());
    const long long u = Largo(lazo_[k]);
    long long clase = 0;
    if (estructura_ && (entran != 1 || salen != 1)) {
      auto Entra = [this, k](int x) {
        const std::vector<int>& e = entradas_[k];
        return std::find(e.begin(), e.end(), x) != e.end();
      };
      const bool ciclo =
          (salen == 1 && Entra(salidas_[k][0].first)) ||
          (entran == 1 && Etiqueta(k, entradas_[k][0]) != CFormaNormal::kNada);
      clase = ciclo ? 1 : 2;
    }
    const __int128 crece = static_cast<__int128>(salen - 1) * largoEntra_[k] +
                           static_cast<__int128>(entran - 1) * largoSale_[k] +
                           static_cast<__int128>(entran * salen - 1) * u;
    return (clase << 56) + std::min(Acotar(crece), (1LL << 56) - 1);
  }
  long long Crecimiento(int k) {
    const int estrella = forma_.Estrella(lazo_[k]);
    __int128 c = -static_cast<__int128>(largoEntra_[k]) - largoSale_[k] -
                 Largo(lazo_[k]);
    for (int p : entradas_[k]) {
      const int su = forma_.Producto(Etiqueta(p, k), estrella);
      for (const auto& [q, t] : salidas_[k]) {
        const int r = Etiqueta(p, q);
        c += Largo(forma_.Suma(r, forma_.Producto(su, t))) - Largo(r);
      }
    }
    return Acotar(c);
  }
  void Encolar(int k) {
    peso_[k] = Peso(k);
    cola_.push({peso_[k], k});
    ++enCola_;
  }
  // Only states still queued: not the initial or the final state.
  void Reencolar(int k) {
    if (!Eliminable(k)) return;
    const long long peso = Peso(k);
    if (peso == peso_[k]) return;
    peso_[k] = peso;
    cola_.push({peso, k});
  }

  bool Eliminar(int k) {
    ultimo_ = k;
    // Copies, as the labels change under them; kept to spare allocations.
    std::vector<int>& anteriores = anteriores_;
    std::vector<std::pair<int, int>>& posteriores = posteriores_;
    anteriores.assign(entradas_[k].begin(), entradas_[k].end());
    posteriores.assign(salidas_[k].begin(), salidas_[k].end());
    const int estrella = forma_.Estrella(lazo_[k]);
    for (int p : anteriores) {
      const int su = forma_.Producto(Etiqueta(p, k), estrella);
      for (const auto& [q, t] : posteriores) {
        Poner(p, q, forma_.Suma(Etiqueta(p, q), forma_.Producto(su, t)));
        if (Excedida()) return false;
      }
    }
    for (int p : anteriores) Poner(p, k, CFormaNormal::kNada);
    for (const auto& par : posteriores)
      Poner(k, par.first, CFormaNormal::kNada);
    Poner(k, k, CFormaNormal::kNada);
    vivo_[k] = 0;
    if (orden_ == GeneradorER::ORDEN_PESO && !exacto_) {
      for (int p : anteriores) Reencolar(p);
      for (const auto& par : posteriores) Reencolar(par.first);
    }
    return true;
  }

  const CProblema& p_;
  const GeneradorER::OrdenEliminacion orden_;
  const bool exacto_;
  const bool estructura_;
  unsigned long long semilla_ = 0;
  CFormaNormal& forma_;
  int final_;
  int ultimo_ = -1;
  long long total_ = 0;
  std::vector<int> lista_;  // list order: the states in order
  size_t siguiente_ = 0;
  std::vector<std::vector<std::pair<int, int>>> salidas_;  // without loops
  std::vector<std::vector<int>> entradas_;                 // without loops
  std::vector<int> lazo_;
  std::vector<long long> largoSale_, largoEntra_;
  std::vector<char> vivo_;
  std::vector<long long> peso_;
  // (weight, state), least first; a state queued again leaves its old entry
  // behind, told by its weight.
  std::priority_queue<std::pair<long long, int>,
                      std::vector<std::pair<long long, int>>,
                      std::greater<std::pair<long long, int>>>
      cola_;
  int enCola_ = 0;
  std::vector<int> anteriores_;
  std::vector<std::pair<int, int>> posteriores_;
};

// A name for the new final state that no state of the input carries.
CString NombreDeFinal(const CGrafoEntrada& g) {
  std::unordered_set<std::string> nombres;
  for (CVisualEstado* e : g.estados) nombres.insert(e->nombre.Std());
  std::string r = "fin";
  while (nombres.count(r)) r += "'";
  return CString(r);
}

// Runs the plans side by side, step by step; a run whose labels grow four
// times as long as the shortest run's (and past eight times the input's
// size), or past the memory, is dropped.
// Returns the finished run whose expression is shortest (the first among
// equals), with its plan's index; null when every run was dropped.
std::unique_ptr<CEliminacion> MejorCorrida(const CProblema& p,
                                           CFormaNormal* forma,
                                           const std::vector<CPlan>& planes,
                                           const CString& formato,
                                           size_t* indice) {
  std::vector<std::unique_ptr<CEliminacion>> corridas;
  for (const CPlan& plan : planes) {
    corridas.emplace_back(new CEliminacion(p, forma, plan));
    if (corridas.back()->Excedida()) corridas.back().reset();
  }
  for (;;) {
    bool activas = false;
    long long menor = std::numeric_limits<long long>::max();
    for (auto& c : corridas) {
      if (!c || c->Terminada()) continue;
      activas = true;
      if (!c->Paso()) c.reset();
    }
    if (!activas) break;
    for (auto& c : corridas)
      if (c) menor = std::min(menor, c->Vivo());
    if (menor == std::numeric_limits<long long>::max()) continue;  // none left
    // Labels that stay within a few times the input's size are no sign of
    // a run going wrong: they may shrink again as states go.
    // Saturating: a run's size may itself be saturated near the maximum.
    const long long cuatro =
        menor > (std::numeric_limits<long long>::max() - 64) / 4
            ? std::numeric_limits<long long>::max()
            : 4 * menor + 64;
    const long long holgura = std::max(cuatro, 8 * p.g->tamano);
    for (auto& c : corridas)
      if (c && c->Vivo() > holgura) c.reset();
  }
  std::unique_ptr<CEliminacion> mejor;
  long long largo = 0;
  for (size_t i = 0; i < corridas.size(); ++i) {
    if (!corridas[i]) continue;
    const long long l =
        corridas[i]->Forma().Largo(corridas[i]->Expresion(formato));
    if (!mejor || l < largo) {
      mejor = std::move(corridas[i]);
      *indice = i;
      largo = l;
    }
  }
  return mejor;
}

}  // namespace

CString GeneradorER::GetExpresionAutomata(CVisualAF* a, CString formato,
                                          OrdenEliminacion orden) {
  CString r;
  GetExpresionAutomata(a, formato, std::numeric_limits<long long>::max(), r,
                       orden);
  return r;
}

int GeneradorER::GetExpresionAutomata(CVisualAF* a, CString formato,
                                      long long maximo, CString& resultado,
                                      OrdenEliminacion orden) {
  Opciones o;
  o.orden = orden;
  return GetExpresionAutomata(a, formato, maximo, resultado, o);
}

int GeneradorER::GetExpresionAutomata(CVisualAF* a, CString formato,
                                      long long maximo, CString& resultado,
                                      const Opciones& opciones) {
  CVisualEstado* inicialEntrada = a->GetEstadoInicial();
  if (!inicialEntrada) {
    resultado = "";
    return 1;
  }
  const CGrafoEntrada g(a);
  CProblema p;
  p.g = &g;
  p.inicial = static_cast<int>(
      std::find(g.estados.begin(), g.estados.end(), inicialEntrada) -
      g.estados.begin());
  const std::vector<char> alcanzados =
      CGrafoEntrada::Alcanzados({p.inicial}, g.sucesores);
  for (size_t x = 0; x < g.estados.size(); ++x)
    if (alcanzados[x] && g.estados[x]->esFinal)
      p.finales.push_back(static_cast<int>(x));
  if (p.finales.empty()) {
    resultado = "";
    return 1;
  }
  p.vivos = CGrafoEntrada::Alcanzados(p.finales, g.predecesores);
  for (size_t x = 0; x < g.estados.size(); ++x) p.vivos[x] &= alcanzados[x];
  // Alternatives come in the order of their states' names: the order of the
  // input as a reader sees it, also where the list holds states otherwise.
  std::vector<int> porOrden(g.estados.size());
  for (size_t x = 0; x < porOrden.size(); ++x)
    porOrden[x] = static_cast<int>(x);
  std::stable_sort(porOrden.begin(), porOrden.end(), [&](int x, int y) {
    return AntesPorNombre(g.estados[x]->nombre.Std(),
                          g.estados[y]->nombre.Std());
  });
  p.rango.resize(g.estados.size());
  for (size_t r = 0; r < porOrden.size(); ++r)
    p.rango[porOrden[r]] = static_cast<int>(r);
  // The first state of each name.
  std::unordered_map<std::string, int> porNombre;
  if (!opciones.estados.empty())
    for (size_t x = g.estados.size(); x-- > 0;)
      porNombre[g.estados[x]->nombre.Std()] = static_cast<int>(x);
  bool finalNombrado = false;
  for (const CString& nombre : opciones.estados) {
    auto it = porNombre.find(nombre.Std());
    if (it == porNombre.end()) continue;
    p.primeros.push_back(it->second);
    finalNombrado = finalNombrado || g.estados[it->second]->esFinal;
  }

  // The runs to try: with one final state it may be kept, else (and besides)
  // a new final state gathers them.
  std::vector<CPlan> planes;
  const bool directo = p.finales.size() == 1 && !finalNombrado;
  // A new final state only repeats a single final one that nothing leaves.
  bool salidas = false;
  if (directo)
    for (int y : g.sucesores[p.finales[0]]) salidas = salidas || p.vivos[y];
  std::vector<OrdenEliminacion> ordenes;
  if (!opciones.estados.empty()) {
    ordenes = {ORDEN_LISTA};
  } else if (opciones.orden == ORDEN_MEJOR) {
    ordenes = {ORDEN_PESO, ORDEN_LISTA};
  } else {
    ordenes = {opciones.orden};
  }
  // Without cycles no state is on a cycle of two, and weight order by
  // structure is weight order.
  const bool ciclo = g.Ciclo(p.vivos);
  // Small automata also try the exact weight.
  int vivos = 0;
  for (char v : p.vivos) vivos += v;
  const bool pequeno = vivos <= kEstadosExacto;
  for (bool nuevoFinal : {false, true}) {
    if (nuevoFinal ? directo && (!opciones.estados.empty() || !salidas)
                   : !directo)
      continue;
    for (OrdenEliminacion o : ordenes) {
      planes.push_back({nuevoFinal, o, 0});
      if (o == ORDEN_PESO && opciones.orden == ORDEN_MEJOR &&
          opciones.estados.empty() && ciclo)
        planes.push_back({nuevoFinal, o, 0, true});
      if (o != ORDEN_PESO || !pequeno) continue;
      planes.push_back({nuevoFinal, o, 1});
      // The seeded runs only when the best of all is asked for, fewer on
      // automata with few orders to choose from.
      const int semillas = std::min(kSemillas, 1 << std::max(0, vivos - 2));
      if (opciones.orden == ORDEN_MEJOR && opciones.estados.empty())
        for (int semilla = 2; semilla <= semillas; ++semilla)
          planes.push_back({nuevoFinal, o, semilla});
    }
  }

  // The runs share their labels and one memory budget.
  const bool maximoSinTope = maximo > (1LL << 56);
  p.memoria = maximoSinTope ? std::numeric_limits<long long>::max()
                            : 16 * maximo + 1024 * g.tamano + (8 << 20);
  CFormaNormal forma;
  size_t indice = 0;
  std::unique_ptr<CEliminacion> corrida =
      MejorCorrida(p, &forma, planes, formato, &indice);
  if (!corrida) return 0;
  CFormaNormal::Escritura escritura{opciones.vacia, opciones.separador};
  if (opciones.paso) {
    // The chosen run once more, now shown step by step.
    corrida.reset(new CEliminacion(p, &forma, planes[indice]));
    const CString nombreFinal = NombreDeFinal(g);
    auto Mostrar = [&](const CString& eliminado) {
      CVisualAF* generalizado = nullptr;
      if (!corrida->Generalizado(escritura, maximo, nombreFinal, &generalizado))
        return false;
      std::unique_ptr<CVisualAF> dueno(generalizado);
      opciones.paso(eliminado, generalizado);
      return true;
    };
    if (!Mostrar("")) return 0;
    while (!corrida->Terminada()) {
      if (!corrida->Paso()) return 0;
      if (!Mostrar(g.estados[corrida->UltimoEliminado()]->nombre)) return 0;
    }
  }
  const int e = corrida->Expresion(formato);
  CString texto;
  if (!corrida->Forma().Texto(e, escritura, maximo, &texto)) return 0;
  resultado = texto;
  return 1;
}
