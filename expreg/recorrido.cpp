// The node queries built on the tree walker, and the queries the walks ask
// of a node. This file's external interface is declared in
// expreg/recorrido.h (internal).
#include "expreg/recorrido.h"

#include <cstdint>
#include <functional>

#include "plataforma/bloques.h"

namespace {

// Collects every node once; a node met again is not walked again.
class CNodos : public CRecorrido<CNodos, SinResultado, int> {
 public:
  std::unordered_set<PTreeToken*> nodos;

  int PreVisita(PTreeToken* t, int, bool* parar) {
    if (!nodos.insert(t).second) *parar = true;
    return 0;
  }
};

// Walks a tree until it meets one of the given nodes.
class CBusqueda : public CRecorrido<CBusqueda, SinResultado, int> {
 public:
  explicit CBusqueda(const std::unordered_set<PTreeToken*>& buscados)
      : buscados_(buscados) {}
  bool encontrado = false;

  int PreVisita(PTreeToken* t, int, bool* parar) {
    if (buscados_.count(t)) {
      encontrado = true;
      *parar = true;
      Terminar();
    }
    return 0;
  }

 private:
  const std::unordered_set<PTreeToken*>& buscados_;
};

}  // namespace

std::unordered_set<PTreeToken*> Nodos(PTreeToken* raiz) {
  CNodos r;
  r.Recorrer(raiz, 0, kSinLeer);
  return std::move(r.nodos);
}

bool Comparten(PTreeToken* a, PTreeToken* b) {
  if (!a || !b) return false;
  std::unordered_set<PTreeToken*> deA = Nodos(a);
  CBusqueda busqueda(deA);
  busqueda.Recorrer(b, 0, kSinLeer);
  return busqueda.encontrado;
}

namespace {

// The node that a run of one-operand nodes from t leads to (t itself when
// it has none or two), or null past a few dozen nodes or at a null operand.
// With hastaHoja, the first of two operands is followed too, down to a node
// with none.
PTreeToken* Bajar(PTreeToken* t, bool hastaHoja) {
  for (int i = 0; t && i < 64; ++i) {
    PTreeToken* o[2];
    int n = OperandosQueImprimen(t, TipoDe(t), o);
    if (n == 0 || (n == 2 && !hastaHoja)) return t;
    t = o[0];
  }
  return nullptr;
}

// Blocks of one size this close were carved from one pool page, in the order
// they were built; blocks further apart may sit on pages in any order.
bool MismaPagina(const PTreeToken* a, const PTreeToken* b) {
  return reinterpret_cast<std::uintptr_t>(a) / bloques::kPagina ==
         reinterpret_cast<std::uintptr_t>(b) / bloques::kPagina;
}

// The votes of the readings still open (nucleo, hoja) down the chain of
// first operands from t: each stops counting at its third vote or where
// its own last operand cannot be followed. Returns the last operand of the
// first node of two met, or null.
PTreeToken* Votar(PTreeToken* t, bool sigue[2], int antes[2], int despues[2]) {
  PTreeToken* segundo = nullptr;
  for (int i = 0; i < 8; ++i) {
    for (int h = 0; h < 2; ++h)
      if (antes[h] + despues[h] >= 3) sigue[h] = false;
    if (!sigue[0] && !sigue[1]) break;
    t = Bajar(t, false);
    PTreeToken* o[2];
    if (!t || OperandosQueImprimen(t, TipoDe(t), o) != 2) break;
    if (!segundo) segundo = o[1];
    PTreeToken* primero = Bajar(o[0], false);
    if (!primero) break;
    for (int h = 0; h < 2; ++h) {
      if (!sigue[h]) continue;
      PTreeToken* ultimo = Bajar(o[1], h == 1);
      if (!ultimo) {
        sigue[h] = false;
        continue;
      }
      // Against a leaf, only an operand with operands of its own tells a
      // tree built bottom up from one built leaves first.
      PTreeToken* p[2];
      const bool compara =
          h == 0 || OperandosQueImprimen(primero, TipoDe(primero), p) == 2;
      if (compara && MismaPagina(primero, ultimo))
        ++(std::less<PTreeToken*>()(primero, ultimo) ? antes[h] : despues[h]);
    }
    t = primero;
  }
  return segundo;
}

}  // namespace

// The two readings go down the same chain of first operands. A tree joined
// from pieces built apart (a spine whose nodes join operands on different
// pages, or whose first leaves lie too deep) may give a reading no vote
// there; that reading is then taken inside the root's last operand, the
// piece built last, which was built as the others were.
Disposicion LeerDisposicion(PTreeToken* raiz) {
  int antes[2] = {0, 0}, despues[2] = {0, 0};
  bool sigue[2] = {true, true};  // nucleo, hoja
  PTreeToken* segundo = Votar(raiz, sigue, antes, despues);
  bool sinVotos[2] = {antes[0] + despues[0] == 0, antes[1] + despues[1] == 0};
  if (segundo && (sinVotos[0] || sinVotos[1]))
    Votar(segundo, sinVotos, antes, despues);
  return {antes[0] > despues[0], antes[1] > despues[1]};
}
