// From a parse tree to an automaton: the worked examples, the node rules,
// null results, the counter, agreement with the step-by-step rules on random
// and chained trees, and deep chains.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "acceso.h"
#include "arboles.h"
#include "automatas.h"
#include "comun/apoyo.h"
#include "expreg/conversion.h"
#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"

namespace {

using prueba::Alfabeto;
using prueba::ConteoDeNodos;
using prueba::Estados;
using prueba::Estrella;
using prueba::Hoja;
using prueba::Nodo;
using prueba::Sim;
using prueba::Suma;
using prueba::Transiciones;
using prueba::Volcado;

using Arbol = std::unique_ptr<PTreeToken>;
using Automata = std::unique_ptr<CVisualAF>;
using Lista = std::vector<std::string>;

class Construccion : public ConteoDeNodos {};

// Names come from the counter and ids from the place in the list, so the two can differ. In a+b
// the second operand's states are listed first: id 0 is "e 2", although a was converted first and
// took 0 and 1. The new initial and final states, 4 and 5, come last and leave the counter at 6.
TEST_F(Construccion, WorkedExamples) {
  struct Caso {
    const char* nombre;
    PTreeToken* arbol;
    Lista estados, transiciones, alfabeto;
    int n;
  };
  const std::vector<Caso> casos = {
      {"a", Sim("a"), {"0 e 0 i", "1 e 1 f"}, {"0 e 0>e 1 \"a\""}, {"a"}, 2},
      {"a+b",
       Suma(Sim("a"), Sim("b")),
       {"0 e 2", "1 e 3", "2 e 0", "3 e 1", "4 e 4 i", "5 e 5 f"},
       {"0 e 2>e 3 \"b\"", "1 e 0>e 1 \"a\"", "2 e 4>e 2 \"\"",
        "3 e 4>e 0 \"\"", "4 e 3>e 5 \"\"", "5 e 1>e 5 \"\""},
       {"b", "a"},
       6},
      {"ab",
       Nodo(TERMINO, {Nodo(FACTOR, {Sim("a")}), Nodo(FACTOR, {Sim("b")})}),
       {"0 e 0 i", "1 e 1", "2 e 2", "3 e 3 f"},
       {"0 e 0>e 1 \"a\"", "1 e 2>e 3 \"b\"", "2 e 1>e 2 \"\""},
       {"a", "b"},
       4},
      {"a*",
       Estrella(Nodo(FACTOR, {Sim("a")})),
       {"0 e 0", "1 e 1", "2 e 2 i", "3 e 3 f"},
       {"0 e 0>e 1 \"a\"", "1 e 1>e 0 \"\"", "2 e 2>e 0 \"\"", "3 e 1>e 3 \"\"",
        "4 e 2>e 3 \"\""},
       {"a"},
       4},
      {"empty word",
       Hoja(VACIO),
       {"0 e 0 i", "1 e 1 f"},
       {"0 e 0>e 1 \"\""},
       {""},
       2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // From here the tree is owned; the table itself holds bare pointers.
    Arbol t(c.arbol);
    int n = 0;
    Automata a(t->GetAutomata(n));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Estados(a.get()), c.estados);
    EXPECT_EQ(Transiciones(a.get()), c.transiciones);
    EXPECT_EQ(Alfabeto(a.get()), c.alfabeto);
    EXPECT_EQ(n, c.n);
    // Flags are exactly 0 or 1.
    for (void* p : *a->GetEstados()) {
      // The dump above prints " i" or " f" for any value but zero, so the exact values need this
      // check.
      CVisualEstado* e = static_cast<CVisualEstado*>(p);
      EXPECT_TRUE(e->esInicial == 0 || e->esInicial == 1);
      EXPECT_TRUE(e->esFinal == 0 || e->esFinal == 1);
    }
  }
}

// The labels a, b, c as a transition's tree: nested sums, the last label's
// automaton first at each level.
TEST_F(Construccion, TreeOfLabelsReachesEverySymbolThroughEmptyMoves) {
  CStringList etiquetas;
  prueba::Llenar(&etiquetas, {"a", "b", "c"});
  Arbol t(new PTreeToken(&etiquetas));
  int n = 0;
  Automata a(t->GetAutomata(n));
  ASSERT_NE(a, nullptr);
  // Three symbols and two sums take two names each. The tree is (a+b)+c, so a has 0 and 1, b has 2
  // and 3, the inner sum 4 and 5, c 6 and 7, and the outer sum 8 and 9.
  EXPECT_EQ(n, 10);
  EXPECT_EQ(Estados(a.get()),
            (Lista{"0 e 6", "1 e 7", "2 e 2", "3 e 3", "4 e 0", "5 e 1",
                   "6 e 4", "7 e 5", "8 e 8 i", "9 e 9 f"}));
  EXPECT_EQ(Alfabeto(a.get()), (Lista{"c", "b", "a"}));

  // The states reached from the initial one by empty moves alone.
  std::set<int> alcanzados{a->GetEstadoInicial()->id};
  // Passes over the moves until one adds nothing, since a move can stand in the list before the
  // one that reaches its source. An insertion counts only when the state is new, so the loop ends
  // once the set stops growing.
  for (bool crece = true; crece;) {
    crece = false;
    for (void* p : *a->GetTransiciones()) {
      CVisualTransicion* x = static_cast<CVisualTransicion*>(p);
      if (alcanzados.count(x->idOrigen) && x->etiquetas.Find("") &&
          alcanzados.insert(x->idDestino).second)
        crece = true;
    }
  }
  std::set<std::string> simbolos;
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* x = static_cast<CVisualTransicion*>(p);
    // Keeps the symbols that can be read directly after the empty moves: the source must be
    // reached and the label not be empty.
    if (!x->etiquetas.Find("") && alcanzados.count(x->idOrigen))
      simbolos.insert(x->etiquetas.GetHead().Std());
  }
  EXPECT_EQ(simbolos, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(Construccion, CounterCarriesAcrossCalls) {
  Arbol suma(Suma(Sim("a"), Sim("b")));
  Arbol hoja(Sim("x"));
  int n = 0;
  Automata primero(suma->GetAutomata(n));
  Automata segundo(hoja->GetAutomata(n));
  // The ids start again from 0 in each automaton, while the names go on from 6, where the sum left
  // the counter.
  EXPECT_EQ(Estados(segundo.get()), (Lista{"0 e 6 i", "1 e 7 f"}));
  EXPECT_EQ(n, 8);
  n = -1;  // any start, negative ones too
  Automata tercero(hoja->GetAutomata(n));
  EXPECT_EQ(Estados(tercero.get()), (Lista{"0 e -1 i", "1 e 0 f"}));
  EXPECT_EQ(n, 1);
}

TEST_F(Construccion, NullResultsAndTheCounterAfterThem) {
  struct Caso {
    const char* nombre;
    PTreeToken* arbol;
    int n;  // the counter afterwards, from 0
  };
  // A wrong child count is found before any child is converted: the sum of four gives 0, though
  // its symbols would have used 8 names. A missing operand does not give back the names the other
  // one took, hence the 2 in the sum and the term further down.
  const std::vector<Caso> casos = {
      {"no token", new PTreeToken(), 0},
      {"operator leaf", Hoja(SUMA), 0},
      {"end-of-line leaf", Hoja(FIN_LINEA), 0},
      {"unknown code", new PTreeToken(new Token(42, "")), 0},
      {"start with one child", Nodo(START, {Sim("a")}), 0},
      {"start with three", Nodo(START, {Sim("a"), Hoja(FIN_LINEA), Sim("b")}),
       0},
      {"empty sum", Nodo(EXPRESION, {}), 0},
      {"sum of four", Nodo(EXPRESION, {Sim("a"), Sim("b"), Sim("c"), Sim("d")}),
       0},
      {"empty term", Nodo(TERMINO, {}), 0},
      {"factor of four",
       Nodo(FACTOR, {Hoja(LPAR), Sim("a"), Hoja(RPAR), Sim("b")}), 0},
      // Both operands are converted before the step finds one missing.
      {"sum with an operator operand", Suma(Sim("a"), Hoja(ASTERISCO)), 2},
      {"term with a null operand", Nodo(TERMINO, {Hoja(RPAR), Sim("b")}), 2},
      {"star of nothing", Estrella(new PTreeToken()), 0},
      {"parentheses around an operator",
       Nodo(FACTOR, {Hoja(LPAR), Hoja(SUMA), Hoja(RPAR)}), 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Arbol t(c.arbol);
    int n = 0;
    EXPECT_EQ(t->GetAutomata(n), nullptr);
    EXPECT_EQ(n, c.n);
  }
}

// Node rules beyond the four examples: each tree gives exactly the automaton
// of the simpler tree beside it, with the counter at the same value.
TEST_F(Construccion, NodeRulesByChildCount) {
  struct Caso {
    const char* nombre;
    PTreeToken* arbol;
    PTreeToken* igual;
  };
  // A child that should be skipped would betray itself through the counter. From 3, a takes the
  // names 3 and 4 and b takes 5 and 6; converting "zz" between them would push b to 7 and 8.
  const std::vector<Caso> casos = {
      {"start reads its first child",
       Nodo(START, {Suma(Sim("a"), Sim("b")), Hoja(FIN_LINEA)}),
       Suma(Sim("a"), Sim("b"))},
      {"a two-child sum is the sum of both",
       Nodo(EXPRESION, {Sim("a"), Sim("b")}), Suma(Sim("a"), Sim("b"))},
      {"the middle of a three-child term is not converted",
       Nodo(TERMINO, {Sim("a"), Sim("zz"), Sim("b")}),
       Nodo(TERMINO, {Sim("a"), Sim("b")})},
      {"concatenation operator in the middle",
       Nodo(TERMINO, {Sim("a"), Hoja(CONCATENA), Sim("b")}),
       Nodo(TERMINO, {Sim("a"), Sim("b")})},
      {"parentheses pass the inside through",
       Nodo(FACTOR, {Hoja(LPAR), Suma(Sim("a"), Sim("b")), Hoja(RPAR)}),
       Suma(Sim("a"), Sim("b"))},
      {"the star's second child is not converted",
       Nodo(FACTOR, {Sim("a"), Sim("b")}), Estrella(Sim("a"))},
      {"one-child nodes pass through",
       Nodo(EXPRESION, {Nodo(TERMINO, {Nodo(FACTOR, {Sim("a")})})}), Sim("a")},
      {"the empty word's star is a star", Estrella(Hoja(VACIO)),
       Estrella(Sim(""))},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Arbol t(c.arbol), u(c.igual);
    // Both counters start at 3, so a conversion that began again from 0 would not match the
    // expected names only by luck.
    int n = 3, m = 3;
    Automata a(t->GetAutomata(n)), b(u->GetAutomata(m));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Volcado(a.get()), Volcado(b.get()));
    EXPECT_EQ(n, m);
  }
}

// GetAutomata, and its walk taken in either order, give exactly what the
// step-by-step rules give and move the counter alike.
void CompararConPasoAPaso(PTreeToken* t, int inicio) {
  // Taken before the conversions and compared after them, as is the live-node count.
  std::string texto = t->ToString().Std();
  int vivos = PTreeToken::cantidad;
  // The reference runs once with its own counter, and each walk order starts again from the same
  // value.
  int m = inicio;
  Automata literal(AccesoPruebasExpreg::PasoAPaso(t, m));
  for (Sentido s : {Sentido::kPrimeroAUltimo, Sentido::kUltimoAPrimero,
                    Sentido::kSegunMemoria}) {
    SCOPED_TRACE(static_cast<int>(s));
    int n = inicio;
    Automata rapido(AutomataDeArbol(t, n, s));
    // Both must agree on null first. The dumps need two automata, but the counters are compared in
    // either case, since a failed conversion may have used names too.
    EXPECT_EQ(rapido == nullptr, literal == nullptr);
    if (rapido && literal) {
      EXPECT_EQ(Volcado(rapido.get()), Volcado(literal.get()));
    }
    EXPECT_EQ(n, m);
  }
  // The tree is only read.
  EXPECT_EQ(t->ToString().Std(), texto);
  EXPECT_EQ(PTreeToken::cantidad, vivos);
}

TEST_F(Construccion, AgreesWithTheStepByStepRulesOnRandomTrees) {
  int nulos = 0;
  for (unsigned semilla = 0; semilla < 400; ++semilla) {
    SCOPED_TRACE(semilla);
    Arbol t(prueba::ArbolAlAzar(semilla, 6));
    int n = 0;
    Automata a(t->GetAutomata(n));
    // Counts the trees that convert to nothing, for the check on the mix after the loop.
    nulos += a == nullptr;
    // Starting values run from -3 to 3 as the seed goes through its remainders. The cast comes
    // before the subtraction, because 0 - 3 in unsigned arithmetic would wrap to a huge number.
    CompararConPasoAPaso(t.get(), static_cast<int>(semilla % 7) - 3);
  }
  // Both kinds of result were seen.
  EXPECT_GT(nulos, 20);
  // Together the two bounds mean that at least 21 of the 400 trees give null and at least 101 give
  // an automaton, so neither side of the comparison goes untested.
  EXPECT_LT(nulos, 300);
}

TEST_F(Construccion, PrivateRulesAgreeWithGetAutomata) {
  for (unsigned semilla = 0; semilla < 100; ++semilla) {
    SCOPED_TRACE(semilla);
    Arbol t(prueba::ArbolAlAzar(semilla, 5));
    // Regla reads the kind from the token straight away, so the root must have one.
    if (!t->token) continue;
    int n = 0, m = 0;
    Automata a(t->GetAutomata(n));
    Automata b(AccesoPruebasExpreg::Regla(t.get(), m));
    int tipo = t->token->tipo;
    // Regla knows only these four kinds and returns null for the rest, whereas GetAutomata does
    // convert a symbol or an empty word, so other roots cannot be compared.
    if (tipo != START && tipo != EXPRESION && tipo != TERMINO && tipo != FACTOR)
      continue;
    EXPECT_EQ(a == nullptr, b == nullptr);
    if (a && b) {
      EXPECT_EQ(Volcado(a.get()), Volcado(b.get()));
    }
    EXPECT_EQ(n, m);
  }
}

// --- Chains ------------------------------------------------------------------

using prueba::Cadena;

class Cadenas : public ConteoDeNodos,
                public ::testing::WithParamInterface<Cadena> {};

TEST_P(Cadenas, AgreeWithTheStepByStepRules) {
  // Short on purpose of the reference, which recurses and copies both operands at each step.
  Arbol t(prueba::Encadenar(GetParam(), 80));
  CompararConPasoAPaso(t.get(), 0);
}

// What a chain's automaton must hold, counted from the tree: two states per
// leaf, sum and star; one move per leaf and concatenation, four per sum and
// star.
struct Cuentas {
  long hojas = 0, sumas = 0, estrellas = 0, concatenaciones = 0;
  // Checked against the worked examples: a+b has two leaves and a sum, so 6 states and 2 + 4 = 6
  // moves; a* has 4 states and 1 + 4 = 5 moves; ab has 4 states and 2 + 1 = 3 moves.
  long Estados() const { return 2 * (hojas + sumas + estrellas); }
  long Movimientos() const {
    return hojas + 4 * (sumas + estrellas) + concatenaciones;
  }
};

// Uses its own stack of pending nodes, since it runs on the small thread as well. Each node must
// have a token, and only SIMBOLO leaves are counted, so a tree with empty-word leaves would come
// out too low.
Cuentas Contar(PTreeToken* raiz) {
  Cuentas c;
  std::vector<PTreeToken*> pila{raiz};
  while (!pila.empty()) {
    PTreeToken* t = pila.back();
    pila.pop_back();
    int hijos = t->hijos.GetCount();
    switch (t->token->tipo) {
      case SIMBOLO:
        ++c.hojas;
        break;
      case EXPRESION:
        // The child count tells a real sum from a one-child wrapper, which adds no states. Terms
        // and factors below follow suit: a factor of three is a pair of parentheses and adds
        // nothing either.
        c.sumas += hijos == 3;
        break;
      case TERMINO:
        c.concatenaciones += hijos == 2;
        break;
      case FACTOR:
        c.estrellas += hijos == 2;
        break;
    }
    for (void* h : t->hijos) pila.push_back(static_cast<PTreeToken*>(h));
  }
  return c;
}

// Ten thousand levels on a 256 KiB stack: a conversion that recursed once
// per level would need more than 25 bytes a level.
TEST_P(Cadenas, DeepChainConvertsWithoutRecursion) {
  prueba::EnPilaPequena([this] {
    Arbol t(prueba::Encadenar(GetParam(), 10000));
    Cuentas esperadas = Contar(t.get());
    int n = 0;
    Automata a(t->GetAutomata(n));
    // A failure here leaves only the lambda, which is enough because the test does nothing after
    // it.
    ASSERT_NE(a, nullptr);
    // Starting from 0 and using one name per state, the counter ends at the number of states.
    EXPECT_EQ(n, esperadas.Estados());
    EXPECT_EQ(a->GetEstados()->GetCount(), esperadas.Estados());
    EXPECT_EQ(a->GetTransiciones()->GetCount(), esperadas.Movimientos());
    // Ids in list order, every name once, one initial and one final state.
    int id = 0, iniciales = 0, finales = 0;
    std::set<std::string> nombres;
    for (void* p : *a->GetEstados()) {
      CVisualEstado* e = static_cast<CVisualEstado*>(p);
      EXPECT_EQ(e->id, id++);
      nombres.insert(e->nombre.Std());
      iniciales += e->esInicial;
      finales += e->esFinal;
    }
    // A set drops repeats, so its size matches the number of states only if each name is used
    // once.
    EXPECT_EQ(static_cast<long>(nombres.size()), esperadas.Estados());
    EXPECT_EQ(iniciales, 1);
    EXPECT_EQ(finales, 1);
    // Compared as a set because the order of the alphabet depends on the shape of the chain.
    std::set<std::string> alfabeto;
    for (const std::string& s : Alfabeto(a.get())) alfabeto.insert(s);
    std::set<std::string> esperado{"a"};
    // The chain of stars is built over a single symbol; the others also contain b.
    if (GetParam() != prueba::kEstrellas) esperado.insert("b");
    EXPECT_EQ(alfabeto, esperado);
  });
}

INSTANTIATE_TEST_SUITE_P(Formas, Cadenas,
                         ::testing::ValuesIn(prueba::TodasLasCadenas()),
                         prueba::NombreDeParametro);

}  // namespace
