// The parse tree: constructors, builders, text, copy, dump, destruction.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acceso.h"
#include "arboles.h"
#include "comun/apoyo.h"
#include "expreg/ptreetoken.h"
#include "expreg/texto.h"

namespace {

using prueba::ConteoDeNodos;
using prueba::Estrella;
using prueba::Hoja;
using prueba::Nodo;
using prueba::Sim;
using prueba::Suma;

using Arbol = std::unique_ptr<PTreeToken>;

// The index must lie inside the list, since the position found is used unchecked; TextoLiteral
// compares it with the child count first.
PTreeToken* Hijo(PTreeToken* t, int i) {
  return static_cast<PTreeToken*>(t->hijos.GetAt(t->hijos.FindIndex(i)));
}

// The shape of a tree as text: kinds by code, children in brackets.
std::string Forma(PTreeToken* t) {
  // A node without a token writes "-", and brackets appear only when there are children. The sum
  // of a and b gives "<E>[SIMBOLO: a,SUMA,SIMBOLO: b]", so two trees that print the same
  // expression can still be told apart.
  std::string s = t->token ? t->token->ToString().Std() : "-";
  if (!t->hijos.IsEmpty()) {
    s += "[";
    bool primero = true;
    for (void* h : t->hijos) {
      if (!primero) s += ",";
      s += Forma(static_cast<PTreeToken*>(h));
      primero = false;
    }
    s += "]";
  }
  return s;
}

// Counts the root too, so a lone leaf gives 1. It recurses once per level and is for small trees;
// the deep chains read the live-node counter or use an explicit stack.
int Contar(PTreeToken* t) {
  int n = 1;
  for (void* h : t->hijos) n += Contar(static_cast<PTreeToken*>(h));
  return n;
}

// Trees held by an Arbol local die when the test body ends, before TearDown compares the live-node
// count, so a node left behind fails the test that made it.
class Arboles : public ConteoDeNodos {};

TEST_F(Arboles, ListConstructorNestsToTheLeftAndLeavesTheListAsItWas) {
  CStringList una;
  prueba::Llenar(&una, {"ab"});
  Arbol hoja(new PTreeToken(&una));
  EXPECT_EQ(hoja->EsSimbolo(), 1);
  EXPECT_TRUE(hoja->hijos.IsEmpty());
  EXPECT_EQ(hoja->ToString(), "ab");

  CStringList tres;
  prueba::Llenar(&tres, {"a", "b", "c"});
  // The leaf above is still alive, so only the difference from this point belongs to the new tree.
  int antes = PTreeToken::cantidad;
  Arbol t(new PTreeToken(&tres));
  EXPECT_EQ(PTreeToken::cantidad - antes, 7);  // 3 symbols, 2 sums, 2 "+"
  EXPECT_EQ(t->ToString(), "a+b+c");
  EXPECT_EQ(Forma(t.get()),
            "<E>[<E>[SIMBOLO: a,SUMA,SIMBOLO: b],SUMA,SIMBOLO: c]");
  // Read after the tree was built: a constructor that emptied or reordered the list would show
  // here.
  EXPECT_EQ(prueba::ComoVector(tres),
            (std::vector<std::string>{"a", "b", "c"}));

  // Empty and many-character strings are one symbol each.
  CStringList raras;
  prueba::Llenar(&raras, {"", "xyz"});
  Arbol r(new PTreeToken(&raras));
  // The empty symbol writes nothing, but the sum still writes its plus sign.
  EXPECT_EQ(r->ToString(), "+xyz");
  EXPECT_EQ(Forma(r.get()), "<E>[SIMBOLO: ,SUMA,SIMBOLO: xyz]");
}

// Each query answers exactly 1 or 0 from the token's code alone, on leaves with no children.
// ASTERISCO, START and the unknown code 99 match none of the six, so their rows are all zeros.
TEST_F(Arboles, QueriesFollowTheTokenCode) {
  struct Caso {
    int tipo;
    int simbolo, suma, vacio, expresion, termino, factor;
  };
  const Caso casos[] = {
      {SIMBOLO, 1, 0, 0, 0, 0, 0},   {SUMA, 0, 1, 0, 0, 0, 0},
      {VACIO, 0, 0, 1, 0, 0, 0},     {EXPRESION, 0, 0, 0, 1, 0, 0},
      {TERMINO, 0, 0, 0, 0, 1, 0},   {FACTOR, 0, 0, 0, 0, 0, 1},
      {ASTERISCO, 0, 0, 0, 0, 0, 0}, {START, 0, 0, 0, 0, 0, 0},
      {99, 0, 0, 0, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    Arbol t(Hoja(c.tipo));
    SCOPED_TRACE(c.tipo);
    EXPECT_EQ(t->EsSimbolo(), c.simbolo);
    EXPECT_EQ(t->EsSuma(), c.suma);
    EXPECT_EQ(t->EsVacio(), c.vacio);
    EXPECT_EQ(t->EsExpresion(), c.expresion);
    EXPECT_EQ(t->EsTermino(), c.termino);
    EXPECT_EQ(t->EsFactor(), c.factor);
  }
}

// The table holds functions instead of trees, so each tree is built only when its turn comes and
// is owned at once.
TEST_F(Arboles, BuildersPrintWithParenthesesOnlyWhereNeeded) {
  using P = PTreeToken;
  struct Caso {
    std::function<PTreeToken*()> construir;
    const char* texto;
  };
  const std::vector<Caso> casos = {
      {[] { return P::BuildUStart(Sim("a")); }, "a*"},
      {[] { return P::BuildUStart(P::BuildExpresion(Sim("a"), Sim("b"))); },
       "(a+b)*"},
      {[] { return P::BuildUStart(P::BuildToken(Sim("a"), Sim("b"))); },
       "(ab)*"},
      {[] {
         // Without the parentheses the text would read a+bc, which is a different expression.
         return P::BuildToken(P::BuildExpresion(Sim("a"), Sim("b")), Sim("c"));
       },
       "(a+b)c"},
      {[] {
         // Concatenation binds tighter than the sum, so a term needs no parentheses as an operand
         // of one.
         return P::BuildExpresion(Sim("a"), P::BuildToken(Sim("b"), Sim("c")));
       },
       "a+bc"},
      {[] { return P::BuildRSUTToken(Sim("a"), Sim("b"), Sim("c"), Sim("d")); },
       "a+bc*d"},
      {[] { return P::BuildRSUTToken(nullptr, Sim("b"), nullptr, Sim("d")); },
       "bd"},
      {[] { return P::BuildUStart(P::BuildUStart(Sim("a"))); }, "a**"},
      {[] {
         return P::BuildToken(P::BuildToken(Sim("a"), Sim("b")), Sim("c"));
       },
       "abc"},
      {[] {
         return P::BuildToken(Sim("a"), P::BuildExpresion(Sim("b"), Sim("c")));
       },
       "a(b+c)"},
      // Sums inside sums and terms inside terms take no parentheses.
      {[] {
         return P::BuildExpresion(P::BuildExpresion(Sim("a"), Sim("b")),
                                  P::BuildExpresion(Sim("c"), Sim("d")));
       },
       "a+b+c+d"},
      {[] {
         return P::BuildToken(P::BuildToken(Sim("a"), Sim("b")),
                              P::BuildToken(Sim("c"), Sim("d")));
       },
       "abcd"},
      {[] { return P::BuildSUTToken(Sim("ab"), Sim("cd"), Sim("ef")); },
       "abcd*ef"},
      {[] { return P::BuildSUTToken(Sim("s"), nullptr, Sim("t")); }, "st"},
      {[] { return P::BuildToken(Sim("a"), P::BuildUStart(nullptr)); }, "a"},
      {[] { return P::BuildFactor(P::BuildToken(Sim("a"), Sim("b"))); },
       "(ab)"},
      {[] { return P::BuildTermino(P::BuildExpresion(Sim("a"), Sim("b"))); },
       "(a+b)"},
      {[] { return P::BuildExpresion(nullptr, Sim("x")); }, "x"},
  };
  for (size_t i = 0; i < casos.size(); ++i) {
    Arbol t(casos[i].construir());
    // Stops before the null pointer would be used on the next line.
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->ToString(), casos[i].texto) << i;
  }
}

// The text hides wrapper nodes: a term "ab" prints the same with or without its one-child terms
// and factors. The nesting itself is therefore compared here.
TEST_F(Arboles, BuildersKeepTheExactShapes) {
  using P = PTreeToken;
  Arbol estrella(P::BuildUStart(Sim("a")));
  EXPECT_EQ(Forma(estrella.get()), "<F>[<F>[SIMBOLO: a],ASTERISCO]");
  // The left operand becomes a term holding a factor. The right one is a sum, so its factor
  // carries the parentheses as LPAR and RPAR nodes around it.
  Arbol termino(P::BuildToken(Sim("a"), P::BuildExpresion(Sim("b"), Sim("c"))));
  EXPECT_EQ(Forma(termino.get()),
            "<T>[<T>[<F>[SIMBOLO: a]],<F>[LPAR,<E>[SIMBOLO: b,SUMA,SIMBOLO: "
            "c],RPAR]]");
  // A term is wrapped in a one-child sum before it goes between the parentheses.
  Arbol factor(P::BuildFactor(P::BuildToken(Sim("a"), Sim("b"))));
  EXPECT_EQ(Forma(factor.get()),
            "<F>[LPAR,<E>[<T>[<T>[<F>[SIMBOLO: a]],<F>[SIMBOLO: b]]],RPAR]");
  // The empty word is wrapped like a symbol, in a factor and a term, without parentheses.
  Arbol vacio(P::BuildTermino(Hoja(VACIO)));
  EXPECT_EQ(Forma(vacio.get()), "<T>[<F>[\x80]]");
  // r stays the bare first operand of the sum, while s, u* and t nest to the left: first the term
  // of s, then that with u*, then that with t.
  Arbol rsut(P::BuildRSUTToken(Sim("a"), Sim("b"), Sim("c"), Sim("d")));
  EXPECT_EQ(Forma(rsut.get()),
            "<E>[SIMBOLO: a,SUMA,<T>[<T>[<T>[<F>[SIMBOLO: b]],<F>[<F>[SIMBOLO: "
            "c],ASTERISCO]],<F>[SIMBOLO: d]]]");
  // This builder is a member that turns an existing node into the sum, where the others return a
  // node of their own. It starts here from a node without a token.
  Arbol suma(new PTreeToken());
  suma->BuildPTreeTokenSuma(Sim("x"), Sim("y"));
  EXPECT_EQ(Forma(suma.get()), "<E>[SIMBOLO: x,SUMA,SIMBOLO: y]");
}

TEST_F(Arboles, NullRulesTakeNothingWhenTheResultIsNull) {
  using P = PTreeToken;
  EXPECT_EQ(P::BuildExpresion(nullptr, nullptr), nullptr);
  EXPECT_EQ(P::BuildFactor(nullptr), nullptr);
  EXPECT_EQ(P::BuildTermino(nullptr), nullptr);

  // Operands of a null result stay the caller's, untouched.
  Arbol a(Sim("a")), u(Sim("u")), t(Sim("t"));
  // The three operands belong to their smart pointers. A builder that kept or destroyed one while
  // returning null would lead to a second destruction at the end of the test, so the count and the
  // nodes are checked right after the calls.
  int vivos = PTreeToken::cantidad;
  EXPECT_EQ(P::BuildToken(a.get(), nullptr), nullptr);
  EXPECT_EQ(P::BuildToken(nullptr, a.get()), nullptr);
  EXPECT_EQ(P::BuildSUTToken(nullptr, u.get(), t.get()), nullptr);
  EXPECT_EQ(P::BuildSUTToken(a.get(), u.get(), nullptr), nullptr);
  EXPECT_EQ(P::BuildRSUTToken(nullptr, nullptr, u.get(), t.get()), nullptr);
  EXPECT_EQ(PTreeToken::cantidad, vivos);
  for (PTreeToken* x : {a.get(), u.get(), t.get()}) {
    EXPECT_TRUE(x->hijos.IsEmpty());
    EXPECT_EQ(x->EsSimbolo(), 1);
  }

  // The empty word: u* of nothing, and of itself.
  Arbol vacio(P::BuildUStart(nullptr));
  EXPECT_EQ(vacio->EsVacio(), 1);
  EXPECT_EQ(vacio->ToString(), "");
  // Kept as a raw pointer because the builder hands this same node back: only one smart pointer
  // may own it. The factor, the term and r below are treated alike.
  PTreeToken* e = Hoja(VACIO);
  Arbol mismo(P::BuildUStart(e));
  EXPECT_EQ(mismo.get(), e);

  // Factors and terms are returned as they are.
  PTreeToken* f = Nodo(FACTOR, {Sim("f")});
  Arbol ff(P::BuildFactor(f));
  EXPECT_EQ(ff.get(), f);
  PTreeToken* tt = Nodo(TERMINO, {Nodo(FACTOR, {Sim("t")})});
  Arbol tt2(P::BuildTermino(tt));
  EXPECT_EQ(tt2.get(), tt);

  // r + s u* t without s u* t is r.
  PTreeToken* r = Sim("r");
  Arbol solo(P::BuildRSUTToken(r, nullptr, nullptr, nullptr));
  EXPECT_EQ(solo.get(), r);
  // A sum with one operand missing keeps its <E> node around the other, unlike the case just
  // above, which returns r with nothing added.
  Arbol uno(P::BuildExpresion(Sim("x"), nullptr));
  EXPECT_EQ(Forma(uno.get()), "<E>[SIMBOLO: x]");
}

// Text depends on position and child count, not on what the operator nodes are. A sum needs one or
// three children, a term one or two, a factor one to three; other counts print nothing. The middle
// child of a sum is skipped, so x, ignorado, y gives "x+y". Stars and parentheses around empty
// text vanish, but a sum of two empty words keeps its "+".
TEST_F(Arboles, TextOfOddShapesAndEmptyOperands) {
  struct Caso {
    PTreeToken* arbol;
    const char* texto;
  };
  // These trees are all built with the table, and the loop takes ownership of them one by one. Its
  // checks are the non-fatal kind, so a mismatch does not keep later trees from being destroyed.
  const std::vector<Caso> casos = {
      {new PTreeToken(), ""},
      {Hoja(VACIO), ""},
      {Hoja(SUMA), ""},
      {Nodo(START, {Sim("a"), Hoja(FIN_LINEA)}), ""},
      {Nodo(FACTOR, {Hoja(LPAR), Hoja(VACIO), Hoja(RPAR)}), ""},
      {Nodo(FACTOR,
            {Hoja(LPAR), Nodo(FACTOR, {Hoja(LPAR), Hoja(VACIO), Hoja(RPAR)}),
             Hoja(RPAR)}),
       ""},
      {Estrella(Hoja(VACIO)), ""},
      {Estrella(Nodo(FACTOR, {Hoja(LPAR), Sim(""), Hoja(RPAR)})), ""},
      {Nodo(EXPRESION, {Sim("a"), Sim("b")}), ""},
      {Nodo(TERMINO, {Sim("a"), Hoja(CONCATENA), Sim("b")}), ""},
      {Nodo(FACTOR, {Sim("a"), Sim("b"), Sim("c"), Sim("d")}), ""},
      {Nodo(EXPRESION, {}), ""},
      {Suma(Hoja(VACIO), Hoja(VACIO)), "+"},
      {Suma(Sim("a"), Hoja(VACIO)), "a+"},
      {Nodo(TERMINO, {Hoja(VACIO), Sim("b")}), "b"},
      {Nodo(FACTOR, {Hoja(LPAR), Suma(Sim("a"), Sim("b")), Hoja(RPAR)}),
       "(a+b)"},
      {Estrella(Nodo(FACTOR, {Hoja(LPAR), Sim("ab"), Hoja(RPAR)})), "(ab)*"},
      {Nodo(EXPRESION, {Sim("x"), Sim("ignorado"), Sim("y")}), "x+y"},
      {Nodo(FACTOR, {Sim("x"), Sim("cualquiera")}), "x*"},
      {Sim("\xF1\x80"), "\xF1\x80"},
  };
  for (size_t i = 0; i < casos.size(); ++i) {
    Arbol t(casos[i].arbol);
    EXPECT_EQ(t->ToString(), casos[i].texto) << i;
  }
}

// The text rules read literally, recursive: the reference for small trees.
std::string TextoLiteral(PTreeToken* t, int tipo);
// Reads a node as its own kind. A null node or one without a token passes -1, which ends in empty
// text.
std::string TextoLiteral(PTreeToken* t) {
  return TextoLiteral(t, t && t->token ? t->token->tipo : -1);
}
// The kind is a separate argument so that the root can be read as something other than its token
// says; the children go by their own tokens again. SIMBOLO reads the token's value, so it may be
// passed only for a node that has a token.
std::string TextoLiteral(PTreeToken* t, int tipo) {
  if (!t) return "";
  int n = t->hijos.GetCount();
  auto H = [t, n](int i) { return i < n ? Hijo(t, i) : nullptr; };
  switch (tipo) {
    case SIMBOLO:
      return t->token->valor.Std();
    case EXPRESION:
      if (n == 1) return TextoLiteral(H(0));
      // Child 1 is taken to be the operator and is not looked at.
      if (n == 3) return TextoLiteral(H(0)) + "+" + TextoLiteral(H(2));
      return "";
    case TERMINO:
      if (n == 1) return TextoLiteral(H(0));
      if (n == 2) return TextoLiteral(H(0)) + TextoLiteral(H(1));
      return "";
    case FACTOR: {
      if (n == 1) return TextoLiteral(H(0));
      // A star on empty text writes nothing: "a" becomes "a*", while "" stays "" and does not turn
      // into a lone "*".
      if (n == 2) {
        std::string s = TextoLiteral(H(0));
        return s.empty() ? "" : s + "*";
      }
      // The outer children count as the parentheses whatever they are, and an empty inside drops
      // both of them.
      if (n == 3) {
        std::string m = TextoLiteral(H(1));
        return m.empty() ? "" : "(" + m + ")";
      }
      return "";
    }
    default:
      return "";
  }
}

TEST_F(Arboles, TextAgreesWithTheLiteralRulesOnRandomTrees) {
  for (unsigned semilla = 0; semilla < 300; ++semilla) {
    Arbol t(prueba::ArbolAlAzar(semilla, 7));
    EXPECT_EQ(t->ToString().Std(), TextoLiteral(t.get())) << semilla;
    // A root without a token has no kind of its own; only its whole text, checked above, is
    // compared.
    if (!t->token) continue;
    // The private helpers read the node as their kind, whatever its token.
    for (auto [tipo, texto] :
         {std::pair{EXPRESION, AccesoPruebasExpreg::Expresion(t.get())},
          std::pair{TERMINO, AccesoPruebasExpreg::Termino(t.get())},
          std::pair{FACTOR, AccesoPruebasExpreg::Factor(t.get())}})
      EXPECT_EQ(texto, TextoLiteral(t.get(), tipo)) << semilla;
  }
}

// Either order of the text walk writes the same text, the root read as any
// kind; long symbols make the backward writer grow past a piece at a time.
TEST_F(Arboles, BothWalkOrdersWriteTheLiteralText) {
  const std::string largo(300, 'x');
  for (unsigned semilla = 0; semilla < 200; ++semilla) {
    Arbol t(prueba::ArbolAlAzar(semilla, 7));
    // Every fourth tree, 50 of the 200, becomes the first operand of a sum with the long symbol.
    // The old root is released to the new sum before reset runs; otherwise reset would destroy a
    // node that the new tree holds.
    if (semilla % 4 == 0) t.reset(Suma(t.release(), Sim(largo.c_str())));
    const int propio = t->token ? t->token->tipo : -1;
    // The root's own kind may repeat one of the other three, or be -1 when it has no token. Each
    // kind is compared in three walk orders, so a tree takes twelve comparisons against text
    // computed once per kind.
    for (int tipo : {propio, EXPRESION, TERMINO, FACTOR}) {
      const std::string literal = TextoLiteral(t.get(), tipo);
      for (Sentido s : {Sentido::kPrimeroAUltimo, Sentido::kUltimoAPrimero,
                        Sentido::kSegunMemoria})
        EXPECT_EQ(TextoDeArbol(t.get(), tipo, s), literal)
            << semilla << " " << tipo << " " << static_cast<int>(s);
    }
  }
  EXPECT_EQ(TextoDeArbol(nullptr, EXPRESION, Sentido::kUltimoAPrimero), "");
}

TEST_F(Arboles, CloneIsDeepAndCounted) {
  Arbol t(
      PTreeToken::BuildRSUTToken(Sim("a"), Sim("b"), Sim("c"), Hoja(VACIO)));
  t->AgregarHijo(new PTreeToken());  // a node without token is copied too
  int antes = PTreeToken::cantidad;
  PTreeToken* copia = t->Clonar();
  EXPECT_EQ(PTreeToken::cantidad - antes, Contar(t.get()));
  // The builder makes 14 nodes: the sum, a, the plus sign, three nested terms, four factors, the
  // star sign, and the leaves b, c and the empty word. The node without a token is the fifteenth.
  EXPECT_EQ(Contar(t.get()), 15);
  EXPECT_EQ(Forma(copia), Forma(t.get()));
  EXPECT_NE(copia->token, t->token);
  // Writes into the copy and then reads the original: a token shared by both would show the
  // change.
  copia->token->valor = "cambiado";
  Hijo(copia, 0)->token->valor = "z";
  EXPECT_EQ(Hijo(t.get(), 0)->token->valor, "a");
  delete copia;
  EXPECT_EQ(PTreeToken::cantidad, antes);
  EXPECT_EQ(t->ToString(), "");  // four children: an odd sum prints nothing
  // RemoveTail only takes the node out of the list, so it has to be deleted by hand or the live
  // count would end one too high. With three children again the sum prints, and the empty word at
  // its end adds nothing.
  delete static_cast<PTreeToken*>(t->hijos.RemoveTail());
  EXPECT_EQ(t->ToString(), "a+bc*");
}

TEST_F(Arboles, DumpIndentsOneTabPerLevel) {
  if (!TrazaActiva()) GTEST_SKIP() << "no diagnostic trace in this build";
  // The capture lives to the end of the test, so Limpiar drops what was already checked and each
  // dump is compared on its own.
  prueba::CapturaTraza traza;
  Arbol estrella(PTreeToken::BuildUStart(Sim("a")));
  estrella->Mostrar(0);
  EXPECT_EQ(traza.Texto(), "<F>\n\t<F>\n\t\tSIMBOLO: a\n\tASTERISCO\n");
  traza.Limpiar();
  Arbol hoja(Sim("x"));
  hoja->Mostrar(0);
  EXPECT_EQ(traza.Texto(), "SIMBOLO: x\n");
  traza.Limpiar();
  Arbol suma(Suma(Hoja(VACIO), Nodo(START, {})));
  // The argument is the level of the root: with 2, the root's line gets two tabs and its
  // children's lines three.
  suma->Mostrar(2);
  EXPECT_EQ(traza.Texto(), "\t\t<E>\n\t\t\t\x80\n\t\t\tSUMA\n\t\t\t<S>\n");
}

TEST_F(Arboles, DestructionTracesEachNodeBeforeItsChildren) {
  if (!TrazaActiva()) GTEST_SKIP() << "no diagnostic trace in this build";
  // A raw pointer, so that the test picks the moment of destruction: the capture starts after the
  // tree is built and holds nothing but the lines of the delete.
  PTreeToken* t =
      Suma(Sim("a"), Nodo(TERMINO, {Sim("b"), Estrella(Hoja(VACIO))}));
  prueba::CapturaTraza traza;
  delete t;
  EXPECT_EQ(traza.Lineas(),
            (std::vector<std::string>{"Borrando:<E>", "Borrando:SIMBOLO: a",
                                      "Borrando:SUMA", "Borrando:<T>",
                                      "Borrando:SIMBOLO: b", "Borrando:<F>",
                                      "Borrando:\x80", "Borrando:ASTERISCO"}));
}

// Two children after three calls show that the null one left no entry in the list.
TEST_F(Arboles, HostBuiltNodesTakeChildrenInOrder) {
  Arbol raiz(new PTreeToken(new Token(START, "")));
  raiz->AgregarHijo(PTreeToken::BuildExpresion(Sim("a"), Sim("b")));
  raiz->AgregarHijo(nullptr);  // ignored
  raiz->AgregarHijo(Hoja(FIN_LINEA));
  EXPECT_EQ(raiz->hijos.GetCount(), 2);
  EXPECT_EQ(Forma(raiz.get()),
            "<S>[<E>[SIMBOLO: a,SUMA,SIMBOLO: b],FIN_LINEA]");
  // A host may also fill the list directly.
  raiz->hijos.AddTail(Sim("c"));
  // The child added straight to the list is the root's to destroy as well; the fixture's count
  // would notice it if it stayed alive.
  EXPECT_EQ(raiz->hijos.GetCount(), 3);
}

// --- Deep trees --------------------------------------------------------------
// Printing, copying and destroying are linear: a chain of a million stars
// takes them, and every chain twenty thousand levels on a 256 KiB stack,
// where a walk that recursed once per level would overflow. The dump writes
// one tab per level on every line, quadratic in the depth: it takes three
// thousand levels on that stack, already too deep for a recursive dump.

constexpr int kMillon = 1000000;
// 256 KiB over 20000 levels leaves about 13 bytes per level, less than one call needs for its
// return address and saved state.
constexpr int kProfundo = 20000;
// About 87 bytes of stack per level, with at least 4.5 million tabs written for a chain of this
// depth.
constexpr int kProfundoVolcado = 3000;

using prueba::Cadena;

// Trace text counted, not kept, while it lives.
class ConteoTraza {
 public:
  // The counters are declared before previo_, so they are already zero when the sink is installed.
  // The sink holds a pointer to this object, which must therefore stay where it is until the
  // destructor takes the sink out.
  ConteoTraza()
      : previo_(SetSumideroTraza([this](const char* s, size_t n) {
          for (size_t i = 0; i < n; ++i) {
            // Counting single characters makes it irrelevant how the trace cuts its text into
            // pieces.
            lineas += s[i] == '\n';
            tabuladores += s[i] == '\t';
          }
        })) {}
  // Puts the former sink back, so nested counters must end in the reverse order of their creation.
  ~ConteoTraza() { SetSumideroTraza(std::move(previo_)); }
  long lineas = 0;
  long tabuladores = 0;

