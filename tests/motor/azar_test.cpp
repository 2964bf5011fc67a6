// The engine against simple, obviously right simulations on random
// automata, and against the language of random expressions.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "expreg/ptreetoken.h"
#include "motor/maquinas.h"
#include "motor/motor.h"
#include "visualaf/visualaf.h"

namespace {

// State 0 is the start in both simulations below.
struct CArco {
  int origen, destino;
  char simbolo;  // 0: empty move
};

// Sets of states closed under empty moves, one symbol at a time.
bool AceptaPorConjuntos(int estados, const std::vector<CArco>& arcos,
                        const std::set<int>& finales, const std::string& w) {
  // Repeats whole passes over the arcs until one adds no state, so the order of the arcs does not
  // matter. s is a copy; the caller's set stays as it was.
  auto Cierre = [&](std::set<int> s) {
    for (bool crece = true; crece;) {
      crece = false;
      for (const CArco& a : arcos)
        if (!a.simbolo && s.count(a.origen) && s.insert(a.destino).second)
          crece = true;
    }
    return s;
  };
  (void)estados;
  std::set<int> s = Cierre({0});
  for (char c : w) {
    std::set<int> t;
    for (const CArco& a : arcos)
      if (a.simbolo == c && s.count(a.origen)) t.insert(a.destino);
    s = Cierre(t);
  }
  for (int q : s)
    if (finales.count(q)) return true;
  return false;
}

// The fewest moves of an accepting run, -1 for none: breadth first over
// (state, position) pairs.
int PasosMinimos(const std::vector<CArco>& arcos, const std::set<int>& finales,
                 const std::string& w) {
  // A pair is marked when it is queued, so it enters one level only and cycles of empty moves come
  // to an end. The level number d is the count of moves made so far.
  std::set<std::pair<int, size_t>> vistos{{0, 0}};
  std::vector<std::pair<int, size_t>> nivel{{0, 0}};
  for (int d = 0; !nivel.empty(); ++d) {
    std::vector<std::pair<int, size_t>> siguiente;
    for (auto [q, p] : nivel) {
      if (p == w.size() && finales.count(q)) return d;
      for (const CArco& a : arcos) {
        if (a.origen != q) continue;
        // An empty move keeps the position; any other must match the next letter and moves past
        // it.
        size_t np = p;
        if (a.simbolo) {
          if (p >= w.size() || w[p] != a.simbolo) continue;
          ++np;
        }
        if (vistos.insert({a.destino, np}).second)
          siguiente.push_back({a.destino, np});
      }
    }
    nivel = std::move(siguiente);
  }
  return -1;
}

// r is both result and queue: the index walks over the words while longer ones are appended, so
// they come out by length. Length 5 over "ab" gives 1+2+4+8+16+32 = 63 words.
std::vector<std::string> PalabrasHasta(int largo, const std::string& letras) {
  std::vector<std::string> r{""};
  for (size_t i = 0; i < r.size(); ++i)
    if (static_cast<int>(r[i].size()) < largo)
      for (char c : letras) r.push_back(r[i] + c);
  return r;
}

TEST(Azar, FiniteAutomataAgreeWithTheSetSimulation) {
  std::mt19937 azar(20261224);
  const std::vector<std::string> palabras = PalabrasHasta(5, "ab");
  for (int vuelta = 0; vuelta < 150; ++vuelta) {
    const int estados = 1 + static_cast<int>(azar() % 6);
    std::vector<CArco> arcos;
    std::set<int> finales;
    const int n = static_cast<int>(azar() % 13);
    for (int i = 0; i < n; ++i) {
      int r = static_cast<int>(azar() % 8);
      // Of eight draws two give an empty move, three 'a' and three 'b'. A braced list is evaluated
      // left to right, so the fixed seed yields the same arcs with every compiler.
      arcos.push_back({static_cast<int>(azar() % estados),
                       static_cast<int>(azar() % estados),
                       r < 2   ? '\0'
                       : r < 5 ? 'a'
                               : 'b'});
    }
    for (int q = 0; q < estados; ++q)
      if (azar() % 3 == 0) finales.insert(q);
    // The counts in the head come from the same containers as the lists written below, so the two
    // agree.
    std::string texto = "\nTIPO\t\t0 \nESTADOS\t\t" + std::to_string(estados) +
                        "\nALFABETO\t2\nTRANSICIONES\t" +
                        std::to_string(arcos.size()) + "\nFINALES\t\t" +
                        std::to_string(finales.size()) +
                        "\nINICIAL\t\t0\n#ALFABETO:\na\nb\n#CINTA ENTRADA \n0\n"
                        "#TRANSICIONES \n";
    // Arcs go out in vector order, so transition i of the machine is arcos[i]; the check of the
    // run further down depends on it. "\x80" marks an empty move.
    for (const CArco& a : arcos)
      texto += std::to_string(a.origen) + "\t" + std::to_string(a.destino) +
               "\t" + (a.simbolo ? std::string(1, a.simbolo) : "\x80") +
               "\t\x80\n";
    texto += "#FINALES:\n";
    for (int f : finales) texto += std::to_string(f) + "\n";
    texto += "#TRADUCCION ";
    CStringList d;
    prueba::Definicion(texto, &d);
    CMaquinaMotor m;
    CString error;
    ASSERT_TRUE(LeerDefinicion(d, &m, &error)) << error.GetString();
    // Two engines share one machine. From perezoso, with SetRecorrido off, only the verdict is
    // checked; busqueda must also account for its steps.
    CMotor perezoso(&m), busqueda(&m);
    perezoso.SetRecorrido(false);
    std::vector<std::string> todas = palabras;
    // Besides the 63 short words, five random ones of up to 39 letters.
    for (int i = 0; i < 5; ++i) {
      std::string w;
      for (int k = static_cast<int>(azar() % 40); k > 0; --k)
        w += azar() % 2 ? 'a' : 'b';
      todas.push_back(w);
    }
    for (const std::string& w : todas) {
      SCOPED_TRACE(texto + "\npalabra: " + w);
      const bool acepta = AceptaPorConjuntos(estados, arcos, finales, w);
      std::vector<int> s = prueba::Simbolos(&m, w);
      EXPECT_EQ(perezoso.Ejecutar(&s).veredicto == kAceptada, acepta);
      CEjecucion e = busqueda.Ejecutar(&s);
      // Ends the test on a mismatch, since the steps checked below mean something only for a word
      // both sides accept.
      ASSERT_EQ(e.veredicto == kAceptada, acepta);
      if (!acepta) continue;
      EXPECT_EQ(static_cast<int>(e.pasos.size()),
                PasosMinimos(arcos, finales, w));
      // The run is a run: each move leaves the state the last one reached
      // and reads the next symbol.
      int q = 0;
      size_t p = 0;
      for (const CPasoMotor& x : e.pasos) {
        const CArco& a = arcos[static_cast<size_t>(x.transicion)];
        ASSERT_EQ(a.origen, q);
        if (a.simbolo) {
          // A run that reads past the end fails here too: w[w.size()] is '\0', which no reading
          // arc carries.
          ASSERT_EQ(w[p++], a.simbolo);
        }
        q = a.destino;
      }
      EXPECT_EQ(p, w.size());
      EXPECT_TRUE(finales.count(q));
    }
  }
}

// A random expression over {a, b} built with the library's builders, and
// its language as a set of words up to a length, computed on its own.
struct CExpresion {
  PTreeToken* arbol;
  std::set<std::string> lenguaje;
};

// Dropping long words at each step loses nothing, because every part of a word within the limit is
// itself within it.
std::set<std::string> Concatenar(const std::set<std::string>& x,
                                 const std::set<std::string>& y, size_t largo) {
  std::set<std::string> r;
  for (const std::string& a : x)
    for (const std::string& b : y)
      if (a.size() + b.size() <= largo) r.insert(a + b);
  return r;
}

// Draws 0 to 2 give a leaf, 3 and 4 a star, 5 to 7 a sum, 8 and 9 a concatenation. At depth 0
// there are only leaves: the empty word for 0, a letter otherwise. Subtrees are handed to the
// builders, so the caller keeps just the root.
CExpresion ExpresionAlAzar(std::mt19937& azar, int profundidad, size_t largo) {
  int r = static_cast<int>(azar() % 10);
  if (profundidad == 0 || r < 3) {
    if (r == 0) return {new PTreeToken(new Token(VACIO, "")), {""}};
    std::string s(1, azar() % 2 ? 'a' : 'b');
    return {new PTreeToken(CString(s)), {s}};
  }
  CExpresion a = ExpresionAlAzar(azar, profundidad - 1, largo);
  if (r < 5) {
    // mas holds the words made of exactly n pieces and l those of up to n. Once a round adds
    // nothing, later rounds cannot either, and the length limit makes that happen. For {"ab"} and
    // limit 6, l grows to "", "ab", "abab" and "ababab"; the next round is empty and ends the
    // loop.
    std::set<std::string> l{""};
    for (std::set<std::string> mas = l;;) {
      mas = Concatenar(mas, a.lenguaje, largo);
      size_t antes = l.size();
      l.insert(mas.begin(), mas.end());
      if (l.size() == antes) break;
    }
    return {PTreeToken::BuildUStart(a.arbol), l};
  }
  CExpresion b = ExpresionAlAzar(azar, profundidad - 1, largo);
  if (r < 8) {
    a.lenguaje.insert(b.lenguaje.begin(), b.lenguaje.end());
    return {PTreeToken::BuildExpresion(a.arbol, b.arbol), a.lenguaje};
  }
  return {PTreeToken::BuildToken(a.arbol, b.arbol),
          Concatenar(a.lenguaje, b.lenguaje, largo)};
}

TEST(Azar, AutomataOfExpressionsAcceptTheirLanguage) {
  std::mt19937 azar(7);
  // The length here and the limit given to ExpresionAlAzar go together: with a lower limit,
  // accepted words would be absent from the expected set.
  const std::vector<std::string> palabras = PalabrasHasta(6, "ab");
  for (int vuelta = 0; vuelta < 60; ++vuelta) {
    CExpresion x = ExpresionAlAzar(azar, 4, 6);
    std::unique_ptr<PTreeToken> arbol(x.arbol);
    int n = 0;
    std::unique_ptr<CVisualAF> a(arbol->GetAutomata(n));
    ASSERT_TRUE(a);
    CStringList d;
    prueba::DefinicionDeAutomata(a.get(), &d);
    CMaquinaMotor m;
    CString error;
    ASSERT_TRUE(LeerDefinicion(d, &m, &error)) << error.GetString();
    CMotor perezoso(&m), busqueda(&m);
    perezoso.SetRecorrido(false);
    for (const std::string& w : palabras) {
      SCOPED_TRACE(arbol->ToString().Std() + " / " + w);
      std::vector<int> s = prueba::Simbolos(&m, w);
      const bool esperado = x.lenguaje.count(w) > 0;
      EXPECT_EQ(perezoso.Ejecutar(&s).veredicto == kAceptada, esperado);
      EXPECT_EQ(busqueda.Ejecutar(&s).veredicto == kAceptada, esperado);
    }
  }
}

// A tiny cache keeps being emptied and refilled; the verdicts hold.
TEST(Azar, BoundedSubsetCacheStillDecides) {
  // (a+b)*a(a+b)^k: 2^k subsets, far beyond a small cache.
  const int k = 10;
  // State 0 loops on both letters and on an 'a' may also move to state 1, guessing that this is
  // the deciding letter. With k = 10 that makes 12 states and 3 + 20 = 23 transitions.
  std::string texto = "\nTIPO\t\t0 \nESTADOS\t\t" + std::to_string(k + 2) +
                      "\nALFABETO\t2\nTRANSICIONES\t" +
                      std::to_string(3 + 2 * k) +
                      "\nFINALES\t\t1\nINICIAL\t\t0\n#ALFABETO:\na\nb\n"
                      "#CINTA ENTRADA \n0\n#TRANSICIONES \n0\t0\ta\t\x80\n"
                      "0\t0\tb\t\x80\n0\t1\ta\t\x80\n";
  // States 1 to k each pass on with either letter, so exactly k letters follow the guess before
  // the one final state, k + 1, which has no way out.
  for (int i = 1; i <= k; ++i)
    texto += std::to_string(i) + "\t" + std::to_string(i + 1) + "\ta\t\x80\n" +
             std::to_string(i) + "\t" + std::to_string(i + 1) + "\tb\t\x80\n";
  texto += "#FINALES:\n" + std::to_string(k + 1) + "\n#TRADUCCION ";
  CStringList d;
  prueba::Definicion(texto, &d);
  CMaquinaMotor m;
  CString error;
  ASSERT_TRUE(LeerDefinicion(d, &m, &error)) << error.GetString();
  CMotor motor(&m);
  motor.SetRecorrido(false);
  CLimitesMotor l;
  l.memoria = 1 << 14;  // a cache of some dozens of states
  motor.SetLimites(l);
  std::mt19937 azar(3);
  std::string w;
  for (int i = 0; i < 20000; ++i) w += azar() % 2 ? 'a' : 'b';
  // The same engine takes all three words, and each length puts another letter at the deciding
  // place.
  for (size_t corte : {w.size(), w.size() - 3, w.size() - 7}) {
    std::string v = w.substr(0, corte);
    std::vector<int> s = prueba::Simbolos(&m, v);
    // A word is accepted exactly when the letter with k letters after it is an 'a'. For the full
    // 20000 letters that is v[19989]; the shorter cuts look at 19986 and 19982.
    const bool esperado = v[v.size() - 1 - k] == 'a';
    EXPECT_EQ(motor.Ejecutar(&s).veredicto == kAceptada, esperado);
  }
}

}  // namespace
