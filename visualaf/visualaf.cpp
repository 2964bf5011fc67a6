// The visual finite automaton, in this order: the model (states and
// transitions added, found, removed, copied and merged), the drawable
// components, the automatic layout, the rendering, and the description and
// its saving.
//
// Lookups go through hash indexes instead of walking the lists. The lists are
// public through GetEstados/GetTransiciones and their elements' fields are
// public too, so the indexes never trust themselves blindly: each records
// the shape of the list it was built from (count, end positions, the keyed
// fields of the end elements) and is rebuilt when the list no longer has that
// shape, every hit is checked against the element it points to, and
// InvalidarIndices forces a rebuild. What no check sees is a key changed in
// place on an element inside a list (a name, an id): a lookup of the old key
// notices it, a lookup of the new key may miss until the next rebuild. Every
// index keeps the first element in list order, as a walk from the head would
// find.
#include "visualaf/visualaf.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "expreg/ptreetoken.h"
#include "plataforma/archivo.h"
#include "plataforma/dc.h"
#include "plataforma/dialogo.h"
#include "plataforma/escritura.h"
#include "plataforma/traza.h"

namespace {

CVisualEstado* Estado(void* p) { return static_cast<CVisualEstado*>(p); }
CVisualTransicion* Transicion(void* p) {
  return static_cast<CVisualTransicion*>(p);
}

// What an index keys on of one element: the element and its keyed fields
// (a state's id and name, a transition's two ids, a symbol's text).
struct Clave {
  const void* elemento = nullptr;
  int a = 0;
  int b = 0;
  CString texto;

  static Clave DeEstado(void* p) {
    return {p, Estado(p)->id, 0, Estado(p)->nombre};
  }
  static Clave DeTransicion(void* p) {
    return {p, Transicion(p)->idOrigen, Transicion(p)->idDestino, CString()};
  }
  static Clave DeSimbolo(const CString& s) { return {nullptr, 0, 0, s}; }
  // Whether an element still has this key, without copies: every lookup
  // asks.
  bool EsDeEstado(void* p) const {
    return elemento == p && a == Estado(p)->id && texto == Estado(p)->nombre;
  }
  bool EsDeTransicion(void* p) const {
    return elemento == p && a == Transicion(p)->idOrigen &&
           b == Transicion(p)->idDestino;
  }
  bool EsDeSimbolo(const CString& s) const { return texto == s; }
};

// The shape of a list when an index was built from it: its count, its end
// positions, and the keys of its end elements. A host that replaces the
// last element of a live list (removes it, appends another) may get the same
// node and even the same address back; the new element's keys tell it.
struct Firma {
  int cantidad = -1;
  POSITION cabeza = nullptr;
  POSITION cola = nullptr;
  Clave primera;
  Clave ultima;

  template <typename L, typename F>
  static Firma De(const L& lista, F clave) {
    Firma f;
    f.cantidad = lista.GetCount();
    f.cabeza = lista.GetHeadPosition();
    f.cola = lista.GetTailPosition();
    if (!lista.IsEmpty()) {
      f.primera = clave(lista.GetHead());
      f.ultima = clave(lista.GetTail());
    }
    return f;
  }
  template <typename L, typename E>
  bool Coincide(const L& lista, bool (Clave::*es)(E) const) const {
    if (cantidad != lista.GetCount() || cabeza != lista.GetHeadPosition() ||
        cola != lista.GetTailPosition())
      return false;
    return lista.IsEmpty() ||
           ((primera.*es)(lista.GetHead()) && (ultima.*es)(lista.GetTail()));
  }

  static Firma DeEstados(const CPtrList& l) { return De(l, Clave::DeEstado); }
  static Firma DeTransiciones(const CPtrList& l) {
    return De(l, Clave::DeTransicion);
  }
  static Firma DeAlfabeto(const CStringList& l) {
    return De(l, Clave::DeSimbolo);
  }
  bool EsDeEstados(const CPtrList& l) const {
    return Coincide(l, &Clave::EsDeEstado);
  }
  bool EsDeTransiciones(const CPtrList& l) const {
    return Coincide(l, &Clave::EsDeTransicion);
  }
  bool EsDeAlfabeto(const CStringList& l) const {
    return Coincide(l, &Clave::EsDeSimbolo);
  }
};

uint64_t Par(int origen, int destino) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(origen)) << 32) |
         static_cast<uint32_t>(destino);
}

}  // namespace

struct CVisualAF::Indices {
  // States: the first state with each name and with each id.
  Firma firmaEstados;
  std::unordered_map<CString, CVisualEstado*, CStringHash> porNombre;
  std::unordered_map<int, CVisualEstado*> porId;

