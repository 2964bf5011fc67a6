// The drawable components: construction, extents, vertical shifting and the
// transition's labels.
#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"

namespace {

// Radius of a state's circle.
constexpr int kRadioEstado = 15;

}  // namespace

CVisualComponente::CVisualComponente() = default;
CVisualComponente::~CVisualComponente() = default;

CVisualEstado::CVisualEstado()
    : id(-1), esInicial(0), esFinal(0), posicion(0, 0), ubicado(0) {}

CVisualEstado::~CVisualEstado() = default;

int CVisualEstado::MinimoVertical() { return posicion.y - kRadioEstado; }
int CVisualEstado::MaximoVertical() { return posicion.y + kRadioEstado; }
int CVisualEstado::MaximoHorizontal() { return posicion.x + kRadioEstado; }
void CVisualEstado::DesplazarVertical(int delta) { posicion.y += delta; }

CVisualTransicion::CVisualTransicion()
    : id(-1), idOrigen(-1), idDestino(-1), esDirecta(0), expresion(nullptr) {}

CVisualTransicion::~CVisualTransicion() { delete expresion; }

namespace {

// The five anchor points of a transition's route and label.
std::array<CPoint*, 5> Anclas(CVisualTransicion* t) {
  return {&t->bezierDestino, &t->bezierOrigen, &t->conectorDestino,
          &t->conectorOrigen, &t->posicionDescriptor};
}

// Every node of the tree, by an explicit walk.
std::unordered_set<PTreeToken*> Nodos(PTreeToken* raiz) {
  std::unordered_set<PTreeToken*> nodos;
  std::vector<PTreeToken*> pendientes{raiz};
  while (!pendientes.empty()) {
    PTreeToken* t = pendientes.back();
    pendientes.pop_back();
    if (!t || !nodos.insert(t).second) continue;
    for (void* hijo : t->hijos)
      pendientes.push_back(static_cast<PTreeToken*>(hijo));
  }
  return nodos;
}

// True when the two trees share a node.
bool Comparten(PTreeToken* a, PTreeToken* b) {
  if (!a || !b) return false;
  std::unordered_set<PTreeToken*> deA = Nodos(a);
  std::vector<PTreeToken*> pendientes{b};
  while (!pendientes.empty()) {
    PTreeToken* t = pendientes.back();
    pendientes.pop_back();
    if (!t) continue;
    if (deA.count(t)) return true;
    for (void* hijo : t->hijos)
      pendientes.push_back(static_cast<PTreeToken*>(hijo));
  }
  return false;
}

}  // namespace

int CVisualTransicion::MinimoVertical() {
  int r = posicionDescriptor.y;
  for (CPoint* p : Anclas(this)) r = std::min(r, p->y);
  return r;
}

int CVisualTransicion::MaximoVertical() {
  int r = posicionDescriptor.y;
  for (CPoint* p : Anclas(this)) r = std::max(r, p->y);
  return r;
}

int CVisualTransicion::MaximoHorizontal() {
  int r = posicionDescriptor.x;
  for (CPoint* p : Anclas(this)) r = std::max(r, p->x);
  return r;
}

void CVisualTransicion::DesplazarVertical(int delta) {
  for (CPoint* p : Anclas(this)) p->y += delta;
}

// An earlier expression is destroyed unless the new one is built from it
// (or is part of it): nothing else owns it once it is replaced.
void CVisualTransicion::SetPTreeToken(PTreeToken* e) {
  if (expresion && expresion != e && !Comparten(expresion, e)) delete expresion;
  expresion = e;
  etiquetas.RemoveAll();
  etiquetas.AddTail(e ? e->ToString() : CString());
}

PTreeToken* CVisualTransicion::GetPTreeToken() {
  if (!expresion) expresion = new PTreeToken(&etiquetas);
  return expresion;
}

CString CVisualTransicion::GetTextoLabel() {
  if (expresion) return expresion->ToString();
  CString texto;
  for (POSITION pos = etiquetas.GetHeadPosition(); pos;) {
    texto += etiquetas.GetNext(pos);
    if (pos) texto += ", ";
  }
  return texto;
}
