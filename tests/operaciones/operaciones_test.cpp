// The operations on finite automata against the tests' own reference: the
// languages of random automata and expressions by brute force over words up
// to length 8, minimal state counts by naive partition refinement.
#include "operaciones/operaciones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "comun/generadores.h"
#include "expreg/ptreetoken.h"
#include "operaciones/denso.h"
#include "oraculo.h"
#include "visualaf/visualaf.h"

namespace {

using Palabra = std::vector<std::string>;
using Lenguaje = std::set<std::string>;
using Automata = std::unique_ptr<CVisualAF>;

const int kLargo = 8;

class Operaciones : public oraculo::PruebaSinFugas {};

// The automaton as the tests read it: states in list order, moves by label.
struct Lectura {
  std::vector<CVisualEstado*> estados;
  std::map<int, int> indice;  // id -> first state with it
  // (state, label) -> targets; "" the empty word.
  std::map<std::pair<int, std::string>, std::set<int>> mueve;
  std::set<std::string> simbolos;
  int inicial = -1;
};

Lectura Leer(CVisualAF* a) {
  Lectura r;
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    r.indice.emplace(e->id, static_cast<int>(r.estados.size()));
    if (e->esInicial && r.inicial < 0)
      r.inicial = static_cast<int>(r.estados.size());
    r.estados.push_back(e);
  }
  for (const CString& s : *a->GetAlfabeto())
    if (!s.IsEmpty()) r.simbolos.insert(s.Std());
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    for (const CString& s : t->etiquetas) {
      std::string e = s == "\x80" ? "" : s.Std();
      if (!e.empty()) r.simbolos.insert(e);
      r.mueve[{r.indice.at(t->idOrigen), e}].insert(r.indice.at(t->idDestino));
    }
  }
  return r;
}

std::set<int> Clausura(const Lectura& l, std::set<int> x) {
  std::vector<int> pila(x.begin(), x.end());
  while (!pila.empty()) {
    int q = pila.back();
    pila.pop_back();
    auto it = l.mueve.find({q, ""});
    if (it == l.mueve.end()) continue;
    for (int t : it->second)
      if (x.insert(t).second) pila.push_back(t);
  }
  return x;
}

// Simulation of the automaton on a word of symbols (labels are whole
// symbols).
bool Acepta(CVisualAF* a, const Palabra& w) {
  Lectura l = Leer(a);
  if (l.inicial < 0) return false;
  std::set<int> x = Clausura(l, {l.inicial});
  for (const std::string& s : w) {
    std::set<int> y;
    for (int q : x) {
      auto it = l.mueve.find({q, s});
      if (it != l.mueve.end()) y.insert(it->second.begin(), it->second.end());
    }
    x = Clausura(l, y);
  }
  for (int q : x)
    if (l.estados[q]->esFinal) return true;
  return false;
}

Lenguaje LenguajeDe(CVisualAF* a, const std::string& alfabeto,
                    int largo = kLargo) {
  return oraculo::LenguajeDeAutomata(a, alfabeto, largo);
}

Lenguaje Todas(const std::string& alfabeto, int largo = kLargo) {
  std::string suma;
  for (char c : alfabeto) suma += (suma.empty() ? "" : "+") + std::string(1, c);
  return oraculo::LenguajeDeTexto("(" + suma + ")*", alfabeto, largo);
}

std::string Texto(const CPalabraAF& w) {
  std::string r;
  for (const CString& s : w) r += s.Std();
  return r;
}

// Deterministic: no empty moves, one target at most per state and symbol;
// complete: exactly one, over every symbol of `alfabeto`.
void ExigirDeterminista(CVisualAF* a, bool completo,
                        const std::string& alfabeto) {
  Lectura l = Leer(a);
  for (const auto& m : l.mueve) {
    EXPECT_NE(m.first.second, "") << "empty move";
    EXPECT_EQ(m.second.size(), 1u) << "two targets on one symbol";
  }
  if (!completo) return;
  for (size_t q = 0; q < l.estados.size(); ++q)
    for (char c : alfabeto)
      EXPECT_TRUE(l.mueve.count({static_cast<int>(q), std::string(1, c)}))
          << "state " << l.estados[q]->nombre.Std() << " has no move on " << c;
}