  // Transitions: the first one per (source id, target id), and per state id
  // the transitions leaving and entering it, in list order.
  Firma firmaTransiciones;
  std::unordered_map<uint64_t, CVisualTransicion*> porPar;
  std::unordered_map<int, std::vector<CVisualTransicion*>> salientes;
  std::unordered_map<int, std::vector<CVisualTransicion*>> entrantes;

  // Alphabet: the symbols present.
  Firma firmaAlfabeto;
  std::unordered_set<CString, CStringHash> simbolos;

  void Invalidar() {
    firmaEstados = Firma();
    firmaTransiciones = Firma();
    firmaAlfabeto = Firma();
  }

  void AlDiaEstados(const CPtrList& estados) {
    if (firmaEstados.EsDeEstados(estados)) return;
    porNombre.clear();
    porId.clear();
    porNombre.reserve(estados.GetCount());
    porId.reserve(estados.GetCount());
    for (void* p : estados) AnotarEstado(Estado(p));
    firmaEstados = Firma::DeEstados(estados);
  }
  void AnotarEstado(CVisualEstado* e) {
    porNombre.emplace(e->nombre, e);
    porId.emplace(e->id, e);
  }

  void AlDiaTransiciones(const CPtrList& transiciones) {
    if (firmaTransiciones.EsDeTransiciones(transiciones)) return;
    porPar.clear();
    salientes.clear();
    entrantes.clear();
    porPar.reserve(transiciones.GetCount());
    for (void* p : transiciones) AnotarTransicion(Transicion(p));
    firmaTransiciones = Firma::DeTransiciones(transiciones);
  }
  void AnotarTransicion(CVisualTransicion* t) {
    porPar.emplace(Par(t->idOrigen, t->idDestino), t);
    salientes[t->idOrigen].push_back(t);
    entrantes[t->idDestino].push_back(t);
  }

  void AlDiaAlfabeto(const CStringList& alfabeto) {
    if (firmaAlfabeto.EsDeAlfabeto(alfabeto)) return;
    simbolos.clear();
    simbolos.reserve(alfabeto.GetCount());
    for (const CString& s : alfabeto) simbolos.insert(s);
    firmaAlfabeto = Firma::DeAlfabeto(alfabeto);
  }
};

CVisualAF::CVisualAF()
    : origenX(50),
      origenY(70),
      pasoHorizontal(100),
      pasoVertical(100),
      indices_(new Indices) {}

// States go before transitions; nothing in a transition's destruction looks
// at its states.
CVisualAF::~CVisualAF() {
  while (!estados.IsEmpty()) delete Estado(estados.RemoveHead());
  while (!transiciones.IsEmpty()) delete Transicion(transiciones.RemoveHead());
  alfabeto.RemoveAll();
}

void CVisualAF::InvalidarIndices() { indices_->Invalidar(); }

// --- Copies and merges -------------------------------------------------------

CVisualAF* CVisualAF::Clonar() {
  CVisualAF* copia = new CVisualAF();
  ClonarEstados(copia);
  ClonarTransiciones(copia);
  return copia;
}

void CVisualAF::ClonarEstados(CVisualAF* copia) {
  copia->AgregarEstados(&estados);
}

void CVisualAF::ClonarTransiciones(CVisualAF* copia) {
  copia->AgregarTransiciones(this);
}

void CVisualAF::AgregarAutomata(CVisualAF* otro) {
  if (!otro) return;
  AgregarAlfabeto(otro);
  AgregarEstados(&otro->estados);
  AgregarTransiciones(otro);
  SetNormalizar();
}

void CVisualAF::AgregarAlfabeto(CVisualAF* otro) {
  if (!otro) return;
  if (otro == this) return;  // every symbol is already here
  for (const CString& s : otro->alfabeto) AddCadena(s);
}

void CVisualAF::AgregarEstados(CPtrList* lista) {
  if (!lista) return;
  // A walk by count: merging into this automaton's own list adds nothing.
  int n = lista->GetCount();
  POSITION pos = lista->GetHeadPosition();
  for (int i = 0; i < n && pos; ++i) {
    CVisualEstado* e = Estado(lista->GetNext(pos));
    AddEstado(e->nombre, e->esInicial, e->esFinal);
  }
}

void CVisualAF::AgregarTransiciones(CVisualAF* otro) {
  if (!otro) return;
  int n = otro->transiciones.GetCount();
  POSITION pos = otro->transiciones.GetHeadPosition();
  for (int i = 0; i < n && pos; ++i) {
    CVisualTransicion* t = Transicion(otro->transiciones.GetNext(pos));
    CVisualEstado* origen = otro->GetEstado(t->idOrigen);
    CVisualEstado* destino = otro->GetEstado(t->idDestino);
    if (!origen || !destino) continue;
    // The names are copied: adding to this automaton may rename nothing, but
    // the other automaton may be this one.
    CString nombreOrigen = origen->nombre;
    CString nombreDestino = destino->nombre;
    int etiquetas = t->etiquetas.GetCount();
    POSITION e = t->etiquetas.GetHeadPosition();
    for (int j = 0; j < etiquetas && e; ++j) {
      CString etiqueta = t->etiquetas.GetNext(e);
      AddTransicion(nombreOrigen, nombreDestino, etiqueta);
    }
  }
}

