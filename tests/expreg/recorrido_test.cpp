// The tree walker: visit order, operand choice, the in-between hook, null
// operands, the budget, an early end, depth without recursion, and how it
// reads a tree's place in memory.
// clang-format off
#include "plataforma/bloques.h"  // the pool's page size, ahead of its users
#include "expreg/recorrido.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "expreg/arboles.h"
#include "plataforma/reserva.h"

namespace {

using prueba::Hoja;
using prueba::Nodo;
using prueba::Sim;

PTreeToken* Primero(PTreeToken* t) {
  return static_cast<PTreeToken*>(t->hijos.GetHead());
}
PTreeToken* Ultimo(PTreeToken* t) {
  return static_cast<PTreeToken*>(t->hijos.GetTail());
}

std::string Nombre(PTreeToken* t) {
  if (!t->token) return "?";
  return t->token->tipo == SIMBOLO ? t->token->valor.Std()
                                   : std::to_string(t->token->tipo);
}

// Writes every visit; the post-visit result is the node's name followed by
// its operands' results in parentheses.
class CTraza : public CRecorrido<CTraza, std::string> {
 public:
  using CRecorrido::CRecorrido;
  std::string eventos;
  PTreeToken* omitir = nullptr;    // its children are not walked
  PTreeToken* terminar = nullptr;  // the walk ends at its pre-visit
  bool soloPrimero = false;        // walk each node's first child only

