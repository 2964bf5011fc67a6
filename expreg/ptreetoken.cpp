// The expression parse tree: construction, builders, copy, dump and
// destruction (the text walk is in expreg/texto.cpp, the conversion to a
// finite automaton in expreg/conversion.cpp). This file's external interface
// is PTreeToken, declared in expreg/ptreetoken.h. Every walk goes through the
// tree walker (expreg/recorrido.h), and destruction through the nodes' own
// child cells, so a tree may be nested as deeply as memory allows.
#include "expreg/ptreetoken.h"

#include <cstddef>
#include <utility>

#include "expreg/recorrido.h"
#include "expreg/texto.h"
#include "plataforma/traza.h"

int PTreeToken::cantidad = 0;

namespace {

PTreeToken* Hoja(int tipo) {
  return new PTreeToken(new Token(tipo, CString()));
}

// Operator leaves and parentheses carry no text of their own: the walks
// read their parents' kind and step over them. They sit on the pool's pages
// set apart, with their tokens and (unless first, which every walk reads to
// reach the rest) their cells, so that the nodes the walks read lie densely.
bool EsOperador(int tipo) {
  return tipo == SUMA || tipo == CONCATENA || tipo == ASTERISCO ||
         tipo == LPAR || tipo == RPAR;
}

// Built in place, the empty text straight into the token (forwarded through
// NuevoAparte it would be moved twice); neither constructor throws.
PTreeToken* Operador(int tipo) {
  Token* t =
      new (TRAMORA_RESERVA_TOMAR_APARTE(sizeof(Token))) Token(tipo, CString());
  return new (TRAMORA_RESERVA_TOMAR_APARTE(sizeof(PTreeToken))) PTreeToken(t);
}

void AgregarOperador(PTreeToken* padre, PTreeToken* hoja) {
  if (padre->hijos.IsEmpty())
    padre->hijos.AddTail(hoja);
  else
    padre->hijos.AddTailAparte(hoja);
}

// A node of the kind with the one child.
PTreeToken* Sobre(int tipo, PTreeToken* hijo) {
  PTreeToken* r = Hoja(tipo);
  r->AgregarHijo(hijo);
  return r;
}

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

void TrazarBorrado(PTreeToken* t) {
  TrazaTexto(CString("Borrando:") +
             (t->token ? t->token->ToString() : CString()) + "\n");
}

// The nodes below a node, taken apart through their own child cells
// (CListaEnlazada::Desarmar): each is traced when the trace is on and its
// token destroyed, its children come next, and then its block is given
// back. Its destructor is not run: all it would do is what this has
// done, on an empty list.
//
// Last child first, the nodes (with their tokens, carved right before
// them) and the cells are met in falling addresses, but as two runs among
// jumps back to nodes left waiting: each node fetches what lies a little
// further down both runs, the nodes a few dozen steps on.
template <bool kDesdeElFinal>
void Desarmar(CPtrList* hijos, bool traza) {
  constexpr std::ptrdiff_t kAdelanto = 1536;
  hijos->Desarmar<kDesdeElFinal>(
      [traza](void* p) -> CPtrList* {
        PTreeToken* t = static_cast<PTreeToken*>(p);
        if (!t) return nullptr;
        if (kDesdeElFinal) {
          __builtin_prefetch(reinterpret_cast<char*>(t) - kAdelanto);
          if (POSITION c = t->hijos.GetHeadPosition())
            __builtin_prefetch(reinterpret_cast<char*>(c) - kAdelanto);
        }
        if (traza) TrazarBorrado(t);
        delete t->token;
        return &t->hijos;
      },
      [](void* p) {
        if (!p) return;
        --PTreeToken::cantidad;
        PTreeToken::operator delete(p, sizeof(PTreeToken));
      });
}

}  // namespace

// No walk and no stack: the subtrees go through Desarmar. With the trace
// on, nodes go in the order of a recursive destruction, first child first,
// each traced before its subtree. Otherwise the order is free, and nodes
// go last child first: a tree built bottom up (each node after its
// operands, as the reader and the builders make them) is then met in
// falling addresses within each page of nodes, tokens and cells. (Which
// way a tree was built cannot be read from addresses across pages: pages
// come back for reuse in any order.)
PTreeToken::~PTreeToken() {
  --cantidad;
  const bool traza = TrazaActiva();
  if (traza) TrazarBorrado(this);
  delete token;
  token = nullptr;
  if (hijos.IsEmpty()) return;
  if (traza)
    Desarmar<false>(&hijos, true);
  else
    Desarmar<true>(&hijos, false);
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
    PTreeToken* copia;
    if (EsOperador(TipoDe(t))) {
      copia = NuevoAparte<PTreeToken>(NuevoAparte<Token>(*t->token));
      if (padre) AgregarOperador(padre, copia);
      return copia;
    }
    copia = new PTreeToken(t->token ? t->token->Clonar() : nullptr);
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
  if (TrazaActiva()) CVolcado().Recorrer(this, nivel, kSinLeer);
}

void PTreeToken::AgregarHijo(PTreeToken* hijo) {
  if (hijo) hijos.AddTail(hijo);
}

void PTreeToken::BuildPTreeTokenSuma(PTreeToken* a, PTreeToken* b) {
  delete token;
  token = new Token(EXPRESION, CString());
  AgregarHijo(a);
  AgregarOperador(this, Operador(SUMA));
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
      AgregarOperador(r, Operador(LPAR));
      r->AgregarHijo(t);
      AgregarOperador(r, Operador(RPAR));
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
  AgregarOperador(r, Operador(ASTERISCO));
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