// The naive minimal state count: Moore's refinement of a complete
// deterministic automaton whose states are all reachable, round after round
// until stable (it counts the classes of every state).
int EstadosMinimos(CVisualAF* dfa) {
  Lectura l = Leer(dfa);
  std::vector<std::string> sim(l.simbolos.begin(), l.simbolos.end());
  const int n = static_cast<int>(l.estados.size());
  std::vector<int> clase(n);
  for (int q = 0; q < n; ++q) clase[q] = l.estados[q]->esFinal ? 1 : 0;
  for (;;) {
    std::map<std::vector<int>, int> firmas;
    std::vector<int> nueva(n);
    for (int q = 0; q < n; ++q) {
      std::vector<int> f{clase[q]};
      for (const std::string& s : sim)
        f.push_back(clase[*l.mueve.at({q, s}).begin()]);
      nueva[q] =
          firmas.emplace(f, static_cast<int>(firmas.size())).first->second;
    }
    const int antes = *std::max_element(clase.begin(), clase.end());
    const int despues = *std::max_element(nueva.begin(), nueva.end());
    clase = nueva;
    if (antes == despues) break;
  }
  return *std::max_element(clase.begin(), clase.end()) + 1;
}

// Lines of the saved description of an automaton once laid out.
std::vector<std::string> Guardado(CVisualAF* a) {
  a->Generar();
  std::vector<std::string> r;
  for (const CString& l : *a->GetResultado()) r.push_back(l.Std());
  return r;
}

// Words of a language in length-then-alphabet order.
std::vector<std::string> Ordenadas(const Lenguaje& l) {
  std::vector<std::string> r(l.begin(), l.end());
  std::stable_sort(r.begin(), r.end(),
                   [](const std::string& a, const std::string& b) {
                     return a.size() != b.size() ? a.size() < b.size() : a < b;
                   });
  return r;
}

Lenguaje Menos(const Lenguaje& a, const Lenguaje& b) {
  Lenguaje r;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(),
                      std::inserter(r, r.end()));
  return r;
}

Automata Expresion(const std::string& texto) {
  // The tests' reader is the library's tree builders: one symbol per
  // character, '+' sums, juxtaposition, '*' stars, parentheses.
  std::vector<PTreeToken*> operandos;
  std::vector<char> operadores;
  auto aplicar = [&]() {
    char op = operadores.back();
    operadores.pop_back();
    PTreeToken* b = operandos.back();
    operandos.pop_back();
    PTreeToken*& a = operandos.back();
    a = op == '+' ? PTreeToken::BuildExpresion(a, b)
                  : PTreeToken::BuildToken(a, b);
  };
  auto operador = [&](char op) {
    while (!operadores.empty() && operadores.back() != '(' &&
           (operadores.back() == '.' || op == '+'))
      aplicar();
    operadores.push_back(op);
  };
  bool operando = false;
  for (char c : texto) {
    if (c == '*') {
      operandos.back() = PTreeToken::BuildUStart(operandos.back());
    } else if (c == '+') {
      operador('+');
      operando = false;
    } else if (c == ')') {
      while (operadores.back() != '(') aplicar();
      operadores.pop_back();
      operandos.back() = PTreeToken::BuildFactor(operandos.back());
      operando = true;
    } else {
      if (operando) operador('.');
      if (c == '(') {
        operadores.push_back('(');
        operando = false;
      } else {
        operandos.push_back(new PTreeToken(CString(std::string(1, c))));
        operando = true;
      }
    }
  }
  while (!operadores.empty()) aplicar();
  std::unique_ptr<PTreeToken> arbol(operandos.back());
  int n = 0;
  return Automata(arbol->GetAutomata(n));
}

// A random expression text over the alphabet with about `hojas` symbols.
std::string ExpresionAleatoria(std::mt19937* azar, const std::string& alfabeto,
                               int hojas) {
  std::uniform_int_distribution<int> cual(0, 9);
  if (hojas <= 1) {
    std::string s(1, alfabeto[cual(*azar) % alfabeto.size()]);
    return cual(*azar) < 3 ? "(" + s + ")*" : s;
  }
  const int izquierda = 1 + cual(*azar) % (hojas - 1);
  std::string a = ExpresionAleatoria(azar, alfabeto, izquierda);
  std::string b = ExpresionAleatoria(azar, alfabeto, hojas - izquierda);
  const int op = cual(*azar);
  std::string r = op < 4 ? "(" + a + "+" + b + ")" : a + b;
  return op >= 8 ? "(" + r + ")*" : r;
}

// ---------------------------------------------------------------------------

