// The driver: the expression it returns must read back, by the tests' own
// reader, as exactly the automaton's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "comun/generadores.h"
#include "expreg/generadorer.h"
#include "oraculo.h"

namespace {

using oraculo::Construir;
using oraculo::DefArco;
using oraculo::DefEstado;

class Conductor : public oraculo::PruebaSinFugas {};

const int kLargo = 8;
const char* const kFormatos[] = {"S*U(T+VS*U)*", "producto"};
const GeneradorER::OrdenEliminacion kOrdenes[] = {GeneradorER::ORDEN_MEJOR,
                                                  GeneradorER::ORDEN_PESO,
                                                  GeneradorER::ORDEN_LISTA};

// Runs the driver in every format and order and checks each text against the
// automaton's own language and the automaton against its earlier self.
// Returns the texts.
std::vector<std::string> Verificar(CVisualAF* a, const std::string& alfabeto) {
  const std::string antes = oraculo::Retrato(a);
  const std::set<std::string> esperado =
      oraculo::LenguajeDeAutomata(a, alfabeto, kLargo);
  std::vector<std::string> textos;
  for (const char* formato : kFormatos)
    for (GeneradorER::OrdenEliminacion orden : kOrdenes) {
      std::string texto =
          GeneradorER::GetExpresionAutomata(a, formato, orden).Std();
      EXPECT_EQ(oraculo::LenguajeDeTexto(texto, alfabeto, kLargo), esperado)
          << "text '" << texto << "', format " << formato << ", order " << orden
          << ", automaton:\n"
          << antes;
      textos.push_back(texto);
    }
  EXPECT_EQ(oraculo::Retrato(a), antes) << "the driver changed its input";
  return textos;
}

TEST_F(Conductor, RandomAutomataKeepTheirLanguage) {
  std::mt19937 azar(20261222);
  for (int caso = 0; caso < 400; ++caso) {
    const std::string alfabeto = caso % 2 ? "ab" : "abc";
    std::unique_ptr<CVisualAF> a(prueba::AutomataAlAzar(&azar, alfabeto, 8));
    Verificar(a.get(), alfabeto);
    if (HasFailure()) {
      ADD_FAILURE() << "first failing case " << caso;
      return;
    }
  }
}

TEST_F(Conductor, EdgeCases) {
  struct Caso {
    const char* que;
    std::vector<DefEstado> estados;
    std::vector<DefArco> arcos;
    std::string texto;  // by the sum format and the default order
  } casos[] = {
      {"no states", {}, {}, ""},
      {"no initial state", {{"q", 0, 1}}, {{"q", "q", "a"}}, ""},
      {"no final state", {{"q", 1, 0}}, {{"q", "q", "a"}}, ""},
      {"final not reached",
       {{"i", 1, 0}, {"f", 0, 1}},
       {{"f", "i", "a"}, {"f", "f", "b"}},
       ""},
      {"empty word alone", {{"i", 1, 1}}, {}, "\x80"},
      {"empty-word loop", {{"i", 1, 1}}, {{"i", "i", ""}}, "\x80"},
      {"empty move to the final",
       {{"i", 1, 0}, {"f", 0, 1}},
       {{"i", "f", ""}},
       "\x80"},
      {"empty moves only",
       {{"i", 1, 0}, {"k", 0, 0}, {"f", 0, 1}},
       {{"i", "k", ""}, {"k", "k", ""}, {"k", "f", ""}, {"f", "f", ""}},
       "\x80"},
      {"loop on the initial final", {{"i", 1, 1}}, {{"i", "i", "a"}}, "a*"},
      {"initial final and another final",
       {{"i", 1, 1}, {"f", 0, 1}},
       {{"i", "f", "a"}},
       "a+"},
      {"parallel labels",
       {{"i", 1, 0}, {"f", 0, 1}},
       {{"i", "f", "a"}, {"i", "f", "b"}},
       "a+b"},
      {"empty-word loop on the way",
       {{"i", 1, 0}, {"k", 0, 0}, {"f", 0, 1}},
       {{"i", "k", "a"}, {"k", "k", ""}, {"k", "f", "b"}},
       "ab"},
      {"dead and unreachable states",
       {{"i", 1, 0}, {"f", 0, 1}, {"m", 0, 0}, {"u", 0, 1}},
       {{"i", "f", "a"},
        {"i", "m", "b"},
        {"m", "m", "c"},
        {"u", "f", "c"},
        {"u", "u", "a"}},
       "a"},
      {"a second initial flag does not count",
       {{"i", 1, 0}, {"j", 1, 0}, {"f", 0, 1}},
       {{"i", "f", "a"}, {"j", "f", "b"}},
       "a"},
      {"several finals",
       {{"i", 1, 0}, {"f", 0, 1}, {"g", 0, 1}},
       {{"i", "f", "a"}, {"f", "g", "b"}, {"g", "g", "c"}},
       "a+abc*"},
  };
  for (const Caso& c : casos) {
    std::unique_ptr<CVisualAF> a = Construir(c.estados, c.arcos);
    std::vector<std::string> textos = Verificar(a.get(), "abc");
    EXPECT_EQ(textos[0], c.texto) << c.que;
  }
}

// The bounded driver: with room enough it gives what the driver gives; past
// its bound it gives up and leaves the result as it was, also on automata
// whose expression explodes, where it stops early instead of filling memory.
TEST_F(Conductor, BoundedDriverGivesUpPastItsBound) {
  std::mt19937 azar(20261224);
  const char* const kSinTocar = "sin tocar";
  for (int caso = 0; caso < 60; ++caso) {
    std::unique_ptr<CVisualAF> a(prueba::AutomataAlAzar(&azar, "ab", 8));
    for (GeneradorER::OrdenEliminacion orden : kOrdenes) {
      const CString completo =
          GeneradorER::GetExpresionAutomata(a.get(), "S*U(T+VS*U)*", orden);
      CString r = kSinTocar;
      EXPECT_EQ(GeneradorER::GetExpresionAutomata(a.get(), "S*U(T+VS*U)*",
                                                  1LL << 40, r, orden),
                1);
      EXPECT_EQ(r, completo) << "case " << caso << ", order " << orden;
      if (completo.GetLength() < 2) continue;
      r = kSinTocar;
      EXPECT_EQ(
          GeneradorER::GetExpresionAutomata(a.get(), "S*U(T+VS*U)*",
                                            completo.GetLength() - 1, r, orden),
          0)
          << "case " << caso << ", order " << orden;
      EXPECT_EQ(r, kSinTocar);
    }
  }
  // No initial state: the empty language fits any bound.
  std::unique_ptr<CVisualAF> vacio = Construir({{"q", 0, 1}}, {});
  CString r = kSinTocar;
  EXPECT_EQ(
      GeneradorER::GetExpresionAutomata(vacio.get(), "S*U(T+VS*U)*", 0, r), 1);
  EXPECT_EQ(r, "");

  // Forty states, two random moves out of each, every fifth final: the full
  // text runs to hundreds of kilobytes; a bound of a thousand bytes stops it.
  std::vector<std::string> nombres;
  for (int i = 0; i < 40; ++i) nombres.push_back("q" + std::to_string(i));
  std::vector<DefEstado> estados;
  std::vector<DefArco> arcos;
  for (int i = 0; i < 40; ++i) {
    estados.push_back({nombres[i].c_str(), i == 0 ? 1 : 0, i % 5 == 4 ? 1 : 0});
    for (int k = 0; k < 2; ++k)
      arcos.push_back({nombres[i].c_str(), nombres[azar() % 40].c_str(),
                       azar() % 2 ? "a" : "b"});
  }
  std::unique_ptr<CVisualAF> grande = Construir(estados, arcos);
  r = kSinTocar;
  EXPECT_EQ(
      GeneradorER::GetExpresionAutomata(grande.get(), "S*U(T+VS*U)*", 1000, r),
      0);
  EXPECT_EQ(r, kSinTocar);
}

// Label trees of one transition from the initial to the final state, and the
// text the driver reads off: each label comes in a shorter form of its
// language, without parentheses around the whole text.
TEST_F(Conductor, LabelsComeInAShorterForm) {
  auto s = [](const char* x) { return new PTreeToken(CString(x)); };
  auto e = [] { return new PTreeToken(new Token(VACIO, "")); };
  auto suma = PTreeToken::BuildExpresion;
  auto por = PTreeToken::BuildToken;
  auto estrella = PTreeToken::BuildUStart;
  struct Caso {
    PTreeToken* etiqueta;
    std::string texto;
  } casos[] = {
      {por(por(s("a"), e()), por(s(""), s("b"))), "ab"},
      {suma(s("a"), s("a")), "a"},
      {estrella(estrella(s("a"))), "a*"},
      {estrella(suma(s("a"), e())), "a*"},
      {suma(e(), por(s("a"), estrella(s("a")))), "a*"},
      {suma(por(estrella(s("a")), s("a")), e()), "a*"},
      {estrella(por(estrella(s("a")), estrella(s("b")))), "(a+b)*"},
      {estrella(por(s("a"), estrella(s("a")))), "a*"},
      // A common factor goes out where the text gets shorter.
      {suma(por(s("a"), s("b")), por(s("a"), s("c"))), "ab+ac"},
      {suma(suma(por(por(s("a"), s("a")), s("b")),
                 por(por(s("a"), s("a")), s("c"))),
            por(por(s("a"), s("a")), s("d"))),
       "aa(b+c+d)"},
      {suma(suma(por(s("b"), por(s("a"), s("a"))),
                 por(s("c"), por(s("a"), s("a")))),
            por(s("d"), por(s("a"), s("a")))),
       "(b+c+d)aa"},
      {por(estrella(s("a")), estrella(s("a"))), "a*"},
      {por(estrella(suma(s("a"), s("b"))), suma(s("a"), e())), "(a+b)*"},
      {suma(suma(s("b"), e()),
            por(por(s("a"), estrella(s("a"))), suma(s("b"), e()))),
       "a*(b+)"},
      {suma(s("a"), e()), "a+"},
      {suma(e(), e()), "\x80"},
      {estrella(e()), "\x80"},
  };
  for (Caso& c : casos) {
    const std::string original = c.etiqueta->ToString().Std();
    std::unique_ptr<CVisualAF> a =
        Construir({{"i", 1, 0}, {"f", 0, 1}}, {{"i", "f", "x"}});
    a->GetTransicion("i", "f")->SetPTreeToken(c.etiqueta);
    EXPECT_EQ(Verificar(a.get(), "abc")[0], c.texto) << original;
  }
}

// Trees of shapes that the builders never make, as a host's reader may: a
// start node stands for its first child, and the rest mean what they print.
TEST_F(Conductor, HostTreesOfOtherShapes) {
  auto hoja = [](int tipo, const char* valor = "") {
    return new PTreeToken(new Token(tipo, valor));
  };
  auto nodo = [](PTreeToken* t, std::vector<PTreeToken*> hijos) {
    for (PTreeToken* h : hijos) t->hijos.AddTail(h);
    return t;
  };
  auto DeIaF = [](PTreeToken* etiqueta) {
    std::unique_ptr<CVisualAF> a =
        Construir({{"i", 1, 0}, {"f", 0, 1}}, {{"i", "f", "x"}});
    a->GetTransicion("i", "f")->SetPTreeToken(etiqueta);
    return a;
  };
  std::unique_ptr<CVisualAF> inicio = DeIaF(nodo(
      hoja(START), {PTreeToken::BuildExpresion(new PTreeToken(CString("a")),
                                               new PTreeToken(CString("b"))),
                    hoja(FIN_LINEA)}));
  EXPECT_EQ(GeneradorER::GetExpresionAutomata(inicio.get(), "S*U(T+VS*U)*"),
            "a+b");
  struct Caso {
    PTreeToken* etiqueta;
    std::string texto;
  } casos[] = {
      // Two children under a sum and three under a term print nothing.
      {nodo(hoja(EXPRESION), {hoja(SIMBOLO, "a"), hoja(SIMBOLO, "b")}), "\x80"},
      {PTreeToken::BuildToken(
           new PTreeToken(CString("c")),
           nodo(hoja(TERMINO),
                {hoja(SIMBOLO, "a"), hoja(CONCATENA), hoja(SIMBOLO, "b")})),
       "c"},
      {PTreeToken::BuildToken(new PTreeToken(CString("c")),
                              nodo(hoja(FACTOR), {nullptr})),
       "c"},
      {new PTreeToken(), "\x80"},
  };
  for (Caso& c : casos) {
    std::unique_ptr<CVisualAF> a = DeIaF(c.etiqueta);
    EXPECT_EQ(Verificar(a.get(), "abc")[0], c.texto);
  }
}

TEST_F(Conductor, LabelTreesKeepTheirStructure) {
  // The input's first label is the tree a+b: a copy that kept only its text
  // would read it as one symbol and print (a+b)c as a+bc.
  std::unique_ptr<CVisualAF> a =
      Construir({{"i", 1, 0}, {"k", 0, 0}, {"f", 0, 1}}, {{"k", "f", "c"}});
  ASSERT_EQ(a->SetTransicion("i", "k",
                             PTreeToken::BuildExpresion(new PTreeToken("a"),
                                                        new PTreeToken("b"))),
            1);
  const std::string antes = oraculo::Retrato(a.get());
  for (const char* formato : kFormatos)
    for (GeneradorER::OrdenEliminacion orden : kOrdenes) {
      std::string texto =
          GeneradorER::GetExpresionAutomata(a.get(), formato, orden).Std();
      EXPECT_EQ(texto, "(a+b)c");
      EXPECT_EQ(oraculo::LenguajeDeTexto(texto, "abc", kLargo),
                (std::set<std::string>{"ac", "bc"}));
    }
  EXPECT_EQ(oraculo::Retrato(a.get()), antes);
  // Labels without a tree get none from the driver either.
  EXPECT_EQ(a->GetTransicion("k", "f")->expresion, nullptr);
}

TEST_F(Conductor, CompositeLabelsCarryOverFromStepToStep) {
  // Every step builds on labels that earlier steps wrote.
  std::unique_ptr<CVisualAF> a = Construir(
      {{"q0", 1, 0}, {"q1", 0, 0}, {"q2", 0, 0}, {"q3", 0, 0}, {"q4", 0, 1}},
      {{"q0", "q1", "a"},
       {"q0", "q1", "b"},
       {"q1", "q2", "c"},
       {"q1", "q2", ""},
       {"q2", "q2", "a"},
       {"q2", "q3", "b"},
       {"q3", "q1", "c"},
       {"q3", "q4", "a"},
       {"q3", "q4", "b"}});
  Verificar(a.get(), "abc");
}

TEST_F(Conductor, AutomataBuiltFromExpressionsGiveThemBack) {
  std::mt19937 azar(5);
  for (int caso = 0; caso < 60; ++caso) {
    const int hojas = 1 + caso % 12;
    PTreeToken* arbol = prueba::ExpresionAlAzar(&azar, hojas);
    const std::string original = arbol->ToString().Std();
    int n = 0;
    std::unique_ptr<CVisualAF> a(arbol->GetAutomata(n));
    delete arbol;
    ASSERT_NE(a, nullptr);
    std::vector<std::string> textos = Verificar(a.get(), "ab");
    // The empty word is the only text of an empty original.
    const std::set<std::string> lenguaje = oraculo::LenguajeDeTexto(
        original.empty() ? "\x80" : original, "ab", kLargo);
    EXPECT_EQ(oraculo::LenguajeDeTexto(textos[0], "ab", kLargo), lenguaje)
        << original << " gave " << textos[0];
    EXPECT_LE(textos[0].size(), 3 * original.size() + 4)
        << original << " gave " << textos[0];
    if (HasFailure()) return;
  }
}

// Large expressions come back no longer than they were written, also where
// a star's labels grow long (its body simplified under the star is then
// another label than the body beside it), and also when the automaton lists
// its states in another order than it made them, or names them otherwise.
TEST_F(Conductor, AutomataBuiltFromLargeExpressionsGiveThemBackShorter) {
  prueba::FormaAlAzar forma;
  forma.vacio = false;
  forma.juntar = 0.5;
  forma.estrella = 0.15;
  for (unsigned semilla : {8, 18, 26, 35}) {
    std::mt19937 azar(semilla);
    std::unique_ptr<PTreeToken> arbol(
        prueba::ExpresionAlAzar(&azar, 700, forma));
    const CString original = arbol->ToString();
    int n = 0;
    std::unique_ptr<CVisualAF> a(arbol->GetAutomata(n));
    std::vector<CVisualEstado*> estados;
    for (void* e : *a->GetEstados())
      estados.push_back(static_cast<CVisualEstado*>(e));
    std::shuffle(estados.begin(), estados.end(), azar);
    // The same automaton with its states listed in the shuffled order, under
    // their own names or under names "s<k>" in another shuffled order.
    std::vector<int> otros(estados.size());
    for (size_t i = 0; i < otros.size(); ++i) otros[i] = static_cast<int>(i);
    std::shuffle(otros.begin(), otros.end(), azar);
    std::map<std::string, CString> renombre;
    for (size_t i = 0; i < estados.size(); ++i)
      renombre[estados[i]->nombre.Std()] =
          CString("s") + CString(std::to_string(otros[i]));
    auto Barajado = [&](bool renombrar) {
      auto nombre = [&](CVisualEstado* e) {
        return renombrar ? renombre[e->nombre.Std()] : e->nombre;
      };
      std::unique_ptr<CVisualAF> b(new CVisualAF());
      for (CVisualEstado* e : estados)
        b->AddEstado(nombre(e), e->esInicial, e->esFinal);
      for (void* e : *a->GetTransiciones()) {
        CVisualTransicion* t = static_cast<CVisualTransicion*>(e);
        for (const CString& etiqueta : t->etiquetas)
          b->AddTransicion(nombre(a->GetEstado(t->idOrigen)),
                           nombre(a->GetEstado(t->idDestino)), etiqueta);
      }
      return b;
    };
    std::unique_ptr<CVisualAF> barajado = Barajado(false);
    std::unique_ptr<CVisualAF> renombrado = Barajado(true);
    for (CVisualAF* x : {a.get(), barajado.get(), renombrado.get()}) {
      const CString texto =
          GeneradorER::GetExpresionAutomata(x, GeneradorER::kFormatoSuma);
      EXPECT_LE(texto.GetLength(), original.GetLength())
          << semilla
          << (x == a.get()          ? " as built"
              : x == barajado.get() ? " shuffled"
                                    : " renamed");
    }
  }
}

}  // namespace

