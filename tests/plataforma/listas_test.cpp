#include "plataforma/listas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "comun/apoyo.h"
#include "plataforma/cambios.h"

namespace {

using prueba::ComoVector;
using prueba::Llenar;

TEST(CStringListTest, PositionsSurviveRemovalOfOtherElements) {
  CStringList l;
  POSITION a = l.AddTail("a");
  POSITION b = l.AddTail("b");
  POSITION c = l.AddTail("c");
  l.RemoveAt(b);
  EXPECT_EQ(l.GetAt(a), "a");
  EXPECT_EQ(l.GetAt(c), "c");
  l.InsertBefore(c, "x");
  l.InsertAfter(a, "w");
  l.AddHead("h");
  EXPECT_EQ(ComoVector(l), (std::vector<std::string>{"h", "a", "w", "x", "c"}));
  l.SetAt(c, "C");
  EXPECT_EQ(l.GetTail(), "C");
  EXPECT_EQ(l.RemoveHead(), "h");
  EXPECT_EQ(l.RemoveTail(), "C");
  EXPECT_EQ(l.GetCount(), 3);
}

TEST(CStringListTest, WalksBothWaysAndFinds) {
  CStringList l;
  Llenar(&l, {"a", "b", "a", "c"});
  std::string ida, vuelta;
  for (POSITION p = l.GetHeadPosition(); p;) ida += l.GetNext(p).GetString();
  for (POSITION p = l.GetTailPosition(); p;) vuelta += l.GetPrev(p).GetString();
  EXPECT_EQ(ida, "abac");
  EXPECT_EQ(vuelta, "caba");
  POSITION primero = l.Find("a");
  EXPECT_EQ(primero, l.FindIndex(0));
  EXPECT_EQ(l.Find("a", primero), l.FindIndex(2));
  EXPECT_EQ(l.Find("z"), nullptr);
  EXPECT_EQ(l.FindIndex(4), nullptr);
  EXPECT_EQ(l.FindIndex(-1), nullptr);
  l.RemoveAll();
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(l.GetHeadPosition(), nullptr);
}

TEST(CStringListTest, InsertingAtTheEndsKeepsHeadAndTail) {
  CStringList l;
  POSITION p = l.AddTail("m");
  l.InsertBefore(p, "a");
  l.InsertAfter(p, "z");
  EXPECT_EQ(l.GetHead(), "a");
  EXPECT_EQ(l.GetTail(), "z");
  l.AddTail(&l);  // repeats its own elements once
  EXPECT_EQ(ComoVector(l),
            (std::vector<std::string>{"a", "m", "z", "a", "m", "z"}));
}

struct Contado : CObject {
  explicit Contado(int* v) : vivos(v) { ++*vivos; }
  ~Contado() override { --*vivos; }
  int* vivos;
};

TEST(PointerLists, HoldButDoNotOwn) {
  int vivos = 0;
  {
    Contado x(&vivos), y(&vivos);
    CObList ob;
    ob.AddTail(&x);
    ob.AddHead(&y);
    EXPECT_EQ(ob.GetHead(), &y);
    EXPECT_EQ(ob.Find(&x), ob.GetTailPosition());
    CPtrList pl;
    pl.AddTail(&x);
    CPtrList otra;
    otra.AddTail(&pl);
    EXPECT_EQ(otra.GetCount(), 1);
    EXPECT_EQ(otra.GetHead(), &x);
  }
  EXPECT_EQ(vivos, 0);
}

// Every edit of the list's elements moves its change count, so that an
// index over it sees a replaced element even at the same length; reads
// leave it where it was.
TEST(CStringListTest, EveryEditMovesTheChangeCount) {
  CStringList l;
  Llenar(&l, {"a", "b"});
  const std::function<void(CStringList&)> edits[] = {
      [](CStringList& x) { x.AddHead("h"); },
      [](CStringList& x) { x.AddTail("t"); },
      [](CStringList& x) { x.InsertBefore(x.GetTailPosition(), "i"); },
      [](CStringList& x) { x.InsertAfter(x.GetHeadPosition(), "j"); },
      [](CStringList& x) { x.SetAt(x.GetHeadPosition(), "s"); },
      [](CStringList& x) { x.RemoveAt(x.GetHeadPosition()); },
      [](CStringList& x) { x.RemoveTail(); },
      [](CStringList& x) { x.RemoveHead(); },
      [](CStringList& x) { x.RemoveAll(); },
  };
  for (const auto& editar : edits) {
    if (l.IsEmpty()) Llenar(&l, {"a", "b"});
    unsigned long long antes = CambiosDeLista::De(l);
    editar(l);
    EXPECT_NE(CambiosDeLista::De(l), antes);
  }
  unsigned long long antes = CambiosDeLista::De(l);
  POSITION p = l.GetHeadPosition();
  if (p) l.GetNext(p);
  l.Find("a");
  l.FindIndex(0);
  EXPECT_EQ(CambiosDeLista::De(l), antes);
}

// Random edits at both ends and around kept positions, checked after each
// one against a plain vector: both walks, both ends, the count, and every
// kept position still naming its own element. The backward links are where
// an end case goes wrong (the tail reached from the head, an end removed).
TEST(CStringListTest, RandomEditsAgreeWithAPlainSequence) {
  std::mt19937 azar(17);
  for (int ronda = 0; ronda < 40; ++ronda) {
    CStringList l;
    std::vector<std::pair<POSITION, std::string>> modelo;  // in list order
    for (int paso = 0; paso < 60; ++paso) {
      std::string v = std::to_string(ronda) + "." + std::to_string(paso);
      size_t n = modelo.size();
      size_t i = n ? azar() % n : 0;
      switch (n ? azar() % 7 : azar() % 2) {
        case 0:
          modelo.insert(modelo.begin(), {l.AddHead(v.c_str()), v});
          break;
        case 1:
          modelo.push_back({l.AddTail(v.c_str()), v});
          break;
        case 2:
          modelo.insert(modelo.begin() + i,
                        {l.InsertBefore(modelo[i].first, v.c_str()), v});
          break;
        case 3:
          modelo.insert(modelo.begin() + i + 1,
                        {l.InsertAfter(modelo[i].first, v.c_str()), v});
          break;
        case 4:
          l.RemoveAt(modelo[i].first);
          modelo.erase(modelo.begin() + i);
          break;
        case 5:
          ASSERT_EQ(l.RemoveHead(), modelo.front().second.c_str());
          modelo.erase(modelo.begin());
          break;
        default:
          ASSERT_EQ(l.RemoveTail(), modelo.back().second.c_str());
          modelo.pop_back();
          break;
      }
      std::vector<std::string> esperado, ida, vuelta;
      for (auto& [pos, texto] : modelo) {
        esperado.push_back(texto);
        ASSERT_EQ(l.GetAt(pos), texto.c_str());
      }
      for (POSITION p = l.GetHeadPosition(); p;)
        ida.push_back(l.GetNext(p).GetString());
      for (POSITION p = l.GetTailPosition(); p;)
        vuelta.insert(vuelta.begin(), l.GetPrev(p).GetString());
      ASSERT_EQ(ida, esperado) << "round " << ronda << " step " << paso;
      ASSERT_EQ(vuelta, esperado) << "round " << ronda << " step " << paso;
      ASSERT_EQ(l.GetCount(), static_cast<int>(modelo.size()));
      if (!modelo.empty()) {
        ASSERT_EQ(l.GetHeadPosition(), modelo.front().first);
        ASSERT_EQ(l.GetTailPosition(), modelo.back().first);
      } else {
        ASSERT_EQ(l.GetTailPosition(), nullptr);
      }
    }
    l.AddHead(&l);  // its own elements once more, in front
    ASSERT_EQ(l.GetCount(), static_cast<int>(2 * modelo.size()));
    if (!modelo.empty()) {
      ASSERT_EQ(l.GetTail(), modelo.back().second.c_str());
    }
  }
}

// A tree of pointer lists taken apart by Desarmar visits its elements in
// the order of a recursive walk (first child first, or last child first),
// hands each to soltar after its children's list was taken, leaves every
// list empty, and goes as deep as a chain of 200,000 levels.
struct NodoDePrueba {
  int id;
  CPtrList hijos;
};

template <bool kDesdeElFinal>
void CompararConRecursion(std::vector<NodoDePrueba>& nodos, CPtrList& raices) {
  std::vector<int> esperado;
  std::function<void(CPtrList&)> recorrer = [&](CPtrList& l) {
    std::vector<NodoDePrueba*> h;
    for (void* p : l) h.push_back(static_cast<NodoDePrueba*>(p));
    if (kDesdeElFinal) std::reverse(h.begin(), h.end());
    for (NodoDePrueba* n : h) {
      esperado.push_back(n ? n->id : -1);
      if (n) recorrer(n->hijos);
    }
  };
  recorrer(raices);
  std::vector<int> vistos, soltados;
  raices.Desarmar<kDesdeElFinal>(
      [&](void* p) -> CPtrList* {
        auto* n = static_cast<NodoDePrueba*>(p);
        vistos.push_back(n ? n->id : -1);
        return n ? &n->hijos : nullptr;
      },
      [&](void* p) {
        auto* n = static_cast<NodoDePrueba*>(p);
        // Its children's list was taken before it is let go.
        if (n) {
          EXPECT_TRUE(n->hijos.IsEmpty());
        }
        soltados.push_back(n ? n->id : -1);
      });
  EXPECT_EQ(vistos, esperado);
  EXPECT_EQ(soltados, esperado);
  EXPECT_TRUE(raices.IsEmpty());
  EXPECT_EQ(raices.GetHeadPosition(), nullptr);
  for (NodoDePrueba& n : nodos) {
    EXPECT_EQ(n.hijos.GetCount(), 0);
    EXPECT_EQ(n.hijos.GetTailPosition(), nullptr);
  }
}

template <bool kDesdeElFinal>
void DesarmarArbolAleatorio(unsigned semilla) {
  std::mt19937 azar(semilla);
  std::vector<NodoDePrueba> nodos(300);
  CPtrList raices;
  for (int i = 0; i < 300; ++i) {
    nodos[i].id = i;
    // Under an earlier node, or a root; now and then a null element too.
    CPtrList& padre =
        i == 0 || azar() % 5 == 0 ? raices : nodos[azar() % i].hijos;
    padre.AddTail(&nodos[i]);
    if (azar() % 17 == 0) padre.AddTail(static_cast<void*>(nullptr));
  }
  CompararConRecursion<kDesdeElFinal>(nodos, raices);
}

TEST(CPtrListTest, DesarmarVisitsATreeInRecursiveOrder) {
  for (unsigned semilla = 1; semilla <= 20; ++semilla) {
    DesarmarArbolAleatorio<false>(semilla);
    DesarmarArbolAleatorio<true>(semilla);
  }
  // One root, one element and an empty list.
  std::vector<NodoDePrueba> uno(1);
  uno[0].id = 7;
  CPtrList raiz;
  raiz.AddTail(&uno[0]);
  CompararConRecursion<true>(uno, raiz);
  CPtrList vacia;
  vacia.Desarmar<false>([](void*) -> CPtrList* { return nullptr; },
                        [](void*) { ADD_FAILURE(); });
}

TEST(CPtrListTest, DesarmarHasNoDepthBound) {
  constexpr int kNiveles = 200000;
  std::vector<NodoDePrueba> nodos(kNiveles);
  for (int i = 0; i + 1 < kNiveles; ++i) nodos[i].hijos.AddTail(&nodos[i + 1]);
  CPtrList raiz;
  raiz.AddTail(&nodos[0]);
  int vistos = 0;
  raiz.Desarmar<true>(
      [&](void* p) -> CPtrList* {
        ++vistos;
        return &static_cast<NodoDePrueba*>(p)->hijos;
      },
      [](void*) {});
  EXPECT_EQ(vistos, kNiveles);
}

// Documents hold several lists per element: an empty list is its vtable
// pointer, one end pointer, the count and the change count.
static_assert(sizeof(CStringList) <= 32 && sizeof(CPtrList) <= 32,
              "a list object grew");

}  // namespace
