/*
 * Checks how machine text turns into documents, from the helpers that read one line up to whole
 * finite and pushdown automata. Most cases load a fixture or a literal text through CargarFixture
 * or CargarTexto and compare the resulting lists, links and label texts with literals; a few call
 * ParsearRegla or edit a document directly. Ids and Transicion walk the element list that a load
 * fills, so expectations by position depend on file order. Accented letters are single bytes such
 * as \xF1, and \x80 is what a label shows for the empty word.
 */
#include <gtest/gtest.h>

#include <climits>

#include "docs/cargar.h"
#include "docs/docautomata.h"
#include "docs/maquina.h"

namespace {

using prueba::CargarFixture;
using prueba::CargarTexto;
using prueba::ComoVector;
using prueba::Lineas;
using V = std::vector<std::string>;

// A line without a colon is taken whole, so "  q0  " gives "q0", while "\tNombre: a:b " is cut at
// its first colon only and keeps "a:b". The byte \xA0 must survive: a trim that followed the
// locale could take it for a blank and lose a symbol.
TEST(LineasDeArchivo, ValueIsTheTrimmedTextAfterTheFirstColon) {
  struct Caso {
    const char* linea;
    const char* valor;
  } casos[] = {{"  q0  ", "q0"},
               {"\tNombre: a:b ", "a:b"},
               {"Tipo:\tPila \r", "Pila"},
               {"x:", ""},
               {"", ""},
               {":\xA0", "\xA0"}};
  for (const Caso& c : casos) EXPECT_EQ(ValorDeLinea(c.linea), c.valor);
}

// The sign must touch the digits, so "- 3" gives 0 just as "abc" does. 2147483648 is one past
// INT_MAX and has to stop there instead of wrapping to a negative count.
TEST(LineasDeArchivo, NumbersTakeTheLeadingDigitsAndClampTo32Bits) {
  struct Caso {
    const char* texto;
    int valor;
  } casos[] = {{" 12abc", 12},
               {"-3", -3},
               {"+4", 4},
               {"abc", 0},
               {"", 0},
               {"- 3", 0},
               {"2147483647", INT_MAX},
               {"2147483648", INT_MAX},
               {"-2147483648", INT_MIN},
               {"-99999999999999999999999", INT_MIN},
               {"99999999999999999999999", INT_MAX}};
  for (const Caso& c : casos)
    EXPECT_EQ(EnteroDeTexto(c.texto), c.valor) << c.texto;
}

TEST(LineasDeArchivo, EachKindReadsItsPartAndPastTheEndReadsEmpty) {
  prueba::CarpetaTemporal carpeta;
  // The first line ends in "\r\n", the others in "\n" and the last in nothing, yet "fin" still
  // counts as a line.
  std::string ruta = carpeta.Escribir(
      "l.txt", "a: Si\r\nb: si\nc: SI\nN: -7x\n  crudo: \n  recortada \nfin");
  // Declared before the archive and the reader built on it, so that it is destroyed after both.
  CFile archivo(ruta.c_str(), CFile::modeRead);
  CArchive ar(&archivo, CArchive::load);
  CLectorLineas lector(&ar);
  // Only the exact spelling "Si" reads as true; "si" and "SI" on the next two lines read as false.
  EXPECT_TRUE(lector.LeerBandera());
  EXPECT_FALSE(lector.LeerBandera());
  EXPECT_FALSE(lector.LeerBandera());
  EXPECT_EQ(lector.LeerNumero(), -7);
  // The raw read keeps the blanks and the colon that the other kinds would strip, which matters
  // for alphabet symbols.
  EXPECT_EQ(lector.LeerCruda(), "  crudo: ");
  EXPECT_EQ(lector.LeerRecortada(), "recortada");
  EXPECT_TRUE(lector.QuedanLineas());
  EXPECT_TRUE(lector.QuedanLineas());  // asking twice reads nothing
  EXPECT_EQ(lector.LeerCruda(), "fin");
  EXPECT_FALSE(lector.QuedanLineas());
  // Past the end each kind gives its empty value ("", 0 or false) instead of failing; loading a
  // file that was cut short relies on this.
  EXPECT_EQ(lector.LeerCruda(), "");
  EXPECT_EQ(lector.LeerNumero(), 0);
  EXPECT_FALSE(lector.LeerBandera());
}

// The ids of states and transitions alike, in list order: a document with two states and two
// transitions gives four entries.
std::vector<int> Ids(CDocAutomata& doc) {
  std::vector<int> r;
  for (CComponente* e : doc.GetElementos()) r.push_back(e->GetId());
  return r;
}

// Finds the k-th transition, counting from 0. The test on k comes after EsTransicion in the
// condition, so states do not use up the count. The tests dereference the result at once, so k
// must be below the number of transitions.
CTransicion* Transicion(CDocAutomata& doc, int k) {
  for (CComponente* e : doc.GetElementos())
    if (e->EsTransicion() && k-- == 0) return static_cast<CTransicion*>(e);
  return nullptr;
}

TEST(CargaFinito, StatesThenTransitionsWithTheirLinksAndOwner) {
  auto doc = CargarFixture<CDocFinito>("finito_q0q1.txt");
  EXPECT_EQ(doc->CantidadEstados(), 2);
  EXPECT_EQ(doc->CantidadTransiciones(), 2);
  EXPECT_FALSE(doc->EsTraductor());
  std::vector<int> ids = Ids(*doc);
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[1], 1);
  CEstado* q0 = doc->GetEstado(0);
  CEstado* q1 = doc->GetEstado(1);
  // Stops the test here if a state was not found, since the lines below dereference both pointers.
  ASSERT_TRUE(q0 && q1);
  EXPECT_EQ(q0->GetNombre(), "q0");
  EXPECT_TRUE(q0->EsInicial());
  EXPECT_FALSE(q0->EsFinal());
  EXPECT_TRUE(q1->EsFinal());
  EXPECT_EQ(doc->GetEstadoInicial(), q0);
  CTransicion* t = Transicion(*doc, 0);
  EXPECT_EQ(t->GetOrigen(), q0);
  EXPECT_EQ(t->GetDestino(), q1);
  EXPECT_EQ(t->GetDocumento(), doc.get());
  // The label needs the owner as well as the transition does, because its text depends on the
  // document's translator flag.
  EXPECT_EQ(t->GetEtiqueta()->GetDocumento(), doc.get());
  EXPECT_EQ(t->GetEtiqueta()->GetTexto(), "a");
  EXPECT_EQ(ComoVector(doc->GetAlfabeto()), (V{"a", "b"}));
  EXPECT_TRUE(doc->GetAlfabetoTraduccion().IsEmpty());
  EXPECT_TRUE(doc->GetCintaEntrada().IsEmpty());
}

