// The expression parse tree: construction, builders, text, copy, dump and
// destruction, then its conversion to a finite automaton. Every walk keeps
// its own stack, so a tree may be nested as deeply as memory allows.
#include "expreg/ptreetoken.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/traza.h"
#include "visualaf/visualaf.h"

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
  // Sixteen bytes, so that the stack of a deep tree costs little memory
  // traffic: one word is the node (kNodo) or the output length before the
  // operand (kEstrella, kCierre).
  struct Tarea {
    uintptr_t valor;
    Paso paso;
    int tipo;  // kNodo: the kind the node is read as
    PTreeToken* nodo() const { return reinterpret_cast<PTreeToken*>(valor); }
    size_t marca() const { return static_cast<size_t>(valor); }
  };
  auto Nodo = [](PTreeToken* t, int tipo) {
    return Tarea{reinterpret_cast<uintptr_t>(t), kNodo, tipo};
  };
  auto Marca = [](Paso paso, size_t marca) {
    return Tarea{static_cast<uintptr_t>(marca), paso, 0};
  };
  std::vector<Tarea> pila;
  pila.push_back(Nodo(raiz, tipo));
  while (!pila.empty()) {
    Tarea tarea = pila.back();
    pila.pop_back();
    switch (tarea.paso) {
      case kMas:
        salida += '+';
        continue;
      case kEstrella:
        if (salida.size() != tarea.marca()) salida += '*';
        continue;
      case kCierre:
        if (salida.size() == tarea.marca()) {
          salida.pop_back();  // the operand printed nothing: no "("
        } else {
          salida += ')';
        }
        continue;
      case kNodo:
        break;
    }
    PTreeToken* t = tarea.nodo();
    if (!t) continue;
    int n = t->hijos.GetCount();
    auto Visitar = [&pila, &Nodo](PTreeToken* hijo) {
      if (hijo) pila.push_back(Nodo(hijo, TipoDe(hijo)));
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
          pila.push_back(Marca(kMas, 0));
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
          pila.push_back(Marca(kEstrella, salida.size()));
          Visitar(Primero(t));
        } else if (n == 3) {
          salida += '(';
          pila.push_back(Marca(kCierre, salida.size()));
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

// From a parse tree to a finite automaton with empty moves.
//
// Each leaf gives two states joined by its symbol; a sum adds a new initial
// and a new final state joined to both operands by empty moves, a
// concatenation joins the first operand's final state to the second's
// initial one, a star adds a new initial and final state around its operand.
//
// The step-by-step operations (SumaAutomatas, ConcatenaAutomatas,
// FactorEstrella) build a new automaton at every step, copying both operands:
// quadratic for a long chain. GetAutomata reaches exactly the same automaton
// (states, ids, names, flags, transitions, labels, alphabet, all in the same
// order) through a light form: every subtree's states, moves and symbols are
// threaded lists in shared arrays, so a step joins lists in constant time,
// and one automaton is built at the end.
namespace {

// "e %d" of n, written directly: a construction names millions of states.
CString Nombre(int n) {
  char texto[16] = {'e', ' '};
  char* fin = std::to_chars(texto + 2, texto + sizeof texto, n).ptr;
  return CString(texto, static_cast<int>(fin - texto));
}

// The counter wraps instead of overflowing; names stay distinct for far more
// states than memory holds.
int Tomar(int& n) {
  int actual = n;
  n = static_cast<int>(static_cast<unsigned>(n) + 1u);
  return actual;
}

CString SiguienteNombre(int& n) { return Nombre(Tomar(n)); }

PTreeToken* HijoEn(PTreeToken* t, int indice) {
  POSITION pos = t->hijos.FindIndex(indice);
  return pos ? static_cast<PTreeToken*>(t->hijos.GetAt(pos)) : nullptr;
}
PTreeToken* PrimerHijo(PTreeToken* t) { return HijoEn(t, 0); }
PTreeToken* UltimoHijo(PTreeToken* t) {
  return static_cast<PTreeToken*>(t->hijos.GetTail());
}

const CString kSinSimbolo;  // the label of an empty move

// The light form of the automata of one construction.
class CFormaLigera {
 public:
  // A list threaded through one of the arrays: first and last index.
  struct Lista {
    int cabeza = -1;
    int cola = -1;
  };
  // The automaton of a subtree; nulo when the subtree gives none.
  struct Fragmento {
    bool nulo = true;
    int inicial = -1;
    int final = -1;
    Lista estados, movimientos, simbolos;
  };

  Fragmento Simbolo(const CString* s, int& n) {
    Fragmento r;
    r.nulo = false;
    r.inicial = NuevoEstado(r.estados, n);
    r.final = NuevoEstado(r.estados, n);
    NuevoMovimiento(r.movimientos, r.inicial, r.final, s);
    simbolos_.push_back({s, -1});
    Anexar(r.simbolos, static_cast<int>(simbolos_.size()) - 1, simbolos_);
    return r;
  }

  // x + y with x's states first, as SumaAutomatas(x, y).
  Fragmento Suma(const Fragmento& x, const Fragmento& y, int& n) {
    Fragmento r = Juntar(x, y);
    r.inicial = NuevoEstado(r.estados, n);
    r.final = NuevoEstado(r.estados, n);
    NuevoMovimiento(r.movimientos, r.inicial, x.inicial, &kSinSimbolo);
    NuevoMovimiento(r.movimientos, r.inicial, y.inicial, &kSinSimbolo);
    NuevoMovimiento(r.movimientos, x.final, r.final, &kSinSimbolo);
    NuevoMovimiento(r.movimientos, y.final, r.final, &kSinSimbolo);
    return r;
  }

  Fragmento Concatenacion(const Fragmento& x, const Fragmento& y) {
    Fragmento r = Juntar(x, y);
    NuevoMovimiento(r.movimientos, x.final, y.inicial, &kSinSimbolo);
    r.inicial = x.inicial;
    r.final = y.final;
    return r;
  }

  Fragmento Estrella(const Fragmento& a, int& n) {
    Fragmento r = a;
    r.inicial = NuevoEstado(r.estados, n);
    r.final = NuevoEstado(r.estados, n);
    NuevoMovimiento(r.movimientos, a.final, a.inicial, &kSinSimbolo);
    NuevoMovimiento(r.movimientos, r.inicial, a.inicial, &kSinSimbolo);
    NuevoMovimiento(r.movimientos, a.final, r.final, &kSinSimbolo);
    NuevoMovimiento(r.movimientos, r.inicial, r.final, &kSinSimbolo);
    return r;
  }

  // The automaton of a fragment, owned by the caller. Its states' names are
  // distinct (the counter only grows) and no two of its moves join the same
  // pair of states (every step joins a fresh state, or a final state, which
  // has no move leaving it yet, to another state), so AddEstado and
  // AddTransicion would find nothing to merge: the states and moves are
  // appended as those operations would add them, without their lookups.
  CVisualAF* Automata(const Fragmento& f) {
    CVisualAF* af = new CVisualAF();
    for (int i = f.simbolos.cabeza; i >= 0; i = simbolos_[i].siguiente)
      af->AddCadena(*simbolos_[i].texto);
    std::vector<int> ids(estados_.size(), -1);
    CPtrList* estados = af->GetEstados();
    for (int i = f.estados.cabeza; i >= 0; i = estados_[i].siguiente) {
      CVisualEstado* e = new CVisualEstado();
      e->id = estados->GetCount();
      e->nombre = Nombre(estados_[i].numero);
      e->esInicial = i == f.inicial ? 1 : 0;
      e->esFinal = i == f.final ? 1 : 0;
      ids[i] = e->id;
      estados->AddTail(e);
    }
    CPtrList* transiciones = af->GetTransiciones();
    for (int i = f.movimientos.cabeza; i >= 0; i = movimientos_[i].siguiente) {
      const Movimiento& m = movimientos_[i];
      CVisualTransicion* t = new CVisualTransicion();
      t->id = transiciones->GetCount();
      t->idOrigen = ids[m.origen];
      t->idDestino = ids[m.destino];
      t->etiquetas.AddTail(*m.etiqueta);
      transiciones->AddTail(t);
    }
    return af;
  }

 private:
  struct Estado {
    int numero;
    int siguiente;
  };
  struct Movimiento {
    int origen;
    int destino;
    const CString* etiqueta;
    int siguiente;
  };
  struct Entrada {
    const CString* texto;
    int siguiente;
  };

  template <typename T>
  static void Anexar(Lista& l, int i, std::vector<T>& arreglo) {
    if (l.cola >= 0)
      arreglo[l.cola].siguiente = i;
    else
      l.cabeza = i;
    l.cola = i;
  }
  template <typename T>
  static Lista Unir(Lista a, Lista b, std::vector<T>& arreglo) {
    if (a.cabeza < 0) return b;
    if (b.cabeza < 0) return a;
    arreglo[a.cola].siguiente = b.cabeza;
    return {a.cabeza, b.cola};
  }

  int NuevoEstado(Lista& l, int& n) {
    estados_.push_back({Tomar(n), -1});
    int i = static_cast<int>(estados_.size()) - 1;
    Anexar(l, i, estados_);
    return i;
  }
  void NuevoMovimiento(Lista& l, int origen, int destino, const CString* s) {
    movimientos_.push_back({origen, destino, s, -1});
    Anexar(l, static_cast<int>(movimientos_.size()) - 1, movimientos_);
  }

  // x's lists followed by y's; the operands are used up.
  Fragmento Juntar(const Fragmento& x, const Fragmento& y) {
    Fragmento r;
    r.nulo = false;
    r.estados = Unir(x.estados, y.estados, estados_);
    r.movimientos = Unir(x.movimientos, y.movimientos, movimientos_);
    r.simbolos = Unir(x.simbolos, y.simbolos, simbolos_);
    return r;
  }

  std::vector<Estado> estados_;
  std::vector<Movimiento> movimientos_;
  std::vector<Entrada> simbolos_;
};

}  // namespace

// The node rules, walked with an explicit stack: a node that passes one
// child's automaton through is replaced by that child on the stack; a sum,
// concatenation or star waits for its operands' fragments.
CVisualAF* PTreeToken::GetAutomata(int& n) {
  enum Operacion { kNinguna, kSuma, kConcatenacion, kEstrella };
  struct Marco {
    PTreeToken* nodo;
    Operacion operacion;
    int fase;  // operands converted so far
  };
  using Fragmento = CFormaLigera::Fragmento;
  CFormaLigera forma;
  std::vector<Marco> pila;
  std::vector<Fragmento> hechos;
  pila.push_back({this, kNinguna, 0});
  while (!pila.empty()) {
    Marco& m = pila.back();
    PTreeToken* t = m.nodo;
    if (m.operacion == kNinguna) {
      int hijos = t ? t->hijos.GetCount() : 0;
      int tipo = t && t->token ? t->token->tipo : -1;
      PTreeToken* paso = nullptr;  // the child passed through, if any
      bool nulo = false;
      switch (tipo) {
        case SIMBOLO:
        case VACIO:
          pila.pop_back();
          hechos.push_back(forma.Simbolo(
              tipo == SIMBOLO ? &t->token->valor : &kSinSimbolo, n));
          continue;
        case START:
          if (hijos == 2)
            paso = PrimerHijo(t);
          else
            nulo = true;
          break;
        case EXPRESION:
        case TERMINO:
          if (hijos == 1)
            paso = PrimerHijo(t);
          else if (hijos == 2 || hijos == 3)
            m.operacion = tipo == EXPRESION ? kSuma : kConcatenacion;
          else
            nulo = true;
          break;
        case FACTOR:
          if (hijos == 1)
            paso = PrimerHijo(t);
          else if (hijos == 2)
            m.operacion = kEstrella;
          else if (hijos == 3)
            paso = HijoEn(t, 1);
          else
            nulo = true;
          break;
        default:
          nulo = true;
          break;
      }
      if (paso) {
        m.nodo = paso;
      } else if (nulo) {
        pila.pop_back();
        hechos.push_back(Fragmento());
      } else {
        m.fase = 1;
        pila.push_back({PrimerHijo(t), kNinguna, 0});
      }
      continue;
    }
    if (m.operacion != kEstrella && m.fase == 1) {
      m.fase = 2;
      pila.push_back({UltimoHijo(t), kNinguna, 0});
      continue;
    }
    Operacion operacion = m.operacion;
    pila.pop_back();
    if (operacion == kEstrella) {
      Fragmento a = hechos.back();
      hechos.pop_back();
      hechos.push_back(a.nulo ? Fragmento() : forma.Estrella(a, n));
      continue;
    }
    Fragmento ultimo = hechos.back();
    hechos.pop_back();
    Fragmento primero = hechos.back();
    hechos.pop_back();
    if (primero.nulo || ultimo.nulo) {
      hechos.push_back(Fragmento());
    } else if (operacion == kSuma) {
      hechos.push_back(forma.Suma(ultimo, primero, n));
    } else {
      hechos.push_back(forma.Concatenacion(primero, ultimo));
    }
  }
  return hechos.back().nulo ? nullptr : forma.Automata(hechos.back());
}

// --- The step-by-step rules ------------------------------------------------
// Each converts its node's operands with GetAutomata and combines them with
// the automaton operations, destroying the operands it no longer needs. An
// operand that gives no automaton makes the result null.

namespace {

CVisualAF* AutomataDe(PTreeToken* t, int& n) {
  return t ? t->GetAutomata(n) : nullptr;
}

}  // namespace

CVisualAF* PTreeToken::GetAutomataFromStart(int& n) {
  return hijos.GetCount() == 2 ? AutomataDe(PrimerHijo(this), n) : nullptr;
}

namespace {

// A sum or concatenation node: one child is that child's automaton; with two
// or three, the first and last are converted (in that order) and combined.
template <typename Combinar>
CVisualAF* AutomataBinario(PTreeToken* t, int& n, Combinar combinar) {
  int cuenta = t->hijos.GetCount();
  if (cuenta == 1) return AutomataDe(PrimerHijo(t), n);
  if (cuenta != 2 && cuenta != 3) return nullptr;
  CVisualAF* a1 = AutomataDe(PrimerHijo(t), n);
  CVisualAF* a2 = AutomataDe(UltimoHijo(t), n);
  CVisualAF* r = a1 && a2 ? combinar(a1, a2) : nullptr;
  delete a1;
  delete a2;
  return r;
}

}  // namespace

CVisualAF* PTreeToken::GetAutomataFromExpresion(int& n) {
  return AutomataBinario(this, n, [this, &n](CVisualAF* a1, CVisualAF* a2) {
    return SumaAutomatas(a2, a1, n);
  });
}

CVisualAF* PTreeToken::GetAutomataFromTermino(int& n) {
  return AutomataBinario(this, n, [this, &n](CVisualAF* a1, CVisualAF* a2) {
    return ConcatenaAutomatas(a1, a2, n);
  });
}

CVisualAF* PTreeToken::GetAutomataFromFactor(int& n) {
  switch (hijos.GetCount()) {
    case 1:
      return AutomataDe(PrimerHijo(this), n);
    case 2: {
      CVisualAF* a = AutomataDe(PrimerHijo(this), n);
      return a ? FactorEstrella(a, n) : nullptr;
    }
    case 3:
      return AutomataDe(HijoEn(this, 1), n);
    default:
      return nullptr;
  }
}

CVisualAF* PTreeToken::GetAutomataFromSimbolo(CString s, int& n) {
  CVisualAF* a = new CVisualAF();
  CString p = SiguienteNombre(n);
  CString q = SiguienteNombre(n);
  a->AddCadena(s);
  a->AddEstado(p, 1, 0);
  a->AddEstado(q, 0, 1);
  a->AddTransicion(p, q, s);
  return a;
}

CVisualAF* PTreeToken::SumaAutomatas(CVisualAF* x, CVisualAF* y, int& n) {
  CString ix = x->GetNombreInicial();
  CString fx = x->GetNombrePrimerFinal();
  CString iy = y->GetNombreInicial();
  CString fy = y->GetNombrePrimerFinal();
  CVisualAF* r = new CVisualAF();
  r->AgregarAutomata(x);
  r->AgregarAutomata(y);
  CString p = SiguienteNombre(n);
  CString q = SiguienteNombre(n);
  r->AddEstado(p, 1, 0);
  r->AddEstado(q, 0, 1);
  r->AddTransicion(p, ix, kSinSimbolo);
  r->AddTransicion(p, iy, kSinSimbolo);
  r->AddTransicion(fx, q, kSinSimbolo);
  r->AddTransicion(fy, q, kSinSimbolo);
  return r;
}

CVisualAF* PTreeToken::ConcatenaAutomatas(CVisualAF* x, CVisualAF* y, int&) {
  CString ix = x->GetNombreInicial();
  CString fx = x->GetNombrePrimerFinal();
  CString iy = y->GetNombreInicial();
  CString fy = y->GetNombrePrimerFinal();
  CVisualAF* r = new CVisualAF();
  r->AgregarAutomata(x);
  r->AgregarAutomata(y);
  r->AddTransicion(fx, iy, kSinSimbolo);
  if (CVisualEstado* e = r->GetEstado(ix)) e->esInicial = 1;
  if (CVisualEstado* e = r->GetEstado(fy)) e->esFinal = 1;
  return r;
}

CVisualAF* PTreeToken::FactorEstrella(CVisualAF* a, int& n) {
  CString i = a->GetNombreInicial();
  CString f = a->GetNombrePrimerFinal();
  a->SetNormalizar();
  CString p = SiguienteNombre(n);
  CString q = SiguienteNombre(n);
  a->AddEstado(p, 1, 0);
  a->AddEstado(q, 0, 1);
  a->AddTransicion(f, i, kSinSimbolo);
  a->AddTransicion(p, i, kSinSimbolo);
  a->AddTransicion(f, q, kSinSimbolo);
  a->AddTransicion(p, q, kSinSimbolo);
  return a;
}
