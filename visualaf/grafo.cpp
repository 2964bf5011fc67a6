// The layout of a visual automaton by Graphviz's dot engine (libgvc and
// libcgraph, in memory): states placed and transitions routed by dot, each
// route fitted to the one cubic a transition holds.
//
// Graphviz works in points with y growing upwards; one point here is one
// logical unit, and the picture is turned upside down into the device
// context's frame. States are fixed circles of the drawn radius (the outer
// ring's for final states), so routes end on the circle that is drawn.
// Labels are fixed-size boxes (an HTML table of the label's size), so dot
// reserves the room that the drawn text takes, whatever fonts Graphviz
// itself would find.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "expreg/ptreetoken.h"
#include "plataforma/dc.h"
#include "visualaf/visualaf.h"

#if defined(TRAMORA_CON_GRAFO)
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#endif

namespace {

// Radii of a state's circle and of a final state's outer ring.
const int kRadioGrafo = 15;
const int kRadioAnillo = 18;
// Blank space around the picture: room for the initial state's entry
// arrow, which reaches 31 units up and left of the centre.
const int kMargenGrafo = 20;
// Widest picture laid out from left to right; past it the ranks run from
// top to bottom.
const double kAnchoMaximo = 2000;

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
// curve, a few times over (chord-length parameters to begin with).
void AjustarCubica(const std::vector<Punto>& m, Punto c[4]) {
  const size_t n = m.size();
  c[0] = m.front();
  c[3] = m.back();
  c[1] = c[0] + (1.0 / 3) * (c[3] - c[0]);
  c[2] = c[0] + (2.0 / 3) * (c[3] - c[0]);
  if (n < 3) return;
  std::vector<double> t(n, 0);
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

}  // namespace

void CVisualAF::EscribirDescripcion() { EscribirAutomataVisual(); }

#if defined(TRAMORA_CON_GRAFO)

namespace {

// Graphviz takes and gives strings as char*.
char* C(const char* s) { return const_cast<char*>(s); }

std::string Num(double v) { return std::to_string(v); }

// One laid-out graph of an automaton: built from the states and
// transitions in list order (node i is state i, edge j is transition j),
// laid out by dot, freed with the object.
class CGrafo {
 public:
  CGrafo(GVC_t* gvc, CPtrList& estados, CPtrList& transiciones,
         const std::vector<CSize>& etiquetas, bool deIzquierdaADerecha)
      : gvc_(gvc) {
    g_ = agopen(C("automata"), Agdirected, nullptr);
    agattr(g_, AGRAPH, C("rankdir"), C(deIzquierdaADerecha ? "LR" : "TB"));
    agattr(g_, AGRAPH, C("nodesep"), C("0.25"));
    agattr(g_, AGRAPH, C("ranksep"), C("0.35"));
    agattr(g_, AGNODE, C("shape"), C("circle"));
    agattr(g_, AGNODE, C("fixedsize"), C("true"));
    agattr(g_, AGNODE, C("label"), C(""));
    agattr(g_, AGNODE, C("width"), C("0.1"));
    agattr(g_, AGNODE, C("style"), C(""));
    agattr(g_, AGEDGE, C("style"), C(""));
    agattr(g_, AGEDGE, C("arrowsize"), C("1"));
    Agsym_t* ancho = agattr(g_, AGNODE, C("width"), C("0.1"));
    Agsym_t* rotulo = agattr(g_, AGEDGE, C("label"), C(""));

    std::vector<std::pair<int, Agnode_t*>> porId;
    int i = 0;
    Agnode_t* inicial = nullptr;
    for (void* p : estados) {
      CVisualEstado* e = static_cast<CVisualEstado*>(p);
      Agnode_t* n = agnode(g_, C(("n" + std::to_string(i++)).c_str()), 1);
      const int radio = e->esFinal ? kRadioAnillo : kRadioGrafo;
      agxset(n, ancho, C(Num(2.0 * radio / 72).c_str()));
      nodos_.push_back(n);
      porId.emplace_back(e->id, n);
      if (e->esInicial && !inicial) inicial = n;
    }
    // The first state of an id, as GetEstado finds it.
    std::stable_sort(
        porId.begin(), porId.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    auto buscar = [&](int id) -> Agnode_t* {
      auto it =
          std::lower_bound(porId.begin(), porId.end(), id,
                           [](const auto& a, int v) { return a.first < v; });
      return it != porId.end() && it->first == id ? it->second : nullptr;
    };
    // An unseen node before the initial state keeps the room of its entry
    // arrow free.
    if (inicial) {
      Agnode_t* entrada = agnode(g_, C("entrada"), 1);
      agsafeset(entrada, C("style"), C("invis"), C(""));
      agxset(entrada, ancho, C("0.3"));
      Agedge_t* e = agedge(g_, entrada, inicial, nullptr, 1);
      agsafeset(e, C("style"), C("invis"), C(""));
    }
    size_t k = 0;
    for (void* p : transiciones) {
      CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
      Agnode_t* o = buscar(t->idOrigen);
      Agnode_t* d = buscar(t->idDestino);
      Agedge_t* e = nullptr;
      if (o && d) {
        e = agedge(g_, o, d, C(("t" + std::to_string(k)).c_str()), 1);
        const CSize s = etiquetas[k];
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
      ++k;
    }
    dispuesto_ = gvLayout(gvc_, g_, "dot") == 0;
  }
  ~CGrafo() {
    if (dispuesto_) gvFreeLayout(gvc_, g_);
    agclose(g_);
  }
  CGrafo(const CGrafo&) = delete;
  CGrafo& operator=(const CGrafo&) = delete;

  bool Dispuesto() const { return dispuesto_; }
  boxf Limites() const { return GD_bb(g_); }
  Agnode_t* Nodo(size_t i) const { return nodos_[i]; }
  Agedge_t* Arista(size_t j) const { return aristas_[j]; }

 private:
  GVC_t* gvc_;
  Agraph_t* g_;
  std::vector<Agnode_t*> nodos_;
  std::vector<Agedge_t*> aristas_;
  bool dispuesto_ = false;
};

// A Graphviz context for one call, freed with the object.
class CContexto {
 public:
  CContexto() : gvc_(gvContext()) {}
  ~CContexto() {
    if (gvc_) gvFreeContext(gvc_);
  }
  CContexto(const CContexto&) = delete;
  CContexto& operator=(const CContexto&) = delete;
  GVC_t* Get() const { return gvc_; }

 private:
  GVC_t* gvc_;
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

}  // namespace

int CVisualAF::GrafoDisponible() { return 1; }

int CVisualAF::GenerarGrafo(const CSize* etiquetas) {
  std::vector<CSize> tamanos;
  int k = 0;
  for (void* p : transiciones) {
    tamanos.push_back(etiquetas
                          ? etiquetas[k]
                          : MedirEtiqueta(static_cast<CVisualTransicion*>(p)));
    ++k;
  }
  CContexto contexto;
  if (!contexto.Get()) return 0;
  std::unique_ptr<CGrafo> grafo(
      new CGrafo(contexto.Get(), estados, transiciones, tamanos, true));
  if (!grafo->Dispuesto()) return 0;
  if (grafo->Limites().UR.x - grafo->Limites().LL.x > kAnchoMaximo) {
    std::unique_ptr<CGrafo> vertical(
        new CGrafo(contexto.Get(), estados, transiciones, tamanos, false));
    if (vertical->Dispuesto() &&
        vertical->Limites().UR.x - vertical->Limites().LL.x <
            grafo->Limites().UR.x - grafo->Limites().LL.x)
      grafo = std::move(vertical);
  }

  const boxf bb = grafo->Limites();
  auto aPunto = [&](Punto p) {
    return CPoint(Round(p.x - bb.LL.x + kMargenGrafo),
                  Round(bb.UR.y - p.y + kMargenGrafo));
  };
  size_t i = 0;
  for (void* p : estados) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    const pointf c = ND_coord(grafo->Nodo(i++));
    e->posicion = aPunto({c.x, c.y});
    e->ubicado = 1;
  }
  size_t j = 0;
  for (void* p : transiciones) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    Agedge_t* e = grafo->Arista(j);
    const CSize s = tamanos[j++];
    if (!e) continue;
    std::vector<Punto> m = Muestras(e);
    if (m.size() < 2) continue;
    Punto c[4];
    AjustarCubica(m, c);
    t->conectorOrigen = aPunto(c[0]);
    t->bezierOrigen = aPunto(c[1]);
    t->bezierDestino = aPunto(c[2]);
    t->conectorDestino = aPunto(c[3]);
    t->esDirecta = 0;
    const textlabel_t* l = ED_label(e);
    Punto centro = l ? Punto{l->pos.x, l->pos.y} : Bezier(c, 0.5);
    const CPoint medio = aPunto(centro);
    t->posicionDescriptor = CPoint(medio.x - s.cx / 2, medio.y - s.cy / 2);
  }
  EscribirAutomataVisual();
  return 1;
}

#else  // without Graphviz

int CVisualAF::GrafoDisponible() { return 0; }

int CVisualAF::GenerarGrafo(const CSize*) { return 0; }

#endif
