// Layout checks on sampled curves, and the textbook automata they run on.
#include "apoyo_grafo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "apoyo_cli.h"
#include "cli/lector.h"
#include "expreg/ptreetoken.h"
#include "plataforma/codificacion.h"
#include "plataforma/dc.h"
#include "visualaf/lectura.h"

namespace prueba {
namespace {

// Measures how a laid-out automaton sits on the page, and builds the automata to lay out. The
// geometric half turns each transition's route into sampled points and compares them with state
// centres, label boxes and the other routes, giving one message per fault found. Label sizes are
// computed beforehand and handed back in as a vector whose index follows the transition list, so
// that list must not change between the calls. The other half turns expressions into automata,
// derives deterministic and reduced ones from them, and collects the small enough results as named
// cases.
struct P {
  double x, y;
};

double Distancia(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The transition's route at 65 points, from its source to the arrow's tip.
std::vector<P> Curva(CVisualTransicion* t) {
  const CPoint c[4] = {t->conectorOrigen, t->bezierOrigen, t->bezierDestino,
                       t->conectorDestino};
  std::vector<P> r;
  for (int i = 0; i <= 64; ++i) {
    const double s = i / 64.0, u = 1 - s;
    // A straight route uses only its two connectors; the Bezier control points are ignored even if
    // they hold values.
    if (t->esDirecta) {
      r.push_back({u * c[0].x + s * c[3].x, u * c[0].y + s * c[3].y});
      continue;
    }
    const double b[4] = {u * u * u, 3 * u * u * s, 3 * u * s * s, s * s * s};
    P p{0, 0};
    for (int k = 0; k < 4; ++k) {
      p.x += b[k] * c[k].x;
      p.y += b[k] * c[k].y;
    }
    r.push_back(p);
  }
  return r;
}

// Projects p on each segment and keeps the least distance. With fewer than two points there is no
// segment and the result stays HUGE_VAL, which counts as far from everything.
double DistanciaACurva(P p, const std::vector<P>& curva) {
  double d = HUGE_VAL;
  for (size_t i = 0; i + 1 < curva.size(); ++i) {
    // To the segment between two samples.
    P a = curva[i], b = curva[i + 1];
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // s is where the projection falls along the segment, 0 at a and 1 at b; the clamp below keeps
    // it off the line's extension. Two equal samples give l2 = 0, and s = 0 then avoids dividing
    // by zero.
    double s = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    s = std::clamp(s, 0.0, 1.0);
    d = std::min(d, Distancia(p, {a.x + s * dx, a.y + s * dy}));
  }
  return d;
}

std::string Nombre(CVisualAF* a, int id) {
  CVisualEstado* e = a->GetEstado(id);
  return e ? e->nombre.Std() : "?";
}

std::string De(CVisualAF* a, CVisualTransicion* t) {
  return Nombre(a, t->idOrigen) + "->" + Nombre(a, t->idDestino);
}

std::string Redondo(double d) { return std::to_string(int(std::lround(d))); }

}  // namespace

std::string TextoDeEtiqueta(CVisualTransicion* t) {
  std::string r;
  bool primera = true;
  for (const CString& e : t->etiquetas) {
    if (!primera) r += ", ";
    r += e.IsEmpty() ? std::string("\xCE\xB5") : Cp1252AUtf8(e);
    primera = false;
  }
  return r;
}

std::vector<CSize> TamanosDeEtiquetas(CVisualAF* a) {
  std::vector<CSize> r;
  for (void* p : *a->GetTransiciones()) {
    // A fresh measuring context for each label keeps one text's limits from growing the next.
    // Drawing at (0, 0) makes the right and bottom limits the width and height.
    CDCMedida medida;
    CFont fuente;
    fuente.CreateFont(15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    medida.SelectObject(&fuente);
    medida.TextOutUtf8(0, 0,
                       TextoDeEtiqueta(static_cast<CVisualTransicion*>(p)));
    r.push_back(CSize(medida.Limites().right, medida.Limites().bottom));
  }
  return r;
}

std::vector<std::string> DefectosDeDisposicion(
    CVisualAF* a, const std::vector<CSize>& etiquetas) {
  std::vector<std::string> defectos;
  std::vector<CVisualTransicion*> ts;
  std::vector<std::vector<P>> curvas;
  for (void* p : *a->GetTransiciones()) {
    ts.push_back(static_cast<CVisualTransicion*>(p));
    curvas.push_back(Curva(ts.back()));
  }
  for (size_t i = 0; i < ts.size(); ++i) {
    CVisualTransicion* t = ts[i];
    for (void* p : *a->GetEstados()) {
      CVisualEstado* e = static_cast<CVisualEstado*>(p);
      if (e->id == t->idOrigen || e->id == t->idDestino) continue;
      const P c{double(e->posicion.x), double(e->posicion.y)};
      const double d = DistanciaACurva(c, curvas[i]);
      if (d < 15)
        defectos.push_back(De(a, t) + " passes " + e->nombre.Std() + " at " +
                           Redondo(d));
    }
    // etiquetas needs an entry for each transition, in list order. An empty box, with no width or
    // no height, skips the label check.
    const CSize s = etiquetas[i];
    if (s.cx > 0 && s.cy > 0) {
      // From the label's box to the curve: 0 when the curve enters it.
      double d = HUGE_VAL;
      const double x0 = t->posicionDescriptor.x, y0 = t->posicionDescriptor.y;
      for (const P& q : curvas[i]) {
        // Gap to the box on each axis, 0 when q lies within its span. With x0 = 100 and a width of
        // 30, q.x = 135 gives max(-35, 0, 5) = 5.
        double dx = std::max({x0 - q.x, 0.0, q.x - (x0 + s.cx)});
        double dy = std::max({y0 - q.y, 0.0, q.y - (y0 + s.cy)});
        d = std::min(d, std::hypot(dx, dy));
      }
      if (d > 12)
        defectos.push_back("the label of " + De(a, t) + " lies " + Redondo(d) +
                           " from its curve");
    }
    if (t->idOrigen == t->idDestino) {
      CVisualEstado* e = a->GetEstado(t->idOrigen);
      const P c{double(e->posicion.x), double(e->posicion.y)};
      // Runs over the whole list and not just from i + 1, because only the loop's own samples are
      // tested and the other transition may stand earlier in the list.
      for (size_t j = 0; j < ts.size(); ++j) {
        if (j == i) continue;
        for (const P& q : curvas[i]) {
          if (Distancia(q, c) < 27) continue;
          if (DistanciaACurva(q, curvas[j]) < 3) {
            defectos.push_back("the loop on " + e->nombre.Std() + " touches " +
                               De(a, ts[j]));
            // One message for each loop and neighbour is enough, however many samples touch.
            break;
          }
        }
      }
    }
    for (size_t j = i + 1; j < ts.size(); ++j) {
      if (ts[j]->idOrigen != t->idDestino || ts[j]->idDestino != t->idOrigen ||
          t->idOrigen == t->idDestino)
        continue;
      double lejos = 0;
      // Takes the farthest that this curve gets from the other: a single sample 10 or more away
      // clears the pair, so curves may meet near the states. Starting j at i + 1 reports a pair
      // once.
      for (const P& q : curvas[i])
        lejos = std::max(lejos, DistanciaACurva(q, curvas[j]));
      if (lejos < 10)
        defectos.push_back(De(a, t) + " and its way back share their curve");
    }
  }
  return defectos;
}

int AnchoDeDisposicion(CVisualAF* a, const std::vector<CSize>& etiquetas) {
  int ancho = a->MaximoHorizontal();
  size_t i = 0;
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    ancho = std::max(ancho, int(t->posicionDescriptor.x + etiquetas[i++].cx));
  }
  return ancho;
}

// Null when the reader gives no tree for the text. The tree is freed on return and the caller owns
// the automaton.
std::unique_ptr<CVisualAF> AutomataDeExpresion(const std::string& expresion) {
  CLectorExpresion lector;
  CErrorLectura error;
  std::unique_ptr<PTreeToken> arbol(lector.Leer(expresion, &error));
  if (!arbol) return nullptr;
  int n = 0;
  return std::unique_ptr<CVisualAF>(arbol->GetAutomata(n));
}

// Subset construction, then optional merging of equivalent subsets, then removal of those that
// cannot reach acceptance. The argument must not be null; it is only read, and the result is a new
// automaton.
std::unique_ptr<CVisualAF> Determinista(CVisualAF* a, bool minimo) {
  // Moves by state id: the empty word (label "") and the symbols.
  std::map<int, std::vector<int>> vacias;
  std::map<int, std::map<std::string, std::vector<int>>> moves;
  std::set<std::string> simbolos;
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    for (const CString& e : t->etiquetas) {
      if (e.IsEmpty()) {
        vacias[t->idOrigen].push_back(t->idDestino);
      } else {
        // The whole label is one symbol, so a label of several characters is not split.
        moves[t->idOrigen][e.Std()].push_back(t->idDestino);
        simbolos.insert(e.Std());
      }
    }
  }
  std::set<int> finales;
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    if (e->esFinal) finales.insert(e->id);
  }
  // Adds what empty moves reach. Only newly inserted states go on the stack, so cycles of empty
  // moves end.
  auto cierre = [&](std::set<int> s) {
    std::vector<int> pila(s.begin(), s.end());
    while (!pila.empty()) {
      int q = pila.back();
      pila.pop_back();
      for (int d : vacias[q])
        if (s.insert(d).second) pila.push_back(d);
    }
    return s;
  };
  CVisualEstado* inicial = a->GetEstadoInicial();
  std::map<std::set<int>, int> numero;
  std::vector<std::set<int>> subconjuntos;
  std::vector<std::map<std::string, int>> delta;
  auto agregar = [&](const std::set<int>& s) {
    // The size before the insertion is the new subset's number, which keeps numero, subconjuntos
    // and delta in step.
    auto [it, nuevo] = numero.emplace(s, int(subconjuntos.size()));
    if (nuevo) {
      subconjuntos.push_back(s);
      delta.emplace_back();
    }
    return it->second;
  };
  // The start must be added first: the code below takes subset 0 as the initial state. Without an
  // initial state the set {-1} stands in, so there is still one subset.
  agregar(cierre({inicial ? inicial->id : -1}));
  // The list grows while it is walked, so the size is read again on each turn; the loop ends when
  // no new subset turns up.
  for (size_t i = 0; i < subconjuntos.size(); ++i)
    for (const std::string& x : simbolos) {
      std::set<int> d;
      for (int q : subconjuntos[i])
        for (int r : moves[q][x]) d.insert(r);
      if (d.empty()) continue;
      // Numbered before delta[i] is touched, since agregar may grow delta and move its elements.
      const int j = agregar(cierre(d));
      delta[i][x] = j;
    }
  const int n = int(subconjuntos.size());
  std::vector<bool> acepta(n);
  for (int i = 0; i < n; ++i)
    for (int q : subconjuntos[i]) acepta[i] = acepta[i] || finales.count(q);
  // Moore's refinement, a missing move going to a dead class -1.
  std::vector<int> clase(n);
  // Minimizing starts from two classes, accepting or not; otherwise each subset is its own class
  // and the refinement loop does not run.
  for (int i = 0; i < n; ++i) clase[i] = minimo ? int(acepta[i]) : i;
  for (bool cambio = minimo; cambio;) {
    std::map<std::vector<int>, int> firmas;
    std::vector<int> nueva(n);
    for (int i = 0; i < n; ++i) {
      // The signature begins with the current class, so a round can split classes but not join
      // them. An equal class count therefore means that nothing changed, which is the stop test
      // below.
      std::vector<int> f = {clase[i]};
      for (const std::string& x : simbolos) {
        auto it = delta[i].find(x);
        f.push_back(it == delta[i].end() ? -1 : clase[it->second]);
      }
      nueva[i] = firmas.emplace(f, int(firmas.size())).first->second;
    }
    cambio = firmas.size() != std::set<int>(clase.begin(), clase.end()).size();
    clase = nueva;
  }
  // Classes that reach no final state are dropped (no dead state).
  const int clases = *std::max_element(clase.begin(), clase.end()) + 1;
  std::vector<bool> vivo(clases, false);
  // Life spreads backwards until a pass marks nothing. In a chain 0 -> 1 -> 2 with 2 final, the
  // passes mark 2, then 1, then 0, and a fourth finds no change.
  for (bool cambio = true; cambio;) {
    cambio = false;
    for (int i = 0; i < n; ++i) {
      bool v = acepta[i];
      for (const auto& [x, j] : delta[i]) v = v || vivo[clase[j]];
      if (v && !vivo[clase[i]]) vivo[clase[i]] = cambio = true;
    }
  }
  std::unique_ptr<CVisualAF> r(new CVisualAF());
  std::map<int, CString> nombres;
  for (int i = 0; i < n; ++i) {
    // The first subset of a live class stands for it; its acceptance holds for all of them, as no
    // class mixes the two. Names count live classes only, so dropped ones leave no gap.
    if (!vivo[clase[i]] || nombres.count(clase[i])) continue;
    CString nombre("q" + std::to_string(nombres.size()));
    nombres[clase[i]] = nombre;
    r->AddEstado(nombre, 0, acepta[i]);
  }
  // If the start's class is not live, no other is, as each subset was reached from the start; the
  // result then has no states.
  if (vivo[clase[0]]) r->GetEstado(nombres[clase[0]])->esInicial = 1;
  for (int i = 0; i < n; ++i)
    for (const auto& [x, j] : delta[i])
      if (vivo[clase[i]] && vivo[clase[j]])
        r->AddTransicion(nombres[clase[i]], nombres[clase[j]], CString(x));
  // The alphabet keeps symbols whose moves were all dropped.
  for (const std::string& x : simbolos) r->AddCadena(CString(x));
  return r;
}

