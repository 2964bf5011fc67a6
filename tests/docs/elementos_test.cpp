/*
 * Checks the pieces a document is made of without loading a file: component ids and kinds, Unir,
 * label texts, and the links between transition, label and document. A label builds its text from
 * its own lists and from the translator flag of its owner, so CDocPrueba supplies owners with the
 * flag on or off. Labels and rules that are handed to an owner are made with new, the rest live on
 * the stack.
 */
#include <gtest/gtest.h>

#include "comun/apoyo.h"
#include "docs/docautomata.h"
#include "docs/maquina.h"

namespace {

using prueba::Llenar;

// Expected values are relative to the first reading because other tests in the same process also
// use up ids. ProximoId only looks: after three components it gives primero + 3, and the call
// itself takes no number.
TEST(Componente, IdsComeFromOneCounterAndLoadedIdsReplaceThem) {
  int primero = CComponente::ProximoId();
  CEstado a;
  CTransicion t;
  CEtiquetaFinito e;
  EXPECT_EQ(a.GetId(), primero);
  EXPECT_EQ(t.GetId(), primero + 1);
  EXPECT_EQ(e.GetId(), primero + 2);
  EXPECT_EQ(CComponente::ProximoId(), primero + 3);
  a.SetId(7);
  EXPECT_EQ(a.GetId(), 7);
  EXPECT_EQ(a.GetDocumento(), nullptr);
}

TEST(Componente, KindsAreToldApartByTheirQueries) {
  CEstado estado;
  CTransicion transicion;
  CEtiqueta etiqueta;
  CEtiquetaFinito finito;
  CEtiquetaPila pila;
  struct Caso {
    const CComponente* c;
    bool estado, transicion, etiqueta;
  } casos[] = {{&estado, true, false, false},
               {&transicion, false, true, false},
               {&etiqueta, false, false, true},
               {&finito, false, false, true},
               {&pila, false, false, true}};
  for (const Caso& c : casos) {
    EXPECT_EQ(c.c->EsEstado(), c.estado);
    EXPECT_EQ(c.c->EsTransicion(), c.transicion);
    EXPECT_EQ(c.c->EsEtiqueta(), c.etiqueta);
  }
  // A plain label has an empty text, unlike a CEtiquetaFinito without symbols, which shows \x80.
  EXPECT_EQ(etiqueta.GetTexto(), "");
  EXPECT_FALSE(etiqueta.EsMultiple());
  EXPECT_FALSE(finito.EsMultiple());
}

// An empty item still gets its separators, so a, "" and c joined by tabs give two tabs in a row.
TEST(Unir, JoinsWithTheSeparatorBetweenItemsOnly) {
  CStringList l;
  EXPECT_EQ(Unir(l, ","), "");
  Llenar(&l, {"a"});
  EXPECT_EQ(Unir(l, ","), "a");
  l.RemoveAll();
  Llenar(&l, {"a", "", "c"});
  EXPECT_EQ(Unir(l, "\t"), "a\t\tc");
}

// A document with the translator flag, to give labels an owner.
class CDocPrueba : public CDocFinito {
 public:
  explicit CDocPrueba(bool traductor) { esTraductor = traductor ? 1 : 0; }
};

// Blanks at the ends of the translation are dropped, so " x" and "y " show as "xy", and a
// translation of blanks alone shows as \x80, like an empty one.
TEST(EtiquetaFinito, TextShowsSymbolsAndInATranslatorTheTranslation) {
  CDocPrueba simple(false), traductor(true);
  struct Caso {
    std::vector<std::string> simbolos, traduccion;
    CDocAutomata* doc;
    const char* texto;
  } casos[] = {
      {{}, {}, &simple, "\x80"},
      {{"a"}, {}, &simple, "a"},
      {{"a", "b"}, {"x"}, &simple, "a,b"},
      {{}, {"x", "y"}, &traductor, "\x80 | xy"},
      {{"a"}, {}, &traductor, "a | \x80"},
      {{"\xE1", "b"}, {" x", "y "}, &traductor, "\xE1,b | xy"},
      {{"a"}, {" ", " "}, &traductor, "a | \x80"},
      {{"a"}, {"x"}, nullptr, "a"},  // no owner: no translation part
  };
  for (const Caso& c : casos) {
    CEtiquetaFinito e;
    for (const auto& s : c.simbolos) e.AgregarSimbolo(s);
    for (const auto& s : c.traduccion) e.AgregarTraduccion(s);
    e.SetDocumento(c.doc);
    EXPECT_EQ(e.GetTexto(), c.texto);
  }
}

// Returns a new rule that the tests append to a label's list.
CReglaPila* Regla(const char* entrada, const char* tope, bool desapilar,
                  std::vector<std::string> apilar,
                  std::vector<std::string> salida) {
  CReglaPila* r = new CReglaPila();
  r->SetEntrada(entrada);
  r->SetTope(tope);
  r->SetDesapilar(desapilar);
  Llenar(&r->GetApilar(), apilar);
  Llenar(&r->GetSalida(), salida);
  return r;
}

TEST(EtiquetaPila, OneLinePerRuleAndTheOutputOnlyInATranslator) {
  CDocPrueba simple(false), traductor(true);
  CEtiquetaPila e;
  e.GetReglas().AddTail(Regla("a", "Z", false, {"A", "Z"}, {}));
  EXPECT_FALSE(e.EsMultiple());
  e.SetDocumento(&traductor);
  EXPECT_EQ(e.GetTexto(), "a, Z | AZ , \x80");
  e.GetReglas().AddTail(Regla("b", "A", true, {}, {"x", "y"}));
  EXPECT_TRUE(e.EsMultiple());
  EXPECT_EQ(e.GetTexto(), "a, Z | AZ , \x80\nb, A | \x80 , xy");
  // The same rules lose their output part once the owner is no translator, so the text must follow
  // the current document.
  e.SetDocumento(&simple);
  EXPECT_EQ(e.GetTexto(), "a, Z | AZ\nb, A | \x80");
  CEtiquetaPila vacia;
  EXPECT_EQ(vacia.GetTexto(), "");
}

TEST(Transicion, PassesItsDocumentToItsLabelAndOwnsIt) {
  CDocPrueba doc(true);
  CTransicion t;
  CEtiquetaFinito* primera = new CEtiquetaFinito();
  t.SetEtiqueta(primera);
  // The label was set before the document, so the transition has to pass the document on to a
  // label it already holds.
  t.SetDocumento(&doc);
  EXPECT_EQ(primera->GetDocumento(), &doc);
  // A replacing label joins the document; the old one is destroyed (the
  // sanitizer build catches a leak or a double release).
  CEtiquetaFinito* segunda = new CEtiquetaFinito();
  t.SetEtiqueta(segunda);
  // Setting the label it already holds must leave it alive: destroying the old one without
  // comparing pointers would free segunda, which is used below.
  t.SetEtiqueta(segunda);
  EXPECT_EQ(t.GetEtiqueta(), segunda);
  EXPECT_EQ(segunda->GetDocumento(), &doc);
  EXPECT_EQ(segunda->GetTexto(), "\x80 | \x80");
}

}  // namespace
