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

}  // namespace

bool PrimeroAntes(PTreeToken* raiz, Hasta hasta) {
  int antes = 0, despues = 0;
  PTreeToken* t = raiz;
  for (int i = 0; i < 8 && antes + despues < 3; ++i) {
    t = Bajar(t, false);
    PTreeToken* o[2];
    if (!t || OperandosQueImprimen(t, TipoDe(t), o) != 2) break;
    PTreeToken* primero = Bajar(o[0], false);
    PTreeToken* ultimo = Bajar(o[1], hasta == Hasta::kHoja);
    if (!primero || !ultimo) break;
    // Against a leaf, only an operand with operands of its own tells a tree
    // built bottom up from one built leaves first.
    const bool compara = hasta == Hasta::kNucleo ||
                         OperandosQueImprimen(primero, TipoDe(primero), o) == 2;
    if (compara && MismaPagina(primero, ultimo))
      ++(std::less<PTreeToken*>()(primero, ultimo) ? antes : despues);
    t = primero;
  }
  return antes > despues;
}