TEST_F(Operaciones, EveryOperationKeepsOrMakesTheRightLanguage) {
  std::mt19937 azar(20261224);
  for (int caso = 0; caso < 250; ++caso) {
    const std::string alfabeto = caso % 3 ? "ab" : "abc";
    // Random automata, and now and then the automata of random expressions.
    Automata a(caso % 4 == 3
                   ? Expresion(ExpresionAleatoria(&azar, alfabeto, 6)).release()
                   : prueba::AutomataAlAzar(&azar, alfabeto, 6));
    Automata b(caso % 5 == 4
                   ? Expresion(ExpresionAleatoria(&azar, alfabeto, 5)).release()
                   : prueba::AutomataAlAzar(&azar, alfabeto, 6));
    const std::string antesA = oraculo::Retrato(a.get());
    const std::string antesB = oraculo::Retrato(b.get());
    const Lenguaje la = LenguajeDe(a.get(), alfabeto);
    const Lenguaje lb = LenguajeDe(b.get(), alfabeto);
    const Lenguaje todas = Todas(alfabeto);
    SCOPED_TRACE("case " + std::to_string(caso) + ", automaton:\n" + antesA);
    // Every operand over the whole alphabet, as a user of complements and
    // complete automata would give it.
    CStringList simbolos;
    for (char x : alfabeto) simbolos.AddTail(CString(x));

    Automata r(OperacionesAF::EliminarVacias(a.get()));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), la);
    for (void* p : *r->GetTransiciones())
      for (const CString& e : static_cast<CVisualTransicion*>(p)->etiquetas)
        EXPECT_FALSE(e.IsEmpty());
    EXPECT_EQ(r->GetEstados()->GetCount(), a->GetEstados()->GetCount());
    r.reset(OperacionesAF::Accesibles(a.get()));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), la);
    r.reset(OperacionesAF::Podar(a.get()));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), la);
    if (la.empty()) {
      EXPECT_EQ(r->GetEstados()->GetCount(), 0);
    }

    COpcionesAF completo, parcial;
    completo.alfabeto = parcial.alfabeto = &simbolos;
    parcial.completo = 0;
    Automata d(OperacionesAF::Determinizar(a.get(), completo));
    EXPECT_EQ(LenguajeDe(d.get(), alfabeto), la);
    ExigirDeterminista(d.get(), true, alfabeto);
    r.reset(OperacionesAF::Determinizar(a.get(), parcial));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), la);
    ExigirDeterminista(r.get(), false, alfabeto);

    Automata m(OperacionesAF::Minimizar(a.get(), completo));
    EXPECT_EQ(LenguajeDe(m.get(), alfabeto), la);
    ExigirDeterminista(m.get(), true, alfabeto);
    EXPECT_EQ(m->GetEstados()->GetCount(), EstadosMinimos(d.get()));
    r.reset(OperacionesAF::Minimizar(a.get(), parcial));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), la);
    // Without its dead state, if it had one.
    const int muertos =
        m->GetEstados()->GetCount() - r->GetEstados()->GetCount();
    EXPECT_TRUE(muertos == 0 || muertos == 1);

    r.reset(OperacionesAF::Complemento(a.get(), completo));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), Menos(todas, la));
    ExigirDeterminista(r.get(), true, alfabeto);

    Lenguaje interseccion, union_;
    std::set_intersection(la.begin(), la.end(), lb.begin(), lb.end(),
                          std::inserter(interseccion, interseccion.end()));
    std::set_union(la.begin(), la.end(), lb.begin(), lb.end(),
                   std::inserter(union_, union_.end()));
    r.reset(OperacionesAF::Interseccion(a.get(), b.get()));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), interseccion);
    r.reset(OperacionesAF::Union(a.get(), b.get(), parcial));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), union_);
    r.reset(OperacionesAF::Diferencia(a.get(), b.get()));
    EXPECT_EQ(LenguajeDe(r.get(), alfabeto), Menos(la, lb));

    // Decisions, with the first telling word when brute force finds one.
    CComparacionAF c;
    ASSERT_EQ(OperacionesAF::Comparar(a.get(), b.get(), &c), 1);
    const std::vector<std::string> soloA = Ordenadas(Menos(la, lb));
    const std::vector<std::string> soloB = Ordenadas(Menos(lb, la));
    if (!soloA.empty()) {
      ASSERT_TRUE(c.haySoloPrimero);
      EXPECT_EQ(Texto(c.soloPrimero), soloA[0]);
    }
    if (!soloB.empty()) {
      ASSERT_TRUE(c.haySoloSegundo);
      EXPECT_EQ(Texto(c.soloSegundo), soloB[0]);
    }
    // A longer word that tells them apart must do so.
    if (c.haySoloPrimero) {
      Palabra w;
      for (const CString& s : c.soloPrimero) w.push_back(s.Std());
      EXPECT_TRUE(Acepta(a.get(), w) && !Acepta(b.get(), w));
    }
    CPalabraAF w;
    const int iguales = OperacionesAF::Equivalentes(a.get(), b.get(), &w);
    EXPECT_EQ(iguales, !c.haySoloPrimero && !c.haySoloSegundo);
    if (!iguales) {
      Lenguaje ambas = Menos(la, lb), otra = Menos(lb, la);
      ambas.insert(otra.begin(), otra.end());
      if (!ambas.empty()) {
        EXPECT_EQ(Texto(w), Ordenadas(ambas)[0]);
      }
    }
    EXPECT_EQ(OperacionesAF::Incluido(a.get(), b.get(), &w), !c.haySoloPrimero);
    EXPECT_EQ(OperacionesAF::Equivalentes(a.get(), m.get(), &w), 1);
    EXPECT_EQ(OperacionesAF::EsVacio(a.get()), la.empty());

    std::vector<std::string> cuentas;
    ASSERT_EQ(OperacionesAF::ContarPalabras(a.get(), kLargo, &cuentas), 1);
    ASSERT_EQ(cuentas.size(), size_t(kLargo + 1));
    for (int l = 0; l <= kLargo; ++l)
      EXPECT_EQ(cuentas[l],
                std::to_string(std::count_if(
                    la.begin(), la.end(),
                    [l](const std::string& x) { return int(x.size()) == l; })));
    std::vector<CPalabraAF> primeras;
    ASSERT_EQ(OperacionesAF::PrimerasPalabras(a.get(), 12, kLargo, &primeras),
              1);
    std::vector<std::string> esperadas = Ordenadas(la);
    if (esperadas.size() > 12) esperadas.resize(12);
    std::vector<std::string> dadas;
    for (const CPalabraAF& x : primeras) dadas.push_back(Texto(x));
    EXPECT_EQ(dadas, esperadas);

    EXPECT_EQ(oraculo::Retrato(a.get()), antesA) << "an operation changed a";
    EXPECT_EQ(oraculo::Retrato(b.get()), antesB) << "an operation changed b";
    if (HasFailure()) return;
  }
}

