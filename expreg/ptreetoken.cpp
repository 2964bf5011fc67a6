// The expression parse tree: construction, builders, copy, dump and
// destruction (the text walk is in expreg/texto.cpp, the conversion to a
// finite automaton in expreg/conversion.cpp). This file's external interface
// is PTreeToken, declared in expreg/ptreetoken.h. Every walk goes through the
// tree walker (expreg/recorrido.h), so a tree may be nested as deeply as
// memory allows.
#include "expreg/ptreetoken.h"

#include <utility>

#include "expreg/recorrido.h"
#include "expreg/texto.h"
#include "plataforma/traza.h"

int PTreeToken::cantidad = 0;

namespace {

PTreeToken* Hoja(int tipo) {
  return new PTreeToken(new Token(tipo, CString()));
}

// A node of the kind with the one child.
PTreeToken* Sobre(int tipo, PTreeToken* hijo) {
  PTreeToken* r = Hoja(tipo);
  r->AgregarHijo(hijo);
  return r;
}

int TipoDe(const PTreeToken* t) { return t->token ? t->token->tipo : -1; }

CString Texto(PTreeToken* raiz, int tipo) {
  return CString(TextoDeArbol(raiz, tipo));
}

}  // namespace

PTreeToken::PTreeToken() : token(nullptr) { ++cantidad; }

PTreeToken::PTreeToken(Token* t) : token(t) { ++cantidad; }

PTreeToken::PTreeToken(CString s) : token(new Token(SIMBOLO, std::move(s))) {
  ++cantidad;
}

// Built from the head: ((s1 + s2) + s3) + ... + sn, this node the outermost
// sum. The list is only read.
PTreeToken::PTreeToken(CStringList* lista) : token(nullptr) {
  ++cantidad;
  int n = lista ? lista->GetCount() : 0;
  if (n == 0) return;
  POSITION pos = lista->GetHeadPosition();
  if (n == 1) {
    token = new Token(SIMBOLO, lista->GetNext(pos));
    return;
  }
  PTreeToken* izquierda = new PTreeToken(lista->GetNext(pos));
  for (int i = 1; i < n - 1; ++i) {
    PTreeToken* suma = new PTreeToken();
    suma->BuildPTreeTokenSuma(izquierda, new PTreeToken(lista->GetNext(pos)));
    izquierda = suma;
  }
  BuildPTreeTokenSuma(izquierda, new PTreeToken(lista->GetNext(pos)));
}

namespace {

// The node that the destruction walk is releasing: the walk has already
// traced it and taken its token and children.
thread_local PTreeToken* liberado = nullptr;

void TrazarBorrado(PTreeToken* t) {
  if (TrazaActiva())
    TrazaTexto(CString("Borrando:") +
               (t->token ? t->token->ToString() : CString()) + "\n");
}

// The subtrees below a node, each node traced and its token destroyed on
// the way down, in the order of a recursive destruction, and released on
// the way up, once detached from its children.
class CDestruccion : public CRecorrido<CDestruccion, SinResultado, int> {
 public:
  explicit CDestruccion(PTreeToken* raiz) : raiz_(raiz) {}

  int PreVisita(PTreeToken* t, int, bool*) {
    if (t == raiz_) return 0;
    TrazarBorrado(t);
    delete t->token;
    t->token = nullptr;
    return 0;
  }
  SinResultado PostVisita(PTreeToken* t, int, int, SinResultado*, int) {
    t->hijos.RemoveAll();
    if (t == raiz_) return {};
    liberado = t;
    delete t;
    liberado = nullptr;
    return {};
  }

 private:
  PTreeToken* raiz_;
};

}  // namespace

PTreeToken::~PTreeToken() {
  --cantidad;
  if (this == liberado) return;
  TrazarBorrado(this);
  delete token;
  token = nullptr;
  if (!hijos.IsEmpty()) CDestruccion(this).Recorrer(this, 0);
}

int PTreeToken::EsSimbolo() { return TipoDe(this) == SIMBOLO ? 1 : 0; }
int PTreeToken::EsSuma() { return TipoDe(this) == SUMA ? 1 : 0; }
int PTreeToken::EsVacio() { return TipoDe(this) == VACIO ? 1 : 0; }
int PTreeToken::EsExpresion() { return TipoDe(this) == EXPRESION ? 1 : 0; }
int PTreeToken::EsTermino() { return TipoDe(this) == TERMINO ? 1 : 0; }
int PTreeToken::EsFactor() { return TipoDe(this) == FACTOR ? 1 : 0; }

CString PTreeToken::ToString() { return Texto(this, TipoDe(this)); }
CString PTreeToken::ExpresionToString() { return Texto(this, EXPRESION); }
CString PTreeToken::TerminoToString() { return Texto(this, TERMINO); }
CString PTreeToken::FactorToString() { return Texto(this, FACTOR); }

