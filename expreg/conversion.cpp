// The conversion of parse trees to finite automata with empty moves:
// GetAutomata through a light form of the automaton, and the step-by-step
// rules. This file's external interface is PTreeToken, declared in
// expreg/ptreetoken.h.
#include <bitset>
#include <charconv>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <vector>

#include "expreg/ptreetoken.h"
#include "expreg/recorrido.h"
#include "visualaf/visualaf.h"

namespace {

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

}  // namespace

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

// "e %d" of n, written directly and made in place of the empty name given,
// without a temporary to move from: a construction names millions of states.
void Nombrar(CString* nombre, int n) {
  char texto[16] = {'e', ' '};
  char* fin = std::to_chars(texto + 2, texto + sizeof texto, n).ptr;
  nombre->~CString();
  new (nombre) CString(texto, static_cast<int>(fin - texto));
}

CString Nombre(int n) {
  CString r;
  Nombrar(&r, n);
  return r;
}

// The counter wraps instead of overflowing; names stay distinct for far more
// states than memory holds.
int Tomar(int& n) {
  int actual = n;
  n = static_cast<int>(static_cast<unsigned>(n) + 1u);
  return actual;
}

CString SiguienteNombre(int& n) { return Nombre(Tomar(n)); }

const CString kSinSimbolo;  // the label of an empty move
const CString kVacia;       // the label of an empty-word leaf's move

// An array of plain entries grown by realloc: a large one is extended in
// place (its pages remapped) instead of copied to a new block at every
// doubling, which for a long expression moved megabytes.
template <typename T>
class CArregloPlano {
  static_assert(std::is_trivially_copyable<T>::value, "entries are bytes");

 public:
  CArregloPlano() = default;
  CArregloPlano(const CArregloPlano&) = delete;
  CArregloPlano& operator=(const CArregloPlano&) = delete;
  ~CArregloPlano() { std::free(datos_); }

  void push_back(const T& v) {
    if (cantidad_ == capacidad_) Crecer();
    datos_[cantidad_++] = v;
  }
  size_t size() const { return cantidad_; }
  T& operator[](size_t i) { return datos_[i]; }

 private:
  void Crecer() {
    // Room for a small expression from the start.
    size_t nueva = capacidad_ ? 2 * capacidad_ : 64;
    void* p = std::realloc(datos_, nueva * sizeof(T));
    if (!p) throw std::bad_alloc();
    datos_ = static_cast<T*>(p);
    capacidad_ = nueva;
  }

  T* datos_ = nullptr;
  size_t cantidad_ = 0;
  size_t capacidad_ = 0;
};

// The light form of the automata of one construction.
class CFormaLigera {
 public:
  // A list threaded through one of the arrays: first and last index.
  struct Lista {
    int cabeza = -1;
    int cola = -1;
  };
  // The automaton of a subtree, with no initial state when the subtree
  // gives none.
  struct Fragmento {
    int inicial = -1;
    int final = -1;
    Lista estados, movimientos;
    bool Nulo() const { return inicial < 0; }
  };