// --- Editing -----------------------------------------------------------------

void CVisualAF::AddEstado(CString nombre, int inicial, int final) {
  CVisualEstado* e = GetEstado(nombre);
  if (e) {
    e->esInicial = (e->esInicial || inicial) ? 1 : 0;
    e->esFinal = (e->esFinal || final) ? 1 : 0;
    return;
  }
  e = new CVisualEstado();
  e->id = estados.GetCount();
  e->nombre = std::move(nombre);
  e->esInicial = inicial;
  e->esFinal = final;
  estados.AddTail(e);
  // GetEstado brought the index up to date just before.
  indices_->AnotarEstado(e);
  indices_->firmaEstados = Firma::DeEstados(estados);
}

CVisualTransicion* CVisualAF::TransicionEntre(CVisualEstado* origen,
                                              CVisualEstado* destino) {
  CVisualTransicion* t = TransicionYaExiste(origen->id, destino->id);
  if (t) return t;
  t = new CVisualTransicion();
  t->id = transiciones.GetCount();
  t->idOrigen = origen->id;
  t->idDestino = destino->id;
  transiciones.AddTail(t);
  // TransicionYaExiste brought the index up to date just before.
  indices_->AnotarTransicion(t);
  indices_->firmaTransiciones = Firma::DeTransiciones(transiciones);
  return t;
}

void CVisualAF::AddTransicion(CString origen, CString destino,
                              CString etiqueta) {
  CVisualEstado* o = GetEstado(origen);
  CVisualEstado* d = o ? GetEstado(destino) : nullptr;
  if (!o || !d) return;
  CVisualTransicion* t = TransicionEntre(o, d);
  if (!t->etiquetas.Find(etiqueta)) t->etiquetas.AddTail(etiqueta);
}

int CVisualAF::SetTransicion(CString origen, CString destino, PTreeToken* e) {
  CVisualEstado* o = GetEstado(origen);
  CVisualEstado* d = o ? GetEstado(destino) : nullptr;
  if (!o || !d) return 0;
  TransicionEntre(o, d)->SetPTreeToken(e);
  return 1;
}

void CVisualAF::AddCadena(CString simbolo) {
  indices_->AlDiaAlfabeto(alfabeto);
  if (!indices_->simbolos.insert(simbolo).second) return;
  alfabeto.AddTail(simbolo);
  indices_->firmaAlfabeto = Firma::DeAlfabeto(alfabeto);
}

void CVisualAF::Add(CString linea) { resultado.AddTail(linea); }

void CVisualAF::SetNormalizar() {
  for (void* p : estados) {
    Estado(p)->esInicial = 0;
    Estado(p)->esFinal = 0;
  }
}

void CVisualAF::EliminarEstado(CString nombre) {
  CVisualEstado* e = GetEstado(nombre);
  if (!e) return;
  Indices& ix = *indices_;
  // One walk finds the state's position and the states that take over its
  // entries in the indexes (the next of the same name, of the same id).
  POSITION lugar = nullptr;
  CVisualEstado* mismoNombre = nullptr;
  CVisualEstado* mismoId = nullptr;
  for (POSITION pos = estados.GetHeadPosition(); pos;) {
    POSITION actual = pos;
    CVisualEstado* x = Estado(estados.GetNext(pos));
    if (x == e) {
      if (!lugar) lugar = actual;
      continue;
    }
    if (!lugar) continue;  // an earlier one would have been found first
    if (!mismoNombre && x->nombre == e->nombre) mismoNombre = x;
    if (!mismoId && x->id == e->id) mismoId = x;
  }
  estados.RemoveAt(lugar);
  auto porNombre = ix.porNombre.find(e->nombre);
  if (porNombre != ix.porNombre.end() && porNombre->second == e) {
    if (mismoNombre)
      porNombre->second = mismoNombre;
    else
      ix.porNombre.erase(porNombre);
  }
  auto porId = ix.porId.find(e->id);
  if (porId != ix.porId.end() && porId->second == e) {
    if (mismoId)
      porId->second = mismoId;
    else
      ix.porId.erase(porId);
  }
  ix.firmaEstados = Firma::DeEstados(estados);
  EliminarTransiciones(e->id);
  delete e;
}

