// The conversion of parse trees to finite automata with empty moves:
// GetAutomata through a light form of the automaton, and the step-by-step
// rules. This file's external interface is PTreeToken, declared in
// expreg/ptreetoken.h, and AutomataDeArbol, declared in expreg/conversion.h
// (internal).
#include "expreg/conversion.h"

#include <bitset>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <vector>

#include "expreg/recorrido.h"
#include "visualaf/visualaf.h"

namespace {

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
// order) through a light form: one walk of the tree writes a small record
// per step, one pass puts the records in the automaton's order and another
// writes the automaton, each state and move once, in the order of its lists.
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

// An array of plain entries in blocks that double in size, so that it
// grows without moving what it holds: a reallocated array is copied
// whenever the heap cannot extend it in place, megabytes for a long
// expression. The first block is part of the array: a small expression
// takes nothing from the heap.
template <typename T>
class CArregloPlano {
  static_assert(std::is_trivially_copyable<T>::value, "entries are bytes");

 public:
  CArregloPlano() = default;
  CArregloPlano(const CArregloPlano&) = delete;
  CArregloPlano& operator=(const CArregloPlano&) = delete;
  ~CArregloPlano() {
    for (int b = 1; b < bloques_; ++b) std::free(bloque_[b]);
  }

  // The new entry's index.
  int push_back(const T& v) {
    if (libre_ == finBloque_) Crecer();
    *libre_++ = v;
    return cantidad_++;
  }
  int size() const { return cantidad_; }
  // f(entry) for every entry, the last first.
  template <typename F>
  void AlReves(F f) const {
    for (int b = bloques_ - 1; b >= 0; --b) {
      const T* inicio = bloque_[b];
      for (const T* e = b == bloques_ - 1 ? libre_ : inicio + (kPrimero << b);
           e != inicio;)
        f(*--e);
    }
  }

 private:
  static constexpr int kBits = 6;  // the first block: room for a small tree
  static constexpr size_t kPrimero = size_t{1} << kBits;

  void Crecer() {
    const size_t n = kPrimero << bloques_;
    T* p = bloques_ ? static_cast<T*>(std::malloc(n * sizeof(T))) : primero_;
    if (!p) throw std::bad_alloc();
    bloque_[bloques_++] = p;
    libre_ = p;
    finBloque_ = p + n;
  }

  T primero_[kPrimero];
  T* bloque_[40];  // 2^46 entries in all
  int bloques_ = 0;
  T* libre_ = nullptr;  // the next entry's place in the last block
  T* finBloque_ = nullptr;
  int cantidad_ = 0;
};

// Room for n plain entries, left as they come: within the object when
// there are few.
template <typename T>
class CBloque {
  static_assert(std::is_trivially_copyable<T>::value, "entries are bytes");

 public:
  explicit CBloque(size_t n)
      : datos_(n <= kEnLinea ? enLinea_
                             : static_cast<T*>(std::malloc(n * sizeof(T)))) {
    if (!datos_) throw std::bad_alloc();
  }
  CBloque(const CBloque&) = delete;
  CBloque& operator=(const CBloque&) = delete;
  ~CBloque() {
    if (datos_ != enLinea_) std::free(datos_);
  }
  T* get() const { return datos_; }

 private:
  static constexpr size_t kEnLinea = 64;
  T enLinea_[kEnLinea];
  T* datos_;
};

// How a node's automaton comes from its operands.
enum Regla : int16_t {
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

// Whether a node of the rule takes a pair of state numbers of its own.
bool TomaPar(Regla r) { return r == kHoja || r == kSuma || r == kEstrella; }

// The light form of one construction: a record for each leaf, sum,
// concatenation and star of the tree, in the order the tree walk finished
// them (each after its operands'); nodes that pass an operand on have none.
//
// The automaton lists every subtree's states and moves together, in the
// order of a depth-first walk that takes a sum's last operand first and a
// concatenation's first one first, each node's own after its operands';
// ids are places in those lists. A subtree's records lie together in both
// orders, so one pass from the root back moves each record to its place in
// the automaton's order (a sum or concatenation keeps how many records its
// operands hold), and one pass forwards writes the automaton, its objects
// carved in the order of its lists. Both passes read the records in order.
// State names number the pairs in the order of the walk that takes every
// node's first operand first (the step-by-step rules' numbering); each
// record keeps its pair's place in that order, or, for a walk taken last
// operand first, the place counted from the end.
class CFormaLigera {
 public:
  struct Registro {
    Regla regla;  // kHoja, kSuma, kConcatenacion or kEstrella
    // Leaf: its one-byte symbol, 256 for the empty text, -1 for a longer
    // symbol. The pass reads the tree's text only for the first of each
    // short symbol and for the longer ones, not at every leaf.
    int16_t clave;
    int32_t par;  // leaf, sum, star: its pair of state numbers
    union {
      const CString* simbolo;  // leaf: its symbol; null: the empty word
      // Sum, concatenation: how far before the node's own record the
      // subtree of the operand walked first ends in the automaton's order,
      // and that of the operand walked second.
      int32_t antes[2];
    };
  };

