// The symbol trie's nodes: building, looking up and spelling, without
// recursion. This file's external interface is CTreeChar, declared in
// alfabeto/treechar.h.
#include "alfabeto/treechar.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/traza.h"

namespace {

CTreeChar* Nodo(void* p) { return static_cast<CTreeChar*>(p); }

}  // namespace

CTreeChar::CTreeChar(CTreeChar* p) : info(0), hoja(0), padre(p) {}

CTreeChar::CTreeChar(char c, CTreeChar* p, int h)
    : info(c), hoja(h), padre(p) {}

CTreeChar::CTreeChar(const CString& s, CTreeChar* p)
    : info(s.IsEmpty() ? 0 : s[0]), hoja(0), padre(p) {
  // The chain below is new, so no child needs looking up.
  CTreeChar* nodo = this;
  for (int i = 1; i < s.GetLength(); ++i) {
    CTreeChar* hijo = new CTreeChar(s[i], nodo, 0);
    nodo->AddHijo(hijo);
    nodo = hijo;
  }
  nodo->hoja = 1;
}

CTreeChar::~CTreeChar() {
  // Each node is emptied before it is deleted, so no destructor below this
  // one finds children: the depth of the tree costs heap, not stack.
  std::vector<CTreeChar*> pendientes;
  for (void* h : hijos) pendientes.push_back(Nodo(h));
  hijos.RemoveAll();
  while (!pendientes.empty()) {
    CTreeChar* n = pendientes.back();
    pendientes.pop_back();
    for (void* h : n->hijos) pendientes.push_back(Nodo(h));
    n->hijos.RemoveAll();
    delete n;
  }
}

void CTreeChar::AddHijo(char c) { AddHijo(new CTreeChar(c, this, 0)); }

void CTreeChar::AddHijo(CTreeChar* hijo) { hijos.AddHead(hijo); }

void CTreeChar::AddCadena(const CString& s) {
  CTreeChar* nodo = this;
  for (int i = 0; i < s.GetLength(); ++i) {
    CTreeChar* hijo = nodo->BuscarHijo(s[i]);
    if (!hijo) {
      nodo->AddHijo(new CTreeChar(s.Mid(i), nodo));
      return;
    }
    nodo = hijo;
  }
  nodo->hoja = 1;
}

CTreeChar* CTreeChar::BuscarHijo(char c) const {
  for (void* h : hijos)
    if (Nodo(h)->info == c) return Nodo(h);
  return nullptr;
}

CString CTreeChar::GetCadena() const {
  std::string r;
  for (const CTreeChar* n = this; n->padre; n = n->padre) r += n->info;
  std::reverse(r.begin(), r.end());
  return CString(std::move(r));
}

void CTreeChar::Mostrar(int nivel) const {
  if (!TrazaActiva()) return;
  // Preorder with an explicit stack; children are pushed last to first so
  // that they come out in list order.
  std::vector<std::pair<const CTreeChar*, int>> pila{{this, nivel}};
  while (!pila.empty()) {
    const CTreeChar* n = pila.back().first;
    int tabs = pila.back().second;
    pila.pop_back();
    CString linea(std::string(static_cast<size_t>(std::max(tabs, 0)), '\t'));
    if (n->hoja) linea += '[';
    if (n->info != 0) linea += n->info;
    if (n->hoja) linea += ']';
    linea += '\n';
    TrazaTexto(linea);
    for (POSITION pos = n->hijos.GetTailPosition(); pos;)
      pila.emplace_back(Nodo(n->hijos.GetPrev(pos)), tabs + 1);
  }
}
