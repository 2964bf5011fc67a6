// The building blocks of the generator, each on the smallest automaton that
// shows what it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "expreg/generadorer.h"
#include "oraculo.h"

namespace {

using oraculo::Construir;
using oraculo::DefArco;
using oraculo::DefEstado;

class Bloques : public oraculo::PruebaSinFugas {};

// Names come back in list order with repeats kept, so a comparison also checks order and
// duplicates. The cast is unchecked: the list must hold CVisualEstado pointers.
std::vector<std::string> Nombres(CObList* lista) {
  std::vector<std::string> r;
  for (CObject* o : *lista)
    r.push_back(static_cast<CVisualEstado*>(o)->nombre.Std());
  return r;
}

// A missing transition yields the marker "(none)", so a failed comparison prints something
// readable and no null pointer is followed. It also keeps "no transition" apart from "a transition
// with an empty label list".
std::vector<std::string> Etiquetas(CVisualAF* a, const char* o, const char* d) {
  CVisualTransicion* t = a->GetTransicion(o, d);
  return t ? prueba::ComoVector(t->etiquetas)
           : std::vector<std::string>{"(none)"};
}

// The fields are name, initial flag, final flag: p is initial, q is final, and k, the state to be
// eliminated, is neither.
const std::vector<DefEstado> kPKQ = {{"p", 1, 0}, {"k", 0, 0}, {"q", 0, 1}};

// With R the direct label, S the way into k, U the loop on k and T the way out, the second case
// has R = d, S = a, U = b, T = c and must give d+ab*c. Without a loop, U* drops out of the text,
// as in (a+b)c.
TEST_F(Bloques, EliminarEstadoWritesRPlusSUStarTOnEachPair) {
  struct Caso {
    std::vector<DefArco> arcos;
    const char* origen;
    const char* destino;
    std::string etiqueta;
  } casos[] = {
      {{{"p", "k", "a"}, {"k", "k", "b"}, {"k", "q", "c"}}, "p", "q", "ab*c"},
      {{{"p", "q", "d"}, {"p", "k", "a"}, {"k", "k", "b"}, {"k", "q", "c"}},
       "p",
       "q",
       "d+ab*c"},
      // Two labels without a tree read as their alternation.
      {{{"p", "k", "a"}, {"p", "k", "b"}, {"k", "q", "c"}}, "p", "q", "(a+b)c"},
      // p = q is a normal pair: p gets a loop.
      {{{"p", "p", "x"}, {"p", "k", "a"}, {"k", "p", "c"}}, "p", "p", "x+ac"},
      // An empty-word label prints as nothing.
      {{{"p", "k", ""}, {"k", "q", "c"}}, "p", "q", "c"},
  };
  for (const Caso& c : casos) {
    std::unique_ptr<CVisualAF> origen = Construir(kPKQ, c.arcos);
    // Elimination reads the labels from one automaton and edits another, so the step needs a clone
    // that still contains k.
    std::unique_ptr<CVisualAF> destino(origen->Clonar());
    const int transiciones = origen->GetTransiciones()->GetCount();
    GeneradorER::EliminarEstado(origen->GetEstado("k"), origen.get(),
                                destino.get());
    EXPECT_EQ(destino->GetEstado("k"), nullptr);
    // Comparing with a one-element vector also proves that the old label was replaced: d and
    // d+ab*c side by side would fail.
    EXPECT_EQ(Etiquetas(destino.get(), c.origen, c.destino),
              std::vector<std::string>{c.etiqueta});
    CVisualTransicion* t = destino->GetTransicion(c.origen, c.destino);
    // The result is stored twice, as label text and as a tree, and the two must agree. The
    // assertion stops the test before a null tree is dereferenced.
    ASSERT_NE(t->expresion, nullptr);
    EXPECT_EQ(t->expresion->ToString().Std(), c.etiqueta);
    // The source of the step is only read.
    EXPECT_NE(origen->GetEstado("k"), nullptr);
    EXPECT_EQ(origen->GetTransiciones()->GetCount(), transiciones);
  }
}

TEST_F(Bloques, EliminarEstadoWithoutEntryOrExit) {
  // A loop counts as an entry: the first pair removes the state, and the
  // trees of the pairs through it are destroyed.
  {
    std::unique_ptr<CVisualAF> origen =
        Construir(kPKQ, {{"k", "k", "b"}, {"k", "q", "c"}});
    std::unique_ptr<CVisualAF> destino(origen->Clonar());
    GeneradorER::EliminarEstado(origen->GetEstado("k"), origen.get(),
                                destino.get());
    EXPECT_EQ(destino->GetEstado("k"), nullptr);
    // Both original arcs leave with k, and nothing is written in their place because p has no way
    // into k.
    EXPECT_EQ(destino->GetTransiciones()->GetCount(), 0);
  }
  // No entering transition at all: the state stays as it was.
  {
    std::unique_ptr<CVisualAF> origen = Construir(kPKQ, {{"k", "q", "c"}});
    std::unique_ptr<CVisualAF> destino(origen->Clonar());
    GeneradorER::EliminarEstado(origen->GetEstado("k"), origen.get(),
                                destino.get());
    EXPECT_NE(destino->GetEstado("k"), nullptr);
    EXPECT_EQ(Etiquetas(destino.get(), "k", "q"),
              std::vector<std::string>{"c"});
  }
  // No successors: the state goes with its entering transitions.
  {
    std::unique_ptr<CVisualAF> origen =
        Construir(kPKQ, {{"p", "k", "a"}, {"p", "q", "d"}});
    std::unique_ptr<CVisualAF> destino(origen->Clonar());
    GeneradorER::EliminarEstado(origen->GetEstado("k"), origen.get(),
                                destino.get());
    EXPECT_EQ(destino->GetEstado("k"), nullptr);
    // Of the two arcs, p to k disappears and p to q keeps its label d: with no way out of k there
    // is no pair to rewrite.
    EXPECT_EQ(destino->GetTransiciones()->GetCount(), 1);
    EXPECT_EQ(Etiquetas(destino.get(), "p", "q"),
              std::vector<std::string>{"d"});
  }
}

TEST_F(Bloques, ConstruirExpresionReadsCopiesFromTheSource) {
  std::unique_ptr<CVisualAF> origen =
      Construir(kPKQ, {{"p", "k", "a"}, {"k", "k", "b"}, {"k", "q", "c"}});
  CVisualEstado* p = origen->GetEstado("p");
  CVisualEstado* k = origen->GetEstado("k");
  CVisualEstado* q = origen->GetEstado("q");
  // There is no direct arc from p to q, so the result has no leading alternative. The caller owns
  // the returned tree.
  PTreeToken* e =
      GeneradorER::ConstruirExpresion(p, k, q, origen.get(), nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ToString(), "ab*c");
  // The delete comes before the source is read again on purpose: if the result shared the node for
  // b instead of copying it, the source's loop tree would be destroyed here.
  delete e;
  // The source's own trees are still there and still whole.
  EXPECT_EQ(origen->GetTransicion(k, k)->GetPTreeToken()->ToString(), "b");
}

TEST_F(Bloques, StateListsAndFinalFlags) {
  // The five states cover the four combinations of flags: a is just final, c just initial, e both,
  // b and d neither.
  std::unique_ptr<CVisualAF> a = Construir(
      {{"a", 0, 1}, {"b", 0, 0}, {"c", 1, 0}, {"d", 0, 0}, {"e", 1, 1}}, {});
  CObList lista;
  // The list starts with a in it, and the expected result lacks it: this loader empties the list
  // before filling it.
  lista.AddTail(a->GetEstado("a"));
  GeneradorER::CargarNoFinalesNoIniciales(&lista, a.get());
  EXPECT_EQ(Nombres(&lista), (std::vector<std::string>{"b", "d"}));

  CObList finales;
  GeneradorER::CargarFinales(&finales, a.get());
  EXPECT_EQ(Nombres(&finales), (std::vector<std::string>{"a", "e"}));
  // Unlike the loader above, CargarFinales appends, so a second call doubles the entries.
  GeneradorER::CargarFinales(&finales, a.get());
  EXPECT_EQ(Nombres(&finales), (std::vector<std::string>{"a", "e", "a", "e"}));
  // The answer is 0 although e, which is both initial and final, is in the list.
  EXPECT_EQ(GeneradorER::FinalEsInicial(&finales), 0);

  CObList uno;
  uno.AddTail(a->GetEstado("e"));
  EXPECT_EQ(GeneradorER::FinalEsInicial(&uno), 1);
  uno.RemoveAll();
  uno.AddTail(a->GetEstado("a"));
  EXPECT_EQ(GeneradorER::FinalEsInicial(&uno), 0);
  uno.RemoveAll();
  EXPECT_EQ(GeneradorER::FinalEsInicial(&uno), 0);

  GeneradorER::SetearTodosNoFinales(a.get());
  // The list must be emptied by hand first, since CargarFinales would leave the old entries in
  // place and hide whether the flags were cleared.
  finales.RemoveAll();
  GeneradorER::CargarFinales(&finales, a.get());
  EXPECT_TRUE(finales.IsEmpty());
  // The flag is stored as given, 7 and not 1. The unknown name on the next call must change
  // nothing, so d remains the first final.
  GeneradorER::SetearFinal("d", 7, a.get());
  GeneradorER::SetearFinal("nadie", 1, a.get());
  EXPECT_EQ(a->GetEstado("d")->esFinal, 7);
  EXPECT_EQ(a->GetNombrePrimerFinal(), "d");
}

// i initial, f final, and the labels between them.
std::unique_ptr<CVisualAF> DosEstados(const std::vector<DefArco>& arcos) {
  return Construir({{"i", 1, 0}, {"f", 0, 1}}, arcos);
}

// The four arcs are named after the letters of the format string: S loops on i, U goes from i to
// f, T loops on f, V returns from f to i.
const DefArco kS = {"i", "i", "a"};
const DefArco kU = {"i", "f", "b"};
const DefArco kT = {"f", "f", "c"};
const DefArco kV = {"f", "i", "d"};

TEST_F(Bloques, GetExpresionRegularByFormat) {
  struct Caso {
    std::vector<DefArco> arcos;
    const char* formato;
    std::string texto;
  } casos[] = {
      {{kU}, "S*U(T+VS*U)*", "b"},
      {{kS, kU}, "S*U(T+VS*U)*", "a*b"},
      {{kU, kT}, "S*U(T+VS*U)*", "b(c)*"},
      {{kS, kU, kT, kV}, "S*U(T+VS*U)*", "a*b(c+da*b)*"},
      {{kS, kU, kT, kV}, "producto", "a*b(c*(da*b)*)*"},
      {{kS, kU, kT, kV}, "", "a*b(c*(da*b)*)*"},
      {{kU, kT}, "producto", "b(c*)*"},
      {{kU, kV}, "S*U(T+VS*U)*", "b(db)*"},
      {{kS}, "S*U(T+VS*U)*", ""},
      {{kS, kT, kV}, "producto", ""},
      // An empty-word label prints as nothing, also where it is the whole
      // expression (the driver reads that case as the empty word).
      {{{"i", "f", ""}}, "S*U(T+VS*U)*", ""},
      {{{"i", "f", "b"}, {"i", "f", ""}}, "S*U(T+VS*U)*", "(b+)"},
      {{{"i", "f", ""}, {"f", "f", "c"}, {"f", "f", ""}},
       "producto",
       "((c+)*)*"},
  };
  // With S = a, U = b, T = c, V = d the sum format gives a*b(c+da*b)*. Other format strings, the
  // empty one included, select the product form a*b(c*(da*b)*)*. Absent arcs drop out of the text,
  // but without U there is no way to f and the whole text is empty.
  for (const Caso& c : casos) {
    std::unique_ptr<CVisualAF> a = DosEstados(c.arcos);
    EXPECT_EQ(GeneradorER::GetExpresionRegular(c.formato, a.get()).Std(),
              c.texto)
        << "format " << c.formato;
  }
}

TEST_F(Bloques, BothFormatsDenoteTheAutomatonsLanguage) {
  std::unique_ptr<CVisualAF> a = DosEstados({kS, kU, kT, kV});
  std::string suma =
      GeneradorER::GetExpresionRegular("S*U(T+VS*U)*", a.get()).Std();
  std::string producto =
      GeneradorER::GetExpresionRegular("otro", a.get()).Std();
  // Guards the test itself: if both calls chose the same form, the two language checks below would
  // prove the same thing twice.
  EXPECT_NE(suma, producto);
  // Length 6 is enough to go back from f to i twice, as in bdbdb, so the nesting of the stars is
  // really exercised.
  std::set<std::string> esperado =
      oraculo::LenguajeDeAutomata(a.get(), "abcd", 6);
  EXPECT_EQ(oraculo::LenguajeDeTexto(suma, "abcd", 6), esperado);
  EXPECT_EQ(oraculo::LenguajeDeTexto(producto, "abcd", 6), esperado);
}

TEST_F(Bloques, InitialStateThatIsTheFinalState) {
  struct Caso {
    std::vector<DefArco> arcos;
    std::string texto;
  } casos[] = {
      {{}, "\x80"},
      {{{"i", "i", "a"}}, "a*"},
      {{{"i", "i", "a"}, {"i", "i", "b"}}, "(a+b)*"},
      {{{"i", "i", ""}}, ""},
  };
  for (const Caso& c : casos) {
    std::unique_ptr<CVisualAF> a = Construir({{"i", 1, 1}}, c.arcos);
    EXPECT_EQ(GeneradorER::GetExpresionRegular("S*U(T+VS*U)*", a.get()).Std(),
              c.texto);
  }
  std::unique_ptr<CVisualAF> a =
      Construir({{"i", 1, 1}, {"f", 0, 1}},
                {{"i", "i", "a"}, {"i", "f", "b"}, {"f", "i", "d"}});
  // The outputs start as "x" to show that T, U and V are cleared and not merely left alone. With i
  // itself final, just its loop counts: the arcs b and d to and from f are ignored.
  CString S = "x", T = "x", U = "x", V = "x";
  GeneradorER::GetSTUV(a.get(), S, T, U, V);
  EXPECT_EQ(S, "a");
  EXPECT_EQ(T, "");
  EXPECT_EQ(U, "");
  EXPECT_EQ(V, "");
}

TEST_F(Bloques, GetSTUVReadsTheFourLabels) {
  // The extra arc puts a second label between i and f; the two are read joined as b+e, without
  // parentheses.
  std::unique_ptr<CVisualAF> a = DosEstados({kS, kU, kT, kV, {"i", "f", "e"}});
  CString S, T, U, V;
  GeneradorER::GetSTUV(a.get(), S, T, U, V);
  EXPECT_EQ(S, "a");
  EXPECT_EQ(T, "c");
  EXPECT_EQ(U, "b+e");
  EXPECT_EQ(V, "d");
  std::unique_ptr<CVisualAF> b = DosEstados({kU});
  // The strings still hold the values of the first call, so S, T and V must be reset where their
  // arcs are missing.
  GeneradorER::GetSTUV(b.get(), S, T, U, V);
  EXPECT_EQ(S, "");
  EXPECT_EQ(T, "");
  EXPECT_EQ(U, "b");
  EXPECT_EQ(V, "");
}

TEST_F(Bloques, ASumLabelLeftBetweenIAndFIsParenthesised) {
  std::unique_ptr<CVisualAF> origen =
      Construir({{"i", 1, 0}, {"k", 0, 0}, {"f", 0, 1}}, {{"i", "i", "x"},
                                                          {"i", "f", "d"},
                                                          {"i", "k", "a"},
                                                          {"k", "k", "b"},
                                                          {"k", "f", "c"}});
  std::unique_ptr<CVisualAF> destino(origen->Clonar());
  // This leaves d+ab*c between i and f. Put after x* without parentheses, it would read as x*d or
  // ab*c, a different language.
  GeneradorER::EliminarEstado(origen->GetEstado("k"), origen.get(),
                              destino.get());
  EXPECT_EQ(GeneradorER::GetExpresionRegular("S*U(T+VS*U)*", destino.get()),
            "x*(d+ab*c)");
}

TEST_F(Bloques, GetExpresionCompuestaTracesItsTextAndTree) {
  std::unique_ptr<CVisualAF> a = DosEstados({kS, kU});
  // The capture has to exist before the expression is built, or the lines checked below would be
  // missed.
  prueba::CapturaTraza traza;
  if (!TrazaActiva()) GTEST_SKIP() << "trace compiled out";
  ASSERT_EQ(GeneradorER::GetExpresionRegular("S*U(T+VS*U)*", a.get()), "a*b");
  std::vector<std::string> lineas = traza.Lineas();
  // First the text, then the tree with one node per line and one tab per level. The last factor is
  // the empty word: with no T or V the starred part has nothing to repeat, and the text a*b omits
  // it.
  std::vector<std::string> volcado = {
      "a*b",
      "<T>",
      "\t<T>",
      "\t\t<F>",
      "\t\t\t<F>",
      "\t\t\t\tSIMBOLO: a",
      "\t\t\tASTERISCO",
      "\t<T>",
      "\t\t<T>",
      "\t\t\t<F>",
      "\t\t\t\tSIMBOLO: b",
      "\t\t<F>",
      "\t\t\t\x80",
  };
  // The search skips whatever was traced before the text line.
  auto inicio = std::find(lineas.begin(), lineas.end(), "a*b");
  ASSERT_NE(inicio, lineas.end());
  // Checked before the range is built, because advancing an iterator past the end would be
  // undefined.
  ASSERT_GE(lineas.end() - inicio, static_cast<std::ptrdiff_t>(volcado.size()));
  EXPECT_EQ(std::vector<std::string>(inicio, inicio + volcado.size()), volcado);
  // Then the tree is destroyed, root first.
  ASSERT_GT(lineas.end() - inicio, static_cast<std::ptrdiff_t>(volcado.size()));
  EXPECT_EQ(*(inicio + volcado.size()), "Borrando:<T>");
}

}  // namespace