  // Records so far: where the next subtree's records start.
  int Cantidad() const { return registros_.size(); }

  int Hoja(const CString* simbolo, int32_t par) {
    Registro r;
    r.regla = kHoja;
    const int largo = simbolo ? simbolo->GetLength() : 0;
    r.clave = largo > 1    ? -1
              : largo == 1 ? static_cast<unsigned char>((*simbolo)[0])
                           : 256;
    r.par = par;
    r.simbolo = simbolo;
    return registros_.push_back(r);
  }
  // A sum or concatenation whose records start at inicio, its operand
  // walked first ending at record primero; primeroDelante: whether that
  // operand's states and moves come first in the automaton's lists.
  int Binario(Regla regla, int32_t par, int inicio, int primero,
              bool primeroDelante) {
    const int propio = registros_.size();
    Registro r;
    r.regla = regla;
    r.par = par;
    r.antes[0] = primeroDelante ? propio - 1 - primero : 0;
    r.antes[1] = primeroDelante ? 0 : primero - inicio + 1;
    return registros_.push_back(r);
  }
  int Estrella(int32_t par) {
    Registro r;
    r.regla = kEstrella;
    r.par = par;
    return registros_.push_back(r);
  }

  // The automaton of the last record, owned by the caller; the pair p of a
  // record is named "e i" and "e i+1", with i = base + paso * p.
  CVisualAF* Automata(unsigned base, unsigned paso);

 private:
  // The ends of a subtree's automaton: ids and states.
  struct Extremos {
    int inicial, final;
    CVisualEstado* estadoInicial;
    CVisualEstado* estadoFinal;
  };
  class CEscritura;

  CArregloPlano<Registro> registros_;
};

// The automaton being written: its states, moves and alphabet appended in
// list order, ids counted as they go. Its states' names are distinct and
// no two of its moves join the same pair of states (every step joins a
// fresh state, or a final state, which has no move leaving it yet, to
// another state), so AddEstado and AddTransicion would find nothing to
// merge: states and moves are appended as those operations would add them,
// without their lookups.
class CFormaLigera::CEscritura {
 public:
  CEscritura(unsigned base, unsigned paso)
      : af_(new CVisualAF()),
        estados_(af_->GetEstados()),
        transiciones_(af_->GetTransiciones()),
        alfabeto_(af_->GetAlfabeto()),
        base_(base),
        paso_(paso) {}

  CVisualAF* Tomar(const Extremos& raiz) {
    raiz.estadoInicial->esInicial = 1;
    raiz.estadoFinal->esFinal = 1;
    return af_;
  }

  // A new initial and final state, named after the pair.
  Extremos Par(int32_t par) {
    unsigned numero = base_ + paso_ * static_cast<unsigned>(par);
    Extremos r;
    r.inicial = estado_;
    r.estadoInicial = Estado(numero);
    r.final = estado_;
    r.estadoFinal = Estado(numero + 1u);
    return r;
  }