 private:
  SumideroTraza previo_;
};

// Number of nodes and sum of their depths, by an explicit walk.
std::pair<long, long> NodosYProfundidades(PTreeToken* raiz) {
  // The root has depth 0: the sum of a and b gives 4 nodes and a depth total of 3. The pending
  // nodes sit in a vector on the heap, so the walk also fits the small stack, and its order does
  // not affect either total.
  long nodos = 0, profundidades = 0;
  std::vector<std::pair<PTreeToken*, long>> pila{{raiz, 0}};
  while (!pila.empty()) {
    // Copies the entry, because pop_back destroys the original.
    auto [t, d] = pila.back();
    pila.pop_back();
    ++nodos;
    profundidades += d;
    for (void* h : t->hijos)
      pila.emplace_back(static_cast<PTreeToken*>(h), d + 1);
  }
  return {nodos, profundidades};
}

// Builds the chain, prints it, copies it, prints the copy and destroys both;
// with lineas, the copy's destruction lines are counted (one per node).
void ImprimirCopiarYDestruir(Cadena c, int niveles, bool lineas) {
  int base = PTreeToken::cantidad;
  Arbol t(prueba::Encadenar(c, niveles));
  // Taken from the live-node counter, which avoids another walk over the deep tree.
  int nodos = PTreeToken::cantidad - base;
  std::string esperado = prueba::TextoDeCadena(c, niveles);
  EXPECT_EQ(t->ToString().Std(), esperado);
  Arbol copia(t->Clonar());
  EXPECT_EQ(PTreeToken::cantidad - base, 2 * nodos);
  EXPECT_EQ(copia->ToString().Std(), esperado);
  if (lineas && TrazaActiva()) {
    // The inner scope ends the count before the first tree is destroyed, so only the copy's lines
    // are in it.
    ConteoTraza traza;
    copia.reset();
    EXPECT_EQ(traza.lineas, nodos);
  }
  // Does nothing when the block above already destroyed the copy; otherwise this is where it goes.
  copia.reset();
  t.reset();
  EXPECT_EQ(PTreeToken::cantidad, base);
}

class ArbolesProfundos : public ConteoDeNodos,
                         public ::testing::WithParamInterface<Cadena> {};

// On the main thread, whose stack (8 MiB as a rule) a million frames of
// recursion would overflow too: its own allocator arena is faster.
TEST_F(Arboles, MillionLevelStarChainWithoutRecursion) {
  ImprimirCopiarYDestruir(prueba::kEstrellas, kMillon, false);
}

TEST_P(ArbolesProfundos, PrintCopyAndDestroyWithoutRecursion) {
  // The call returns only after the thread has ended, so the captured test object outlives its use
  // there.
  prueba::EnPilaPequena(
      [this] { ImprimirCopiarYDestruir(GetParam(), kProfundo, true); });
}

TEST_P(ArbolesProfundos, DumpWithoutRecursion) {
  if (!TrazaActiva()) GTEST_SKIP() << "no diagnostic trace in this build";
  prueba::EnPilaPequena([this] {
    Arbol t(prueba::Encadenar(GetParam(), kProfundoVolcado));
    auto [nodos, profundidades] = NodosYProfundidades(t.get());
    ConteoTraza traza;
    // Starting at level 1 gives every line one tab more than the node's depth. The sum of a and b
    // would write 4 lines and 3 + 4 = 7 tabs.
    t->Mostrar(1);
    EXPECT_EQ(traza.lineas, nodos);
    EXPECT_EQ(traza.tabuladores, profundidades + nodos);
    // Makes sure that the chain is truly deep: the depths must add up to more than 4,500,000.
    EXPECT_GT(profundidades, long{kProfundoVolcado} * kProfundoVolcado / 2);
  });
}

INSTANTIATE_TEST_SUITE_P(Cadenas, ArbolesProfundos,
                         ::testing::ValuesIn(prueba::TodasLasCadenas()),
                         prueba::NombreDeParametro);

}  // namespace
