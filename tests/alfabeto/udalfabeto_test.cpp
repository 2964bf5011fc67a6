#include "alfabeto/udalfabeto.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alfabeto/alfabetos.h"
#include "alfabeto/referencia.h"
#include "comun/apoyo.h"

namespace {

using prueba::ComoVector;
using prueba::Lista;
using prueba::Simbolos;

std::string Texto(const Simbolos& s) {
  std::string r = "{";
  for (size_t i = 0; i < s.size(); ++i) r += (i ? ", \"" : "\"") + s[i] + "\"";
  return r + "}";
}

TEST(Verificar, DecidesTheTableAndAgreesWithTheLiteralTest) {
  struct Caso {
    Simbolos alfabeto;
    int esperado;
  } casos[] = {
      {{"a", "b"}, 1},            // no candidates: S2 is empty
      {{"0", "01", "11"}, 1},     // S2 = S3 = S4 = {1}
      {{"a", "ab", "b"}, 0},      // S2 = {b}, a symbol
      {{}, 1},                    //
      {{"a", "ab", "bbb"}, 1},    // {b}, {bb}, {b}, ...: ends on the repeat
      {{"0", "01", "10"}, 0},     // 010 = 0.10 = 01.0
      {{"a", "aa"}, 0},           //
      {{"ab", "abb", "bab"}, 0},  // S2 = {b}, S3 = {ab}
      {{"ab", "abb", "bba"}, 1},  // S2 = {b}, S3 = {ba}, S4 empty
      {{"a", "a"}, 1},            // a repeated symbol counts once
      {{"ab", "ab", "a"}, 1},     //
      {{""}, 1},                  // no symbol longer than 0: nothing to test
      {{"", "a"}, 1},             // the empty string alone leaves no suffix
      {{"", "a", "b"}, 1},        //
      {{"", "ab", "a"}, 0},       // with it, a is a dangling suffix
      {{"\xF1", "\xF1\xE1", "\xE1"}, 0},  // bytes above 0x7F
      {{"\xF1\xE1", "\xE1\xF1"}, 1},
  };
  for (const Caso& c : casos) {
    Lista alfabeto(c.alfabeto);
    EXPECT_EQ(UDAlfabeto::Verificar(&alfabeto), c.esperado)
        << Texto(c.alfabeto);
    EXPECT_EQ(referencia::Verificar(&alfabeto), c.esperado)
        << Texto(c.alfabeto);
    EXPECT_EQ(ComoVector(alfabeto), c.alfabeto);
  }
  EXPECT_EQ(UDAlfabeto::Verificar(static_cast<CStringList*>(nullptr)), 1);
}

TEST(Verificar, ASetRepeatingAfterTwoStepsEndsTheTest) {
  Lista alfabeto({"a", "ab", "bbb"});
  referencia::Recorrido recorrido;
  EXPECT_EQ(referencia::Verificar(&alfabeto, &recorrido), 1);
  EXPECT_TRUE(recorrido.por_repeticion);
  EXPECT_EQ(recorrido.conjuntos, 3);  // S2 = {b}, S3 = {bb}, S4 = S2
}

TEST(Verificar, WithAStringAddedLeavesTheListAsItWas) {
  struct Caso {
    Simbolos alfabeto;
    const char* cadena;
    int esperado;
  } casos[] = {
      {{"a", "b"}, "ab", 0},
      {{"a", "b"}, "a", 1},  // already there: the copy
                             // added is removed
      {{"b", "a"}, "b", 1},
      {{}, "a", 1},
      {{"0", "01"}, "10", 0},
      {{"a", "ab"}, "", 0},
  };
  for (const Caso& c : casos) {
    Lista alfabeto(c.alfabeto);
    POSITION primera = alfabeto.GetHeadPosition();
    EXPECT_EQ(UDAlfabeto::Verificar(&alfabeto, c.cadena), c.esperado)
        << Texto(c.alfabeto) << " + " << c.cadena;
    EXPECT_EQ(ComoVector(alfabeto), c.alfabeto);
    EXPECT_EQ(alfabeto.GetHeadPosition(), primera);
  }
  EXPECT_EQ(UDAlfabeto::Verificar(static_cast<CStringList*>(nullptr), "a"), 1);
}

// The literal test, with its candidate strings, on thousands of random small
// alphabets: repeated symbols, the empty string and high bytes included.
TEST(Verificar, AgreesWithTheLiteralTestOnRandomAlphabets) {
  prueba::AlfabetosAlAzar azar(20261222);
  int ceros = 0, unos = 0, repeticiones = 0;
  for (int i = 0; i < 6000; ++i) {
    Simbolos s = azar.Siguiente();
    Lista alfabeto(s);
    referencia::Recorrido recorrido;
    int esperado = referencia::Verificar(&alfabeto, &recorrido);
    ASSERT_EQ(UDAlfabeto::Verificar(&alfabeto), esperado) << Texto(s);
    (esperado ? unos : ceros)++;
    if (recorrido.por_repeticion) ++repeticiones;
  }
  // Both verdicts, and sets repeating with a longer period, were met.
  EXPECT_GT(ceros, 1000);
  EXPECT_GT(unos, 1000);
  EXPECT_GT(repeticiones, 10);
}

// Codes too large for the literal test whose verdicts are known by
// construction: prefix and suffix codes are decodable, and stop being so
// once one codeword is the concatenation of two others.
TEST(Verificar, DecidesLargeCodesKnownByConstruction) {
  const Simbolos codigos[] = {
      prueba::CodigoPrefijo(300, 16, 1),
      prueba::CodigoSufijo(300, 2),
      prueba::CodigoSufijo(2000, 3),
  };
  for (const Simbolos& c : codigos) {
    Lista decodable(c);
    EXPECT_EQ(UDAlfabeto::Verificar(&decodable), 1) << c.size();
    Lista ambiguo(prueba::Ambiguo(c));
    EXPECT_EQ(UDAlfabeto::Verificar(&ambiguo), 0) << c.size();
    // The witness search agrees, with a word no longer than the one built.
    CString palabra;
    CStringList uno, otro;
    EXPECT_EQ(CCortesAlfabeto::BuscarPalabraAmbigua(&decodable, &palabra, &uno,
                                                    &otro),
              0);
    ASSERT_EQ(
        CCortesAlfabeto::BuscarPalabraAmbigua(&ambiguo, &palabra, &uno, &otro),
        1);
    EXPECT_LE(palabra.GetLength(), static_cast<int>(c[0].size() + c[1].size()));
    EXPECT_NE(ComoVector(uno), ComoVector(otro));
  }

  // One long symbol whose every suffix begins with the short one.
  const std::string largo = std::string(20000, 'a') + "b";
  Lista decodable({"a", largo});
  EXPECT_EQ(UDAlfabeto::Verificar(&decodable), 1);
  Lista ambiguo({"a", largo, "b"});
  EXPECT_EQ(UDAlfabeto::Verificar(&ambiguo), 0);
}

TEST(GetSimbolos, CutsGreedilyAndKeepsWhatItRecognised) {
  struct Caso {
    Simbolos alfabeto;
    const char* palabra;
    int esperado;
    Simbolos simbolos;
  } casos[] = {
      {{"a", "b", "ab"}, "abab", 1, {"ab", "ab"}},
      {{"a", "ab", "bc"}, "abc", 0, {"ab"}},  // a.bc fits; greed misses it
      {{"ab"}, "a", 0, {}},                   // ends inside a symbol
      {{"a", "b"}, "", 0, {}},
      {{"a", "b"}, "abca", 0, {"a", "b"}},  // c starts no symbol
      {{"a", "aab"}, "aaab", 0, {}},        // aa leads nowhere
      {{"a", "ba", "b"}, "bab", 1, {"ba", "b"}},
      {{"", "a"}, "aa", 1, {"a", "a"}},
      {{"\xF1", "\xF1\xE1", "a"},
       "\xF1\xE1\xF1"
       "a",
       1,
       {"\xF1\xE1", "\xF1", "a"}},
      {{}, "a", 0, {}},
  };
  for (const Caso& c : casos) {
    Lista alfabeto(c.alfabeto);
    CStringList simbolos;
    simbolos.AddTail("previo");  // appended to, never emptied
    EXPECT_EQ(UDAlfabeto::GetSimbolos(&alfabeto, c.palabra, &simbolos),
              c.esperado)
        << Texto(c.alfabeto) << " " << c.palabra;
    Simbolos esperados{"previo"};
    esperados.insert(esperados.end(), c.simbolos.begin(), c.simbolos.end());
    EXPECT_EQ(ComoVector(simbolos), esperados) << c.palabra;
    EXPECT_EQ(ComoVector(alfabeto), c.alfabeto);
  }
}

TEST(GetSimbolos, CutsAMillionCharactersWithoutDeepRecursion) {
  Lista alfabeto({"a", "ab", "b"});
  std::string palabra;
  for (int i = 0; i < 500000; ++i) palabra += "ab";
  CStringList simbolos;
  EXPECT_EQ(UDAlfabeto::GetSimbolos(&alfabeto, palabra, &simbolos), 1);
  EXPECT_EQ(simbolos.GetCount(), 500000);
  EXPECT_EQ(simbolos.GetTail(), "ab");

  // One symbol as long as the word.
  Lista largo({palabra, "a"});
  simbolos.RemoveAll();
  EXPECT_EQ(UDAlfabeto::GetSimbolos(&largo, palabra, &simbolos), 1);
  ASSERT_EQ(simbolos.GetCount(), 1);
  EXPECT_EQ(simbolos.GetHead(), palabra);
  EXPECT_EQ(UDAlfabeto::GetSimbolos(&largo, palabra.substr(1), &simbolos), 0);
}

TEST(BuidTreeParser, HoldsEverySymbolForTheCaller) {
  Lista alfabeto({"ab", "a", "b", "ab"});
  std::unique_ptr<CTreeChar> raiz(UDAlfabeto::BuidTreeParser(&alfabeto));
  ASSERT_EQ(raiz->hijos.GetCount(), 2);
  EXPECT_EQ(static_cast<CTreeChar*>(raiz->hijos.GetHead())->GetInfo(), 'b');
  CTreeChar* a = raiz->BuscarHijo('a');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->EsHoja(), 1);
  EXPECT_EQ(a->BuscarHijo('b')->EsHoja(), 1);
  EXPECT_EQ(raiz->EsHoja(), 0);
  std::unique_ptr<CTreeChar> vacio(
      UDAlfabeto::BuidTreeParser(static_cast<CStringList*>(nullptr)));
  EXPECT_TRUE(vacio->hijos.IsEmpty());
}

}  // namespace
