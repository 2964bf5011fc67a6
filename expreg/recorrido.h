// The one walker over parse trees, and the node queries built on it. This
// header is internal to the library and is not installed.
//
// CRecorrido visits a tree depth first with a stack of its own, never by
// recursion, so a tree may be nested as deeply as memory allows. A walk is a
// class derived from CRecorrido<itself, T, A> that defines the visits it needs
// (the others keep the defaults below); they are called directly, not
// through virtual calls, so that the per-node cost stays that of the visits.
// Each node
// gets a pre-visit, then its operands are walked in order, then it gets a
// post-visit that combines the operands' results:
//
//   pre = PreVisita(t, padre, &parar)        padre: the parent's pre result
//   (operands, with EntreOperandos(t, pre, i) before each one but the first)
//   r = PostVisita(t, padre, pre, resultados, cantidad)
//
// Results are of type T, what goes down (padre, pre) of type A, T unless
// said otherwise. When T is an empty type (SinResultado) the results are not
// kept: PostVisita gets a null array with the number of operands walked.
//
// The operands of a node are its children unless Operandos says otherwise
// (the syntax leaves of a node, say, may be left out); it is asked right
// after the node's pre-visit. A null operand is not
// walked: VisitaCorta gives its result. The walk may be given a budget of
// visits; once it is spent, or once Terminar is called, every node left gets
// VisitaCorta instead of its visits, and Agotado tells so.
#ifndef TRAMORA_EXPREG_RECORRIDO_H_
#define TRAMORA_EXPREG_RECORRIDO_H_

#include <cstdint>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "expreg/ptreetoken.h"

// The result of a walk that keeps none.
struct SinResultado {};

// How a tree lies in memory, as far as walks care (LeerDisposicion below).
struct Disposicion {
  bool nucleo;  // first operands lie before the last ones
  bool hoja;    // first operands lie before the last ones' first leaves
};
// What walks whose reads hardly gain from fetching ahead (a search that
// hashes every node, a dump to the trace) give instead of reading the
// tree: fetch as for a rising run, which the processor follows anyway.
constexpr Disposicion kSinLeer{true, false};

template <typename D, typename T, typename A = T>
class CRecorrido {
 public:
  // No budget: every node is visited.
  static constexpr int64_t kSinLimite = -1;

  explicit CRecorrido(int64_t maximoVisitas = kSinLimite)
      : maximoVisitas_(maximoVisitas) {}
  CRecorrido(const CRecorrido&) = delete;
  CRecorrido& operator=(const CRecorrido&) = delete;

  // Walks the tree rooted at raiz (which may be null) with argumento as the
  // parent's result of the root; the root's post-visit result. Which way
  // to fetch ahead is read from the tree (LeerDisposicion), unless the
  // caller, who may have read it already, gives it.
  T Recorrer(PTreeToken* raiz, A argumento);
  T Recorrer(PTreeToken* raiz, A argumento, const Disposicion& disposicion);

  // Whether the last walk left nodes unvisited (budget spent or Terminar).
  bool Agotado() const { return agotado_; }

  // The visits, which D may define again.

  // PreVisita(t, padre, &parar): before the operands. Setting *parar skips
  // them: the post-visit then gets none.
  A PreVisita(PTreeToken*, A padre, bool*) { return padre; }
  // PostVisita(t, padre, pre, resultados, cantidad): after the operands,
  // with their results in order.
  T PostVisita(PTreeToken*, A, A pre, T*, int) { return Como(std::move(pre)); }
  // EntreOperandos(t, pre, indice): between two operands, before the one at
  // indice (1 on).
  void EntreOperandos(PTreeToken*, A, int) {}
  // The operands of t, appended in walking order: by default its children.
  void Operandos(PTreeToken* t, std::vector<PTreeToken*>* operandos) {
    for (void* h : t->hijos) operandos->push_back(static_cast<PTreeToken*>(h));
  }
  // VisitaCorta(t, padre): the result of a null operand, and of every node
  // once the walk stops.
  T VisitaCorta(PTreeToken*, A padre) { return Como(std::move(padre)); }
  // Whether Operandos gives a node's operands last first (see Adelantar).
  static constexpr bool kUltimoAPrimero = false;

 protected:
  ~CRecorrido() = default;
  // Ends the walk: the nodes not yet entered get VisitaCorta.
  void Terminar() { restantes_ = 0; }

 private:
  // A node whose operands are being walked. Its operands lie in operandos_
  // from operandos on, in walking order, up to the end of operandos_
  // whenever it is the top frame.
  struct Marco {
    PTreeToken* nodo;
    A padre;
    A pre;
    size_t operandos;  // where its operands start in operandos_
    size_t siguiente;  // the operand to walk next
  };