namespace {

// A random expression over a and b, up to the depth.
std::string ExpresionAlAzar(std::mt19937* azar, int profundidad) {
  // Depth 0 forces a letter, which ends the recursion. Concatenation has two of the five forms and
  // so comes up twice as often as union or star.
  const int forma = profundidad == 0 ? 0 : int((*azar)() % 5);
  switch (forma) {
    case 0:
      return (*azar)() % 2 ? "a" : "b";
    case 1:
      return "(" + ExpresionAlAzar(azar, profundidad - 1) + "+" +
             ExpresionAlAzar(azar, profundidad - 1) + ")";
    case 2:
    case 3:
      return ExpresionAlAzar(azar, profundidad - 1) +
             ExpresionAlAzar(azar, profundidad - 1);
    default:
      return "(" + ExpresionAlAzar(azar, profundidad - 1) + ")*";
  }
}

// Takes ownership. A null automaton or one of more than 40 states is left out without a message,
// so the set can be smaller than the lists it comes from.
void Agregar(std::vector<CCaso>* casos, const std::string& nombre,
             std::unique_ptr<CVisualAF> a) {
  if (a && a->GetEstados()->GetCount() <= 40)
    casos->push_back({nombre, std::move(a)});
}

}  // namespace

std::vector<CCaso> AutomatasDeLibro() {
  const std::vector<std::string> clasicas = {
      "(a+b)*abb",
      "(a+b)*a(a+b)(a+b)",
      "(aa+bb+(ab+ba)(aa+bb)*(ab+ba))*",
      "(0+1(01*0)*1)*",
      "a*b*c*",
      "(ab+ba)*",
      "(b+ab)*(\xE2\x82\xAC+a)",
      "(a+b)*aba(a+b)*",
      "a(a+b)*b",
      "(a+b)*(aa+bb)(a+b)*",
      "((a+b)(a+b))*",
      "(a+b)*b(a+b)*b(a+b)*",
      "1(0+1)*0",
      "(0+1)*00(0+1)*",
      "(a+b)*a(a+b)(a+b)(a+b)",
      "a*(ba*ba*)*",
      "(aa)*(bb)*b",
      "(0+1)*1(0+1)(0+1)(0+1)",
  };
  std::vector<CCaso> casos;
  for (const std::string& e : clasicas) {
    std::unique_ptr<CVisualAF> nfa = AutomataDeExpresion(e);
    // Both derived automata are built before nfa is moved into its own case; after the move it is
    // null.
    Agregar(&casos, "dfa " + e, Determinista(nfa.get(), false));
    Agregar(&casos, "min " + e, Determinista(nfa.get(), true));
    Agregar(&casos, "nfa " + e, std::move(nfa));
  }
  for (const char* ejemplo : {"par_de_aes.finito", "complemento.finito",
                              "bloques.QX", "termina_en_abb.QX"})
    Agregar(&casos, ejemplo,
            std::unique_ptr<CVisualAF>(
                LeerAutomataFinito(CString(Ejemplo(ejemplo)))));
  // The seed is fixed so that a failing case can be met again on the next run. Depths alternate
  // between 3 and 4.
  std::mt19937 azar(15);
  for (int i = 0; i < 30; ++i) {
    const std::string e = ExpresionAlAzar(&azar, 3 + i % 2);
    std::unique_ptr<CVisualAF> nfa = AutomataDeExpresion(e);
    Agregar(&casos, "min " + e, Determinista(nfa.get(), true));
    Agregar(&casos, "nfa " + e, std::move(nfa));
  }
  return casos;
}

}  // namespace prueba