  std::string PreVisita(PTreeToken* t, std::string padre, bool* parar) {
    eventos += "<" + Nombre(t) + "@" + padre + " ";
    if (t == omitir) *parar = true;
    if (t == terminar) Terminar();
    return Nombre(t);
  }
  std::string PostVisita(PTreeToken* t, std::string, std::string pre,
                         std::string* r, int n) {
    eventos += Nombre(t) + "> ";
    std::string s = pre + "(";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + r[i];
    return s + ")";
  }
  void EntreOperandos(PTreeToken* t, std::string, int i) {
    eventos += "|" + Nombre(t) + std::to_string(i) + " ";
  }
  void Operandos(PTreeToken* t, std::vector<PTreeToken*>* o) {
    if (!soloPrimero || t->hijos.IsEmpty()) return CRecorrido::Operandos(t, o);
    o->push_back(static_cast<PTreeToken*>(t->hijos.GetHead()));
  }
  std::string VisitaCorta(PTreeToken* t, std::string) {
    eventos += t ? "~" + Nombre(t) + " " : "~null ";
    return "~";
  }
};

// (a b*) with a null child under the star.
PTreeToken* Muestra() {
  PTreeToken* estrella = Nodo(FACTOR, {Sim("b")});
  estrella->hijos.AddTail(static_cast<void*>(nullptr));
  return Nodo(TERMINO, {Sim("a"), estrella});
}

TEST(Recorrido, VisitsInOrderAndCombinesTheOperands) {
  std::unique_ptr<PTreeToken> t(Muestra());
  struct Caso {
    const char* nombre;
    void (*preparar)(CTraza*, PTreeToken*);
    const char* eventos;
    const char* resultado;
  } casos[] = {
      {"whole", [](CTraza*, PTreeToken*) {},
       "<10@r <a@10 a> |101 <11@10 <b@11 b> |111 ~null 11> 10> ",
       "10(a(),11(b(),~))"},
      {"skipped", [](CTraza* r, PTreeToken* t) { r->omitir = Ultimo(t); },
       "<10@r <a@10 a> |101 <11@10 11> 10> ", "10(a(),11())"},
      {"first only", [](CTraza* r, PTreeToken*) { r->soloPrimero = true; },
       "<10@r <a@10 a> 10> ", "10(a())"},
      {"ended", [](CTraza* r, PTreeToken* t) { r->terminar = Primero(t); },
       "<10@r <a@10 a> |101 ~11 10> ", "10(a(),~)"},
  };
  for (const Caso& c : casos) {
    CTraza r;
    c.preparar(&r, t.get());
    EXPECT_EQ(r.Recorrer(t.get(), "r"), c.resultado) << c.nombre;
    EXPECT_EQ(r.eventos, c.eventos) << c.nombre;
    EXPECT_EQ(r.Agotado(), std::string(c.nombre) == "ended") << c.nombre;
  }
}

TEST(Recorrido, TheBudgetCutsTheWalkShort) {
  std::unique_ptr<PTreeToken> t(Muestra());
  CTraza r(2);
  EXPECT_EQ(r.Recorrer(t.get(), "r"), "10(a(),~)");
  EXPECT_TRUE(r.Agotado());
  CTraza justo(4);  // one visit per node is enough
  EXPECT_EQ(justo.Recorrer(t.get(), "r"), "10(a(),11(b(),~))");
  EXPECT_FALSE(justo.Agotado());
  CTraza nada;
  EXPECT_EQ(nada.Recorrer(nullptr, "r"), "~");
  EXPECT_FALSE(nada.Agotado());
}

// Counts nodes and the deepest level; a walk that recursed would overflow
// the small stack.
class CProfundidad : public CRecorrido<CProfundidad, int> {
 public:
  int PreVisita(PTreeToken*, int nivel, bool*) { return nivel + 1; }
  int PostVisita(PTreeToken*, int, int pre, int* r, int n) {
    int m = pre;
    for (int i = 0; i < n; ++i) m = std::max(m, r[i]);
    return m;
  }
};

TEST(Recorrido, WalksAMillionLevelsWithoutRecursion) {
  std::unique_ptr<PTreeToken> t(prueba::Encadenar(prueba::kEstrellas, 1000000));
  int profundidad = 0;
  prueba::EnPilaPequena(
      [&] { profundidad = CProfundidad().Recorrer(t.get(), 0); });
  EXPECT_GE(profundidad, 1000000);
}

TEST(Recorrido, NodesAndSharingFollowSharedNodesAndCycles) {
  std::unique_ptr<PTreeToken> a(Nodo(TERMINO, {Sim("a"), Sim("b")}));
  std::unique_ptr<PTreeToken> b(Nodo(TERMINO, {Sim("c")}));
  EXPECT_EQ(Nodos(a.get()).size(), 3u);
  EXPECT_FALSE(Comparten(a.get(), b.get()));
  EXPECT_FALSE(Comparten(a.get(), nullptr));
  PTreeToken* compartido = Primero(a.get());
  b->hijos.AddTail(compartido);
  EXPECT_TRUE(Comparten(a.get(), b.get()));
  EXPECT_TRUE(Comparten(b.get(), a.get()));
  b->hijos.RemoveTail();
  // A cycle is walked once.
  a->hijos.AddTail(a.get());
  EXPECT_EQ(Nodos(a.get()).size(), 3u);
  a->hijos.RemoveTail();
}

// Trees of n leaves built the two ways the layout reading tells apart:
// bottom up, each node after its operands and the operands in order (as a
// reader builds), and leaves first, then each level's nodes.
PTreeToken* DeAbajoArriba(int n) {
  std::mt19937 azar(7);
  std::vector<PTreeToken*> pila;
  for (int i = 0; i < n; ++i) {
    const char letra[] = {static_cast<char>('a' + i % 26), 0};
    pila.push_back(Sim(letra));
    while (pila.size() > 1 && azar() % 2) {
      PTreeToken* b = pila.back();
      pila.pop_back();
      pila.back() = azar() % 2 ? PTreeToken::BuildExpresion(pila.back(), b)
                               : PTreeToken::BuildToken(pila.back(), b);
    }
  }
  while (pila.size() > 1) {
    PTreeToken* b = pila.back();
    pila.pop_back();
    pila.back() = PTreeToken::BuildToken(pila.back(), b);
  }
  return pila[0];
}

PTreeToken* PorNiveles(int n) {
  std::vector<PTreeToken*> nivel;
  for (int i = 0; i < n; ++i) nivel.push_back(Sim("a"));
  for (bool suma = true; nivel.size() > 1; suma = !suma) {
    std::vector<PTreeToken*> arriba;
    for (size_t i = 0; i + 1 < nivel.size(); i += 2)
      arriba.push_back(suma ? PTreeToken::BuildExpresion(nivel[i], nivel[i + 1])
                            : PTreeToken::BuildToken(nivel[i], nivel[i + 1]));
    if (nivel.size() % 2) arriba.push_back(nivel.back());
    nivel = std::move(arriba);
  }
  return nivel[0];
}

// The builders, and Clonar, put operator leaves and parentheses (node and
// token) on pages of their own: no page holds both one of them and a node
// or token the walks read.
TEST(Recorrido, OperatorLeavesLieOffThePagesWalksRead) {
  if (prueba::kConSanitizador)
    GTEST_SKIP() << "the general allocator places the nodes";
  std::unique_ptr<PTreeToken> arbol(
      PTreeToken::BuildUStart(DeAbajoArriba(3000)));
  std::unique_ptr<PTreeToken> copia(arbol->Clonar());
  for (PTreeToken* raiz : {arbol.get(), copia.get()}) {
    std::set<std::uintptr_t> leidas, apartadas;
    int operadores = 0;
    for (PTreeToken* t : Nodos(raiz)) {
      const int tipo = t->token->tipo;
      const bool operador =
          tipo == SUMA || tipo == ASTERISCO || tipo == LPAR || tipo == RPAR;
      operadores += operador ? 1 : 0;
      for (const void* p :
           {static_cast<const void*>(t), static_cast<const void*>(t->token)})
        (operador ? apartadas : leidas)
            .insert(reinterpret_cast<std::uintptr_t>(p) / bloques::kPagina);
    }
    EXPECT_GT(operadores, 1000);
    for (std::uintptr_t g : apartadas) EXPECT_EQ(leidas.count(g), 0u) << g;
  }
}

// Pages given back lowest first are taken again highest first, so trees
// built next lie on pages in falling order while each page is carved
// rising: the reading must not take the pages' order for the build order.
TEST(Recorrido, TheLayoutReadingIgnoresTheOrderOfPoolPages) {
  if (prueba::kConSanitizador)
    GTEST_SKIP() << "the general allocator places the nodes";
  for (bool recicladas : {false, true}) {
    if (recicladas) {
      for (size_t tam : {sizeof(PTreeToken), 3 * sizeof(void*)}) {
        std::vector<void*> bloques(60000);
        for (void*& b : bloques) b = ReservaTomar(tam);
        std::sort(bloques.begin(), bloques.end());
        for (void* b : bloques) ReservaDevolver(b, tam);
      }
    }
    for (int n : {20, 3000}) {
      std::unique_ptr<PTreeToken> abajo(DeAbajoArriba(n));
      std::unique_ptr<PTreeToken> niveles(PorNiveles(n));
      SCOPED_TRACE(std::to_string(n) + (recicladas ? " recycled" : " fresh"));
      EXPECT_TRUE(LeerDisposicion(abajo.get()).hoja);
      EXPECT_TRUE(LeerDisposicion(abajo.get()).nucleo);
      EXPECT_FALSE(LeerDisposicion(niveles.get()).hoja);
      EXPECT_TRUE(LeerDisposicion(niveles.get()).nucleo);
    }
  }
}

// A tree joined left to right from pieces built apart: the join's nodes have
// their operands on different pages and cast no vote, and each piece's
// first leaf lies deeper than the reading follows; the pieces tell.
TEST(Recorrido, TheLayoutReadingOfPiecesJoinedTakesThePieces) {
  if (prueba::kConSanitizador)
    GTEST_SKIP() << "the general allocator places the nodes";
  for (bool niveles : {false, true}) {
    PTreeToken* t = nullptr;
    for (int i = 0; i < 30; ++i) {
      PTreeToken* pieza = niveles ? PorNiveles(1000) : DeAbajoArriba(1000);
      t = t ? PTreeToken::BuildToken(t, pieza) : pieza;
    }
    std::unique_ptr<PTreeToken> unidas(t);
    SCOPED_TRACE(niveles ? "level-built pieces" : "bottom-up pieces");
    // (The join itself is built bottom up, each node right before the next
    // piece's first leaf, so the hoja reading says so whatever the pieces.)
    EXPECT_TRUE(LeerDisposicion(unidas.get()).hoja);
    EXPECT_TRUE(LeerDisposicion(unidas.get()).nucleo);
  }
}

}  // namespace