void CVisualAF::EliminarTransiciones(int id) {
  Indices& ix = *indices_;
  ix.AlDiaTransiciones(transiciones);
  std::unordered_set<CVisualTransicion*> quitadas;
  std::unordered_set<int> tocados;
  for (POSITION pos = transiciones.GetHeadPosition(); pos;) {
    POSITION actual = pos;
    CVisualTransicion* t = Transicion(transiciones.GetNext(pos));
    if (t->idOrigen != id && t->idDestino != id) continue;
    transiciones.RemoveAt(actual);
    // Every transition of that pair touches id, so none takes its place.
    auto par = ix.porPar.find(Par(t->idOrigen, t->idDestino));
    if (par != ix.porPar.end() && par->second == t) ix.porPar.erase(par);
    quitadas.insert(t);
    tocados.insert(t->idOrigen);
    tocados.insert(t->idDestino);
  }
  if (!quitadas.empty()) {
    auto Quitar = [&quitadas](std::vector<CVisualTransicion*>& v) {
      v.erase(std::remove_if(v.begin(), v.end(),
                             [&quitadas](CVisualTransicion* t) {
                               return quitadas.count(t) != 0;
                             }),
              v.end());
    };
    for (int k : tocados) {
      for (auto* mapa : {&ix.salientes, &ix.entrantes}) {
        auto it = mapa->find(k);
        if (it == mapa->end()) continue;
        Quitar(it->second);
        if (it->second.empty()) mapa->erase(it);
      }
    }
    for (CVisualTransicion* t : quitadas) delete t;
  }
  ix.firmaTransiciones = Firma::DeTransiciones(transiciones);
}

// --- Queries -----------------------------------------------------------------

CVisualEstado* CVisualAF::GetEstado(int id) {
  for (int intento = 0; intento < 2; ++intento) {
    indices_->AlDiaEstados(estados);
    auto it = indices_->porId.find(id);
    if (it == indices_->porId.end()) return nullptr;
    if (it->second->id == id) return it->second;
    indices_->Invalidar();  // an id was changed in place
  }
  return nullptr;
}

CVisualEstado* CVisualAF::GetEstado(CString nombre) {
  for (int intento = 0; intento < 2; ++intento) {
    indices_->AlDiaEstados(estados);
    auto it = indices_->porNombre.find(nombre);
    if (it == indices_->porNombre.end()) return nullptr;
    if (it->second->nombre == nombre) return it->second;
    indices_->Invalidar();  // a name was changed in place
  }
  return nullptr;
}

CVisualEstado* CVisualAF::GetEstadoInicial() {
  for (void* p : estados)
    if (Estado(p)->esInicial) return Estado(p);
  return nullptr;
}

CVisualEstado* CVisualAF::GetPrimerEstadoFinal() {
  for (void* p : estados)
    if (Estado(p)->esFinal) return Estado(p);
  return nullptr;
}

CString CVisualAF::GetNombreInicial() {
  CVisualEstado* e = GetEstadoInicial();
  return e ? e->nombre : CString();
}

CString CVisualAF::GetNombrePrimerFinal() {
  CVisualEstado* e = GetPrimerEstadoFinal();
  return e ? e->nombre : CString();
}

CVisualTransicion* CVisualAF::TransicionYaExiste(int idOrigen, int idDestino) {
  for (int intento = 0; intento < 2; ++intento) {
    indices_->AlDiaTransiciones(transiciones);
    auto it = indices_->porPar.find(Par(idOrigen, idDestino));
    if (it == indices_->porPar.end()) return nullptr;
    CVisualTransicion* t = it->second;
    if (t->idOrigen == idOrigen && t->idDestino == idDestino) return t;
    indices_->Invalidar();  // ids were changed in place
  }
  return nullptr;
}

CVisualTransicion* CVisualAF::GetTransicion(CVisualEstado* origen,
                                            CVisualEstado* destino) {
  return TransicionYaExiste(origen->id, destino->id);
}

CVisualTransicion* CVisualAF::GetTransicion(CString origen, CString destino) {
  CVisualEstado* o = GetEstado(origen);
  CVisualEstado* d = o ? GetEstado(destino) : nullptr;
  if (!o || !d) return nullptr;
  return TransicionYaExiste(o->id, d->id);
}

namespace {

// The transitions of id in one of the per-state indexes, checked against
// their fields; null when a field no longer matches.
template <typename Campo>
const std::vector<CVisualTransicion*>* Vecinas(
    std::unordered_map<int, std::vector<CVisualTransicion*>>& mapa, int id,
    Campo campo, bool* valido) {
  static const std::vector<CVisualTransicion*> kNinguna;
  *valido = true;
  auto it = mapa.find(id);
  if (it == mapa.end()) return &kNinguna;
  for (CVisualTransicion* t : it->second)
    if (t->*campo != id) *valido = false;
  return &it->second;
}

}  // namespace