  // The leaf's move is labelled by s itself (the empty word's by its own
  // mark), which tells it from the empty moves the steps add.
  Fragmento Simbolo(const CString* s, int& n) {
    Fragmento r;
    r.inicial = NuevoEstado(r.estados, n);
    r.final = NuevoEstado(r.estados, n);
    NuevoMovimiento(r.movimientos, r.inicial, r.final, s ? s : &kVacia);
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
    // Once named, a state's entry keeps its id in place of its number (a
    // form gives one automaton).
    CPtrList* estados = af->GetEstados();
    int id = 0;
    for (int i = f.estados.cabeza; i >= 0; i = estados_[i].siguiente) {
      CVisualEstado* e = new CVisualEstado();
      e->id = id;
      Nombrar(&e->nombre, estados_[i].numero);
      e->esInicial = i == f.inicial ? 1 : 0;
      e->esFinal = i == f.final ? 1 : 0;
      estados_[i].numero = id++;
      estados->AddTail(e);
    }
    // The alphabet is the leaves' symbols in the order of their moves, each
    // once. The empty word and one-byte symbols (nearly every leaf) are
    // decided here and appended directly; AddCadena, whose index is brought
    // up to date from the list, decides every other symbol.
    std::bitset<257> vistos;
    CStringList* alfabeto = af->GetAlfabeto();
    CPtrList* transiciones = af->GetTransiciones();
    id = 0;
    for (int i = f.movimientos.cabeza; i >= 0; i = movimientos_[i].siguiente) {
      const Movimiento& m = movimientos_[i];
      if (m.etiqueta != &kSinSimbolo) {
        const CString& s = *m.etiqueta;
        int largo = s.GetLength();
        size_t clave = largo == 0 ? 256 : static_cast<unsigned char>(s[0]);
        if (largo > 1) {
          af->AddCadena(s);
        } else if (!vistos.test(clave)) {
          vistos.set(clave);
          alfabeto->AddTail(s);
        }
      }
      CVisualTransicion* t = new CVisualTransicion();
      t->id = id++;
      t->idOrigen = estados_[m.origen].numero;
      t->idDestino = estados_[m.destino].numero;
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

  template <typename T>
  static void Anexar(Lista& l, int i, CArregloPlano<T>& arreglo) {
    if (l.cola >= 0)
      arreglo[l.cola].siguiente = i;
    else
      l.cabeza = i;
    l.cola = i;
  }
  template <typename T>
  static Lista Unir(Lista a, Lista b, CArregloPlano<T>& arreglo) {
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
    r.estados = Unir(x.estados, y.estados, estados_);
    r.movimientos = Unir(x.movimientos, y.movimientos, movimientos_);
    return r;
  }

  CArregloPlano<Estado> estados_;
  CArregloPlano<Movimiento> movimientos_;
};

}  // namespace

namespace {

// How a node's automaton comes from its operands.
enum Regla {
  kNula,           // none: a node of no kind or of the wrong size
  kHoja,           // a symbol or the empty word: its own two states
  kPaso,           // the automaton of its one operand
  kSuma,           // of its first and last child
  kConcatenacion,  // of its first and last child
  kEstrella        // of its first child
};

Regla ReglaDe(PTreeToken* t) {
  int n = t->hijos.GetCount();
  switch (TipoDe(t)) {
    case SIMBOLO:
    case VACIO:
      return kHoja;
    case START:
      return n == 2 ? kPaso : kNula;
    case EXPRESION:
    case TERMINO:
      if (n == 1) return kPaso;
      if (n != 2 && n != 3) return kNula;
      return TipoDe(t) == EXPRESION ? kSuma : kConcatenacion;
    case FACTOR:
      if (n == 1 || n == 3) return kPaso;
      return n == 2 ? kEstrella : kNula;
    default:
      return kNula;
  }
}

// The node rules over the light form: a sum, concatenation or star combines
// its operands' fragments once they are done. A node's rule is worked out
// once, on the way down, and is all that its frame keeps.
class CConversion
    : public CRecorrido<CConversion, CFormaLigera::Fragmento, Regla> {
 public:
  using Fragmento = CFormaLigera::Fragmento;
  CConversion(CFormaLigera& forma, int& n) : forma_(forma), n_(n) {}

  Regla PreVisita(PTreeToken* t, Regla, bool*) { return regla_ = ReglaDe(t); }
  // Asked right after the pre-visit of the same node.
  void Operandos(PTreeToken* t, std::vector<PTreeToken*>* operandos) {
    switch (regla_) {
      case kPaso:
        // A factor in parentheses passes its middle child on.
        operandos->push_back(t->hijos.GetCount() == 3 ? Hijo(t, 1)
                                                      : Primero(t));
        break;
      case kSuma:
      case kConcatenacion:
        operandos->push_back(Primero(t));
        operandos->push_back(Ultimo(t));
        break;
      case kEstrella:
        operandos->push_back(Primero(t));
        break;
      default:
        break;
    }
  }
  // Each rule's operands were pushed by Operandos; the count is checked all
  // the same, so that no path reads a result that is not there.
  Fragmento PostVisita(PTreeToken* t, Regla, Regla regla, Fragmento* r,
                       int cantidad) {
    if (regla == kHoja)
      return forma_.Simbolo(TipoDe(t) == SIMBOLO ? &t->token->valor : nullptr,
                            n_);
    if (cantidad == 0) return Fragmento();
    switch (regla) {
      case kPaso:
        return r[0];
      case kSuma:
        if (cantidad < 2 || r[0].Nulo() || r[1].Nulo()) return Fragmento();
        return forma_.Suma(r[1], r[0], n_);
      case kConcatenacion:
        if (cantidad < 2 || r[0].Nulo() || r[1].Nulo()) return Fragmento();
        return forma_.Concatenacion(r[0], r[1]);
      case kEstrella:
        return r[0].Nulo() ? Fragmento() : forma_.Estrella(r[0], n_);
      default:
        return Fragmento();
    }
  }
  // A missing child gives no automaton.
  Fragmento VisitaCorta(PTreeToken*, Regla) { return Fragmento(); }

 private:
  CFormaLigera& forma_;
  int& n_;
  Regla regla_ = kNula;  // of the node just entered
};

}  // namespace

CVisualAF* PTreeToken::GetAutomata(int& n) {
  CFormaLigera forma;
  CFormaLigera::Fragmento f = CConversion(forma, n).Recorrer(this, kNula);
  return f.Nulo() ? nullptr : forma.Automata(f);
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
  return hijos.GetCount() == 2 ? AutomataDe(Primero(this), n) : nullptr;
}

namespace {

// A sum or concatenation node: one child is that child's automaton; with two
// or three, the first and last are converted (in that order) and combined.
template <typename Combinar>
CVisualAF* AutomataBinario(PTreeToken* t, int& n, Combinar combinar) {
  int cuenta = t->hijos.GetCount();
  if (cuenta == 1) return AutomataDe(Primero(t), n);
  if (cuenta != 2 && cuenta != 3) return nullptr;
  CVisualAF* a1 = AutomataDe(Primero(t), n);
  CVisualAF* a2 = AutomataDe(Ultimo(t), n);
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
      return AutomataDe(Primero(this), n);
    case 2: {
      CVisualAF* a = AutomataDe(Primero(this), n);
      return a ? FactorEstrella(a, n) : nullptr;
    }
    case 3:
      return AutomataDe(Hijo(this, 1), n);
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
