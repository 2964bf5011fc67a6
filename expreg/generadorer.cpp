// The state-elimination steps of GeneradorER: the state lists, one step, the
// final flags and the reading of the final expression. This file's external
// interface is GeneradorER's building blocks (the driver is conductor.cpp).
#include "expreg/generadorer.h"

#include "expreg/ptreetoken.h"
#include "plataforma/traza.h"
#include "visualaf/visualaf.h"

const char* const GeneradorER::kFormatoSuma = "S*U(T+VS*U)*";

namespace {

CVisualEstado* EstadoDe(CObject* o) { return static_cast<CVisualEstado*>(o); }
CVisualEstado* EstadoDe(void* p) { return static_cast<CVisualEstado*>(p); }

// A copy of the transition's tree, or null when there is no transition.
PTreeToken* CopiaDe(CVisualTransicion* t) {
  return t ? t->GetPTreeToken()->Clonar() : nullptr;
}

// a followed by b. The builder refuses a missing operand and then takes
// neither: the other one is destroyed here, so that a refusal leaks nothing.
PTreeToken* Producto(PTreeToken* a, PTreeToken* b) {
  PTreeToken* r = PTreeToken::BuildToken(a, b);
  if (!r) {
    delete a;
    delete b;
  }
  return r;
}

}  // namespace

void GeneradorER::CargarNoFinalesNoIniciales(CObList* lista, CVisualAF* a) {
  lista->RemoveAll();
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = EstadoDe(p);
    if (!e->esInicial && !e->esFinal) lista->AddTail(e);
  }
}

void GeneradorER::CargarFinales(CObList* lista, CVisualAF* a) {
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = EstadoDe(p);
    if (e->esFinal) lista->AddTail(e);
  }
}

void GeneradorER::EliminarEstado(CVisualEstado* k, CVisualAF* origen,
                                 CVisualAF* destino) {
  CObList anteriores;
  CObList posteriores;
  origen->EstadosAnteriores(k, &anteriores);
  origen->EstadosPosteriores(k, &posteriores);
  if (posteriores.IsEmpty()) {
    destino->EliminarEstado(k->nombre);
    return;
  }
  for (CObject* p : anteriores)
    for (CObject* q : posteriores)
      EliminarEstado(EstadoDe(p), k, EstadoDe(q), origen, destino);
}

void GeneradorER::EliminarEstado(CVisualEstado* p, CVisualEstado* k,
                                 CVisualEstado* q, CVisualAF* origen,
                                 CVisualAF* destino) {
  destino->EliminarEstado(k->nombre);
  PTreeToken* e = ConstruirExpresion(p, k, q, origen, destino);
  if (!destino->SetTransicion(p->nombre, q->nombre, e)) delete e;
}

PTreeToken* GeneradorER::ConstruirExpresion(CVisualEstado* p, CVisualEstado* k,
                                            CVisualEstado* q, CVisualAF* origen,
                                            CVisualAF* /*destino*/) {
  PTreeToken* r = CopiaDe(origen->GetTransicion(p, q));
  PTreeToken* s = CopiaDe(origen->GetTransicion(p, k));
  PTreeToken* u = CopiaDe(origen->GetTransicion(k, k));
  PTreeToken* t = CopiaDe(origen->GetTransicion(k, q));
  return PTreeToken::BuildRSUTToken(r, s, u, t);
}

void GeneradorER::SetearTodosNoFinales(CVisualAF* a) {
  for (void* p : *a->GetEstados()) EstadoDe(p)->esFinal = 0;
}

void GeneradorER::SetearFinal(CString nombre, int valor, CVisualAF* a) {
  CVisualEstado* e = a->GetEstado(nombre);
  if (e) e->esFinal = valor;
}

int GeneradorER::FinalEsInicial(CObList* lista) {
  if (lista->GetCount() != 1) return 0;
  return EstadoDe(lista->GetHead())->esInicial ? 1 : 0;
}

void GeneradorER::GetSTUV(CVisualAF* a, CString& S, CString& T, CString& U,
                          CString& V) {
  S = T = U = V = "";
  CVisualEstado* i = a->GetEstadoInicial();
  CVisualEstado* f = a->GetEstado(a->GetNombrePrimerFinal());
  if (!i || !f) return;
  auto texto = [a](CVisualEstado* x, CVisualEstado* y) {
    CVisualTransicion* t = a->GetTransicion(x->nombre, y->nombre);
    return t ? t->GetPTreeToken()->ToString() : CString();
  };
  S = texto(i, i);
  if (i == f) return;
  T = texto(f, f);
  U = texto(i, f);
  V = texto(f, i);
}

CString GeneradorER::GetExpresionRegular(CString formato, CVisualAF* a) {
  CVisualEstado* i = a->GetEstadoInicial();
  CVisualEstado* f = a->GetEstado(a->GetNombrePrimerFinal());
  if (!i || !f) return "";
  CVisualTransicion* t = a->GetTransicion(i->nombre, i->nombre);
  if (i == f) return GetExpresionSAsterisco(t);
  return GetExpresionCompleja(i, f, a, formato);
}

CString GeneradorER::GetExpresionCompleja(CVisualEstado* i, CVisualEstado* f,
                                          CVisualAF* a, CString formato) {
  return GetExpresionCompleja(a->GetTransicion(i->nombre, i->nombre),
                              a->GetTransicion(i->nombre, f->nombre),
                              a->GetTransicion(f->nombre, i->nombre),
                              a->GetTransicion(f->nombre, f->nombre), formato);
}

CString GeneradorER::GetExpresionCompleja(CVisualTransicion* tS,
                                          CVisualTransicion* tU,
                                          CVisualTransicion* tV,
                                          CVisualTransicion* tT,
                                          CString formato) {
  // Every copy is taken from the transitions, which stay as they are: a
  // "new copy" below is the same tree as the one read first.
  PTreeToken* x = PTreeToken::BuildUStart(CopiaDe(tS));  // S*
  x = Producto(CopiaDe(tV), x);                          // V S*
  x = Producto(x, CopiaDe(tU));                          // V S* U
  if (formato == kFormatoSuma) {
    x = PTreeToken::BuildExpresion(CopiaDe(tT), x);  // T + V S* U
  } else {
    x = PTreeToken::BuildUStart(x);                         // (V S* U)*
    x = Producto(PTreeToken::BuildUStart(CopiaDe(tT)), x);  // T* (...)*
  }
  x = PTreeToken::BuildUStart(x);
  x = Producto(CopiaDe(tU), x);
  PTreeToken* c = Producto(PTreeToken::BuildUStart(CopiaDe(tS)), x);
  if (!c) return "";
  CString r = c->ToString();
  TrazaTexto(r + "\n");
  if (TrazaActiva()) c->Mostrar(0);
  delete c;
  return r;
}

CString GeneradorER::GetExpresionSAsterisco(CVisualTransicion* t) {
  if (!t) return "\x80";
  PTreeToken* x = PTreeToken::BuildUStart(CopiaDe(t));
  CString r = x->ToString();
  delete x;
  return r;
}