void CVisualAF::EstadosAnteriores(CVisualEstado* estado, CObList* lista) {
  int id = estado->id;
  const std::vector<CVisualTransicion*>* v = nullptr;
  for (int intento = 0; intento < 2; ++intento) {
    indices_->AlDiaTransiciones(transiciones);
    bool valido;
    v = Vecinas(indices_->entrantes, id, &CVisualTransicion::idDestino,
                &valido);
    if (valido) break;
    indices_->Invalidar();
  }
  for (CVisualTransicion* t : *v)
    if (CVisualEstado* e = GetEstado(t->idOrigen)) lista->AddTail(e);
}

void CVisualAF::EstadosPosteriores(CVisualEstado* estado, CObList* lista) {
  CPtrList siguientes;
  Adyacentes(estado->id, &siguientes);
  for (void* e : siguientes) lista->AddTail(Estado(e));
}

void CVisualAF::Adyacentes(int id, CPtrList* lista) {
  const std::vector<CVisualTransicion*>* v = nullptr;
  for (int intento = 0; intento < 2; ++intento) {
    indices_->AlDiaTransiciones(transiciones);
    bool valido;
    v = Vecinas(indices_->salientes, id, &CVisualTransicion::idOrigen, &valido);
    if (valido) break;
    indices_->Invalidar();
  }
  for (CVisualTransicion* t : *v)
    if (CVisualEstado* e = GetEstado(t->idDestino)) lista->AddTail(e);
}

CPtrList* CVisualAF::GetEstados() { return &estados; }
CPtrList* CVisualAF::GetTransiciones() { return &transiciones; }
CStringList* CVisualAF::GetAlfabeto() { return &alfabeto; }
CStringList* CVisualAF::GetResultado() { return &resultado; }

// --- Rounding ----------------------------------------------------------------

