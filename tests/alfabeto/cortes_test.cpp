#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "alfabeto/alfabetos.h"
#include "alfabeto/udalfabeto.h"
#include "comun/apoyo.h"

namespace {

using prueba::ComoVector;
using prueba::Lista;
using prueba::Simbolos;

typedef std::vector<std::string> Corte;

// Every cut of w into non-empty symbols, by trying every symbol at every
// point (at most tope of them).
std::set<Corte> Cortes(const Simbolos& alfabeto, const std::string& w,
                       size_t tope) {
  std::set<Corte> r;
  std::vector<std::pair<size_t, Corte>> pila{{0, {}}};
  while (!pila.empty() && r.size() < tope) {
    auto [i, corte] = pila.back();
    pila.pop_back();
    if (i == w.size()) {
      r.insert(corte);
      continue;
    }
    for (const std::string& s : alfabeto) {
      if (s.empty() || w.compare(i, s.size(), s) != 0) continue;
      Corte mas = corte;
      mas.push_back(s);
      pila.emplace_back(i + s.size(), mas);
    }
  }
  return r;
}

bool ConVacio(const Simbolos& alfabeto) {
  for (const std::string& s : alfabeto)
    if (s.empty()) return true;
  return false;
}

// What ContarCortes must say, counted the slow way.
int CuantosCortes(const Simbolos& alfabeto, const std::string& w) {
  size_t n = Cortes(alfabeto, w, 2).size();
  if (n > 0 && ConVacio(alfabeto)) return CCortesAlfabeto::CORTES_VARIOS;
  return static_cast<int>(n);
}

// Every word of the length over the letters.
std::vector<std::string> Palabras(const std::string& letras, int largo) {
  std::vector<std::string> r{""};
  for (int i = 0; i < largo; ++i) {
    std::vector<std::string> mas;
    for (const std::string& p : r)
      for (char c : letras) mas.push_back(p + c);
    r.swap(mas);
  }
  return r;
}

std::string Letras(const Simbolos& alfabeto) {
  std::string r;
  for (const std::string& s : alfabeto)
    for (char c : s)
      if (r.find(c) == std::string::npos) r += c;
  return r;
}

bool EsSimbolo(const Simbolos& alfabeto, const std::string& s) {
  for (const std::string& x : alfabeto)
    if (x == s) return true;
  return false;
}

std::string Unir(const Corte& corte) {
  std::string r;
  for (const std::string& s : corte) r += s;
  return r;
}

// A cut of the word into symbols of the alphabet.
void EsCorte(const Simbolos& alfabeto, const std::string& w,
             const Corte& corte) {
  EXPECT_EQ(Unir(corte), w);
  for (const std::string& s : corte) EXPECT_TRUE(EsSimbolo(alfabeto, s)) << s;
}

TEST(ContarCortes, CountsNoneOneOrMoreAndGivesACut) {
  struct Caso {
    Simbolos alfabeto;
    const char* palabra;
    int esperado;
    Corte corte;
  } casos[] = {
      {{"a", "ab", "bc"}, "abc", 1, {"a", "bc"}},  // greed fails, a cut exists
      {{"a", "b", "ab"}, "b", 1, {"b"}},
      {{"ab"}, "a", 0, {}},
      {{"ab", "c"}, "abd", 0, {}},
      {{"a", "a"}, "aa", 1, {"a", "a"}},  // a repeated symbol counts once
      {{"a"}, "", 1, {}},                 // the empty cut
      {{}, "", 1, {}},
      {{}, "a", 0, {}},
      {{"", "a"}, "", 2, {}},
      {{"", "ab"}, "ab", 2, {"ab"}},
      {{"", "ab"}, "a", 0, {}},
      {{"\xF1", "\xE1"}, "\xF1\xE1", 1, {"\xF1", "\xE1"}},
  };
  for (const Caso& c : casos) {
    Lista alfabeto(c.alfabeto);
    CStringList corte;
    EXPECT_EQ(CCortesAlfabeto::ContarCortes(&alfabeto, c.palabra, &corte),
              c.esperado)
        << c.palabra;
    EXPECT_EQ(ComoVector(corte), c.corte) << c.palabra;
    EXPECT_EQ(CCortesAlfabeto::ContarCortes(&alfabeto, c.palabra, nullptr),
              c.esperado);
  }

  Lista ambiguo({"a", "b", "ab"});
  CStringList corte;
  corte.AddTail("previo");
  EXPECT_EQ(CCortesAlfabeto::ContarCortes(&ambiguo, "abab", &corte),
            CCortesAlfabeto::CORTES_VARIOS);
  Corte obtenido = ComoVector(corte);
  ASSERT_EQ(obtenido.front(), "previo");
  obtenido.erase(obtenido.begin());
  EsCorte({"a", "b", "ab"}, "abab", obtenido);
}

// Every word of up to five letters over the letters of random alphabets,
// with the alphabet as a list and as symbols.
void PorPalabras(unsigned semilla, int alfabetos,
                 const std::function<void(const Simbolos&, Lista&,
                                          const std::string&)>& probar) {
  prueba::AlfabetosAlAzar azar(semilla);
  for (int i = 0; i < alfabetos; ++i) {
    Simbolos s = azar.Siguiente();
    Lista alfabeto(s);
    std::string letras = Letras(s);
    if (letras.empty()) letras = "a";
    for (int largo = 0; largo <= 5; ++largo)
      for (const std::string& w : Palabras(letras, largo))
        probar(s, alfabeto, w);
  }
}

TEST(ContarCortes, AgreesWithEveryCutTriedOnRandomAlphabets) {
  PorPalabras(7, 400,
              [](const Simbolos& s, Lista& alfabeto, const std::string& w) {
                CStringList corte;
                int n = CCortesAlfabeto::ContarCortes(&alfabeto, w, &corte);
                ASSERT_EQ(n, CuantosCortes(s, w)) << w;
                if (n)
                  EsCorte(s, w, ComoVector(corte));
                else
                  EXPECT_TRUE(corte.IsEmpty());
              });
}

// The longest prefix of w that has a cut, the slow way.
size_t PrefijoConCorte(const Simbolos& alfabeto, const std::string& w) {
  size_t r = 0;
  for (size_t i = 0; i <= w.size(); ++i)
    if (!Cortes(alfabeto, w.substr(0, i), 1).empty()) r = i;
  return r;
}

// BuscarCortes counts as ContarCortes does, gives the same first cut, a
// second and different one exactly when there are several, and how far the
// word can be cut when it cannot be cut whole.
TEST(BuscarCortes, GivesTwoDifferentCutsOrHowFarTheWordCuts) {
  PorPalabras(
      11, 300, [](const Simbolos& s, Lista& alfabeto, const std::string& w) {
        CStringList uno, otro, solo;
        int alcanzado = -1;
        int n = CCortesAlfabeto::BuscarCortes(&alfabeto, w, &uno, &otro,
                                              &alcanzado);
        ASSERT_EQ(n, CCortesAlfabeto::ContarCortes(&alfabeto, w, &solo)) << w;
        EXPECT_EQ(ComoVector(uno), ComoVector(solo)) << w;
        EXPECT_EQ(static_cast<size_t>(alcanzado), PrefijoConCorte(s, w)) << w;
        if (n == CCortesAlfabeto::CORTES_VARIOS) {
          EsCorte(s, w, ComoVector(otro));
          EXPECT_NE(ComoVector(uno), ComoVector(otro)) << w;
        } else {
          EXPECT_TRUE(otro.IsEmpty()) << w;
        }
      });
}

// The two cuts part at the start of a long word: the search walks back
// over the whole word once.
TEST(BuscarCortes, FindsTheSecondCutOfAMillionCharacters) {
  std::string palabra = "aa" + std::string(999998, 'c');
  Lista alfabeto({"a", "aa", "c"});
  CStringList uno, otro;
  int alcanzado = 0;
  ASSERT_EQ(CCortesAlfabeto::BuscarCortes(&alfabeto, palabra, &uno, &otro,
                                          &alcanzado),
            CCortesAlfabeto::CORTES_VARIOS);
  EXPECT_EQ(alcanzado, 1000000);
  EXPECT_EQ(Unir(ComoVector(uno)), palabra);
  EXPECT_EQ(Unir(ComoVector(otro)), palabra);
  EXPECT_NE(uno.GetHead(), otro.GetHead());
}

TEST(ContarCortes, IsLinearInAMillionCharacters) {
  std::string palabra;
  for (int i = 0; i < 500000; ++i) palabra += "ab";
  Lista ambiguo({"a", "b", "ab"});
  EXPECT_EQ(CCortesAlfabeto::ContarCortes(&ambiguo, palabra, nullptr),
            CCortesAlfabeto::CORTES_VARIOS);
  Lista unico({"ab", "ba", "b"});
  CStringList corte;
  EXPECT_EQ(CCortesAlfabeto::ContarCortes(&unico, palabra, &corte),
            CCortesAlfabeto::CORTES_UNO);
  EXPECT_EQ(corte.GetCount(), 500000);
  Lista largo({palabra, palabra.substr(0, 999999), "b"});
  corte.RemoveAll();
  EXPECT_EQ(CCortesAlfabeto::ContarCortes(&largo, palabra, &corte),
            CCortesAlfabeto::CORTES_VARIOS);
  EXPECT_EQ(Unir(ComoVector(corte)), palabra);
}

// The witness: two different cuts of one word, and no shorter word with two.
void ComprobarTestigo(const Simbolos& s, const std::string& w, const Corte& uno,
                      const Corte& otro) {
  SCOPED_TRACE(w);
  ASSERT_FALSE(w.empty());
  EsCorte(s, w, uno);
  EsCorte(s, w, otro);
  EXPECT_NE(uno, otro);
  if (ConVacio(s)) return;  // then every word with a cut has several
  std::string letras = Letras(s);
  for (int largo = 1; largo < static_cast<int>(w.size()); ++largo)
    for (const std::string& p : Palabras(letras, largo))
      ASSERT_LT(Cortes(s, p, 2).size(), 2u) << "shorter: " << p;
}

TEST(BuscarPalabraAmbigua, FindsAShortestWordWithTwoCuts) {
  struct Caso {
    Simbolos alfabeto;
    const char* palabra;  // null: none
  } casos[] = {
      {{"a", "ab", "b"}, "ab"},
      {{"0", "01", "10"}, "010"},
      {{"a", "aa"}, "aa"},
      {{"ab", "abb", "bab"}, "abbab"},
      {{"abc", "bca", "a", "bc"}, "abc"},
      {{"a", "abaa", "baab"}, "abaabaabaa"},  // the suffix chain runs long
      {{"aab", "b", "ba", "aaba"},
       nullptr},  // S2 = {a}, S3 = {ab, aba}, S4 = {}
      {{"a", "ab", "bbb"}, nullptr},
      {{"0", "01", "11"}, nullptr},
      {{"a", "a"}, nullptr},
      {{}, nullptr},
      {{""}, nullptr},
      {{"", "ab", "a"}, "a"},  // a and "" a
      {{"", "ab"}, "ab"},      // even where Verificar says decodable
  };
  for (const Caso& c : casos) {
    Lista alfabeto(c.alfabeto);
    CString palabra("sin cambio");
    CStringList uno, otro;
    int r =
        CCortesAlfabeto::BuscarPalabraAmbigua(&alfabeto, &palabra, &uno, &otro);
    if (!c.palabra) {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(palabra, "sin cambio");
      EXPECT_TRUE(uno.IsEmpty() && otro.IsEmpty());
      continue;
    }
    ASSERT_EQ(r, 1) << c.palabra;
    EXPECT_EQ(palabra, c.palabra);
    ComprobarTestigo(c.alfabeto, palabra.Std(), ComoVector(uno),
                     ComoVector(otro));
  }
}

TEST(BuscarPalabraAmbigua, AgreesWithVerificarAndTheSlowSearch) {
  prueba::AlfabetosAlAzar azar(99);
  int halladas = 0;
  for (int i = 0; i < 3000; ++i) {
    Simbolos s = azar.Siguiente(i % 4 == 0);
    Lista alfabeto(s);
    CString palabra;
    CStringList uno, otro;
    int r =
        CCortesAlfabeto::BuscarPalabraAmbigua(&alfabeto, &palabra, &uno, &otro);
    if (ConVacio(s)) {
      EXPECT_EQ(r, Letras(s).empty() ? 0 : 1);
    } else {
      ASSERT_EQ(r, 1 - UDAlfabeto::Verificar(&alfabeto));
    }
    if (r) {
      ++halladas;
      ComprobarTestigo(s, palabra.Std(), ComoVector(uno), ComoVector(otro));
    } else {
      // Nothing ambiguous among the short words either.
      for (int largo = 1; largo <= 6; ++largo)
        for (const std::string& p : Palabras(Letras(s), largo))
          ASSERT_LT(Cortes(s, p, 2).size(), 2u) << p;
    }
  }
  EXPECT_GT(halladas, 500);
}

// A cut given by the ends of its symbols in w, as the symbols.
Corte PorFines(const std::string& w, const std::vector<int>& fines) {
  Corte r;
  int inicio = 0;
  for (int fin : fines) {
    r.push_back(w.substr(static_cast<size_t>(inicio),
                         static_cast<size_t>(fin - inicio)));
    inicio = fin;
  }
  return r;
}

// A cut given by positions in the alphabet's list, as the symbols.
Corte PorPosiciones(const Simbolos& s, const std::vector<int>& posiciones) {
  Corte r;
  for (int p : posiciones) r.push_back(s.at(static_cast<size_t>(p)));
  return r;
}

// The forms by ends give the cuts of the forms by strings, appended after
// what the vectors held.
TEST(CortesPorFines, GiveTheCutsOfTheStringForms) {
  PorPalabras(
      13, 300, [](const Simbolos&, Lista& alfabeto, const std::string& w) {
        CStringList voraz, uno, otro;
        int alcanzado = -1, alcanzado2 = -1;
        const int g = UDAlfabeto::GetSimbolos(&alfabeto, w, &voraz);
        const int n = CCortesAlfabeto::BuscarCortes(&alfabeto, w, &uno, &otro,
                                                    &alcanzado);
        std::vector<int> fv{-5}, f1{-5}, f2{-5};
        EXPECT_EQ(CCortesAlfabeto::CortarVoraz(&alfabeto, w, &fv), g) << w;
        EXPECT_EQ(CCortesAlfabeto::BuscarFinesCortes(&alfabeto, w, &f1, &f2,
                                                     &alcanzado2),
                  n)
            << w;
        EXPECT_EQ(alcanzado2, alcanzado) << w;
        for (std::vector<int>* f : {&fv, &f1, &f2}) {
          ASSERT_EQ(f->front(), -5);
          f->erase(f->begin());
        }
        EXPECT_EQ(PorFines(w, fv), ComoVector(voraz)) << w;
        EXPECT_EQ(PorFines(w, f1), ComoVector(uno)) << w;
        EXPECT_EQ(PorFines(w, f2), ComoVector(otro)) << w;
      });
}

// The forms by positions give the witness of BuscarPalabraAmbigua, each
// symbol by where it is first listed (repeated symbols and the empty string
// included), and VerificarConTestigo gives Verificar's verdict with the
// witness exactly when that verdict is 0.
TEST(CortesPorPosiciones, GiveTheWitnessOfTheStringForm) {
  prueba::AlfabetosAlAzar azar(23);
  for (int i = 0; i < 3000; ++i) {
    Simbolos s = azar.Siguiente();
    if (!s.empty() && i % 3 == 0) s.push_back(s[i % s.size()]);  // repeated
    SCOPED_TRACE(::testing::PrintToString(s));
    Lista alfabeto(s);
    CString palabra;
    CStringList uno, otro;
    const int r =
        CCortesAlfabeto::BuscarPalabraAmbigua(&alfabeto, &palabra, &uno, &otro);
    std::vector<int> p1, p2;
    ASSERT_EQ(CCortesAlfabeto::BuscarCortesAmbiguos(&alfabeto, &p1, &p2), r);
    for (const std::vector<int>* p : {&p1, &p2})
      for (int k : *p)
        for (int j = 0; j < k; ++j) ASSERT_NE(s[j], s[k]) << "not the first";
    EXPECT_EQ(PorPosiciones(s, p1), ComoVector(uno));
    EXPECT_EQ(PorPosiciones(s, p2), ComoVector(otro));
    std::vector<int> v1, v2;
    const int ud = CCortesAlfabeto::VerificarConTestigo(&alfabeto, &v1, &v2);
    ASSERT_EQ(ud, UDAlfabeto::Verificar(&alfabeto));
    EXPECT_EQ(v1, ud ? std::vector<int>() : p1);
    EXPECT_EQ(v2, ud ? std::vector<int>() : p2);
  }
}

// A witness of 300 000 symbols: a as many times against the long symbol, by
// positions, the long symbol listed first and twice.
TEST(CortesPorPosiciones, SpellALongWitness) {
  const int n = 300000;
  Lista alfabeto({std::string(n, 'a'), "b", std::string(n, 'a'), "a"});
  std::vector<int> uno, otro;
  ASSERT_EQ(CCortesAlfabeto::VerificarConTestigo(&alfabeto, &uno, &otro), 0);
  EXPECT_EQ(uno, std::vector<int>(n, 3));
  EXPECT_EQ(otro, std::vector<int>{0});
}

}  // namespace