  // The leaf's move is labelled by its symbol (the empty word by the empty
  // text), which joins the alphabet: the leaves' symbols in the order of
  // their moves, each once. The empty word and one-byte symbols (nearly
  // every leaf) are decided here and appended directly; AddCadena, whose
  // index is brought up to date from the list, decides every other symbol.
  Extremos Hoja(const Registro& r) {
    Extremos e = Par(r.par);
    if (r.clave < 0) {
      af_->AddCadena(*r.simbolo);
      Movimiento(e.inicial, e.final, *r.simbolo);
      return e;
    }
    if (!vistos_.test(r.clave)) {
      vistos_.set(r.clave);
      cortos_[r.clave] = r.simbolo ? r.simbolo : &kVacia;
      alfabeto_->AddTail(*cortos_[r.clave]);
    }
    Movimiento(e.inicial, e.final, *cortos_[r.clave]);
    return e;
  }

  // x + y as SumaAutomatas(x, y), x's states and moves already before y's.
  Extremos Suma(int32_t par, const Extremos& x, const Extremos& y) {
    Extremos r = Par(par);
    Movimiento(r.inicial, x.inicial);
    Movimiento(r.inicial, y.inicial);
    Movimiento(x.final, r.final);
    Movimiento(y.final, r.final);
    return r;
  }

  Extremos Concatenacion(const Extremos& x, const Extremos& y) {
    Movimiento(x.final, y.inicial);
    return {x.inicial, y.final, x.estadoInicial, y.estadoFinal};
  }

  Extremos Estrella(int32_t par, const Extremos& a) {
    Extremos r = Par(par);
    Movimiento(a.final, a.inicial);
    Movimiento(r.inicial, a.inicial);
    Movimiento(a.final, r.final);
    Movimiento(r.inicial, r.final);
    return r;
  }

 private:
  CVisualEstado* Estado(unsigned numero) {
    CVisualEstado* e = new CVisualEstado();
    e->id = estado_++;
    Nombrar(&e->nombre, static_cast<int>(numero));
    estados_->AddTail(e);
    return e;
  }
  void Movimiento(int origen, int destino, const CString& s = kSinSimbolo) {
    CVisualTransicion* t = new CVisualTransicion();
    t->id = movimiento_++;
    t->idOrigen = origen;
    t->idDestino = destino;
    t->etiquetas.AddTail(s);
    transiciones_->AddTail(t);
  }

  CVisualAF* af_;
  CPtrList* estados_;
  CPtrList* transiciones_;
  CStringList* alfabeto_;
  unsigned base_, paso_;
  int estado_ = 0, movimiento_ = 0;
  std::bitset<257> vistos_;
  const CString* cortos_[257];  // by clave, where vistos_: the first one's
};

CVisualAF* CFormaLigera::Automata(unsigned base, unsigned paso) {
  const int cantidad = registros_.size();
  // The records in the automaton's order, and where each subtree met next
  // from the root back ends (past its last record) in that order: a stack
  // never deeper than the records.
  CBloque<Registro> orden(cantidad);
  CBloque<int> fines(cantidad + 1);
  int* fin = fines.get();  // past the top
  *fin++ = cantidad;
  registros_.AlReves([&](const Registro& r) {
    const int propio = *--fin - 1;
    orden.get()[propio] = r;
    if (r.regla == kSuma || r.regla == kConcatenacion) {
      *fin++ = propio - r.antes[0];
      *fin++ = propio - r.antes[1];
    } else if (r.regla == kEstrella) {
      *fin++ = propio;
    }
  });
  // Each record once its operands are written: their ends on a stack,
  // never deeper than the records.
  CEscritura escritura(base, paso);
  CBloque<Extremos> extremos(cantidad);
  Extremos* libre = extremos.get();  // past the top
  for (const Registro* r = orden.get(); r != orden.get() + cantidad; ++r) {
    switch (r->regla) {
      case kHoja:
        *libre++ = escritura.Hoja(*r);
        break;
      case kEstrella:
        libre[-1] = escritura.Estrella(r->par, libre[-1]);
        break;
      default:
        --libre;
        libre[-1] = r->regla == kSuma
                        ? escritura.Suma(r->par, libre[-1], libre[0])
                        : escritura.Concatenacion(libre[-1], libre[0]);
    }
  }
  return escritura.Tomar(libre[-1]);
}

// What a node's pre-visit passes to its post-visit: its rule, where its
// subtree's records start and, in a walk taken last operand first, its pair.
struct Entrada {
  Regla regla;
  int32_t par;
  int32_t inicio;
};

// The node rules over the light form: a leaf, sum, concatenation or star
// writes its record once its operands' are written, and gives its place;
// a node that passes an operand on gives the operand's; a node with no
// automaton, -1. A node's rule is worked out once, on the way down.
// Walked last operand first (kAlReves), pairs are numbered on the way down,
// each node before its operands: the reverse of the order in which a walk
// taken first operand first numbers them on the way up.
template <bool kAlReves>
class CConversion : public CRecorrido<CConversion<kAlReves>, int, Entrada> {
 public:
  static constexpr bool kUltimoAPrimero = kAlReves;
  explicit CConversion(CFormaLigera& forma) : forma_(forma) {}