// Finiteness: an automaton of n states accepts infinitely many words exactly
// when it accepts one of length n to 2n - 1.
TEST_F(Operaciones, FinitenessAgreesWithThePumpingBound) {
  std::mt19937 azar(7);
  int finitos = 0, infinitos = 0;
  for (int caso = 0; caso < 300; ++caso) {
    Automata a(prueba::AutomataAlAzar(&azar, "ab", 5));
    const int n = a->GetEstados()->GetCount();
    const Lenguaje l = LenguajeDe(a.get(), "ab", 2 * n - 1);
    bool largas = false;
    for (const std::string& w : l) largas |= int(w.size()) >= n;
    EXPECT_EQ(OperacionesAF::EsFinito(a.get()), largas ? 0 : 1)
        << oraculo::Retrato(a.get());
    (largas ? infinitos : finitos)++;
  }
  EXPECT_GT(finitos, 20);
  EXPECT_GT(infinitos, 20);
}

// Automata of one language give the same minimal automaton, byte for byte
// once laid out and saved: expressions rewritten by identities, and
// automata put through other operations first.
TEST_F(Operaciones, MinimalAutomataOfOneLanguageAreIdentical) {
  std::mt19937 azar(99);
  for (int caso = 0; caso < 60; ++caso) {
    const std::string e = ExpresionAleatoria(&azar, "ab", 2 + caso % 9);
    const std::string f = ExpresionAleatoria(&azar, "ab", 2 + caso % 7);
    // x+y = y+x, x = x+x, x* = (x*)*, x* = € + xx*, (xy)z = x(yz).
    const std::vector<std::string> iguales = {
        "(" + e + ")+(" + f + ")", "(" + f + ")+(" + e + ")",
        "((" + e + ")+(" + f + "))+(" + f + ")"};
    const std::vector<std::string> estrellas = {
        "(" + e + ")*", "((" + e + ")*)*", "((" + e + ")(" + e + ")*)*"};
    for (const auto* grupo : {&iguales, &estrellas}) {
      std::vector<std::vector<std::string>> vistos;
      for (const std::string& texto : *grupo) {
        Automata a = Expresion(texto);
        Automata m(OperacionesAF::Minimizar(a.get()));
        vistos.push_back(Guardado(m.get()));
      }
      for (size_t i = 1; i < vistos.size(); ++i)
        EXPECT_EQ(vistos[i], vistos[0]) << (*grupo)[0] << " vs " << (*grupo)[i];
    }
  }
  for (int caso = 0; caso < 60; ++caso) {
    Automata a(prueba::AutomataAlAzar(&azar, "ab", 7));
    COpcionesAF o;
    CStringList ab;
    ab.AddTail("a");
    ab.AddTail("b");
    o.alfabeto = &ab;  // the same alphabet for all of them
    Automata m(OperacionesAF::Minimizar(a.get(), o));
    const std::vector<std::string> esperado = Guardado(m.get());
    Automata sin(OperacionesAF::EliminarVacias(a.get()));
    Automata det(OperacionesAF::Determinizar(a.get(), o));
    Automata c1(OperacionesAF::Complemento(a.get(), o));
    Automata c2(OperacionesAF::Complemento(c1.get(), o));
    for (CVisualAF* x : {sin.get(), det.get(), c2.get(), m.get()}) {
      Automata y(OperacionesAF::Minimizar(x, o));
      EXPECT_EQ(Guardado(y.get()), esperado) << oraculo::Retrato(a.get());
    }
  }
}

