// The host's expression reader: the exact tree shapes it builds and the cuts
// of runs into an alphabet's symbols.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/lector.h"
#include "expreg/ptreetoken.h"

namespace {

// The tree in one line: E[..], T[..], F[..], symbols by value, € for VACIO,
// + * ( ) for the operator leaves.
std::string Forma(PTreeToken* n) {
  switch (n->token->GetTipo()) {
    case SIMBOLO:
      return n->token->GetValor().Std();
    case VACIO:
      return "\xE2\x82\xAC";
    case SUMA:
      return "+";
    case ASTERISCO:
      return "*";
    case LPAR:
      return "(";
    case RPAR:
      return ")";
  }
  std::string r = n->token->GetTipo() == EXPRESION ? "E["
                  : n->token->GetTipo() == TERMINO ? "T["
                  : n->token->GetTipo() == FACTOR  ? "F["
                                                   : "?[";
  bool primero = true;
  for (void* h : n->hijos) {
    r += primero ? "" : ",";
    primero = false;
    r += Forma(static_cast<PTreeToken*>(h));
  }
  return r + "]";
}

std::string Leer(const std::string& texto,
                 std::vector<CString> alfabeto = {}) {
  CErrorLectura error;
  std::unique_ptr<PTreeToken> t(
      CLectorExpresion(std::move(alfabeto)).Leer(texto, &error));
  if (!t) return "error " + std::to_string(error.columna) + ": " + error.mensaje;
  return Forma(t.get());
}

TEST(LectorExpresion, FormasDelArbol) {
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"a", "E[T[F[a]]]"},
      {"ab", "E[T[F[a],F[b]]]"},
      {"abc", "E[T[T[F[a],F[b]],F[c]]]"},
      {"a+b", "E[T[F[a]],+,T[F[b]]]"},
      {"a+b+c", "E[E[T[F[a]],+,T[F[b]]],+,T[F[c]]]"},
      {"a*", "E[T[F[F[a],*]]]"},
      {"a**", "E[T[F[F[F[a],*],*]]]"},
      {"(a+b)*c", "E[T[F[F[(,E[T[F[a]],+,T[F[b]]],)],*],F[c]]]"},
      {"a+", "E[T[F[a]],+,T[F[\xE2\x82\xAC]]]"},
      {"(+b)", "E[T[F[(,E[T[F[\xE2\x82\xAC]],+,T[F[b]]],)]]]"},
      {"()", "E[T[F[(,E[T[F[\xE2\x82\xAC]]],)]]]"},
      {"\xE2\x82\xAC", "E[T[F[\xE2\x82\xAC]]]"},
      {"\x80", "E[T[F[\xE2\x82\xAC]]]"},
      {"a \xCE\xB5 b", "E[T[T[F[a],F[\xE2\x82\xAC]],F[b]]]"},
      {"\xC3\xB1", "E[T[F[\xF1]]]"},
  };
  for (const auto& [texto, forma] : casos) EXPECT_EQ(Leer(texto), forma) << texto;
}

TEST(LectorExpresion, PrintsBackWhatItRead) {
  for (const char* texto : {"a*b(c+da*b)*", "(a+b)*abb", "a+bc", "a(b+c)"}) {
    CErrorLectura error;
    std::unique_ptr<PTreeToken> t(CLectorExpresion().Leer(texto, &error));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ToString(), texto);
  }
}

TEST(LectorExpresion, CortaConElAlfabeto) {
  EXPECT_EQ(Leer("ab c*", {"ab", "c"}), "E[T[F[ab],F[F[c],*]]]");
  EXPECT_EQ(Leer("abab", {"a", "b", "ab", "ba"}).rfind("error 0:", 0), 0u);
  // The whole run is quoted; the column is where no cut reaches further.
  EXPECT_EQ(Leer("aabx", {"a", "ab"}),
            "error 3: \xC2\xAB"
            "aabx\xC2\xBB no se puede cortar en s\xC3\xADmbolos del alfabeto");
}

TEST(BuscarCortes, CuentaHastaDosYDaAmbos) {
  CCortes c = BuscarCortes("abc", {"a", "ab", "bc", "c"});
  ASSERT_EQ(c.cantidad, 2);
  EXPECT_EQ(c.primero, (std::vector<CString>{"a", "bc"}));
  EXPECT_EQ(c.segundo, (std::vector<CString>{"ab", "c"}));
  c = BuscarCortes("aab", {"a", "aa", "b"});
  ASSERT_EQ(c.cantidad, 2);
  EXPECT_NE(c.primero, c.segundo);
  c = BuscarCortes("abc", {"a", "ab", "bc"});
  EXPECT_EQ(c.cantidad, 1);
  EXPECT_EQ(c.primero, (std::vector<CString>{"a", "bc"}));
  c = BuscarCortes("abd", {"a", "ab", "bc"});
  EXPECT_EQ(c.cantidad, 0);
  EXPECT_EQ(c.alcanzado, 2);
}

}  // namespace