// The minimal automaton of "the k-th symbol from the end is uno": a state
// per window of the last k symbols, final when the oldest one is uno.
std::unique_ptr<CVisualAF> KesimoDesdeElFinal(int k, const char* cero,
                                              const char* uno) {
  std::unique_ptr<CVisualAF> a(new CVisualAF());
  const int n = 1 << k;
  auto nombre = [](int x) { return CString("q") + CString(std::to_string(x)); };
  for (int x = 0; x < n; ++x)
    a->AddEstado(nombre(x), x == 0, (x >> (k - 1)) & 1);
  for (int x = 0; x < n; ++x)
    for (int b = 0; b < 2; ++b)
      a->AddTransicion(nombre(x), nombre(((x << 1) | b) & (n - 1)),
                       b ? uno : cero);
  return a;
}

// Textbook automata come back as short expressions.
TEST_F(Conductor, TextbookAutomataGiveShortTexts) {
  struct Caso {
    std::unique_ptr<CVisualAF> a;
    std::string alfabeto;
    size_t largo;  // at most
  } casos[] = {
      {KesimoDesdeElFinal(2, "0", "1"), "01", 60},
      {KesimoDesdeElFinal(3, "0", "1"), "01", 150},
      {KesimoDesdeElFinal(4, "b", "a"), "ab", 1300},
  };
  for (Caso& c : casos) {
    const std::string texto =
        GeneradorER::GetExpresionAutomata(c.a.get(), "S*U(T+VS*U)*").Std();
    EXPECT_LE(texto.size(), c.largo) << texto;
    EXPECT_EQ(oraculo::LenguajeDeTexto(texto, c.alfabeto, 8),
              oraculo::LenguajeDeAutomata(c.a.get(), c.alfabeto, 8));
  }
}