TEST(CargaFinito, TranslatorWithFileIdsAccentsEmptyWordAndAMissingState) {
  auto doc = CargarFixture<CDocFinito>("finito_traductor.txt");
  EXPECT_TRUE(doc->EsTraductor());
  std::vector<int> ids = Ids(*doc);
  ASSERT_EQ(ids.size(), 7u);
  // File order, neither sorted nor renumbered: state 9 comes before state 7.
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 3),
            (std::vector<int>{5, 9, 7}));
  // Two initial states: the first in file order.
  EXPECT_EQ(doc->GetEstadoInicial(), doc->GetEstado(5));
  EXPECT_EQ(doc->GetEstado(5)->GetNombre(), "ni\xF1o");
  EXPECT_EQ(doc->GetEstado(9)->GetNombre(), "canci\xF3n");
  EXPECT_EQ(doc->GetEstado(42), nullptr);

  auto* e0 = static_cast<CEtiquetaFinito*>(Transicion(*doc, 0)->GetEtiqueta());
  EXPECT_EQ(ComoVector(e0->GetSimbolos()), (V{"\xE1", "b", "c"}));
  EXPECT_EQ(ComoVector(e0->GetTraduccion()), (V{"x", "y"}));
  // Symbols are joined with commas, but the translation has no separator: x and y show as "xy".
  EXPECT_EQ(e0->GetTexto(), "\xE1,b,c | xy");
  // Label lines with empty values add no symbol: the empty word.
  auto* e1 = static_cast<CEtiquetaFinito*>(Transicion(*doc, 1)->GetEtiqueta());
  EXPECT_TRUE(e1->GetSimbolos().IsEmpty());
  EXPECT_EQ(e1->GetTexto(), "\x80 | \x80");
  CTransicion* t2 = Transicion(*doc, 2);
  EXPECT_EQ(t2->GetOrigen(), doc->GetEstado(7));
  // A destination that is not among the states loads as null, and the transition is kept with its
  // origin still linked.
  EXPECT_EQ(t2->GetDestino(), nullptr);
  // Alphabet lines are raw: the trailing blank stays.
  EXPECT_EQ(ComoVector(doc->GetAlfabeto()), (V{"\xE1", "b", "c "}));
  EXPECT_EQ(ComoVector(doc->GetAlfabetoTraduccion()), (V{"x", "\xE9"}));
}

