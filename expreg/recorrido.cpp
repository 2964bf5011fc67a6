// The node queries built on the tree walker. This file's external interface
// is Nodos and Comparten, declared in expreg/recorrido.h (internal).
#include "expreg/recorrido.h"

namespace {

// Collects every node once; a node met again is not walked again.
class CNodos : public CRecorrido<CNodos, int> {
 public:
  std::unordered_set<PTreeToken*> nodos;

  int PreVisita(PTreeToken* t, int, bool* parar) {
    if (!nodos.insert(t).second) *parar = true;
    return 0;
  }
};

// Walks a tree until it meets one of the given nodes.
class CBusqueda : public CRecorrido<CBusqueda, int> {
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
