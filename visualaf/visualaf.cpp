// The visual automaton's model: states and transitions added, found,
// removed, copied and merged through lookup indexes, and the drawable
// components' construction, extents and labels. This file's external
// interface is the model part of CVisualAF, CVisualEstado and
// CVisualTransicion declared in visualaf/visualaf.h; the layout, rendering
// and description live in disposicion.cpp, dibujo.cpp and descripcion.cpp.
//
// Lookups go through hash indexes instead of walking the lists. The lists are
// public through GetEstados/GetTransiciones, so each index records the change
// count of the list it was built from and is rebuilt once the list has
// changed since (an element added, removed or replaced, by this class or by
// the host); InvalidarIndices forces a rebuild after fields are edited in
// place (the drawing trims names). Every index keeps the first element in
// list order, as a walk from the head would find.
#include "visualaf/visualaf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "expreg/ptreetoken.h"
#include "expreg/recorrido.h"
#include "plataforma/cambios.h"
#include "visualaf/medidas.h"

namespace {

CVisualEstado* Estado(void* p) { return static_cast<CVisualEstado*>(p); }
CVisualTransicion* Transicion(void* p) {
  return static_cast<CVisualTransicion*>(p);
}

// Never a list's change count: the index has not been built.
constexpr unsigned long long kSinConstruir = ~0ULL;

uint64_t Par(int origen, int destino) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(origen)) << 32) |
         static_cast<uint32_t>(destino);
}

}  // namespace

struct CVisualAF::Indices {
  // States: the first state with each name and with each id.
  unsigned long long cambiosEstados = kSinConstruir;
  std::unordered_map<CString, CVisualEstado*, CStringHash> porNombre;
  std::unordered_map<int, CVisualEstado*> porId;

  // Transitions: the first one per (source id, target id), and per state id
  // the transitions leaving and entering it, in list order.
  unsigned long long cambiosTransiciones = kSinConstruir;
  std::unordered_map<uint64_t, CVisualTransicion*> porPar;
  std::unordered_map<int, std::vector<CVisualTransicion*>> salientes;
  std::unordered_map<int, std::vector<CVisualTransicion*>> entrantes;

  // Alphabet: the symbols present.
  unsigned long long cambiosAlfabeto = kSinConstruir;
  std::unordered_set<CString, CStringHash> simbolos;

  void Invalidar() {
    cambiosEstados = kSinConstruir;
    cambiosTransiciones = kSinConstruir;
    cambiosAlfabeto = kSinConstruir;
  }

  void AlDiaEstados(const CPtrList& estados) {
    if (cambiosEstados == CambiosDeLista::De(estados)) return;
    porNombre.clear();
    porId.clear();
    porNombre.reserve(estados.GetCount());
    porId.reserve(estados.GetCount());
    for (void* p : estados) AnotarEstado(Estado(p));
    cambiosEstados = CambiosDeLista::De(estados);
  }
  void AnotarEstado(CVisualEstado* e) {
    porNombre.emplace(e->nombre, e);
    porId.emplace(e->id, e);
  }

  void AlDiaTransiciones(const CPtrList& transiciones) {
    if (cambiosTransiciones == CambiosDeLista::De(transiciones)) return;
    porPar.clear();
    salientes.clear();
    entrantes.clear();
    porPar.reserve(transiciones.GetCount());
    for (void* p : transiciones) AnotarTransicion(Transicion(p));
    cambiosTransiciones = CambiosDeLista::De(transiciones);
  }
  void AnotarTransicion(CVisualTransicion* t) {
    porPar.emplace(Par(t->idOrigen, t->idDestino), t);
    salientes[t->idOrigen].push_back(t);
    entrantes[t->idDestino].push_back(t);
  }

  void AlDiaAlfabeto(const CStringList& alfabeto) {
    if (cambiosAlfabeto == CambiosDeLista::De(alfabeto)) return;
    simbolos.clear();
    simbolos.reserve(alfabeto.GetCount());
    for (const CString& s : alfabeto) simbolos.insert(s);
    cambiosAlfabeto = CambiosDeLista::De(alfabeto);
  }
};

CVisualAF::CVisualAF()
    : origenX(50),
      origenY(70),
      pasoHorizontal(100),
      pasoVertical(100),
      indices_(new Indices) {}

// States go before transitions; nothing in a state's or a transition's
// destruction looks at the automaton, so each list is emptied as its
// objects go, in one pass.
CVisualAF::~CVisualAF() {
  estados.VaciarCon([](void* e) { delete Estado(e); });
  transiciones.VaciarCon([](void* t) { delete Transicion(t); });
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
  indices_->cambiosEstados = CambiosDeLista::De(estados);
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
  indices_->cambiosTransiciones = CambiosDeLista::De(transiciones);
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
  indices_->cambiosAlfabeto = CambiosDeLista::De(alfabeto);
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
  ix.cambiosEstados = CambiosDeLista::De(estados);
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
  ix.cambiosTransiciones = CambiosDeLista::De(transiciones);
}

// --- Queries -----------------------------------------------------------------

CVisualEstado* CVisualAF::GetEstado(int id) {
  indices_->AlDiaEstados(estados);
  auto it = indices_->porId.find(id);
  return it == indices_->porId.end() ? nullptr : it->second;
}

CVisualEstado* CVisualAF::GetEstado(CString nombre) {
  indices_->AlDiaEstados(estados);
  auto it = indices_->porNombre.find(nombre);
  return it == indices_->porNombre.end() ? nullptr : it->second;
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
  indices_->AlDiaTransiciones(transiciones);
  auto it = indices_->porPar.find(Par(idOrigen, idDestino));
  return it == indices_->porPar.end() ? nullptr : it->second;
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

// The transitions of id in one of the per-state indexes.
const std::vector<CVisualTransicion*>& Vecinas(
    const std::unordered_map<int, std::vector<CVisualTransicion*>>& mapa,
    int id) {
  static const std::vector<CVisualTransicion*> kNinguna;
  auto it = mapa.find(id);
  return it == mapa.end() ? kNinguna : it->second;
}

}  // namespace

void CVisualAF::EstadosAnteriores(CVisualEstado* estado, CObList* lista) {
  indices_->AlDiaTransiciones(transiciones);
  for (CVisualTransicion* t : Vecinas(indices_->entrantes, estado->id))
    if (CVisualEstado* e = GetEstado(t->idOrigen)) lista->AddTail(e);
}

void CVisualAF::EstadosPosteriores(CVisualEstado* estado, CObList* lista) {
  CPtrList siguientes;
  Adyacentes(estado->id, &siguientes);
  for (void* e : siguientes) lista->AddTail(Estado(e));
}

void CVisualAF::Adyacentes(int id, CPtrList* lista) {
  indices_->AlDiaTransiciones(transiciones);
  for (CVisualTransicion* t : Vecinas(indices_->salientes, id))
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