namespace {

// Each node copied on the way down and appended to its parent's copy; null
// children stay null.
class CClonado : public CRecorrido<CClonado, PTreeToken*> {
 public:
  PTreeToken* PreVisita(PTreeToken* t, PTreeToken* padre, bool*) {
    PTreeToken* copia = new PTreeToken(t->token ? t->token->Clonar() : nullptr);
    if (padre) padre->hijos.AddTail(copia);
    return copia;
  }
  PTreeToken* VisitaCorta(PTreeToken*, PTreeToken* padre) {
    padre->hijos.AddTail(static_cast<void*>(nullptr));
    return nullptr;
  }
};

// One trace line per node, indented by its level; null children are
// skipped.
class CVolcado : public CRecorrido<CVolcado, SinResultado, int> {
 public:
  int PreVisita(PTreeToken* t, int sangria, bool*) {
    linea_ = CString('\t', sangria > 0 ? sangria : 0);
    if (t->token) linea_ += t->token->ToString();
    linea_ += '\n';
    TrazaTexto(linea_);
    return sangria + 1;
  }

 private:
  CString linea_;
};

}  // namespace

PTreeToken* PTreeToken::Clonar() { return CClonado().Recorrer(this, nullptr); }

void PTreeToken::Mostrar(int nivel) {
  if (TrazaActiva()) CVolcado().Recorrer(this, nivel);
}

void PTreeToken::AgregarHijo(PTreeToken* hijo) {
  if (hijo) hijos.AddTail(hijo);
}

void PTreeToken::BuildPTreeTokenSuma(PTreeToken* a, PTreeToken* b) {
  delete token;
  token = new Token(EXPRESION, CString());
  AgregarHijo(a);
  AgregarHijo(Hoja(SUMA));
  AgregarHijo(b);
}

PTreeToken* PTreeToken::BuildExpresion(PTreeToken* a, PTreeToken* b) {
  if (!a && !b) return nullptr;
  if (a && b) {
    PTreeToken* r = new PTreeToken();
    r->BuildPTreeTokenSuma(a, b);
    return r;
  }
  return Sobre(EXPRESION, a ? a : b);
}

// Kinds outside symbol, empty word, expression, term and factor (operator
// leaves, START, a node without token) are wrapped like a leaf.
PTreeToken* PTreeToken::BuildFactor(PTreeToken* t) {
  if (!t) return nullptr;
  switch (TipoDe(t)) {
    case FACTOR:
      return t;
    case EXPRESION: {
      PTreeToken* r = Hoja(FACTOR);
      r->AgregarHijo(Hoja(LPAR));
      r->AgregarHijo(t);
      r->AgregarHijo(Hoja(RPAR));
      return r;
    }
    case TERMINO:
      return BuildFactor(Sobre(EXPRESION, t));
    default:
      return Sobre(FACTOR, t);
  }
}

PTreeToken* PTreeToken::BuildTermino(PTreeToken* t) {
  if (!t) return nullptr;
  switch (TipoDe(t)) {
    case TERMINO:
      return t;
    case FACTOR:
      return Sobre(TERMINO, t);
    default:
      return BuildTermino(BuildFactor(t));
  }
}

PTreeToken* PTreeToken::BuildToken(PTreeToken* a, PTreeToken* b) {
  if (!a || !b) return nullptr;
  PTreeToken* izquierda = BuildTermino(a);
  PTreeToken* derecha = TipoDe(b) == TERMINO ? b : BuildFactor(b);
  PTreeToken* r = Hoja(TERMINO);
  r->AgregarHijo(izquierda);
  r->AgregarHijo(derecha);
  return r;
}

PTreeToken* PTreeToken::BuildUStart(PTreeToken* u) {
  if (!u) return Hoja(VACIO);
  if (TipoDe(u) == VACIO) return u;
  PTreeToken* r = Hoja(FACTOR);
  r->AgregarHijo(BuildFactor(u));
  r->AgregarHijo(Hoja(ASTERISCO));
  return r;
}

// Null when s or t is missing, and then nothing is taken (u included): the
// star of u is only built once the result is sure.
PTreeToken* PTreeToken::BuildSUTToken(PTreeToken* s, PTreeToken* u,
                                      PTreeToken* t) {
  if (!s || !t) return nullptr;
  return BuildToken(BuildToken(s, BuildUStart(u)), t);
}

// When s u* t is null (s or t missing), s, u and t stay the caller's.
PTreeToken* PTreeToken::BuildRSUTToken(PTreeToken* r, PTreeToken* s,
                                       PTreeToken* u, PTreeToken* t) {
  PTreeToken* d = BuildSUTToken(s, u, t);
  if (!r) return d;
  if (!d) return r;
  PTreeToken* suma = new PTreeToken();
  suma->BuildPTreeTokenSuma(r, d);
  return suma;
}