// Chains with few finals need many refinement rounds, past the quick rounds
// that settle small random automata.
TEST_F(Operaciones, LongRefinementsFindTheMinimalAutomaton) {
  std::mt19937 azar(3);
  for (int caso = 0; caso < 60; ++caso) {
    const int n = std::uniform_int_distribution<int>(10, 40)(azar);
    std::unique_ptr<CVisualAF> a(new CVisualAF());
    auto nombre = [](int x) {
      return CString("c") + CString(std::to_string(x));
    };
    for (int x = 0; x < n; ++x)
      a->AddEstado(nombre(x), x == 0, x == n - 1 || azar() % 16 == 0);
    for (int x = 0; x < n; ++x) {
      a->AddTransicion(nombre(x), nombre(std::min(x + 1, n - 1)), "a");
      a->AddTransicion(nombre(x), nombre(azar() % 3 ? 0 : azar() % n), "b");
    }
    Automata m(OperacionesAF::Minimizar(a.get()));
    Automata d(OperacionesAF::Determinizar(a.get()));
    EXPECT_EQ(m->GetEstados()->GetCount(), EstadosMinimos(d.get()))
        << oraculo::Retrato(a.get());
    CPalabraAF w;
    EXPECT_EQ(OperacionesAF::Equivalentes(a.get(), m.get(), &w), 1);
  }
  // a^n: every round of Moore's refinement splits off one state.
  std::string palabra(30, 'a');
  Automata x = Expresion(palabra);
  Automata m(OperacionesAF::Minimizar(x.get()));
  EXPECT_EQ(m->GetEstados()->GetCount(), 32);  // 31 prefixes and a dead state
}

// A complete automaton, with states nothing reaches and its initial state
// anywhere, minimises to the minimal automaton of its reachable part, the
// same as a partial one gives. Three copies of a small automaton, each
// move to any copy of its target, make many equivalent states; over 40
// symbols a state's and its successors' blocks no longer pack into one key,
// and 400 states make more blocks than one byte numbers.
TEST_F(Operaciones, CompleteAutomataMinimiseTheirReachablePart) {
  std::mt19937 azar(11);
  for (int caso = 0; caso < 40; ++caso) {
    const int k = caso % 2 ? 40 : 2;
    const int m =
        caso == 0 ? 400 : std::uniform_int_distribution<int>(2, 30)(azar);
    const int copias = 3, copiados = m * copias, n = copiados + 4;
    auto al = [&](int x) {
      return std::uniform_int_distribution<int>(0, x - 1)(azar);
    };
    std::vector<std::vector<int>> mueve(m, std::vector<int>(k));
    std::vector<int> acepta(m);
    for (int x = 0; x < m; ++x) {
      acepta[x] = al(3) == 0;
      for (int& y : mueve[x]) y = al(m);
    }
    // States past the copies reach any state and nothing reaches them; the
    // first acts as a copy of state 0.
    std::vector<std::vector<int>> destino(n, std::vector<int>(k));
    std::vector<int> final(n);
    for (int x = 0; x < n; ++x) {
      const int original = x < copiados ? x % m : 0;
      final[x] = x <= copiados ? acepta[original] : al(2);
      for (int a = 0; a < k; ++a)
        destino[x][a] =
            x <= copiados ? mueve[original][a] + m * al(copias) : al(n);
    }
    const int inicial = copiados / 2;
    auto construir = [&](bool parcial) {
      Automata r(new CVisualAF());
      auto nombre = [](int x) {
        return CString("e") + CString(std::to_string(x));
      };
      for (int x = 0; x < n; ++x)
        r->AddEstado(nombre(x), x == inicial, final[x]);
      for (int x = 0; x < n; ++x)
        for (int a = 0; a < k; ++a)
          if (!parcial || x != n - 1 || a != 0)
            r->AddTransicion(
                nombre(x), nombre(destino[x][a]),
                CString(a < 10 ? "s0" : "s") + CString(std::to_string(a)));
      return r;
    };
    Automata a = construir(false);
    Automata p = construir(true);
    Automata accesible(OperacionesAF::Accesibles(a.get()));
    Automata minimo(OperacionesAF::Minimizar(a.get()));
    Automata deParcial(OperacionesAF::Minimizar(p.get()));
    EXPECT_EQ(minimo->GetEstados()->GetCount(), EstadosMinimos(accesible.get()))
        << "case " << caso;
    CPalabraAF w;
    EXPECT_EQ(OperacionesAF::Equivalentes(a.get(), minimo.get(), &w), 1)
        << "case " << caso;
    EXPECT_EQ(Guardado(minimo.get()), Guardado(deParcial.get()))
        << "case " << caso;
  }
}

