// The layout of a visual automaton by Graphviz's dot engine (libgvc and
// libcgraph, in memory): states placed and transitions routed by dot, each
// route fitted to the one cubic a transition holds.
// This file's external interface is CVisualAF::GenerarGrafo,
// DisponerGrafo and GrafoDisponible, declared in visualaf/visualaf.h.
//
// Graphviz works in points with y growing upwards; one point here is one
// logical unit, and the picture is turned upside down into the device
// context's frame. States are fixed circles of the drawn radius (the outer
// ring's for final states), so routes end on the circle that is drawn.
// Labels are fixed-size boxes (an HTML table of the label's size), so dot
// reserves the room that the drawn text takes, whatever fonts Graphviz
// itself would find.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "expreg/ptreetoken.h"
#include "plataforma/dc.h"
#include "visualaf/visualaf.h"

#if defined(TRAMORA_CON_GRAFO)
#include <dlfcn.h>
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#endif

#if defined(TRAMORA_CON_GRAFO)

namespace {

// Radii of a state's circle and of a final state's outer ring.
const int kRadioGrafo = 15;
const int kRadioAnillo = 18;
// Blank space left of and above the picture.
const int kMargenGrafo = 4;
// How far up and left of its centre the initial state's entry arrow
// reaches.
const int kEntrada = 31;
// Widest picture laid out from left to right; past it the ranks run from
// top to bottom.
const double kAnchoMaximo = 2000;
// Past about this many nodes added to route moves through ranks, dot takes
// many seconds (a random automaton of a hundred states); such graphs
// are laid out by springs instead.
const long long kVirtualesMaximos = 4000;

struct Punto {
  double x, y;
};
Punto operator+(Punto a, Punto b) { return {a.x + b.x, a.y + b.y}; }
Punto operator-(Punto a, Punto b) { return {a.x - b.x, a.y - b.y}; }
Punto operator*(double k, Punto a) { return {k * a.x, k * a.y}; }
double Punto2(Punto a, Punto b) { return a.x * b.x + a.y * b.y; }

Punto Bezier(const Punto c[4], double t) {
  const double u = 1 - t;
  return (u * u * u) * c[0] + (3 * u * u * t) * c[1] + (3 * u * t * t) * c[2] +
         (t * t * t) * c[3];
}

Punto Derivada(const Punto c[4], double t) {
  const double u = 1 - t;
  return (3 * u * u) * (c[1] - c[0]) + (6 * u * t) * (c[2] - c[1]) +
         (3 * t * t) * (c[3] - c[2]);
}

Punto Segunda(const Punto c[4], double t) {
  return (6 * (1 - t)) * (c[2] - 2 * c[1] + c[0]) +
         (6 * t) * (c[3] - 2 * c[2] + c[1]);
}

// The cubic from the first sample to the last that comes closest to all of
// them, in the least-squares sense: the inner control points solved for the
// samples' parameters, which are then moved to the nearest point of the new
// curve, a few times over (chord-length parameters to begin with). t ends
// with each sample's parameter on the curve.
void AjustarCubica(const std::vector<Punto>& m, Punto c[4],
                   std::vector<double>* parametros) {
  const size_t n = m.size();
  std::vector<double>& t = *parametros;
  t.assign(n, 0);
  c[0] = m.front();
  c[3] = m.back();
  c[1] = c[0] + (1.0 / 3) * (c[3] - c[0]);
  c[2] = c[0] + (2.0 / 3) * (c[3] - c[0]);
  if (n < 3) return;
  for (size_t i = 1; i < n; ++i) {
    Punto d = m[i] - m[i - 1];
    t[i] = t[i - 1] + std::sqrt(Punto2(d, d));
  }
  if (t.back() <= 0) return;
  for (double& v : t) v /= t.back();
  for (int ronda = 0; ronda < 8; ++ronda) {
    double a11 = 0, a12 = 0, a22 = 0;
    Punto x1{0, 0}, x2{0, 0};
    for (size_t i = 0; i < n; ++i) {
      const double u = 1 - t[i];
      const double b0 = u * u * u, b1 = 3 * u * u * t[i],
                   b2 = 3 * u * t[i] * t[i], b3 = t[i] * t[i] * t[i];
      a11 += b1 * b1;
      a12 += b1 * b2;
      a22 += b2 * b2;
      Punto r = m[i] - b0 * c[0] - b3 * c[3];
      x1 = x1 + b1 * r;
      x2 = x2 + b2 * r;
    }
    const double det = a11 * a22 - a12 * a12;
    if (std::fabs(det) < 1e-12) return;
    c[1] = (1 / det) * (a22 * x1 - a12 * x2);
    c[2] = (1 / det) * (a11 * x2 - a12 * x1);
    for (size_t i = 1; i + 1 < n; ++i) {
      Punto d = Bezier(c, t[i]) - m[i], d1 = Derivada(c, t[i]);
      double den = Punto2(d1, d1) + Punto2(d, Segunda(c, t[i]));
      if (den > 1e-9) t[i] = std::clamp(t[i] - Punto2(d, d1) / den, 0.0, 1.0);
    }
  }
}

// The text a transition's label shows, as CVisualTransicion draws it.
CString TextoEtiqueta(CVisualTransicion* t) {
  if (t->expresion) return t->expresion->ToString();
  CString r;
  bool primera = true;
  for (const CString& e : t->etiquetas) {
    if (!primera) r += ", ";
    r += e;
    primera = false;
  }
  return r;
}

// The box that the label text takes in Arial 15, as a drawing measures it.
CSize MedirEtiqueta(CVisualTransicion* t) {
  CString texto = TextoEtiqueta(t);
  if (texto.IsEmpty()) return CSize(0, 0);
  CDCMedida medida;
  CFont fuente;
  fuente.CreateFont(15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  medida.SelectObject(&fuente);
  medida.TextOut(0, 0, texto);
  CRect r = medida.Limites();
  return CSize(r.right, r.bottom);
}

// Graphviz takes and gives strings as char*.
char* C(const char* s) { return const_cast<char*>(s); }

std::string Num(double v) { return std::to_string(v); }

// The automaton as a graph: its states in list order, each transition's two
// ends by their place in that list (the first state of an id, as GetEstado
// finds it; -1 for none), the initial state's place, and the order in which
// a breadth-first walk from the initial state meets the states (then from
// every state no walk reached yet).
struct CForma {
  std::vector<CVisualEstado*> estados;
  std::vector<std::pair<long, long>> extremos;
  long inicial = -1;
  std::vector<size_t> orden;

  // About how many nodes dot adds to route the moves through the ranks
  // between their ends (two ranks a move, for its label): the ranks are
  // taken as the longest paths once a depth-first walk in the walk's order
  // has turned the moves that close cycles around, as dot does.
  long long Virtuales() const {
    const size_t n = estados.size();
    std::vector<std::vector<size_t>> salen(n);
    for (const auto& [o, d] : extremos)
      if (o >= 0 && d >= 0 && o != d) salen[o].push_back(size_t(d));
    // 0 unseen, 1 on the walk's path, 2 done; the moves kept forward.
    std::vector<int> marca(n, 0);
    std::vector<std::vector<size_t>> dag(n);
    std::vector<size_t> terminados;
    for (size_t raiz : orden) {
      if (marca[raiz]) continue;
      std::vector<std::pair<size_t, size_t>> pila = {{raiz, 0}};
      marca[raiz] = 1;
      while (!pila.empty()) {
        auto& [v, k] = pila.back();
        if (k == salen[v].size()) {
          marca[v] = 2;
          terminados.push_back(v);
          pila.pop_back();
          continue;
        }
        const size_t w = salen[v][k++];
        if (marca[w] == 1) {
          dag[w].push_back(v);  // closes a cycle: turned around
        } else {
          dag[v].push_back(w);
          if (marca[w] == 0) {
            marca[w] = 1;
            pila.push_back({w, 0});
          }
        }
      }
    }
    // Longest paths, in reverse finishing order (a topological order).
    std::vector<long long> rango(n, 0);
    for (auto it = terminados.rbegin(); it != terminados.rend(); ++it)
      for (size_t w : dag[*it]) rango[w] = std::max(rango[w], rango[*it] + 1);
    long long r = 0;
    for (size_t v = 0; v < n; ++v)
      for (size_t w : dag[v]) r += 2 * (rango[w] - rango[v]);
    return r;
  }
};

CForma Forma(CPtrList& estados, CPtrList& transiciones) {
  CForma f;
  for (void* p : estados) f.estados.push_back(static_cast<CVisualEstado*>(p));
  std::vector<std::pair<int, size_t>> porId;
  for (size_t i = 0; i < f.estados.size(); ++i)
    porId.emplace_back(f.estados[i]->id, i);
  std::stable_sort(
      porId.begin(), porId.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  auto buscar = [&](int id) -> long {
    auto it =
        std::lower_bound(porId.begin(), porId.end(), id,
                         [](const auto& a, int v) { return a.first < v; });
    return it != porId.end() && it->first == id ? long(it->second) : -1;
  };
  std::vector<std::vector<size_t>> salientes(f.estados.size());
  for (void* p : transiciones) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    f.extremos.emplace_back(buscar(t->idOrigen), buscar(t->idDestino));
    if (f.extremos.back().first >= 0 && f.extremos.back().second >= 0)
      salientes[f.extremos.back().first].push_back(f.extremos.back().second);
  }
  for (size_t i = 0; i < f.estados.size() && f.inicial < 0; ++i)
    if (f.estados[i]->esInicial) f.inicial = long(i);
  std::vector<bool> visto(f.estados.size(), false);
  auto recorrer = [&](size_t desde) {
    if (visto[desde]) return;
    visto[desde] = true;
    size_t cabeza = f.orden.size();
    f.orden.push_back(desde);
    for (; cabeza < f.orden.size(); ++cabeza)
      for (size_t d : salientes[f.orden[cabeza]])
        if (!visto[d]) {
          visto[d] = true;
          f.orden.push_back(d);
        }
  };
  if (f.inicial >= 0) recorrer(size_t(f.inicial));
  for (size_t i = 0; i < f.estados.size(); ++i) recorrer(i);
  return f;
}

// How dot lays a graph out: ranks from left to right or from top to bottom;
// or, for graphs too long-winded for dot to route in time, sfdp's springs
// with straight routes.
enum CModo { kIzquierdaADerecha, kArribaAAbajo, kResortes };

// One laid-out graph of an automaton (node i is state i, edge j is
// transition j), freed with the object.
class CGrafo {
 public:
  // lados: for each transition, the side of its state a loop stands on
  // ("n", "e", "s", "w"), or null for Graphviz's choice.
  CGrafo(GVC_t* gvc, const CForma& forma, const std::vector<CSize>& etiquetas,
         CModo modo, const std::vector<const char*>& lados)
      : gvc_(gvc), modo_(modo) {
    g_ = agopen(C("automata"), Agdirected, nullptr);
    if (modo == kResortes) {
      agattr(g_, AGRAPH, C("overlap"), C("prism"));
      agattr(g_, AGRAPH, C("K"), C("1"));
      agattr(g_, AGRAPH, C("sep"), C("+10"));
      agattr(g_, AGRAPH, C("splines"), C("line"));
    } else {
      agattr(g_, AGRAPH, C("rankdir"),
             C(modo == kIzquierdaADerecha ? "LR" : "TB"));
    }
    agattr(g_, AGRAPH, C("nodesep"), C("0.25"));
    agattr(g_, AGRAPH, C("ranksep"), C("0.35"));
    agattr(g_, AGNODE, C("shape"), C("circle"));
    agattr(g_, AGNODE, C("fixedsize"), C("true"));
    agattr(g_, AGNODE, C("label"), C(""));
    agattr(g_, AGNODE, C("style"), C(""));
    agattr(g_, AGEDGE, C("style"), C(""));
    agattr(g_, AGEDGE, C("arrowsize"), C("1"));
    Agsym_t* ancho = agattr(g_, AGNODE, C("width"), C("0.1"));
    Agsym_t* rotulo = agattr(g_, AGEDGE, C("label"), C(""));
    const std::vector<CVisualEstado*>& lista = forma.estados;
    const std::vector<std::pair<long, long>>& extremos = forma.extremos;
    const long inicial = modo == kResortes ? -1 : forma.inicial;
    // dot breaks cycles and orders ranks by the order in which it meets the
    // nodes: in the walk's order, moves run forward from the initial state.
    const std::vector<size_t>& orden = forma.orden;
    // An unseen node before the initial state keeps the room of its entry
    // arrow free.
    Agnode_t* entrada = nullptr;
    if (inicial >= 0) {
      entrada = agnode(g_, C("entrada"), 1);
      agsafeset(entrada, C("style"), C("invis"), C(""));
      agxset(entrada, ancho, C("0.3"));
    }
    nodos_.assign(lista.size(), nullptr);
    for (size_t i : orden) {
      nodos_[i] = agnode(g_, C(("n" + std::to_string(i)).c_str()), 1);
      const int radio = lista[i]->esFinal ? kRadioAnillo : kRadioGrafo;
      agxset(nodos_[i], ancho, C(Num(2.0 * radio / 72).c_str()));
    }
    if (entrada) {
      Agedge_t* e = agedge(g_, entrada, nodos_[inicial], nullptr, 1);
      agsafeset(e, C("style"), C("invis"), C(""));
    }
    std::vector<std::pair<long, long>> pares = extremos;
    std::sort(pares.begin(), pares.end());
    for (size_t k = 0; k < extremos.size(); ++k) {
      const auto [o, d] = extremos[k];
      Agedge_t* e = nullptr;
      if (o >= 0 && d >= 0) {
        e = agedge(g_, nodos_[o], nodos_[d],
                   C(("t" + std::to_string(k)).c_str()), 1);
        if (o == d && lados[k]) {
          agsafeset(e, C("tailport"), C(lados[k]), C(""));
          agsafeset(e, C("headport"), C(lados[k]), C(""));
        }
        // A move without a label whose way back exists still gets a small
        // box: dot then routes the two apart.
        CSize s = etiquetas[k];
        if ((s.cx <= 0 || s.cy <= 0) && o != d &&
            std::binary_search(pares.begin(), pares.end(),
                               std::make_pair(d, o)))
          s = CSize(8, 8);
        if (s.cx > 0 && s.cy > 0) {
          const std::string w = std::to_string(s.cx + 4),
                            h = std::to_string(s.cy + 2);
          const std::string html =
              "<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" "
              "CELLPADDING=\"0\" FIXEDSIZE=\"TRUE\" WIDTH=\"" +
              w + "\" HEIGHT=\"" + h +
              "\"><TR><TD FIXEDSIZE=\"TRUE\" WIDTH=\"" + w + "\" HEIGHT=\"" +
              h + "\"></TD></TR></TABLE>";
          char* etiqueta = agstrdup_html(g_, C(html.c_str()));
          agxset(e, rotulo, etiqueta);
          agstrfree(g_, etiqueta);
        }
      }
      aristas_.push_back(e);
    }
    dispuesto_ = gvLayout(gvc_, g_, modo == kResortes ? "sfdp" : "dot") == 0;
  }
  ~CGrafo() {
    if (dispuesto_) gvFreeLayout(gvc_, g_);
    agclose(g_);
  }
  CGrafo(const CGrafo&) = delete;
  CGrafo& operator=(const CGrafo&) = delete;

  bool Dispuesto() const { return dispuesto_; }
  CModo Modo() const { return modo_; }
  boxf Limites() const { return GD_bb(g_); }
  Agnode_t* Nodo(size_t i) const { return nodos_[i]; }
  Agedge_t* Arista(size_t j) const { return aristas_[j]; }

 private:
  GVC_t* gvc_;
  Agraph_t* g_;
  std::vector<Agnode_t*> nodos_;
  std::vector<Agedge_t*> aristas_;
  bool dispuesto_ = false;
  CModo modo_;
};

// A Graphviz context with its two layout engines only, dot and sfdp (in
// neato's plugin), loaded from Graphviz's plugin folder when the context is
// made: no plugin configuration is read and no other plugin (text layout,
// renderers) is loaded. Null when the engines cannot be loaded. Freed with
// the object; the engines stay loaded.
class CContexto {
 public:
  CContexto() {
    motores_[0] = {"gvplugin_dot_layout_LTX_library",
                   Motor("libgvplugin_dot_layout.so.6",
                         "gvplugin_dot_layout_LTX_library")};
    motores_[1] = {"gvplugin_neato_layout_LTX_library",
                   Motor("libgvplugin_neato_layout.so.6",
                         "gvplugin_neato_layout_LTX_library")};
    motores_[2] = {nullptr, nullptr};
    if (motores_[0].address && motores_[1].address)
      gvc_ = gvContextPlugins(motores_, 0);
  }
  ~CContexto() {
    if (gvc_) gvFreeContext(gvc_);
  }
  CContexto(const CContexto&) = delete;
  CContexto& operator=(const CContexto&) = delete;
  GVC_t* Get() const { return gvc_; }

 private:
  static void* Motor(const char* archivo, const char* simbolo) {
    void* h =
        dlopen((std::string(TRAMORA_MOTORES_GRAFO) + "/" + archivo).c_str(),
               RTLD_NOW | RTLD_LOCAL);
    return h ? dlsym(h, simbolo) : nullptr;
  }

  lt_symlist_t motores_[3];  // Graphviz keeps the list
  GVC_t* gvc_ = nullptr;
};

// The points along an edge's route, from the tail's circle to the arrow's
// tip: every piece of every spline, sampled.
std::vector<Punto> Muestras(Agedge_t* e) {
  std::vector<Punto> m;
  const splines* s = ED_spl(e);
  if (!s) return m;
  for (int b = 0; b < s->size; ++b) {
    const bezier& z = s->list[b];
    if (z.sflag) m.push_back({z.sp.x, z.sp.y});
    for (int i = 0; i + 3 < z.size; i += 3) {
      Punto c[4];
      for (int k = 0; k < 4; ++k) c[k] = {z.list[i + k].x, z.list[i + k].y};
      for (int paso = i == 0 ? 0 : 1; paso <= 16; ++paso)
        m.push_back(Bezier(c, paso / 16.0));
    }
    if (z.eflag) m.push_back({z.ep.x, z.ep.y});
  }
  return m;
}

// For every loop, the four sides of its state from the one that stays
// clearest of what else meets the state (the ends of its other routes, its
// close neighbours, the entry arrow) to the one that stays least clear;
// nothing for the transitions that are not loops.
std::vector<std::vector<const char*>> LadosDeLazos(const CGrafo& g,
                                                   CPtrList& estados,
                                                   CPtrList& transiciones) {
  struct Lado {
    const char* nombre;
    Punto d;
  };
  const Lado lados[4] = {
      {"n", {0, 1}}, {"e", {1, 0}}, {"s", {0, -1}}, {"w", {-1, 0}}};
  std::vector<Agnode_t*> nodos;
  std::vector<CVisualEstado*> lista;
  for (size_t i = 0; i < size_t(estados.GetCount()); ++i)
    nodos.push_back(g.Nodo(i));
  for (void* p : estados) lista.push_back(static_cast<CVisualEstado*>(p));
  std::vector<std::vector<const char*>> r;
  for (size_t j = 0; j < size_t(transiciones.GetCount()); ++j) {
    Agedge_t* lazo = g.Arista(j);
    r.emplace_back();
    if (!lazo || agtail(lazo) != aghead(lazo)) continue;
    Agnode_t* n = agtail(lazo);
    const Punto c{ND_coord(n).x, ND_coord(n).y};
    std::vector<Punto> cerca;  // directions from the state's centre
    for (size_t k = 0; k < size_t(transiciones.GetCount()); ++k) {
      Agedge_t* e = g.Arista(k);
      if (!e || e == lazo || !ED_spl(e)) continue;
      std::vector<Punto> m;
      if (agtail(e) == n) m.push_back(Muestras(e).front());
      if (aghead(e) == n) m.push_back(Muestras(e).back());
      for (const Punto& q : m) cerca.push_back(q - c);
    }
    for (size_t k = 0; k < nodos.size(); ++k) {
      const Punto d = Punto{ND_coord(nodos[k]).x, ND_coord(nodos[k]).y} - c;
      if (nodos[k] != n && Punto2(d, d) < 100.0 * 100.0) cerca.push_back(d);
      if (nodos[k] == n && lista[k]->esInicial) cerca.push_back({-1, 1});
    }
    std::vector<std::pair<double, const char*>> puntaje;
    for (const Lado& l : lados) {
      double peor = 2;  // the least of 1 - cos(angle)
      for (const Punto& d : cerca) {
        const double largo = std::sqrt(Punto2(d, d));
        if (largo > 0) peor = std::min(peor, 1 - Punto2(d, l.d) / largo);
      }
      puntaje.emplace_back(-peor, l.nombre);
    }
    std::stable_sort(
        puntaje.begin(), puntaje.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [v, nombre] : puntaje) r.back().push_back(nombre);
  }
  return r;
}

// Each transition's route fitted to one cubic, with each sample's parameter
// on it; no curve for a transition that Graphviz did not route.
struct CRuta {
  std::vector<Punto> muestras;
  std::vector<double> parametros;
  Punto c[4];
  bool hay = false;
};

std::vector<CRuta> Rutas(const CGrafo& g, size_t transiciones) {
  std::vector<CRuta> r(transiciones);
  for (size_t j = 0; j < transiciones; ++j) {
    if (!g.Arista(j)) continue;
    r[j].muestras = Muestras(g.Arista(j));
    r[j].hay = r[j].muestras.size() >= 2;
    if (r[j].hay) AjustarCubica(r[j].muestras, r[j].c, &r[j].parametros);
  }
  return r;
}

// The loops whose cubic comes within 3 units of another route away from
// their state (past the circle and an arrowhead's length, where routes meet
// the state), or within 8 of the initial state's entry arrow and its head.
std::vector<bool> LazosEnConflicto(const CGrafo& g,
                                   const std::vector<CRuta>& rutas,
                                   Agnode_t* inicial) {
  const int n = 32;
  std::vector<std::vector<Punto>> curvas(rutas.size());
  std::vector<boxf> cajas(rutas.size());
  for (size_t j = 0; j < rutas.size(); ++j) {
    if (!rutas[j].hay) continue;
    boxf& b = cajas[j];
    b.LL = {HUGE_VAL, HUGE_VAL};
    b.UR = {-HUGE_VAL, -HUGE_VAL};
    for (int i = 0; i <= n; ++i) {
      Punto p = Bezier(rutas[j].c, double(i) / n);
      curvas[j].push_back(p);
      b.LL = {std::min(b.LL.x, p.x - 3), std::min(b.LL.y, p.y - 3)};
      b.UR = {std::max(b.UR.x, p.x + 3), std::max(b.UR.y, p.y + 3)};
    }
  }
  std::vector<bool> r(rutas.size(), false);
  for (size_t j = 0; j < rutas.size(); ++j) {
    Agedge_t* lazo = g.Arista(j);
    if (!rutas[j].hay || agtail(lazo) != aghead(lazo)) continue;
    const Punto c{ND_coord(agtail(lazo)).x, ND_coord(agtail(lazo)).y};
    if (agtail(lazo) == inicial) {
      // The arrow, up and to the left in the picture (y grows upwards here).
      const Punto desde = c + Punto{-26, 26}, hasta = c + Punto{-10, 10};
      const Punto d = hasta - desde;
      for (const Punto& p : curvas[j]) {
        const double t =
            std::clamp(Punto2(p - desde, d) / Punto2(d, d), 0.0, 1.0);
        const Punto q = desde + t * d;
        if (Punto2(p - q, p - q) < 8.0 * 8) r[j] = true;
      }
    }
    for (size_t k = 0; k < rutas.size() && !r[j]; ++k) {
      if (k == j || !rutas[k].hay || cajas[k].UR.x < cajas[j].LL.x ||
          cajas[j].UR.x < cajas[k].LL.x || cajas[k].UR.y < cajas[j].LL.y ||
          cajas[j].UR.y < cajas[k].LL.y)
        continue;
      for (const Punto& p : curvas[j]) {
        if (Punto2(p - c, p - c) < 27.0 * 27) continue;
        for (const Punto& q : curvas[k])
          if (Punto2(p - q, p - q) < 3.0 * 3) r[j] = true;
      }
    }
  }
  return r;
}

// Moves the picture so that what is drawn (circles, the entry arrow, every
// point of the routes, the labels) begins kMargenGrafo from the top left.
void Encuadrar(CPtrList& estados, CPtrList& transiciones) {
  int x = INT_MAX, y = INT_MAX;
  auto ver = [&](CPoint p) {
    x = std::min(x, p.x);
    y = std::min(y, p.y);
  };
  for (void* p : estados) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    const int r = e->esInicial ? kEntrada : kRadioAnillo;
    ver(CPoint(e->posicion.x - r, e->posicion.y - r));
  }
  for (void* p : transiciones) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    for (CPoint* q : {&t->conectorOrigen, &t->bezierOrigen, &t->bezierDestino,
                      &t->conectorDestino, &t->posicionDescriptor})
      ver(*q);
  }
  if (x == INT_MAX) return;
  const int dx = kMargenGrafo - x, dy = kMargenGrafo - y;
  for (void* p : estados)
    static_cast<CVisualEstado*>(p)->posicion.Offset(dx, dy);
  for (void* p : transiciones) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    for (CPoint* q : {&t->conectorOrigen, &t->bezierOrigen, &t->bezierDestino,
                      &t->conectorDestino, &t->posicionDescriptor})
      q->Offset(dx, dy);
  }
}

}  // namespace

