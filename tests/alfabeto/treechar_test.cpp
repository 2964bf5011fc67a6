/*
 * Exercises CTreeChar, a tree with one character per node in which a mark shows where an added
 * string ends. Most tests add strings to an empty root with AddCadena, then check the nodes with
 * BuscarHijo and read each string back up the parent links with GetCadena. Forma puts a subtree's
 * shape, child order and marks into one text, so a single comparison covers all three, and Hijo
 * picks a child by its place in the list.
 */
#include "alfabeto/treechar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "comun/apoyo.h"

namespace {

// FindIndex counts from 0 at the head, and new children go in front, so index 0 is the child added
// last.
CTreeChar* Hijo(const CTreeChar* n, int indice) {
  return static_cast<CTreeChar*>(n->hijos.GetAt(n->hijos.FindIndex(indice)));
}

// The subtree as text, children in list order: "a[b]" style, "(...)" for
// the children, "*" for a mark.
std::string Forma(const CTreeChar* raiz) {
  std::string r;
  // An explicit stack replaces recursion. Each node goes in twice: with false to print it, and
  // with true to close its parenthesis once its children, pushed above that entry, are done.
  std::vector<std::pair<const CTreeChar*, bool>> pila{{raiz, false}};
  while (!pila.empty()) {
    auto [n, cierre] = pila.back();
    pila.pop_back();
    if (cierre) {
      r += ')';
      continue;
    }
    // The root holds character 0 and prints none, so its text starts at the parenthesis.
    if (n->info) r += n->info;
    if (n->hoja) r += '*';
    r += '(';
    pila.emplace_back(n, true);
    // Pushed from tail to head, so that the head is popped, and printed, first.
    for (POSITION p = n->hijos.GetTailPosition(); p;)
      pila.emplace_back(static_cast<CTreeChar*>(n->hijos.GetPrev(p)), false);
  }
  return r;
}

TEST(CTreeChar, NewChildrenGoInFrontAndMarksEndStrings) {
  CTreeChar raiz(static_cast<CTreeChar*>(nullptr));
  raiz.AddCadena("a");
  raiz.AddCadena("ab");
  raiz.AddCadena("b");
  ASSERT_EQ(raiz.hijos.GetCount(), 2);
  CTreeChar* b = Hijo(&raiz, 0);
  CTreeChar* a = Hijo(&raiz, 1);
  EXPECT_EQ(b->GetInfo(), 'b');
  EXPECT_EQ(b->EsHoja(), 1);
  EXPECT_EQ(a->GetInfo(), 'a');
  EXPECT_EQ(a->EsHoja(), 1);
  ASSERT_EQ(a->hijos.GetCount(), 1);
  CTreeChar* ab = Hijo(a, 0);
  EXPECT_EQ(ab->GetInfo(), 'b');
  EXPECT_EQ(ab->EsHoja(), 1);
  EXPECT_EQ(ab->GetPadre(), a);
  EXPECT_EQ(a->GetPadre(), &raiz);
  EXPECT_EQ(ab->GetCadena(), "ab");
  EXPECT_EQ(raiz.GetCadena(), "");
  EXPECT_EQ(raiz.BuscarHijo('a'), a);
  EXPECT_EQ(raiz.BuscarHijo('c'), nullptr);
  // The search looks at the children alone: the root's own 0 is not found.
  EXPECT_EQ(raiz.BuscarHijo(0), nullptr);
  EXPECT_EQ(raiz.EsHoja(), 0);
}

TEST(CTreeChar, InnerNodesStayUnmarkedAndRepeatsChangeNothing) {
  CTreeChar raiz(static_cast<CTreeChar*>(nullptr));
  raiz.AddCadena("aa");
  EXPECT_EQ(Forma(&raiz), "(a(a*()))");
  EXPECT_EQ(Hijo(Hijo(&raiz, 0), 0)->GetCadena(), "aa");
  raiz.AddCadena("ab");
  std::string antes = Forma(&raiz);
  EXPECT_EQ(antes, "(a(b*()a*()))");
  raiz.AddCadena("aa");
  raiz.AddCadena("ab");
  EXPECT_EQ(Forma(&raiz), antes);
  // The empty string ends where it starts, so it marks the root itself and adds no node.
  raiz.AddCadena("");
  EXPECT_EQ(raiz.EsHoja(), 1);
  EXPECT_EQ(raiz.GetCadena(), "");
}

TEST(CTreeChar, ConstructorsBuildOneNodeOrAChain) {
  CTreeChar c('x', nullptr, 1);
  EXPECT_EQ(c.GetInfo(), 'x');
  EXPECT_EQ(c.EsHoja(), 1);
  EXPECT_EQ(c.GetPadre(), nullptr);
  EXPECT_TRUE(c.hijos.IsEmpty());

  CTreeChar raiz(static_cast<CTreeChar*>(nullptr));
  // The constructor records the parent but does not join its list; AddHijo does that.
  CTreeChar* cadena = new CTreeChar(CString("abc"), &raiz);
  raiz.AddHijo(cadena);
  EXPECT_EQ(Forma(&raiz), "(a(b(c*())))");
  EXPECT_EQ(Hijo(Hijo(cadena, 0), 0)->GetCadena(), "abc");

  // An empty string, though not meant for it, gives a marked node 0.
  CTreeChar vacio(CString(""), nullptr);
  EXPECT_EQ(vacio.GetInfo(), 0);
  EXPECT_EQ(vacio.EsHoja(), 1);
}

TEST(CTreeChar, AddHijoTakesOwnershipAndKeepsTheNodesParent) {
  CTreeChar raiz(static_cast<CTreeChar*>(nullptr));
  raiz.AddHijo('x');
  CTreeChar* suelto = new CTreeChar('y', nullptr, 1);
  suelto->AddCadena("zz");
  raiz.AddHijo(suelto);
  // The adopted node goes in front of x and brings its own subtree along.
  EXPECT_EQ(Forma(&raiz), "(y*(z(z*()))x())");
  EXPECT_EQ(suelto->GetPadre(), nullptr);
  EXPECT_EQ(Hijo(&raiz, 1)->GetPadre(), &raiz);
  // GetCadena follows padre: the node was not re-parented.
  EXPECT_EQ(suelto->GetCadena(), "");
  // Destroying the root frees the adopted subtree (the leak check sees it).
}

TEST(CTreeChar, HighBytesAreOrdinaryCharacters) {
  CTreeChar raiz(static_cast<CTreeChar*>(nullptr));
  const char* simbolos[] = {"\xF1", "\x80", "\xFF\x7F", "\x7F\xFF", "a\xE1"};
  for (const char* s : simbolos) raiz.AddCadena(s);
  EXPECT_EQ(raiz.hijos.GetCount(), 5);
  for (const char* s : simbolos) {
    const CTreeChar* n = &raiz;
    for (const char* p = s; *p; ++p) n = n->BuscarHijo(*p);
    ASSERT_NE(n, nullptr) << s;
    EXPECT_EQ(n->EsHoja(), 1);
    EXPECT_EQ(n->GetCadena(), s);
  }
  EXPECT_EQ(raiz.BuscarHijo('\xF1')->GetInfo(), '\xF1');
  // This byte occurs only below a, never as a child of the root.
  EXPECT_EQ(raiz.BuscarHijo('\xE1'), nullptr);
}

TEST(CTreeChar, AMillionCharacterSymbolNeedsNoDeepStack) {
  const int n = 1000000;
  CString largo(std::string(n, 'a') + "b");
  CTreeChar* raiz = new CTreeChar(static_cast<CTreeChar*>(nullptr));
  raiz->AddCadena(largo);
  // A prefix of the chain adds a mark and no node, so the depth stays n + 1 = 1000001.
  raiz->AddCadena(largo.Left(n / 2));
  const CTreeChar* nodo = raiz;
  int profundidad = 0;
  while (!nodo->hijos.IsEmpty()) {
    nodo = static_cast<CTreeChar*>(nodo->hijos.GetHead());
    ++profundidad;
  }
  EXPECT_EQ(profundidad, n + 1);
  EXPECT_EQ(nodo->GetCadena(), largo);
  raiz->Mostrar(0);  // the trace is silenced: nothing to build
  // Destruction has to cope with the same depth as insertion.
  delete raiz;

  CTreeChar cadena(largo, nullptr);
  EXPECT_EQ(cadena.hijos.GetCount(), 1);
}

TEST(CTreeChar, MostrarDumpsOneLineANodeIndentedByDepth) {
#ifndef TRAMORA_TRAZA
  GTEST_SKIP() << "the trace is compiled in diagnostic builds only";
#endif
  CTreeChar raiz(static_cast<CTreeChar*>(nullptr));
  raiz.AddCadena("ab");
  {
    prueba::CapturaTraza traza;
    raiz.Mostrar(0);
    // The unmarked root is an empty line, a is a bare inner node, and b, which ends a string, is
    // in brackets one tab deeper.
    EXPECT_EQ(traza.Texto(), "\n\ta\n\t\t[b]\n");
  }
  raiz.AddCadena("\xF1");
  raiz.AddCadena("");
  prueba::CapturaTraza traza;
  // The argument is the starting depth: with 1, even the root gets a tab.
  raiz.Mostrar(1);
  EXPECT_EQ(traza.Lineas(), (std::vector<std::string>{"\t[]", "\t\t[\xF1]",
                                                      "\t\ta", "\t\t\t[b]"}));
}

}  // namespace