// Large automata minimised on their dense form: a known minimal automaton
// (rows of targets, finals) with states added that are equivalent to some
// of its own must minimise to it, numbered breadth first.
struct Tabla {
  std::vector<std::vector<int>> mueve;
  std::vector<uint8_t> acepta;
};

Tabla Aleatoria(int m, int k, std::mt19937* azar) {
  Tabla t{std::vector<std::vector<int>>(m, std::vector<int>(k)),
          std::vector<uint8_t>(m)};
  for (int x = 0; x < m; ++x) {
    t.acepta[x] = (*azar)() & 1;
    for (int& y : t.mueve[x])
      y = std::uniform_int_distribution<int>(0, m - 1)(*azar);
  }
  return t;
}

operaciones::CDenso Denso(const Tabla& t, int inicial) {
  operaciones::CDenso d;
  for (size_t a = 0; a < t.mueve[0].size(); ++a)
    d.simbolos.push_back(CString(std::to_string(a + 100)));
  d.inicial = inicial;
  for (size_t x = 0; x < t.mueve.size(); ++x) {
    d.AgregarEstado(t.acepta[x]);
    for (int y : t.mueve[x]) {
      d.AgregarDestino(y);
      d.CerrarCelda();
    }
    d.CerrarCelda();
  }
  return d;
}

// Expects m to be the minimal automaton of t from `inicial`, whose states
// past minimo.mueve.size() are equivalent to minimo's `original` ones.
void ExigirMinimo(const Tabla& minimo, const Tabla& t, int inicial,
                  const std::vector<int>& original, const std::string& caso) {
  const int n = static_cast<int>(minimo.mueve.size());
  auto de = [&](int x) { return x < n ? x : original[x - n]; };
  std::vector<int> numero(n, -1), orden{de(inicial)};
  numero[de(inicial)] = 0;
  std::vector<int> destinos;
  std::vector<uint8_t> finales;
  for (size_t i = 0; i < orden.size(); ++i) {
    finales.push_back(minimo.acepta[orden[i]]);
    for (int y : minimo.mueve[orden[i]]) {
      if (numero[y] < 0) {
        numero[y] = static_cast<int>(orden.size());
        orden.push_back(y);
      }
      destinos.push_back(numero[y]);
    }
  }
  const operaciones::CDenso r = operaciones::Minimizar(Denso(t, inicial));
  EXPECT_EQ(r.Estados(), static_cast<int>(orden.size())) << caso;
  EXPECT_TRUE(r.finales == finales) << caso;
  EXPECT_TRUE(std::equal(r.destinos.begin(), r.destinos.end(), destinos.begin(),
                         destinos.end()))
      << caso;
}

// Rounds of many states with mostly new signatures group them by parts of
// their keys. Two copies of a random automaton, each move to either copy of
// its target: the first round keys states exactly over 26 symbols and
// hashes them over 40, the second hashes pairs whose first copy falls in
// the round's sample and whose second does not.
TEST(MinimizacionGrande, CopiesMergeIntoTheOriginal) {
  for (int k : {26, 40}) {
    const int m = 45000;
    std::mt19937 azar(k);
    const Tabla minimo = Aleatoria(m, k, &azar);
    Tabla t = minimo;
    std::vector<int> original;
    for (int x = 0; x < m; ++x) {
      t.mueve.push_back(minimo.mueve[x]);
      t.acepta.push_back(minimo.acepta[x]);
      original.push_back(x);
    }
    for (auto& fila : t.mueve)
      for (int& y : fila) y += m * int(azar() & 1);
    ExigirMinimo(minimo, t, m, original, std::to_string(k) + " symbols");
  }
}

// Once few states share blocks, rounds read only them. A random automaton
// with a few hundred states copied, moves redirected to the copies, and a
// chain that splits one state a round (Hopcroft's refinement takes over
// from the rounds' partition).
TEST(MinimizacionGrande, FewSharedBlocksRefineAlone) {
  for (int largo : {0, 60}) {
    const int m = 20000, k = 3, copias = 300;
    std::mt19937 azar(7 + largo);
    Tabla minimo = Aleatoria(m, k, &azar);
    // c_i -0-> c_i+1, every other move back to c_0; the last one accepts.
    for (int i = 0; i < largo; ++i) {
      minimo.mueve.push_back({m + std::min(i + 1, largo - 1), m, m});
      minimo.acepta.push_back(i == largo - 1);
    }
    if (largo > 0) minimo.mueve[0][2] = m;
    const int n = static_cast<int>(minimo.mueve.size());
    Tabla t = minimo;
    std::vector<int> original;
    for (int j = 0; j < copias; ++j) {
      const int x = static_cast<int>(azar() % m);
      original.push_back(x);
      t.mueve.push_back(minimo.mueve[x]);
      t.acepta.push_back(minimo.acepta[x]);
    }
    for (int i = 0; i < n + copias; ++i)
      for (int& y : t.mueve[i])
        for (int j = 0; j < copias; ++j)
          if (y == original[j] && azar() % 2) y = n + j;
    ExigirMinimo(minimo, t, 0, original, "chain of " + std::to_string(largo));
  }
}