int CVisualAF::GrafoDisponible() { return 1; }

int CVisualAF::GenerarGrafo(const CSize* etiquetas) {
  if (!DisponerGrafo(etiquetas)) return 0;
  EscribirAutomataVisual();
  return 1;
}

int CVisualAF::DisponerGrafo(const CSize* etiquetas) {
  if (estados.GetCount() > kMaximoEstadosGrafo ||
      transiciones.GetCount() > kMaximoTransicionesGrafo)
    return 0;
  std::vector<CSize> tamanos;
  int k = 0;
  for (void* p : transiciones) {
    tamanos.push_back(etiquetas
                          ? etiquetas[k]
                          : MedirEtiqueta(static_cast<CVisualTransicion*>(p)));
    ++k;
  }
  // One context for the library's life, made at the first layout and freed
  // when the library is unloaded.
  static CContexto contexto;
  if (!contexto.Get()) return 0;
  const CForma forma = Forma(estados, transiciones);
  auto disponer = [&](CModo modo, const std::vector<const char*>& lados) {
    std::unique_ptr<CGrafo> g(
        new CGrafo(contexto.Get(), forma, tamanos, modo, lados));
    if (!g->Dispuesto()) g.reset();
    return g;
  };
  auto ancho = [](const CGrafo& g) {
    return g.Limites().UR.x - g.Limites().LL.x;
  };
  const std::vector<const char*> libres(tamanos.size(), nullptr);
  const long long virtuales = forma.Virtuales();
  std::unique_ptr<CGrafo> grafo = disponer(
      virtuales > kVirtualesMaximos ? kResortes : kIzquierdaADerecha, libres);
  if (!grafo) return 0;
  if (grafo->Modo() == kIzquierdaADerecha && ancho(*grafo) > kAnchoMaximo) {
    std::unique_ptr<CGrafo> vertical = disponer(kArribaAAbajo, libres);
    if (vertical && ancho(*vertical) < ancho(*grafo))
      grafo = std::move(vertical);
  }
  // Loops that run into other routes try the sides of their state, the
  // clearest first; the layout with the fewest such loops stays. (Not for
  // graphs whose layout takes long.)
  std::vector<CRuta> rutas = Rutas(*grafo, tamanos.size());
  auto inicial = [&](const CGrafo& g) {
    return forma.inicial >= 0 ? g.Nodo(size_t(forma.inicial)) : nullptr;
  };
  std::vector<bool> chocan = LazosEnConflicto(*grafo, rutas, inicial(*grafo));
  long menos = std::count(chocan.begin(), chocan.end(), true);
  if (menos > 0 && grafo->Modo() != kResortes &&
      virtuales <= kVirtualesMaximos / 4) {
    const std::vector<std::vector<const char*>> orden =
        LadosDeLazos(*grafo, estados, transiciones);
    std::vector<const char*> lados = libres;
    for (size_t ronda = 0; ronda < 4 && menos > 0; ++ronda) {
      for (size_t j = 0; j < lados.size(); ++j)
        if (chocan[j] && ronda < orden[j].size()) lados[j] = orden[j][ronda];
      std::unique_ptr<CGrafo> otro = disponer(grafo->Modo(), lados);
      if (!otro) break;
      std::vector<CRuta> otras = Rutas(*otro, tamanos.size());
      chocan = LazosEnConflicto(*otro, otras, inicial(*otro));
      const long quedan = std::count(chocan.begin(), chocan.end(), true);
      if (quedan < menos) {
        menos = quedan;
        grafo = std::move(otro);
        rutas = std::move(otras);
      }
    }
  }

  const boxf bb = grafo->Limites();
  auto aPunto = [&](Punto p) {
    return CPoint(Round(p.x - bb.LL.x), Round(bb.UR.y - p.y));
  };
  size_t i = 0;
  for (void* p : estados) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    const pointf c = ND_coord(grafo->Nodo(i++));
    e->posicion = aPunto({c.x, c.y});
    e->ubicado = 1;
  }
  // Springs route straight: a move and its way back bow apart, each to its
  // own left.
  std::vector<std::pair<long, long>> pares = forma.extremos;
  std::sort(pares.begin(), pares.end());
  size_t j = 0;
  for (void* p : transiciones) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    Agedge_t* e = grafo->Arista(j);
    const CSize s = tamanos[j];
    const auto [o, d] = forma.extremos[j];
    CRuta& ruta = rutas[j++];
    if (!ruta.hay) continue;
    Punto* c = ruta.c;
    const Punto cuerda = c[3] - c[0];
    const double largo = std::sqrt(Punto2(cuerda, cuerda));
    if (grafo->Modo() == kResortes && o != d && largo > 0 &&
        std::binary_search(pares.begin(), pares.end(), std::make_pair(d, o))) {
      const Punto normal = (12 / largo) * Punto{-cuerda.y, cuerda.x};
      c[1] = c[1] + normal;
      c[2] = c[2] + normal;
    }
    const std::vector<Punto>& m = ruta.muestras;
    t->conectorOrigen = aPunto(c[0]);
    t->bezierOrigen = aPunto(c[1]);
    t->bezierDestino = aPunto(c[2]);
    t->conectorDestino = aPunto(c[3]);
    t->esDirecta = 0;
    // The label keeps its place beside the route: it moves with the point
    // of the route nearest to it from Graphviz's route to the cubic.
    const textlabel_t* l = ED_label(e);
    Punto centro = l ? Punto{l->pos.x, l->pos.y} : Bezier(c, 0.5);
    size_t cerca = 0;
    for (size_t k = 1; k < m.size(); ++k)
      if (Punto2(m[k] - centro, m[k] - centro) <
          Punto2(m[cerca] - centro, m[cerca] - centro))
        cerca = k;
    centro = centro + (Bezier(c, ruta.parametros[cerca]) - m[cerca]);
    const CPoint medio = aPunto(centro);
    t->posicionDescriptor = CPoint(medio.x - s.cx / 2, medio.y - s.cy / 2);
  }
  Encuadrar(estados, transiciones);
  resultado.RemoveAll();
  return 1;
}

#else  // without Graphviz

int CVisualAF::GrafoDisponible() { return 0; }

int CVisualAF::GenerarGrafo(const CSize*) { return 0; }

int CVisualAF::DisponerGrafo(const CSize*) { return 0; }

#endif