  D* Yo() { return static_cast<D*>(this); }
  // What goes down as a result, where it can be one.
  static T Como(A a) {
    if constexpr (std::is_convertible_v<A, T>)
      return a;
    else
      return T();
  }
  void Entrar(PTreeToken* t, A padre);
  void Guardar(T r) {
    if constexpr (kResultados) resultados_.push_back(std::move(r));
  }
  // Always inlined: a function of prefetches alone has no effect the
  // compiler can see, and GCC drops calls to it once it stays out of line.
  __attribute__((always_inline)) void Adelantar(PTreeToken* t) const;

  int64_t maximoVisitas_;
  uint64_t restantes_ = 0;      // visits left in this walk
  std::intptr_t adelanto_ = 0;  // how far ahead Adelantar fetches, in bytes
  bool agotado_ = false;
  std::vector<Marco> pila_;
  std::vector<PTreeToken*> operandos_;
  static constexpr bool kResultados = !std::is_empty_v<T>;
  std::vector<T> resultados_;  // empty when not kResultados
};

// Every node of the tree, each once (shared nodes and cycles included).
std::unordered_set<PTreeToken*> Nodos(PTreeToken* raiz);

// True when the two trees share a node.
bool Comparten(PTreeToken* a, PTreeToken* b);

// The kind of a node's token, -1 for a node without one.
inline int TipoDe(const PTreeToken* t) {
  return t->token ? t->token->tipo : -1;
}

// The operands that print for a node read as kind tipo, first to last: sums
// and terms print their first and last child, factors the child in their
// middle (the first one without parentheses); the empty word, operators,
// START and nodes of the wrong size print nothing. Returns how many (0 to
// 2).
inline int OperandosQueImprimen(PTreeToken* t, int tipo,
                                PTreeToken* operandos[2]) {
  const int n = t->hijos.GetCount();
  if ((tipo == EXPRESION && n == 3) || (tipo == TERMINO && n == 2)) {
    operandos[0] = static_cast<PTreeToken*>(t->hijos.GetHead());
    operandos[1] = static_cast<PTreeToken*>(t->hijos.GetTail());
    return 2;
  }
  if ((n == 1 && (tipo == EXPRESION || tipo == TERMINO || tipo == FACTOR)) ||
      (tipo == FACTOR && n == 2)) {
    operandos[0] = static_cast<PTreeToken*>(t->hijos.GetHead());
    return 1;
  }
  if (tipo == FACTOR && n == 3) {
    POSITION pos = t->hijos.GetHeadPosition();
    t->hijos.GetNext(pos);
    operandos[0] = static_cast<PTreeToken*>(t->hijos.GetAt(pos));
    return 1;
  }
  return 0;
}

// How a tree lies in memory, both readings from one pass. Going down from
// raiz through nodes of one printing operand, and at each node of two on to
// its first operand: whether a node's first operand, past nodes of one
// operand, lies before its last operand past nodes of one operand (nucleo),
// or before the last operand's first leaf (hoja; asked only where the first
// operand has two operands of its own). Addresses on different pool pages say
// nothing of the order they were built in, so only nodes whose two lie on one
// page count; the answer is that of most of the first three (one near the root
// may join operands of different depths) within eight nodes of two. When
// none is met, the same is asked from the first node of two's last
// operand (a tree joined from pieces built apart: the last piece tells how
// they were built); false when none is met there either.
Disposicion LeerDisposicion(PTreeToken* raiz);

// The order in which a walk that may take either takes a node's operands.
// The result is the same either way; what differs is the order in which the
// nodes are read.
enum class Sentido {
  kPrimeroAUltimo,  // first operand first
  kUltimoAPrimero,  // last operand first
  kSegunMemoria,    // whichever follows the tree's place in memory
};

// The order kSegunMemoria stands for, given the tree's layout: a tree built
// bottom up, each operand whole before the next (as a reader and the
// builders called in postfix order build them), lies in memory with every
// node after its operands and the last operand after the first: taken last
// operand first, a walk reads it in falling address order, which the
// walker fetches ahead of. A tree built otherwise (level by level, or a
// parent before its later operands) reads better first operand first.
inline Sentido SentidoDe(Sentido pedido, const Disposicion& d) {
  if (pedido != Sentido::kSegunMemoria) return pedido;
  return d.hoja ? Sentido::kUltimoAPrimero : Sentido::kPrimeroAUltimo;
}

// ---------------------------------------------------------------------------
// Implementation

