// The visual automaton's automatic layout: the depth-first placement of the
// states in columns, the routing of the transitions as curves and loops, and
// the extents of the drawing and its vertical shift. This file's external
// interface is CVisualAF::Generar, Disponer and the extents and shifting
// members declared in visualaf/visualaf.h.
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "visualaf/medidas.h"
#include "visualaf/visualaf.h"

namespace {

uint64_t Clave(int a, int b) {
  return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

// The states' positions during one placement walk: how many states stand at
// each point and, per column, the runs of occupied slots one vertical step
// apart, so that a state slides past a run in one look-up instead of one per
// slot.
class Posiciones {
 public:
  Posiciones(CPtrList& estados, int paso)
      : paso_(paso < 0 ? -paso : paso), signo_(paso < 0 ? -1 : 1) {
    for (void* p : estados) {
      CVisualEstado* e = static_cast<CVisualEstado*>(p);
      presentes_.insert(e);
      Ocupar(e->posicion);
    }
  }

  // The first row from fila on, stepping by the vertical step, where no
  // state stands in column x. Without a step there is nowhere to slide to.
  int PrimeraFilaLibre(int x, int fila) const {
    if (paso_ == 0) return fila;
    Ranura r = RanuraDe(fila);
    auto carril = carriles_.find(Clave(x, r.resto));
    if (carril == carriles_.end()) return fila;
    auto it = carril->second.upper_bound(r.indice);
    if (it == carril->second.begin()) return fila;
    --it;
    if (it->second < r.indice) return fila;
    return FilaDe(r.resto, it->second + 1);
  }

  void Mover(CVisualEstado* e, CPoint nueva) {
    if (e->posicion == nueva || !presentes_.count(e)) return;
    Desocupar(e->posicion);
    Ocupar(nueva);
  }

 private:
  // A row as its residue modulo the step and its slot index.
  struct Ranura {
    int64_t resto;
    int64_t indice;
  };
  Ranura RanuraDe(int fila) const {
    int64_t m = int64_t(fila) * signo_;
    int64_t resto = ((m % paso_) + paso_) % paso_;
    return Ranura{resto, (m - resto) / paso_};
  }
  int FilaDe(int64_t resto, int64_t indice) const {
    return static_cast<int>((resto + indice * paso_) * signo_);
  }
  // Runs of occupied slots of one column and residue: first -> last.
  typedef std::map<int64_t, int64_t> Carril;

  void Ocupar(CPoint p) {
    if (++ocupantes_[Clave(p.x, p.y)] > 1 || paso_ == 0) return;
    Ranura r = RanuraDe(p.y);
    Carril& c = carriles_[Clave(p.x, int(r.resto))];
    int64_t q = r.indice;
    auto siguiente = c.find(q + 1);
    auto it = c.upper_bound(q);
    if (it != c.begin() && std::prev(it)->second == q - 1) {
      auto previo = std::prev(it);
      previo->second = siguiente != c.end() ? siguiente->second : q;
      if (siguiente != c.end()) c.erase(siguiente);
    } else {
      int64_t fin = siguiente != c.end() ? siguiente->second : q;
      if (siguiente != c.end()) c.erase(siguiente);
      c[q] = fin;
    }
  }

  void Desocupar(CPoint p) {
    auto en = ocupantes_.find(Clave(p.x, p.y));
    if (en == ocupantes_.end()) return;
    if (--en->second > 0) return;
    ocupantes_.erase(en);
    if (paso_ == 0) return;
    Ranura r = RanuraDe(p.y);
    auto carril = carriles_.find(Clave(p.x, int(r.resto)));
    Carril& c = carril->second;
    int64_t q = r.indice;
    auto it = std::prev(c.upper_bound(q));  // the run holding q
    int64_t inicio = it->first, fin = it->second;
    c.erase(it);
    if (inicio < q) c[inicio] = q - 1;
    if (q < fin) c[q + 1] = fin;
    if (c.empty()) carriles_.erase(carril);
  }

  int64_t paso_;
  int64_t signo_;
  std::unordered_set<CVisualEstado*> presentes_;
  std::unordered_map<uint64_t, int> ocupantes_;
  std::unordered_map<uint64_t, Carril> carriles_;
};

}  // namespace

void CVisualAF::Generar() {
  Disponer();
  EscribirAutomataVisual();
}

void CVisualAF::Disponer() {
  resultado.RemoveAll();
  RecorrerEstados();
  RecorrerTransiciones();
  AjusteVertical();
}

void CVisualAF::RecorrerEstados() {
  CVisualEstado* inicial = GetEstadoInicial();
  if (inicial) UbicarEstado(inicial->id, origenX, origenY);
}

// Depth first, with an explicit stack: each frame is a placed state with its
// successors still to look at and the row that its next child starts on.
void CVisualAF::UbicarEstado(int id, int x, int y) {
  CVisualEstado* e = GetEstado(id);
  if (!e) return;
  Posiciones posiciones(estados, pasoVertical);

  struct Marco {
    size_t inicio;     // of the state's successors in sucesores
    size_t siguiente;  // the next successor to look at
    size_t fin;
    int x;
    int fila;
  };
  std::vector<CVisualEstado*> sucesores;
  std::vector<Marco> pila;
  CPtrList adyacentes;
  auto colocar = [&](CVisualEstado* s, int sx, int fila) {
    fila = posiciones.PrimeraFilaLibre(sx, fila);
    posiciones.Mover(s, CPoint(sx, fila));
    s->posicion = CPoint(sx, fila);
    s->ubicado = 1;
    adyacentes.RemoveAll();
    Adyacentes(s->id, &adyacentes);
    size_t inicio = sucesores.size();
    for (void* p : adyacentes)
      sucesores.push_back(static_cast<CVisualEstado*>(p));
    pila.push_back(Marco{inicio, inicio, sucesores.size(), sx, fila});
  };

  colocar(e, x, y);
  while (!pila.empty()) {
    Marco& m = pila.back();
    if (m.siguiente == m.fin) {
      sucesores.resize(m.inicio);
      pila.pop_back();
      continue;
    }
    CVisualEstado* s = sucesores[m.siguiente++];
    if (!s || s->ubicado) continue;
    int sx = m.x + pasoHorizontal, fila = m.fila;
    m.fila += pasoVertical;
    // The walk goes on from the state that the id names, as a call by id
    // would.
    if (CVisualEstado* hijo = GetEstado(s->id)) colocar(hijo, sx, fila);
  }
}

CVisualEstado* CVisualAF::GetEstadoEnPosicion(CPoint p) {
  for (void* q : estados) {
    CVisualEstado* e = static_cast<CVisualEstado*>(q);
    if (e->posicion == p) return e;
  }
  return nullptr;
}

void CVisualAF::RecorrerTransiciones() {
  for (void* p : transiciones)
    RecorrerTransicion(static_cast<CVisualTransicion*>(p));
}

// A transition whose states are missing keeps the route it had.
void CVisualAF::RecorrerTransicion(CVisualTransicion* t) {
  if (!GetEstado(t->idOrigen) || !GetEstado(t->idDestino)) return;
  if (t->idOrigen == t->idDestino)
    RecorrerTransicionAutoCurva(t);
  else
    RecorrerTransicionCurva(t);
}

void CVisualAF::RecorrerTransicionCurva(CVisualTransicion* t) {
  CPoint origen, destino;
  CalcularPuntosConexion(t, origen, destino);
  t->conectorOrigen = origen;
  t->conectorDestino = destino;
  t->esDirecta = 0;
  CPoint c1, c2;
  CalcularBeziers(origen, destino, &c1, &c2);
  t->posicionDescriptor = CPoint(Round((double(c1.x) + c2.x) / 2),
                                 Round((double(c1.y) + c2.y) / 2));
  t->bezierOrigen = t->posicionDescriptor;
  t->bezierDestino = t->posicionDescriptor;
}

// An arch above the state, leaving at its upper left and coming back at its
// upper right.
void CVisualAF::RecorrerTransicionAutoCurva(CVisualTransicion* t) {
  CVisualEstado* e = GetEstado(t->idOrigen);
  if (!e) return;
  const int x = e->posicion.x, y = e->posicion.y;
  const double theta = std::tan(2.0 / 3.0);
  const int c15 = Round(std::cos(theta) * 15),
            s15 = Round(std::sin(theta) * 15);
  const int c45 = Round(std::cos(theta) * 45),
            s90 = Round(std::sin(theta) * 90);
  t->conectorOrigen = CPoint(x - c15, y - s15);
  t->conectorDestino = CPoint(x + c15, y - s15);
  t->bezierOrigen = CPoint(x - c45, y - s90);
  t->bezierDestino = CPoint(x + c45, y - s90);
  t->posicionDescriptor = CPoint(x, y - 60);
  t->esDirecta = 0;
}

// Two states at one point give no direction: the route then runs across the
// circle, rightwards from the lower id to the higher and leftwards back, so
// that the two directions bulge apart as they do between separate states.
void CVisualAF::CalcularPuntosConexion(CVisualTransicion* t, CPoint& origen,
                                       CPoint& destino) {
  CPoint o = GetEstado(t->idOrigen)->posicion;
  CPoint d = GetEstado(t->idDestino)->posicion;
  if (o == d) {
    const int lado = t->idOrigen < t->idDestino ? kRadio : -kRadio;
    origen = CPoint(o.x - lado, o.y);
    destino = CPoint(d.x + lado, d.y);
    return;
  }
  origen = CalcularPuntoConexionDesdeHasta(t, o, d);
  destino = CalcularPuntoConexionDesdeHasta(t, d, o);
}

// Where the line from the centre desde towards the centre hasta leaves the
// circle around desde. Equal centres are taken as hasta lying to the right.
CPoint CVisualAF::CalcularPuntoConexionDesdeHasta(CVisualTransicion*,
                                                  CPoint desde, CPoint hasta) {
  if (desde == hasta) return CPoint(desde.x + kRadio, desde.y);
  double ancho = double(hasta.x) - desde.x, alto = double(hasta.y) - desde.y;
  double pendiente = ancho != 0 ? alto / ancho : std::copysign(HUGE_VAL, alto);
  double a = std::atan(pendiente);
  int dy = Round(std::sin(a) * kRadio), dx = Round(std::cos(a) * kRadio);
  if (hasta.x < desde.x) {
    dx = -dx;
    dy = -dy;
  }
  return CPoint(desde.x + dx, desde.y + dy);
}

void CVisualAF::CalcularBeziers(CPoint a, CPoint b, CPoint* c1, CPoint* c2) {
  int ex = Round((double(b.x) - a.x) * 0.3);
  int ey = Round((double(b.y) - a.y) * 0.3);
  if (ex > 0) {
    c1->x = a.x + ey;
    c2->x = b.x + ey;
  } else {
    c1->x = a.x - ey;
    c2->x = b.x - ey;
  }
  c1->y = a.y - ex;
  c2->y = b.y - ey;
}

void CVisualAF::AjusteVertical() {
  int m = MinimoVertical();
  if (m < 0) DesplazarVertical(-m);
}

// ---------------------------------------------------------------------------
// Extents and shifting

namespace {

template <typename Componente, typename Leer, typename Elegir>
int Extremo(CPtrList& lista, int inicial, Leer leer, Elegir elegir) {
  int r = inicial;
  for (void* p : lista) r = elegir(r, leer(static_cast<Componente*>(p)));
  return r;
}

int Menor(int a, int b) { return b < a ? b : a; }
int Mayor(int a, int b) { return b > a ? b : a; }

}  // namespace

int CVisualAF::MinimoVerticalEstados() {
  return Extremo<CVisualEstado>(
      estados, INT_MAX, [](CVisualEstado* e) { return e->MinimoVertical(); },
      Menor);
}

int CVisualAF::MinimoVerticalTransiciones() {
  return Extremo<CVisualTransicion>(
      transiciones, INT_MAX,
      [](CVisualTransicion* t) { return t->MinimoVertical(); }, Menor);
}

int CVisualAF::MinimoVertical() {
  return Menor(MinimoVerticalEstados(), MinimoVerticalTransiciones());
}

int CVisualAF::MaximoVerticalEstados() {
  return Extremo<CVisualEstado>(
      estados, origenY, [](CVisualEstado* e) { return e->MaximoVertical(); },
      Mayor);
}

int CVisualAF::MaximoVerticalTransiciones() {
  return Extremo<CVisualTransicion>(
      transiciones, origenY,
      [](CVisualTransicion* t) { return t->MaximoVertical(); }, Mayor);
}

int CVisualAF::MaximoVertical() {
  return Mayor(MaximoVerticalEstados(), MaximoVerticalTransiciones());
}

int CVisualAF::MaximoHorizontalEstados() {
  return Extremo<CVisualEstado>(
      estados, origenX, [](CVisualEstado* e) { return e->MaximoHorizontal(); },
      Mayor);
}

int CVisualAF::MaximoHorizontalTransiciones() {
  return Extremo<CVisualTransicion>(
      transiciones, origenX,
      [](CVisualTransicion* t) { return t->MaximoHorizontal(); }, Mayor);
}

int CVisualAF::MaximoHorizontal() {
  return Mayor(MaximoHorizontalEstados(), MaximoHorizontalTransiciones());
}

void CVisualAF::DesplazarVerticalEstados(int delta) {
  for (void* p : estados)
    static_cast<CVisualEstado*>(p)->DesplazarVertical(delta);
}

void CVisualAF::DesplazarVerticalTransiciones(int delta) {
  for (void* p : transiciones)
    static_cast<CVisualTransicion*>(p)->DesplazarVertical(delta);
}

void CVisualAF::DesplazarVertical(int delta) {
  DesplazarVerticalEstados(delta);
  DesplazarVerticalTransiciones(delta);
}