TEST(CargaPila, StackAlphabetRulesAndTheInitialSymbol) {
  auto doc = CargarFixture<CDocPila>("pila.txt");
  EXPECT_EQ(doc->GetSimboloInicialPila(), "Z");
  EXPECT_EQ(ComoVector(doc->GetAlfabetoPila()), (V{"Z", "A"}));
  EXPECT_EQ(ComoVector(doc->GetAlfabeto()), (V{"a", "\xF3", "c"}));
  auto* e = static_cast<CEtiquetaPila*>(Transicion(*doc, 0)->GetEtiqueta());
  ASSERT_EQ(e->GetReglas().GetCount(), 2);
  EXPECT_TRUE(e->EsMultiple());
  CReglaPila* r0 = e->GetReglas().GetHead();
  CReglaPila* r1 = e->GetReglas().GetTail();
  EXPECT_EQ(r0->GetEntrada(), "a");
  EXPECT_EQ(r1->GetEntrada(), "\xF3");
  EXPECT_TRUE(r1->EsDesapilar());
  EXPECT_TRUE(r1->EsTraductor());
  // One line per rule: input, stack top, what is pushed, then the output. The first rule pushes A
  // and Z and writes nothing, hence "AZ , \x80"; the second pops, so \x80 stands in the push part
  // and x is its output.
  EXPECT_EQ(e->GetTexto(), "a, Z | AZ , \x80\n\xF3, A | \x80 , x");
  EXPECT_EQ(Transicion(*doc, 1)->GetDestino(), doc->GetEstado(4));
}

// A rule reads as input, top, action word, push count, that many symbols, a separator word, output
// count and outputs; after DESAPILAR the push count is left out. In "a Z APILAR -2 SEP 1 x" the
// negative count takes no symbols, so SEP is still met as the separator and x becomes the output.
// In "a Z APILAR 5 A B" only the two symbols present are taken.
TEST(CargaPila, RuleTextsFollowTheTokenGrammar) {
  CDocPila doc;
  struct Caso {
    const char* texto;
    const char *entrada, *tope;
    bool desapilar;
    V apilar, salida;
  } casos[] = {
      {"a Z APILAR 2 A Z SEP 0", "a", "Z", false, {"A", "Z"}, {}},
      {"  b\tA DESAPILAR SEP 1 x", "b", "A", true, {}, {"x"}},
      {"c Z X 0 SEP 0", "c", "Z", false, {}, {}},
      {"c Z X 1 A SEP 2 x y", "c", "Z", false, {"A"}, {"x", "y"}},
      // Case-sensitive action word: a lower-case one is just a word.
      {"c Z desapilar 1 A SEP 0", "c", "Z", false, {"A"}, {}},
      // Cut short: only the tokens the text has.
      {"a Z APILAR 5 A B", "a", "Z", false, {"A", "B"}, {}},
      {"a Z APILAR 1 A SEP 9 x", "a", "Z", false, {"A"}, {"x"}},
      {"a Z APILAR -2 SEP 1 x", "a", "Z", false, {}, {"x"}},
      {"a", "a", "", false, {}, {}},
      {"", "", "", false, {}, {}},
  };
  for (const Caso& c : casos) {
    std::unique_ptr<CReglaPila> r(doc.ParsearRegla(c.texto));
    EXPECT_EQ(r->GetEntrada(), c.entrada) << c.texto;
    EXPECT_EQ(r->GetTope(), c.tope) << c.texto;
    EXPECT_EQ(r->EsDesapilar(), c.desapilar) << c.texto;
    EXPECT_EQ(ComoVector(r->GetApilar()), c.apilar) << c.texto;
    EXPECT_EQ(ComoVector(r->GetSalida()), c.salida) << c.texto;
    // This document was never loaded as a translator, so the flag stays false even for rules that
    // have an output.
    EXPECT_FALSE(r->EsTraductor());
  }
}

