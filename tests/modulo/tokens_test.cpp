/*
 * Pins exact results of the tab-separated token functions, the comma field splitter and the Token
 * class, mostly at their edges: indexes out of range, empty fields and unknown codes. Tab builds
 * the tab-joined lists that serve as inputs and expected values.
 */
#include <gtest/gtest.h>

#include "tramora.h"

namespace {

const char* const T = "\t";

// The flag, not an empty r, decides on the tab, so an empty first piece still gets its separator:
// {"", "b"} gives "\tb".
CString Tab(std::initializer_list<const char*> partes) {
  CString r;
  bool primero = true;
  for (const char* p : partes) {
    if (!primero) r += T;
    r += p;
    primero = false;
  }
  return r;
}

TEST(GetToken, SkipsRunsOfTabsAndGivesEmptyOutOfRange) {
  CString t = CString("\ta\t\tb\t");
  EXPECT_EQ(GetToken(0, t), "a");
  EXPECT_EQ(GetToken(1, t), "b");
  EXPECT_EQ(GetToken(2, t), "");
  EXPECT_EQ(GetToken(-1, t), "");
  EXPECT_EQ(GetToken(0, ""), "");
  EXPECT_EQ(GetToken(-2147483647 - 1, t), "");
  // The count does not skip runs: four tabs make five places, though only two tokens can be
  // fetched.
  EXPECT_EQ(CantidadToken(t), 5);
  EXPECT_EQ(CantidadToken(""), 1);
}

TEST(GetTokens, JoinsAndPadsWithEmptyTokens) {
  CString t = Tab({"a", "b", "c"});
  EXPECT_EQ(GetTokens(t, 1, 2), Tab({"b", "c"}));
  EXPECT_EQ(GetTokens(t, 2, 3), Tab({"c", "", ""}));
  EXPECT_EQ(GetTokens(t, 0, 0), "");
  EXPECT_EQ(GetTokens(t, 0, -4), "");
  // Two empty tokens joined by one tab; the second index would no longer fit an int.
  EXPECT_EQ(GetTokens(t, 2147483647, 2), "\t");
}

// With runs of tabs skipped, "c" in {"a", "", "c"} is token 1, so X replaces it and the third
// place comes back empty. Index -3 puts X first and leaves "a" three places after it.
TEST(SetToken, ReplacesKeepsAndPads) {
  struct Caso {
    CString texto;
    int indice;
    CString esperado;
  } casos[] = {
      {Tab({"a", "b", "c"}), 1, Tab({"a", "X", "c"})},
      {"a", 0, "X"},
      {"a", 2, Tab({"a", "", "X"})},
      {"a", 3, Tab({"a", "", "", "X"})},
      {Tab({"a", "", "c"}), 1, Tab({"a", "X", ""})},
      {Tab({"a", "b"}), 0, Tab({"X", "b"})},
      {"a", -3, Tab({"X", "", "", "a"})},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(SetToken(c.texto, c.indice, "X"), c.esperado)
        << c.texto.GetString() << " @ " << c.indice;
  }
}

TEST(RecuperarEstadosSubmodulos, SplitsCommaTerminatedFields) {
  CString a = "-", b = "-", c = "-";
  EXPECT_EQ(RecuperarEstadosSubmodulos("x,y,z,", a, b, c), 0);
  EXPECT_EQ(a, "x");
  EXPECT_EQ(b, "y");
  EXPECT_EQ(c, "z");

  a = b = c = "-";
  // Without its closing comma the third field comes back empty, yet the call succeeds.
  EXPECT_EQ(RecuperarEstadosSubmodulos("x,y,z", a, b, c), 0);
  EXPECT_EQ(c, "");
  EXPECT_EQ(RecuperarEstadosSubmodulos("x,y,z,w,", a, b, c), 0);
  EXPECT_EQ(c, "z");

  // Fields are stored as they are found: the failure, 8, keeps x and leaves the later outputs
  // untouched.
  a = b = c = "-";
  EXPECT_EQ(RecuperarEstadosSubmodulos("x,y", a, b, c), 8);
  EXPECT_EQ(a, "x");
  EXPECT_EQ(b, "-");
  EXPECT_EQ(c, "-");

  // An empty first or second field fails; an empty third one, as in "x,y,,", does not.
  a = b = c = "-";
  EXPECT_EQ(RecuperarEstadosSubmodulos(",y,z,", a, b, c), 8);
  EXPECT_EQ(RecuperarEstadosSubmodulos("x,,z,", a, b, c), 8);
  EXPECT_EQ(a, "x");
  EXPECT_EQ(b, "-");
  a = "-";
  EXPECT_EQ(RecuperarEstadosSubmodulos("xyz", a, b, c), 8);
  EXPECT_EQ(a, "-");
  EXPECT_EQ(RecuperarEstadosSubmodulos("x,y,,", a, b, c), 0);
  EXPECT_EQ(c, "");
}

TEST(SomeFunction, AlwaysZero) {
  for (int v : {0, 1, -1, 2147483647}) EXPECT_EQ(SomeFunction(v), 0);
}

TEST(TokenTest, ToStringForEveryCode) {
  // The place in the table is the numeric type code, so its order must follow the codes.
  const char* textos[] = {"SIMBOLO: ab", "SUMA", "CONCATENA", "ASTERISCO",
                          "LPAR",        "RPAR", "\x80",      "FIN_LINEA",
                          "<S>",         "<E>",  "<T>",       "<F>"};
  for (int codigo = 0; codigo < 12; ++codigo)
    EXPECT_EQ(Token(codigo, codigo == SIMBOLO ? "ab" : "").ToString(),
              textos[codigo]);
  EXPECT_EQ(Token(SIMBOLO, "").ToString(), "SIMBOLO: ");
  EXPECT_EQ(Token(VACIO, "").ToString().GetLength(), 1);
  EXPECT_EQ(Token(12, "x").ToString(), "DESCONOCIDO");
  EXPECT_EQ(Token(-1, "x").ToString(), "DESCONOCIDO");
}

TEST(TokenTest, ClonarIsIndependent) {
  Token t(SIMBOLO, "ab");
  Token* c = t.Clonar();
  ASSERT_NE(c, &t);
  EXPECT_EQ(c->GetTipo(), SIMBOLO);
  EXPECT_EQ(c->GetValor(), "ab");
  c->valor = "zz";
  c->tipo = SUMA;
  EXPECT_EQ(t.GetValor(), "ab");
  EXPECT_EQ(t.GetTipo(), SIMBOLO);
  delete c;
  Token copia(t);
  Token otra(SUMA, "");
  otra = t;
  EXPECT_EQ(otra.ToString(), copia.ToString());
}

}  // namespace