// Nodes, tokens and list cells are carved from their pools in the order
// they are built, and a walk meets each pool's blocks in rising or falling
// addresses, from several pools and several runs of one pool at once, more
// runs than the processor follows by itself. Each node entered fetches what
// lies a fixed distance further along its own run, its token's and its
// first cell's: the nodes, tokens and cells the walk will reach a few dozen
// visits later. A node's run is fetched five lines wide and its cell's two
// cells wide: the operator leaves and wrappers the walk skips leave gaps
// between the nodes it reads (the nodes of one level of a tree built level
// by level follow each other with a stride), and a single line lands in a
// gap about half of the time. Which way is further is read from the tree
// once per walk (LeerDisposicion, or the caller's reading of it): a node is
// built after its operands, so the walk moves up through memory when a
// node's first operand was built before its last one and the walk takes
// the first one first, or when neither holds. The processor follows a
// rising run by itself but hardly a falling one, so a walk down through
// memory fetches further ahead. A fetch is only a hint: a wrong guess costs
// memory traffic, and an address outside the pools is ignored.
template <typename D, typename T, typename A>
inline void CRecorrido<D, T, A>::Adelantar(PTreeToken* t) const {
  const std::uintptr_t paso = static_cast<std::uintptr_t>(adelanto_);
  constexpr std::uintptr_t kLinea = 64;
  constexpr std::uintptr_t kCelda = 3 * sizeof(void*);  // a child list's cell
  const std::uintptr_t nodo = reinterpret_cast<std::uintptr_t>(t) + paso;
  __builtin_prefetch(reinterpret_cast<const void*>(nodo - 2 * kLinea));
  __builtin_prefetch(reinterpret_cast<const void*>(nodo - kLinea));
  __builtin_prefetch(reinterpret_cast<const void*>(nodo));
  __builtin_prefetch(reinterpret_cast<const void*>(nodo + kLinea));
  __builtin_prefetch(reinterpret_cast<const void*>(nodo + 2 * kLinea));
  if (t->token)
    __builtin_prefetch(reinterpret_cast<const void*>(
        reinterpret_cast<std::uintptr_t>(t->token) + paso));
  if (POSITION celda = t->hijos.GetHeadPosition()) {
    const std::uintptr_t c = reinterpret_cast<std::uintptr_t>(celda) + paso;
    __builtin_prefetch(reinterpret_cast<const void*>(c));
    __builtin_prefetch(reinterpret_cast<const void*>(c + 2 * kCelda));
  }
}

// Visits t: pushes its frame and its operands, or, when it has none, leaves
// its result on resultados_ at once.
template <typename D, typename T, typename A>
void CRecorrido<D, T, A>::Entrar(PTreeToken* t, A padre) {
  if (!t || restantes_ == 0) {
    if (t) agotado_ = true;
    Guardar(Yo()->VisitaCorta(t, std::move(padre)));
    return;
  }
  --restantes_;
  Adelantar(t);
  bool parar = false;
  A pre = Yo()->PreVisita(t, padre, &parar);
  size_t inicio = operandos_.size();
  if (!parar) Yo()->Operandos(t, &operandos_);
  if (operandos_.size() == inicio) {
    Guardar(Yo()->PostVisita(t, std::move(padre), std::move(pre), nullptr, 0));
    return;
  }
  pila_.push_back(Marco{t, std::move(padre), std::move(pre), inicio, inicio});
}

template <typename D, typename T, typename A>
T CRecorrido<D, T, A>::Recorrer(PTreeToken* raiz, A argumento) {
  return Recorrer(raiz, std::move(argumento),
                  raiz ? LeerDisposicion(raiz) : Disposicion{false, false});
}

template <typename D, typename T, typename A>
T CRecorrido<D, T, A>::Recorrer(PTreeToken* raiz, A argumento,
                                const Disposicion& disposicion) {
  restantes_ =
      maximoVisitas_ >= 0 ? static_cast<uint64_t>(maximoVisitas_) : UINT64_MAX;
  agotado_ = false;
  constexpr std::intptr_t kSubiendo = 1280, kBajando = 3072;  // bytes
  adelanto_ =
      raiz && disposicion.nucleo != D::kUltimoAPrimero ? kSubiendo : -kBajando;
  pila_.clear();
  operandos_.clear();
  resultados_.clear();
  Entrar(raiz, std::move(argumento));
  while (!pila_.empty()) {
    Marco& m = pila_.back();
    if (m.siguiente < operandos_.size()) {
      PTreeToken* siguiente = operandos_[m.siguiente];
      int hechos = static_cast<int>(m.siguiente++ - m.operandos);
      if (hechos > 0) Yo()->EntreOperandos(m.nodo, m.pre, hechos);
      Entrar(siguiente, m.pre);
      continue;
    }
    Marco hecho = std::move(m);
    pila_.pop_back();
    operandos_.resize(hecho.operandos);
    const size_t cantidad = hecho.siguiente - hecho.operandos;
    const size_t desde = resultados_.size() - (kResultados ? cantidad : 0);
    T r = Yo()->PostVisita(hecho.nodo, std::move(hecho.padre),
                           std::move(hecho.pre),
                           kResultados ? resultados_.data() + desde : nullptr,
                           static_cast<int>(cantidad));
    if (kResultados) resultados_.resize(desde);
    Guardar(std::move(r));
  }
  if constexpr (!kResultados) {
    return T();
  } else {
    T r = std::move(resultados_.back());
    resultados_.clear();
    return r;
  }
}

#endif  // TRAMORA_EXPREG_RECORRIDO_H_