// In the first case Z is already in the alphabet as the initial symbol, so the lines A, Z, A, "
// A", B add only A, " A" and B. The blank makes " A" a different symbol from "A".
TEST(CargaPila, StackAlphabetLinesAreRawAndKeptOnce) {
  struct Caso {
    const char* inicial;
    V lineas, alfabeto;
  } casos[] = {
      {"Z", {"A", "Z", "A", " A", "B"}, {"Z", "A", " A", "B"}},
      {"", {"", "A"}, {"", "A"}},  // an empty initial symbol is one too
      {"\xD1", {"\xD1", "\xD1"}, {"\xD1"}},
  };
  for (const Caso& c : casos) {
    std::string texto = Lineas(
        {"Tipo: Pila", "Estados: 0", "Transiciones: 0", "T: No", "A: 0", "B: 0",
         "P: " + std::to_string(c.lineas.size()),
         std::string("I: ") + c.inicial,
         "Estados:", "Transiciones:", "Alfabeto:", "Traduccion:", "Pila:"});
    // Appended after the header, one for each line announced by the count after "P: ", which is
    // taken from the same vector.
    for (const std::string& l : c.lineas) texto += l + "\r\n";
    auto doc = CargarTexto<CDocPila>(texto);
    EXPECT_EQ(doc->GetSimboloInicialPila(), c.inicial);
    EXPECT_EQ(ComoVector(doc->GetAlfabetoPila()), c.alfabeto) << c.inicial;
  }
}

// Setting Y takes Z out and puts Y at the end, so the alphabet goes from Z, A to A, Y.
TEST(CargaPila, InitialStackSymbolReplacesTheFormerOne) {
  CDocPila doc;
  doc.SetSimboloInicialPila("Z");
  doc.GetAlfabetoPila().AddTail("A");
  doc.SetSimboloInicialPila("Y");
  EXPECT_EQ(doc.GetSimboloInicialPila(), "Y");
  EXPECT_EQ(ComoVector(doc.GetAlfabetoPila()), (V{"A", "Y"}));
  // A symbol already in the stack alphabet changes nothing.
  doc.SetSimboloInicialPila("A");
  EXPECT_EQ(doc.GetSimboloInicialPila(), "Y");
  EXPECT_EQ(ComoVector(doc.GetAlfabetoPila()), (V{"A", "Y"}));
}

// A state record takes six lines. State 3 has all of them, while state 8 has only its id, so its
// name and flags are read past the end and come out as "" and false.
TEST(CargaFinito, ShortRecordsReadEmptyLines) {
  // The second state record ends after its id; the transitions heading and
  // the rest are missing.
  auto doc = CargarTexto<CDocFinito>(Lineas(
      {"Tipo: Finito", "Estados: 2", "Transiciones: 0", "T: No", "A: 0", "B: 0",
       "Estados:", "Id: 3", "Nombre: x", "I: Si", "F: No", "-", "-", "Id: 8"}));
  ASSERT_EQ(doc->CantidadEstados(), 2);
  CEstado* e = doc->GetEstado(8);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetNombre(), "");
  EXPECT_FALSE(e->EsInicial());
  EXPECT_TRUE(doc->GetEstado(3)->EsInicial());
}