  // Pairs numbered; pairs taken (a subtree with no automaton takes none
  // above it).
  int32_t Numerados() const { return numerados_; }
  int32_t Tomados() const { return tomados_; }

  Entrada PreVisita(PTreeToken* t, Entrada, bool*) {
    regla_ = ReglaDe(t);
    return {regla_, kAlReves && TomaPar(regla_) ? numerados_++ : 0,
            forma_.Cantidad()};
  }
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
        operandos->push_back(kAlReves ? Ultimo(t) : Primero(t));
        operandos->push_back(kAlReves ? Primero(t) : Ultimo(t));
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
  int PostVisita(PTreeToken* t, Entrada, Entrada e, int* r, int cantidad) {
    if (e.regla == kHoja) {
      Tomar(e);
      return forma_.Hoja(TipoDe(t) == SIMBOLO ? &t->token->valor : nullptr,
                         e.par);
    }
    if (cantidad == 0) return -1;
    switch (e.regla) {
      case kPaso:
        return r[0];
      case kSuma:
      case kConcatenacion:
        if (cantidad < 2 || r[0] < 0 || r[1] < 0) return -1;
        if (e.regla == kSuma) Tomar(e);
        // A sum's automaton lists its last operand's first, a
        // concatenation its first operand's.
        return forma_.Binario(e.regla, e.par, e.inicio, r[0],
                              (e.regla == kSuma) == kAlReves);
      case kEstrella:
        if (r[0] < 0) return -1;
        Tomar(e);
        return forma_.Estrella(e.par);
      default:
        return -1;
    }
  }
  // A missing child gives no automaton.
  int VisitaCorta(PTreeToken*, Entrada) { return -1; }

 private:
  void Tomar(Entrada& e) {
    if (!kAlReves) e.par = numerados_++;
    ++tomados_;
  }

  CFormaLigera& forma_;
  Regla regla_ = kNula;  // of the node just entered
  int32_t numerados_ = 0;
  int32_t tomados_ = 0;
};

// The pairs' names from the counter n, which moves past every pair taken.
template <bool kAlReves>
CVisualAF* Convertir(PTreeToken* raiz, int& n, const Disposicion& d) {
  CFormaLigera forma;
  CConversion<kAlReves> conversion(forma);
  const int r = conversion.Recorrer(raiz, Entrada{kNula, 0, 0}, d);
  const unsigned inicio = static_cast<unsigned>(n);
  n = static_cast<int>(inicio +
                       2u * static_cast<unsigned>(conversion.Tomados()));
  if (r < 0) return nullptr;
  // Every pair numbered was taken: a subtree with no automaton leaves none.
  const unsigned ultimo = static_cast<unsigned>(conversion.Numerados()) - 1u;
  return kAlReves ? forma.Automata(inicio + 2u * ultimo, ~1u)
                  : forma.Automata(inicio, 2u);
}

}  // namespace

// The walk follows the tree's place in memory as the text walk does (see
// SentidoDe).
CVisualAF* AutomataDeArbol(PTreeToken* raiz, int& n, Sentido sentido) {
  const Disposicion d = LeerDisposicion(raiz);
  return SentidoDe(sentido, d) == Sentido::kUltimoAPrimero
             ? Convertir<true>(raiz, n, d)
             : Convertir<false>(raiz, n, d);
}

CVisualAF* PTreeToken::GetAutomata(int& n) { return AutomataDeArbol(this, n); }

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
