// The node queries built on the tree walker, and the queries the walks ask
// of a node. This file's external interface is declared in
// expreg/recorrido.h (internal).
#include "expreg/recorrido.h"

#include <functional>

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
  r.Recorrer(raiz, 0);
  return std::move(r.nodos);
}

bool Comparten(PTreeToken* a, PTreeToken* b) {
  if (!a || !b) return false;
  std::unordered_set<PTreeToken*> deA = Nodos(a);
  CBusqueda busqueda(deA);
  busqueda.Recorrer(b, 0);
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
    int n = OperandosQueImprimen(t, t->token ? t->token->tipo : -1, o);
    if (n == 0 || (n == 2 && !hastaHoja)) return t;
    t = o[0];
  }
  return nullptr;
}

}  // namespace

bool PrimeroAntes(PTreeToken* raiz, Hasta hasta) {
  PTreeToken* t = Bajar(raiz, false);
  PTreeToken* o[2];
  if (!t || OperandosQueImprimen(t, t->token ? t->token->tipo : -1, o) != 2)
    return false;
  PTreeToken* primero = Bajar(o[0], false);
  PTreeToken* ultimo = Bajar(o[1], hasta == Hasta::kHoja);
  return primero && ultimo && std::less<PTreeToken*>()(primero, ultimo);
}