// Every state final, or none: the refinement starts from one block, which
// is the whole minimal automaton, a single state or several to merge.
TEST(MinimizacionGrande, OneBlockFromTheStart) {
  for (int n : {1, 6})
    for (int k : {0, 1, 3})
      for (uint8_t acepta : {0, 1}) {
        std::mt19937 azar(n * 10 + k);
        Tabla t = Aleatoria(n, k, &azar);
        t.acepta.assign(n, acepta);
        const Tabla minimo{{std::vector<int>(k, 0)}, {acepta}};
        ExigirMinimo(minimo, t, 0, std::vector<int>(n - 1, 0),
                     std::to_string(n) + " states, " + std::to_string(k) +
                         " symbols, final " + std::to_string(acepta));
      }
}

TEST_F(Operaciones, TextbookFamilies) {
  // (a+b)*abb: four states, named and ordered breadth first.
  Automata a = Expresion("(a+b)*abb");
  Automata m(OperacionesAF::Minimizar(a.get()));
  std::vector<std::string> estados;
  for (void* p : *m->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    estados.push_back(e->nombre.Std() + (e->esInicial ? ">" : "") +
                      (e->esFinal ? "*" : ""));
  }
  EXPECT_EQ(estados, (std::vector<std::string>{"q0>", "q1", "q2", "q3*"}));
  EXPECT_EQ(LenguajeDe(m.get(), "ab"), LenguajeDe(a.get(), "ab"));

  // The (n+1)-th symbol from the end is an a: 2^(n+1) states minimal; the
  // subset construction makes one more, the initial subset, whose closure
  // holds the star's entry that no later subset holds.
  std::string cola;
  for (int n = 0; n <= 7; ++n) {
    Automata x = Expresion("(a+b)*a" + cola);
    Automata d(OperacionesAF::Determinizar(x.get()));
    Automata y(OperacionesAF::Minimizar(x.get()));
    EXPECT_EQ(d->GetEstados()->GetCount(), (1 << (n + 1)) + 1) << "n = " << n;
    EXPECT_EQ(y->GetEstados()->GetCount(), 1 << (n + 1)) << "n = " << n;
    cola += "(a+b)";
  }
}

TEST_F(Operaciones, SubsetNamesTellTheirStates) {
  std::unique_ptr<CVisualAF> a = oraculo::Construir(
      {{"e 0", 1, 0}, {"e 10", 0, 0}, {"e 2", 0, 1}},
      {{"e 0", "e 10", "a"}, {"e 0", "e 2", "a"}, {"e 10", "e 2", ""}});
  Automata d(OperacionesAF::Determinizar(a.get()));
  std::vector<std::string> nombres;
  for (void* p : *d->GetEstados())
    nombres.push_back(static_cast<CVisualEstado*>(p)->nombre.Std());
  EXPECT_EQ(nombres, (std::vector<std::string>{"{e0}", "{e2,e10}", "{}"}));
}

// Symbols of several characters are whole symbols: "ab" is not "a" then
// "b".
TEST_F(Operaciones, SymbolsOfSeveralCharacters) {
  std::unique_ptr<CVisualAF> a = oraculo::Construir(
      {{"p", 1, 0}, {"q", 0, 1}}, {{"p", "q", "ab"}, {"q", "q", "a"}});
  std::unique_ptr<CVisualAF> b =
      oraculo::Construir({{"p", 1, 0}, {"r", 0, 0}, {"q", 0, 1}},
                         {{"p", "r", "a"}, {"r", "q", "b"}, {"q", "q", "a"}});
  CPalabraAF w;
  EXPECT_EQ(OperacionesAF::Equivalentes(a.get(), b.get(), &w), 0);
  // [ab] has one symbol: it comes before [a, b].
  EXPECT_EQ(w, (CPalabraAF{"ab"}));
  CComparacionAF c;
  ASSERT_EQ(OperacionesAF::Comparar(a.get(), b.get(), &c), 1);
  EXPECT_EQ(c.relacion, CComparacionAF::kDistintos);
  EXPECT_EQ(c.soloPrimero, (CPalabraAF{"ab"}));
  EXPECT_EQ(c.soloSegundo, (CPalabraAF{"a", "b"}));
  Automata m(OperacionesAF::Minimizar(a.get()));
  EXPECT_TRUE(Acepta(m.get(), {"ab", "a", "a"}));
  EXPECT_FALSE(Acepta(m.get(), {"a", "b"}));
  std::vector<std::string> alfabeto;
  for (const CString& s : *m->GetAlfabeto()) alfabeto.push_back(s.Std());
  EXPECT_EQ(alfabeto, (std::vector<std::string>{"a", "ab"}));
  std::vector<CPalabraAF> p;
  ASSERT_EQ(OperacionesAF::PrimerasPalabras(a.get(), 3, -1, &p), 1);
  EXPECT_EQ(p,
            (std::vector<CPalabraAF>{{"ab"}, {"ab", "a"}, {"ab", "a", "a"}}));
}