int CVisualAF::Round(double x) {
  if (std::isnan(x)) return 0;
  double entera;
  double fraccion = std::modf(std::fabs(x), &entera);
  double magnitud = fraccion * 10 > 5 ? entera + 1 : entera;
  if (x < 0) magnitud = -magnitud;
  // Beyond the int range the result saturates.
  if (magnitud >= 2147483647.0) return std::numeric_limits<int>::max();
  if (magnitud <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(magnitud);
}

// The drawable components: construction, extents, vertical shifting and the
// transition's labels.
namespace {

// Radius of a state's circle.
constexpr int kRadio = 15;

}  // namespace

CVisualComponente::CVisualComponente() = default;
CVisualComponente::~CVisualComponente() = default;

CVisualEstado::CVisualEstado()
    : id(-1), esInicial(0), esFinal(0), posicion(0, 0), ubicado(0) {}

CVisualEstado::~CVisualEstado() = default;

int CVisualEstado::MinimoVertical() { return posicion.y - kRadio; }
int CVisualEstado::MaximoVertical() { return posicion.y + kRadio; }
int CVisualEstado::MaximoHorizontal() { return posicion.x + kRadio; }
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

// Automatic layout: the depth-first placement of the states in columns, the
// routing of the transitions as curves and loops, the extents of the drawing
// and its vertical shift.
namespace {

uint64_t Clave(int a, int b) {
  return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

}  // namespace

// The states' positions during one placement walk: who stands at each point
// (for GetEstadoEnPosicion) and, per column, the runs of occupied slots one
// vertical step apart, so that a state slides past a run in one look-up
// instead of one per slot.
struct CVisualAF::Posiciones {
  Posiciones(CPtrList& estados, int paso)
      : paso_(paso < 0 ? -paso : paso), signo_(paso < 0 ? -1 : 1) {
    for (void* p : estados) {
      CVisualEstado* e = static_cast<CVisualEstado*>(p);
      indice_.emplace(e, static_cast<int>(orden_.size()));
      orden_.push_back(e);
      Ocupar(e->posicion, orden_.size() - 1);
    }
  }

  // The first state in list order standing at p, or null.
  CVisualEstado* Primero(CPoint p) const {
    auto it = ocupantes_.find(Clave(p.x, p.y));
    return it == ocupantes_.end() ? nullptr : orden_[*it->second.begin()];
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
    if (e->posicion == nueva) return;
    auto it = indice_.find(e);
    if (it == indice_.end()) return;
    Desocupar(e->posicion, it->second);
    Ocupar(nueva, it->second);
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

  void Ocupar(CPoint p, size_t i) {
    std::set<size_t>& en = ocupantes_[Clave(p.x, p.y)];
    en.insert(i);
    if (en.size() > 1 || paso_ == 0) return;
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

  void Desocupar(CPoint p, size_t i) {
    auto en = ocupantes_.find(Clave(p.x, p.y));
    if (en == ocupantes_.end()) return;
    en->second.erase(i);
    if (!en->second.empty()) return;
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
  std::vector<CVisualEstado*> orden_;
  std::unordered_map<CVisualEstado*, size_t> indice_;
  std::unordered_map<uint64_t, std::set<size_t>> ocupantes_;
  std::unordered_map<uint64_t, Carril> carriles_;
};

void CVisualAF::Generar() {
  resultado.RemoveAll();
  RecorrerEstados();
  RecorrerTransiciones();
  AjusteVertical();
  EscribirAutomataVisual();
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
  Posiciones propias(estados, pasoVertical);
  struct Guardia {
    CVisualAF* af;
    ~Guardia() { af->posiciones_ = nullptr; }
  } guardia{this};
  posiciones_ = &propias;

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
    fila = posiciones_->PrimeraFilaLibre(sx, fila);
    posiciones_->Mover(s, CPoint(sx, fila));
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
  if (posiciones_) return posiciones_->Primero(p);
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

// Rendering of states and transitions on a device context.
namespace {

const COLORREF kNegro = RGB(0, 0, 0);
const COLORREF kBlanco = RGB(255, 255, 255);
const COLORREF kAmarilloClaro = RGB(255, 255, 200);
const int kRadioFinal = 18;  // of a final state's outer ring

// Blank space right of and below the drawing on a page.
const int kMargen = 10;

// TextOut in an Arial font of the given height, selected for this call only.
void TextoArial(CDC* dc, int alto, CPoint p, const CString& texto) {
  CFont fuente;
  fuente.CreateFont(alto, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  CFont* previa = dc->SelectObject(&fuente);
  dc->TextOut(p.x, p.y, texto);
  dc->SelectObject(previa);
  fuente.DeleteObject();
}

}  // namespace

void CVisualAF::Draw(CDC* dc) {
  DrawComponentes(dc, &estados);
  // Drawing trims the names of the states in place.
  InvalidarIndices();
  DrawComponentes(dc, &transiciones);
}

void CVisualAF::DrawComponentes(CDC* dc, CPtrList* componentes) {
  for (void* p : *componentes) static_cast<CVisualComponente*>(p)->Draw(dc);
}

// The extents count anchor points only; a drawing on a measuring surface
// also finds the outer rings, the curves' pen and the label texts. (Drawing
// trims the state names as any drawing does.)
CSize TamanoDibujo(CVisualAF* af) {
  int derecha = af->MaximoHorizontal(), abajo = af->MaximoVertical();
  CDCMedida medida;
  af->Draw(&medida);
  if (medida.AlgoDibujado()) {
    derecha = std::max(derecha, medida.Limites().right);
    abajo = std::max(abajo, medida.Limites().bottom);
  }
  return CSize(derecha + kMargen, abajo + kMargen);
}

// ---------------------------------------------------------------------------
// States

void CVisualEstado::Draw(CDC* dc) {
  CPen pluma;
  pluma.CreatePen(PS_SOLID, 1, kNegro);
  CPen* plumaPrevia = dc->SelectObject(&pluma);
  CBrush brocha;
  brocha.CreateSolidBrush(kAmarilloClaro);
  CBrush* brochaPrevia = dc->SelectObject(&brocha);
  dc->SetBkColor(kAmarilloClaro);
  DrawCuerpo(dc);
  DrawTexto(dc);
  DrawFlecha(dc);
  dc->SelectObject(brochaPrevia);
  brocha.DeleteObject();
  dc->SelectObject(plumaPrevia);
  pluma.DeleteObject();
}

void CVisualEstado::DrawCuerpo(CDC* dc) {
  const int x = posicion.x, y = posicion.y;
  if (esFinal)
    dc->Ellipse(x - kRadioFinal, y - kRadioFinal, x + kRadioFinal,
                y + kRadioFinal);
  dc->Ellipse(x - kRadio, y - kRadio, x + kRadio, y + kRadio);
}

// The first blank splits the name into the main text and a subscript; a
// name without one is trimmed in place.
void CVisualEstado::DrawTexto(CDC* dc) {
  CString principal, subindice;
  int blanco = nombre.Find(' ');
  if (blanco < 0) {
    nombre.Trim();
    principal = nombre;
  } else {
    principal = nombre.Left(blanco);
    subindice = nombre.Mid(blanco + 1);
  }
  DrawNombre(dc, principal);
  DrawSubindice(dc, subindice);
}

void CVisualEstado::DrawNombre(CDC* dc, CString texto) {
  TextoArial(dc, 15, CPoint(posicion.x - 8, posicion.y - 10), texto);
}

void CVisualEstado::DrawSubindice(CDC* dc, CString texto) {
  TextoArial(dc, 8, CPoint(posicion.x - 3, posicion.y + 3), texto);
}

// The initial state's entry arrow: a 45-degree line from the upper left onto
// the circle (or the ring) and a white head.
void CVisualEstado::DrawFlecha(CDC* dc) {
  const int x = posicion.x, y = posicion.y;
  CRect r(x - kRadio, y - kRadio, x + kRadio, y + kRadio);
  if (esFinal) r.InflateRect(kRadioFinal - kRadio);
  if (!esInicial) return;
  const int d = CVisualAF::Round((r.Width() / 2) / std::sqrt(2.0));
  const CPoint punta(x - (d - 1), y - (d - 1));
  dc->MoveTo(r.left - d, r.top - d);
  dc->LineTo(punta);
  POINT cabeza[3] = {
      {punta.x, punta.y}, {punta.x - 4, r.top - 4}, {punta.x - 9, r.top + 2}};
  dc->SelectStockObject(WHITE_BRUSH);
  dc->SelectStockObject(BLACK_PEN);
  dc->Polygon(cabeza, 3);
}

// ---------------------------------------------------------------------------
// Transitions

void CVisualTransicion::Draw(CDC* dc) {
  DrawConectores(dc);
  DrawCurva(dc);
  DrawDescriptor(dc);
}

// A 4 x 4 dot at each end; the black brush stays selected for the head.
void CVisualTransicion::DrawConectores(CDC* dc) {
  dc->SelectStockObject(BLACK_BRUSH);
  for (const CPoint& c : {conectorOrigen, conectorDestino})
    dc->Ellipse(c.x - 2, c.y - 1, c.x + 2, c.y + 3);
}

void CVisualTransicion::DrawCurva(CDC* dc) {
  if (esDirecta)
    DrawLineDirecta(dc);
  else
    DrawLineaCurva(dc);
  DrawFlecha(dc);
}

void CVisualTransicion::DrawLineDirecta(CDC* dc) {
  dc->MoveTo(conectorOrigen);
  dc->LineTo(conectorDestino);
}

void CVisualTransicion::DrawLineaCurva(CDC* dc) {
  POINT puntos[4] = {conectorOrigen, bezierOrigen, bezierDestino,
                     conectorDestino};
  dc->PolyBezier(puntos, 4);
}

void CVisualTransicion::DrawFlecha(CDC* dc) {
  DibujarFlecha(dc, esDirecta ? conectorOrigen : bezierDestino,
                conectorDestino);
}

// The head, 12 long and 6 wide, with its tip at hasta, turned along the
// direction from desde.
void CVisualTransicion::DibujarFlecha(CDC* dc, CPoint desde, CPoint hasta) {
  CPoint cabeza[3] = {CPoint(0, 0), CPoint(-12, -3), CPoint(-12, 3)};
  RotateShape(cabeza, GetAlfa(desde, hasta), hasta, 3);
  POINT puntos[3] = {cabeza[0], cabeza[1], cabeza[2]};
  dc->Polygon(puntos, 3);
}

void CVisualTransicion::DrawDescriptor(CDC* dc) {
  dc->SelectStockObject(NULL_BRUSH);
  dc->SetTextColor(kNegro);
  dc->SetBkColor(kBlanco);
  TextoArial(dc, 15, posicionDescriptor, GetTextoLabel());
}

// The direction from desde to hasta. The constant 3.1415 (not pi) turns the
// angles that point left; two equal points give no direction, taken as 0.
double CVisualTransicion::GetAlfa(CPoint desde, CPoint hasta) {
  if (desde == hasta) return 0;
  double ancho = double(hasta.x) - desde.x, alto = double(hasta.y) - desde.y;
  double pendiente = ancho != 0 ? alto / ancho : std::copysign(HUGE_VAL, alto);
  double a = std::atan(pendiente);
  if (hasta.x < desde.x) a -= 3.1415;
  return a;
}

CPoint CVisualTransicion::RotatePoint(CPoint p, double angulo) {
  const double c = std::cos(angulo), s = std::sin(angulo);
  return CPoint(CVisualAF::Round(c * p.x - s * p.y),
                CVisualAF::Round(c * p.y + s * p.x));
}

void CVisualTransicion::RotateShape(CPoint* puntos, double angulo,
                                    CPoint origen, int cantidad) {
  for (int i = 0; i < cantidad; ++i) {
    puntos[i] = RotatePoint(puntos[i], angulo);
    puntos[i].Offset(origen.x, origen.y);
  }
}

// The automaton's textual description, its dump and its saving as a
// finite-automaton file, and the choice of that file's name.
namespace {

CString SiNo(int bandera) { return bandera ? "Si" : "No"; }

// Numbers as "%d" writes them, without going through printf: the
// description has a dozen of them per transition.
CString Numero(const char* rotulo, int n) {
  std::string r(rotulo);
  r += std::to_string(n);
  return CString(std::move(r));
}

CString Punto(const char* rotulo, CPoint p) {
  std::string r(rotulo);
  r += ": (";
  r += std::to_string(p.x);
  r += ", ";
  r += std::to_string(p.y);
  r += ')';
  return CString(std::move(r));
}

}  // namespace

void CVisualAF::EscribirAutomataVisual() {
  resultado.RemoveAll();
  EscribirEncabezado();
  EscribirEstados();
  EscribirTransiciones();
  EscribirAlfabeto();
}

void CVisualAF::EscribirEncabezado() {
  Add("Tipo: Finito");
  Add(Numero("Estados: ", estados.GetCount()));
  Add(Numero("Transiciones: ", transiciones.GetCount()));
  Add("Es traductor: No");
  Add(Numero("Tama\xF1o alfabeto: ", alfabeto.GetCount()));
  Add("Tama\xF1o alfabeto traducci\xF3n: 0");
}

void CVisualAF::EscribirEstados() {
  Add("Descripci\xF3n de estados:");
  for (void* p : estados) EscribirEstado(static_cast<CVisualEstado*>(p));
}

void CVisualAF::EscribirEstado(CVisualEstado* e) {
  Add(Numero("\tId: ", e->id));
  Add("\tNombre: " + e->nombre);
  Add("\tInicial: " + SiNo(e->esInicial));
  Add("\tFinal: " + SiNo(e->esFinal));
  Add("\tDescripci\xF3n visual:");
  Add(Punto("\t\tPosici\xF3n", e->posicion));
}

void CVisualAF::EscribirTransiciones() {
  Add("Descripci\xF3n de Transiciones:");
  for (void* p : transiciones)
    EscribirTransicion(static_cast<CVisualTransicion*>(p));
}

void CVisualAF::EscribirTransicion(CVisualTransicion* t) {
  Add(Numero("Transici\xF3n: ", t->id));
  Add(Numero("\tId.Origen: ", t->idOrigen));
  Add(Numero("\tId.Destino: ", t->idDestino));
  Add(Numero("\tEtiquetas: ", t->etiquetas.GetCount()));
  int i = 0;
  for (const CString& etiqueta : t->etiquetas)
    Add(Numero("\t\tEtiqueta ", i++) + ": " + etiqueta);
  Add("\tTraduccion: 0");
  Add(Punto("\t\tPosici\xF3n", t->posicionDescriptor));
  Add("\tDescripci\xF3n Visual:");
  Add(Punto("\t\tConector origen", t->conectorOrigen));
  Add(Punto("\t\tConector destino", t->conectorDestino));
  if (t->esDirecta) {
    Add("\t\tEs directa: Si");
    return;
  }
  Add("\t\tEs directa: No");
  Add(Punto("\t\tBezier Origen", t->bezierOrigen));
  Add(Punto("\t\tBezier Destino", t->bezierDestino));
}

void CVisualAF::EscribirAlfabeto() {
  Add("Alfabeto reconocido:");
  for (const CString& simbolo : alfabeto) Add(simbolo);
  Add("Alfabeto traducci\xF3n: ");
}

void CVisualAF::Mostrar() {
  for (const CString& linea : resultado) TrazaTexto(linea + "\n");
}

// The lines go to a fresh file beside the target, which replaces the target
// only once every line was written.
void CVisualAF::Grabar(CString ruta) {
  CEscrituraSegura escritura(ruta);
  Grabar(&escritura);
  escritura.Confirmar();
}

void CVisualAF::Grabar(CEscrituraSegura* escritura) {
  try {
    CArchive ar(escritura->Archivo(), CArchive::store, 4096);
    for (const CString& linea : resultado) {
      ar.WriteString(linea);
      ar.WriteString("\n");
    }
    ar.Close();
  } catch (CFileException* e) {
    e->m_strFileName = escritura->Destino();
    throw;
  }
}

CString CVisualAF::NombreArchivoDialogo(CString descripcion,
                                        CString extension) {
  CString filtro = descripcion;
  filtro += '\0';
  filtro += '*';
  filtro += extension;
  filtro += '\0';
  filtro += '\0';
  std::optional<CString> ruta = ElegirArchivo(filtro);
  if (!ruta) return CString();
  int n = extension.GetLength();
  if (ruta->GetLength() > n && ruta->Right(n) == extension) return *ruta;
  return *ruta + extension;
}

CString CVisualAF::NombreArchivoAutomataFinito() {
  return NombreArchivoDialogo("Automatas Finitos", ".QX");
}
