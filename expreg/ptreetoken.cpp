// The expression parse tree: construction, builders, text, copy, dump and
// destruction. Every walk keeps its own stack, so a tree may be nested as
// deeply as memory allows.
#include "expreg/ptreetoken.h"

#include <string>
#include <utility>
#include <vector>

#include "plataforma/traza.h"

int PTreeToken::cantidad = 0;

namespace {

PTreeToken* Hoja(int tipo) { return new PTreeToken(new Token(tipo, "")); }

int TipoDe(const PTreeToken* t) { return t->token ? t->token->tipo : -1; }

PTreeToken* Hijo(PTreeToken* t, int indice) {
  POSITION pos = t->hijos.FindIndex(indice);
  return pos ? static_cast<PTreeToken*>(t->hijos.GetAt(pos)) : nullptr;
}
PTreeToken* Primero(PTreeToken* t) {
  return static_cast<PTreeToken*>(t->hijos.GetHead());
}
PTreeToken* Ultimo(PTreeToken* t) {
  return static_cast<PTreeToken*>(t->hijos.GetTail());
}

// Writes the text of the tree rooted at raiz, read as a node of kind tipo,
// at the end of salida. Output-linear: the wrappers that print nothing
// around an empty operand (the star, the parentheses) look at whether their
// operand wrote anything, and take back their opening text if it did not.
void EscribirTexto(PTreeToken* raiz, int tipo, std::string& salida) {
  enum Paso { kNodo, kMas, kEstrella, kCierre };
  struct Tarea {
    Paso paso;
    PTreeToken* nodo;
    int tipo;      // kNodo: the kind the node is read as
    size_t marca;  // kEstrella, kCierre: output length before the operand
  };
  std::vector<Tarea> pila;
  pila.push_back({kNodo, raiz, tipo, 0});
  while (!pila.empty()) {
    Tarea tarea = pila.back();
    pila.pop_back();
    switch (tarea.paso) {
      case kMas:
        salida += '+';
        continue;
      case kEstrella:
        if (salida.size() != tarea.marca) salida += '*';
        continue;
      case kCierre:
        if (salida.size() == tarea.marca) {
          salida.pop_back();  // the operand printed nothing: no "("
        } else {
          salida += ')';
        }
        continue;
      case kNodo:
        break;
    }
    PTreeToken* t = tarea.nodo;
    if (!t) continue;
    int n = t->hijos.GetCount();
    auto Visitar = [&pila](PTreeToken* hijo) {
      if (hijo) pila.push_back({kNodo, hijo, TipoDe(hijo), 0});
    };
    switch (tarea.tipo) {
      case SIMBOLO:
        salida += t->token->valor.Std();
        break;
      case EXPRESION:
        if (n == 1) {
          Visitar(Primero(t));
        } else if (n == 3) {
          Visitar(Ultimo(t));
          pila.push_back({kMas, nullptr, 0, 0});
          Visitar(Primero(t));
        }
        break;
      case TERMINO:
        if (n == 1) {
          Visitar(Primero(t));
        } else if (n == 2) {
          Visitar(Ultimo(t));
          Visitar(Primero(t));
        }
        break;
      case FACTOR:
        if (n == 1) {
          Visitar(Primero(t));
        } else if (n == 2) {
          pila.push_back({kEstrella, nullptr, 0, salida.size()});
          Visitar(Primero(t));
        } else if (n == 3) {
          salida += '(';
          pila.push_back({kCierre, nullptr, 0, salida.size()});
          Visitar(Hijo(t, 1));
        }
        break;
      default:  // no token, the empty word, operators, START: nothing
        break;
    }
  }
}

CString Texto(PTreeToken* raiz, int tipo) {
  std::string salida;
  EscribirTexto(raiz, tipo, salida);
  return CString(std::move(salida));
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

// Nodes are destroyed in the order of a recursive destruction (this node's
// line and token, then each child's subtree, first to last), but each node
// is detached from its children before it goes, so no destructor nests.
PTreeToken::~PTreeToken() {
  --cantidad;
  if (TrazaActiva()) {
    TrazaTexto(CString("Borrando:") + (token ? token->ToString() : CString()) +
               "\n");
  }
  delete token;
  token = nullptr;
  if (hijos.IsEmpty()) return;
  std::vector<PTreeToken*> pendientes;
  auto Apilar = [&pendientes](CPtrList& lista) {
    for (POSITION pos = lista.GetTailPosition(); pos;)
      pendientes.push_back(static_cast<PTreeToken*>(lista.GetPrev(pos)));
    lista.RemoveAll();
  };
  Apilar(hijos);
  while (!pendientes.empty()) {
    PTreeToken* t = pendientes.back();
    pendientes.pop_back();
    if (!t) continue;
    Apilar(t->hijos);
    delete t;
  }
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

PTreeToken* PTreeToken::Clonar() {
  std::vector<std::pair<PTreeToken*, PTreeToken*>> pendientes;
  auto Copia = [](PTreeToken* t) {
    return new PTreeToken(t->token ? t->token->Clonar() : nullptr);
  };
  PTreeToken* raiz = Copia(this);
  pendientes.emplace_back(this, raiz);
  while (!pendientes.empty()) {
    auto [original, copia] = pendientes.back();
    pendientes.pop_back();
    for (POSITION pos = original->hijos.GetHeadPosition(); pos;) {
      PTreeToken* hijo = static_cast<PTreeToken*>(original->hijos.GetNext(pos));
      PTreeToken* nuevo = hijo ? Copia(hijo) : nullptr;
      copia->hijos.AddTail(nuevo);
      if (nuevo) pendientes.emplace_back(hijo, nuevo);
    }
  }
  return raiz;
}

void PTreeToken::Mostrar(int nivel) {
  if (!TrazaActiva()) return;
  std::vector<std::pair<PTreeToken*, int>> pendientes;
  pendientes.emplace_back(this, nivel);
  CString linea;
  while (!pendientes.empty()) {
    auto [t, sangria] = pendientes.back();
    pendientes.pop_back();
    linea = CString('\t', sangria > 0 ? sangria : 0);
    if (t->token) linea += t->token->ToString();
    linea += '\n';
    TrazaTexto(linea);
    for (POSITION pos = t->hijos.GetTailPosition(); pos;) {
      PTreeToken* hijo = static_cast<PTreeToken*>(t->hijos.GetPrev(pos));
      if (hijo) pendientes.emplace_back(hijo, sangria + 1);
    }
  }
}

void PTreeToken::AgregarHijo(PTreeToken* hijo) {
  if (hijo) hijos.AddTail(hijo);
}

void PTreeToken::BuildPTreeTokenSuma(PTreeToken* a, PTreeToken* b) {
  delete token;
  token = new Token(EXPRESION, "");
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
  PTreeToken* r = Hoja(EXPRESION);
  r->AgregarHijo(a ? a : b);
  return r;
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
    case TERMINO: {
      PTreeToken* e = Hoja(EXPRESION);
      e->AgregarHijo(t);
      return BuildFactor(e);
    }
    default: {
      PTreeToken* r = Hoja(FACTOR);
      r->AgregarHijo(t);
      return r;
    }
  }
}

PTreeToken* PTreeToken::BuildTermino(PTreeToken* t) {
  if (!t) return nullptr;
  switch (TipoDe(t)) {
    case TERMINO:
      return t;
    case FACTOR: {
      PTreeToken* r = Hoja(TERMINO);
      r->AgregarHijo(t);
      return r;
    }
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