TEST_F(Operaciones, BadInputGivesAClearResult) {
  // No initial state: the empty language.
  std::unique_ptr<CVisualAF> sin =
      oraculo::Construir({{"p", 0, 1}}, {{"p", "p", "a"}});
  EXPECT_EQ(OperacionesAF::EsVacio(sin.get()), 1);
  Automata m(OperacionesAF::Minimizar(sin.get()));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetEstados()->GetCount(), 1);  // one dead state
  COpcionesAF parcial;
  parcial.completo = 0;
  m.reset(OperacionesAF::Minimizar(sin.get(), parcial));
  EXPECT_EQ(m->GetEstados()->GetCount(), 0);
  m.reset(OperacionesAF::Complemento(sin.get()));
  EXPECT_EQ(LenguajeDe(m.get(), "a", 3), Todas("a", 3));

  // An empty alphabet: only the empty word can be accepted.
  std::unique_ptr<CVisualAF> vacio =
      oraculo::Construir({{"p", 1, 0}, {"q", 0, 1}}, {{"p", "q", ""}});
  m.reset(OperacionesAF::Minimizar(vacio.get()));
  EXPECT_EQ(m->GetEstados()->GetCount(), 1);
  m.reset(OperacionesAF::Complemento(vacio.get()));
  EXPECT_EQ(OperacionesAF::EsVacio(m.get()), 1);
  std::vector<std::string> cuentas;
  OperacionesAF::ContarPalabras(vacio.get(), 3, &cuentas);
  EXPECT_EQ(cuentas, (std::vector<std::string>{"1", "0", "0", "0"}));

  // A transition to a state that is not there.
  std::unique_ptr<CVisualAF> roto =
      oraculo::Construir({{"p", 1, 0}, {"q", 0, 1}}, {{"p", "q", "a"}});
  static_cast<CVisualTransicion*>(roto->GetTransiciones()->GetHead())
      ->idDestino = 7;
  int estado = -1;
  EXPECT_EQ(OperacionesAF::Minimizar(roto.get(), {}, &estado), nullptr);
  EXPECT_EQ(estado, kEstadoInexistente);
  CPalabraAF w;
  EXPECT_EQ(
      OperacionesAF::Equivalentes(roto.get(), vacio.get(), &w, {}, &estado),
      -1);
  EXPECT_EQ(estado, kEstadoInexistente);
}

// The bound on states stops a blow-up instead of filling the memory, and the
// operation says so.
TEST_F(Operaciones, TheStateBoundStopsBlowUps) {
  std::string cola;
  for (int n = 0; n < 16; ++n) cola += "(a+b)";
  Automata x = Expresion("(a+b)*a" + cola);
  Automata y = Expresion("(a+b)*b" + cola);
  Automata z = Expresion("b(a+b)*");
  COpcionesAF o;
  o.limite = 1000;
  int estado = -1;
  EXPECT_EQ(OperacionesAF::Determinizar(x.get(), o, &estado), nullptr);
  EXPECT_EQ(estado, kLimiteAlcanzado);
  EXPECT_EQ(OperacionesAF::Minimizar(x.get(), o, &estado), nullptr);
  EXPECT_EQ(estado, kLimiteAlcanzado);
  EXPECT_EQ(OperacionesAF::Interseccion(x.get(), y.get(), o, &estado), nullptr);
  EXPECT_EQ(estado, kLimiteAlcanzado);
  CPalabraAF w;
  // Equal languages need the whole product: undecided within the bound.
  EXPECT_EQ(OperacionesAF::Equivalentes(x.get(), x.get(), &w, o, &estado), -1);
  EXPECT_EQ(estado, kLimiteAlcanzado);
  // A difference found early needs no more.
  EXPECT_EQ(OperacionesAF::Equivalentes(x.get(), z.get(), &w, o, &estado), 0);
  EXPECT_EQ(w, (CPalabraAF{"b"}));
  std::vector<CPalabraAF> p;
  EXPECT_EQ(OperacionesAF::PrimerasPalabras(x.get(), 1, -1, &p, o, &estado),
            -1);
  EXPECT_EQ(estado, kLimiteAlcanzado);
}

}  // namespace