// Loading has to stop at the end of the text, not at the announced count: two billion states with
// one record give one state. The count 99999999999 does not fit an int either, and still yields an
// empty alphabet. An empty file loads as an empty document.
TEST(CargaFinito, CountsBeyondTheFileCreateNothingPastItsEnd) {
  struct Caso {
    std::string texto;
    int estados, transiciones, alfabeto;
  } casos[] = {
      {Lineas({"Tipo: Finito", "Estados: 2000000000", "Transiciones: 0",
               "T: No", "A: 0", "B: 0", "Estados:", "Id: 1", "N: a"}),
       1, 0, 0},
      {Lineas({"Tipo: Finito", "Estados: 0", "Transiciones: 2000000000",
               "T: No", "A: 2000000000", "B: 2000000000",
               "Estados:", "Transiciones:", "T 0", "O: 1", "D: 1",
               "E: 2000000000", "L: a"}),
       0, 1, 0},
      {Lineas({"Tipo: Finito", "Estados: 0", "Transiciones: 1", "T: No",
               "A: 99999999999", "B: 0", "Estados:", "Transiciones:", "T 0",
               "O: 1", "D: 1", "E: 0", "Traduccion: 2000000000", "x"}),
       0, 1, 0},
      {Lineas({"Tipo: Finito", "Estados: 0", "Transiciones: 0", "T: No",
               "A: 2000000000", "B: 0", "E:", "T:", "Alfabeto:", "a", "b"}),
       0, 0, 2},
      {"", 0, 0, 0},
  };
  for (const Caso& c : casos) {
    auto doc = CargarTexto<CDocFinito>(c.texto);
    EXPECT_EQ(doc->CantidadEstados(), c.estados);
    EXPECT_EQ(doc->CantidadTransiciones(), c.transiciones);
    EXPECT_EQ(doc->GetAlfabeto().GetCount(), c.alfabeto);
    for (CComponente* e : doc->GetElementos()) {
      if (!e->EsTransicion()) continue;
      auto* et = static_cast<CEtiquetaFinito*>(
          static_cast<CTransicion*>(e)->GetEtiqueta());
      // The second case has the one symbol a and the third the one translation x, although each
      // announces two billion.
      EXPECT_LE(et->GetSimbolos().GetCount() + et->GetTraduccion().GetCount(),
                1);
    }
  }
}

// The same limit at three depths: rules in a label, symbols pushed by a rule, and the stack
// alphabet, which ends up holding only the initial symbol Z.
TEST(CargaPila, CountsBeyondTheFileCreateNoRulesOrSymbols) {
  auto doc = CargarTexto<CDocPila>(Lineas(
      {"Tipo: Pila", "Estados: 0", "Transiciones: 1", "T: No", "A: 0", "B: 0",
       "P: 2000000000", "I: Z", "Estados:", "Transiciones:", "T 0", "O: 0",
       "D: 0", "Reglas: 2000000000", "R: a Z APILAR 2000000000 A"}));
  auto* e = static_cast<CEtiquetaPila*>(Transicion(*doc, 0)->GetEtiqueta());
  ASSERT_EQ(e->GetReglas().GetCount(), 1);
  EXPECT_EQ(ComoVector(e->GetReglas().GetHead()->GetApilar()), (V{"A"}));
  EXPECT_EQ(ComoVector(doc->GetAlfabetoPila()), (V{"Z"}));
}

// A kind without labels: its transitions are neither linked nor kept.
class CDocSinEtiquetas : public CDocAutomata {
 public:
  CProcesador* CrearProcesador() override { return nullptr; }
};

// The same fixture gives two transitions in a CDocFinito; here both go, and the states stay.
TEST(CargaBase, TransitionsWithoutALabelAreDropped) {
  auto doc = CargarFixture<CDocSinEtiquetas>("finito_q0q1.txt");
  EXPECT_EQ(doc->CantidadEstados(), 2);
  EXPECT_EQ(doc->CantidadTransiciones(), 0);
}

TEST(Documento, StateLookupFollowsTheElementList) {
  CDocFinito doc;
  CEstado* a = new CEstado();
  a->SetId(4);
  CEstado* b = new CEstado();
  b->SetId(4);
  doc.AgregarElemento(a);
  doc.AgregarElemento(b);
  EXPECT_EQ(doc.GetEstado(4), a);  // the first with the id
  EXPECT_EQ(a->GetDocumento(), &doc);
  // Elements appended to the list directly are found too.
  CEstado* c = new CEstado();
  c->SetId(11);
  doc.GetElementos().AddTail(c);
  EXPECT_EQ(doc.GetEstado(11), c);
  EXPECT_EQ(doc.GetEstado(12), nullptr);
  EXPECT_EQ(doc.GetEstadoInicial(), nullptr);
  // The flag changes after the state joined the list and after a lookup that found nothing, so
  // neither moment may fix the answer.
  c->SetInicial(true);
  EXPECT_EQ(doc.GetEstadoInicial(), c);
}

}  // namespace
