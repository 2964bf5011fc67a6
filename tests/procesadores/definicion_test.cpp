#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "docs/cargar.h"
#include "docs/docautomata.h"
#include "docs/maquina.h"
#include "procesadores/procesador.h"

namespace {

using prueba::CargarFixture;
using prueba::ComoVector;
using prueba::Llenar;
using V = std::vector<std::string>;

V Definicion(CDocAutomata& doc) {
  doc.GenerarDefinicion();
  return ComoVector(doc.GetProcesador()->GetDefinicion());
}

// Header entries 2 to 16 of a finite or pushdown definition.
V Encabezado(const char* tipo, bool traductor, int estados, int alfabeto,
             int transiciones, int finales, int traduccion, const char* tope,
             int inicial) {
  auto n = [](const char* p, int v) { return p + std::to_string(v) + "\n"; };
  return {std::string("TIPO\t\t") + tipo + " \n",
          "",
          traductor ? "TRADUCTOR\t1\n" : "TRADUCTOR\t0\n",
          n("ESTADOS\t\t", estados),
          n("ALFABETO\t", alfabeto),
          n("TRANSICIONES\t", transiciones),
          n("FINALES\t\t", finales),
          n("TRADUCCION\t", traduccion),
          "CINTAS\t\t1\n",
          "NO_TRADUCIR\t\t\x80\n",
          std::string("TOPE_PILA\t\t") + tope + "\n",
          "DESAPILAR\t\t\x80\n",
          "BLANCO\t\t\x80\n",
          n("INICIAL\t\t", inicial),
          "MODULOS\t0\n"};
}

V Unidos(std::initializer_list<V> partes) {
  V r;
  for (const V& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

TEST(DefinicionFinito, TheQ0Q1AutomatonEntryByEntry) {
  auto doc = CargarFixture<CDocFinito>("finito_q0q1.txt");
  V esperada = {"",
                "TIPO\t\t0 \n",
                "",
                "TRADUCTOR\t0\n",
                "ESTADOS\t\t2\n",
                "ALFABETO\t2\n",
                "TRANSICIONES\t2\n",
                "FINALES\t\t1\n",
                "TRADUCCION\t0\n",
                "CINTAS\t\t1\n",
                "NO_TRADUCIR\t\t\x80\n",
                "TOPE_PILA\t\t\x80\n",
                "DESAPILAR\t\t\x80\n",
                "BLANCO\t\t\x80\n",
                "INICIAL\t\t0\n",
                "MODULOS\t0\n",
                "#ALFABETO:\n",
                "a\n",
                "b\n",
                "#CINTA ENTRADA \n",
                "0\n",
                "#TRANSICIONES \n",
                "0\t1\ta\t\x80\n",
                "1\t1\tb\t\x80\n",
                "#FINALES:\n",
                "1\n",
                "#TRADUCCION \n"};
  V obtenida = Definicion(*doc);
  ASSERT_EQ(obtenida.size(), esperada.size());
  for (size_t i = 0; i < esperada.size(); ++i)
    EXPECT_EQ(obtenida[i], esperada[i]) << "entry " << i;
  EXPECT_EQ(obtenida[1].size(), 9u);    // the blank before the line feed
  EXPECT_EQ(obtenida[10].size(), 15u);  // the mark is one byte
  // A second build gives the same list.
  EXPECT_EQ(Definicion(*doc), esperada);
  doc->GetProcesador()->ConstruirDefinicion();
  EXPECT_EQ(ComoVector(doc->GetProcesador()->GetDefinicion()), esperada);
}

TEST(DefinicionFinito, TranslatorMultiSymbolEmptyWordAndMissingState) {
  auto doc = CargarFixture<CDocFinito>("finito_traductor.txt");
  V esperada =
      Unidos({{""},
              Encabezado("0", true, 3, 3, 6, 2, 2, "\x80", 0),
              {"#ALFABETO:\n", "\xE1\n", "b\n", "c \n", "#CINTA ENTRADA \n",
               "0\n", "#TRANSICIONES \n",
               // niño -> canción on á, b, c writing xy.
               "0\t1\t\xE1\txy \n", "0\t1\tb\txy \n", "0\t1\tc\txy \n",
               // The empty word, no output.
               "1\t0\t\x80\t\x80\n",
               // To an id no state has.
               "2\t-1\t\xF1\t\x80\n", "1\t1\tb\t\xE9 \n", "#FINALES:\n", "1\n",
               "2\n", "#TRADUCCION \n", "x|", "\xE9|"}});
  EXPECT_EQ(Definicion(*doc), esperada);
}

// Labels and rules keep their symbols packed until a caller takes a list:
// taking one changes nothing, and edits made through it, or through the
// setters once other parts are set, show in the definition.
TEST(DefinicionFinito, ListsTakenFromLabelsAndRulesStayLive) {
  auto finito = CargarFixture<CDocFinito>("finito_traductor.txt");
  auto pila = CargarFixture<CDocPila>("pila.txt");
  const V finitoAntes = Definicion(*finito);
  const V pilaAntes = Definicion(*pila);
  std::vector<CEtiquetaFinito*> etiquetas;
  for (CComponente* e : finito->GetElementos())
    if (e->EsTransicion())
      etiquetas.push_back(static_cast<CEtiquetaFinito*>(
          static_cast<CTransicion*>(e)->GetEtiqueta()));
  for (CEtiquetaFinito* e : etiquetas) e->GetSimbolos();
  EXPECT_EQ(Definicion(*finito), finitoAntes);

  // The first label: a, b, c writing xy. The symbols gain z, the output
  // loses x.
  etiquetas[0]->GetSimbolos().AddTail("z");
  etiquetas[0]->GetTraduccion().RemoveHead();
  V esperada = finitoAntes;
  const auto primera =
      std::find(esperada.begin(), esperada.end(), "0\t1\t\xE1\txy \n") -
      esperada.begin();
  esperada.insert(esperada.begin() + primera + 3, "0\t1\tz\txy \n");
  for (int k = 0; k < 4; ++k)
    esperada[primera + k].replace(esperada[primera + k].find("xy"), 2, "y");
  esperada[6] = "TRANSICIONES\t7\n";
  EXPECT_EQ(Definicion(*finito), esperada);
  EXPECT_EQ(etiquetas[0]->GetTexto(), "\xE1,b,c,z | y");

  // The first rule, a Z APILAR 2 A Z SALIDA 0: its input is set after the
  // rest, its pushes gain B through the list, its output gains o.
  CTransicion* t = nullptr;
  for (CComponente* e : pila->GetElementos())
    if (e->EsTransicion() && !t) t = static_cast<CTransicion*>(e);
  CReglaPila* regla =
      static_cast<CEtiquetaPila*>(t->GetEtiqueta())->GetReglas().GetHead();
  regla->SetEntrada("q");
  regla->SetTope("Y");
  regla->AgregarSalida("o");
  EXPECT_EQ(regla->GetEntrada(), "q");
  regla->GetApilar().AddTail("B");
  regla->SetEntrada("r");
  V pilaEsperada = pilaAntes;
  auto p = std::find(pilaEsperada.begin(), pilaEsperada.end(),
                     "0\ta\tZ\t0\t2\tA\tZ\t0\t\n");
  ASSERT_NE(p, pilaEsperada.end());
  *p = "0\tr\tY\t0\t3\tA\tZ\tB\t1\to\n";
  EXPECT_EQ(Definicion(*pila), pilaEsperada);
}

TEST(DefinicionPila, RulesBecomeEightFieldEntries) {
  auto doc = CargarFixture<CDocPila>("pila.txt");
  V esperada =
      Unidos({{""},
              Encabezado("1", true, 2, 3, 3, 1, 1, "Z", 0),
              {"#ALFABETO:\n", "a\n", "\xF3\n", "c\n", "#CINTA ENTRADA \n",
               "0\n", "#TRANSICIONES \n", "0\ta\tZ\t0\t2\tA\tZ\t0\t\n",
               "0\t\xF3\tA\t0\t0\t\t1\tx\n",
               // Pushes nothing, writes nothing.
               "0\tc\tZ\t1\t0\t\t0\t\n", "#FINALES:\n", "1\n", "#TRADUCCION \n",
               "x|"}});
  EXPECT_EQ(Definicion(*doc), esperada);
}

CEstado* Estado(CDocAutomata& doc, int id, const char* nombre, bool inicial,
                bool final) {
  CEstado* e = new CEstado();
  e->SetId(id);
  e->SetNombre(nombre);
  e->SetInicial(inicial);
  e->SetFinal(final);
  doc.AgregarElemento(e);
  return e;
}

CTransicion* Transicion(CDocAutomata& doc, CEstado* o, CEstado* d,
                        CEtiqueta* etiqueta) {
  CTransicion* t = new CTransicion();
  t->SetOrigen(o);
  t->SetDestino(d);
  t->SetEtiqueta(etiqueta);
  doc.AgregarElemento(t);
  return t;
}

TEST(DefinicionFinito, NoStatesNoInitialAndAFilledInputTape) {
  CDocFinito doc;
  Llenar(&doc.GetCintaEntrada(), {"a", "b"});
  // Neither state exists: both indices are -1, and a missing label is the
  // empty word.
  Transicion(doc, nullptr, nullptr, nullptr);
  EXPECT_EQ(Definicion(doc),
            Unidos({{""},
                    Encabezado("0", false, 0, 0, 1, 0, 0, "\x80", -1),
                    {"#ALFABETO:\n", "#CINTA ENTRADA \n", "2\n", "a\n", "b\n",
                     "#TRANSICIONES \n", "-1\t-1\t\x80\t\x80\n", "#FINALES:\n",
                     "#TRADUCCION \n"}}));
}

TEST(DefinicionPila, LabelsWithoutRulesAndStatesThatAreGone) {
  CDocPila doc;
  CEstado* p = Estado(doc, 10, "p", false, true);
  Estado(doc, 20, "q", true, false);
  Transicion(doc, p, nullptr, new CEtiquetaPila());
  CEtiquetaPila* e = new CEtiquetaPila();
  CReglaPila* r = new CReglaPila();
  r->SetEntrada("a");
  r->SetTope("Z");
  e->GetReglas().AddTail(r);
  Transicion(doc, nullptr, p, e);
  Transicion(doc, p, p, nullptr);
  EXPECT_EQ(Definicion(doc),
            Unidos({{""},
                    Encabezado("1", false, 2, 0, 1, 1, 0, "", 1),
                    {"#ALFABETO:\n", "#CINTA ENTRADA \n", "0\n",
                     "#TRANSICIONES \n", "-1\ta\tZ\t0\t0\t\t0\t\n",
                     "#FINALES:\n", "0\n", "#TRADUCCION \n"}}));
}

// Opens the shared lookups of the processor frame.
class CProcesadorAbierto : public CProcesadorFinito {
 public:
  using CProcesador::BuscarElemento;
  using CProcesador::ConcatenarSimbolos;
  using CProcesador::IndiceDe;
  using CProcesador::IndiceDeEstado;
  using CProcesadorFinito::CProcesadorFinito;
  int Cantidad() const { return cantidadEstados; }
  const std::vector<int>& Indice() const { return indiceEstados; }
};

TEST(Procesador, ConcatenationNumbersAndNames) {
  CStringList l;
  EXPECT_EQ(CProcesadorAbierto::ConcatenarSimbolos(l), "\x80");
  Llenar(&l, {"a", "b"});
  EXPECT_EQ(CProcesadorAbierto::ConcatenarSimbolos(l), "ab ");
  EXPECT_EQ(CProcesador::EnteroATexto(-1), "-1");
  EXPECT_EQ(CProcesador::EnteroATexto(120), "120");

  CDocFinito doc;
  Estado(doc, 3, "x", false, false);
  Estado(doc, 1, "y", true, false);
  CProcesadorAbierto p(&doc);
  p.ConstruirDefinicion();
  EXPECT_EQ(p.GetIndiceInicial(), 1);
  EXPECT_EQ(p.GetNombreEstado(0), "x");
  EXPECT_EQ(p.GetNombreEstado(1), "y");
  EXPECT_EQ(p.GetNombreEstado(2), "");
  EXPECT_EQ(p.GetNombreEstado(-1), "");
  EXPECT_EQ(p.GetDocumento(), &doc);
  // A state removed from the document after the build names nothing (the
  // sanitizer build catches a lookup that hands out the released state).
  delete doc.GetElementos().RemoveTail();
  EXPECT_EQ(p.GetNombreEstado(1), "");
  EXPECT_EQ(p.GetNombreEstado(0), "x");
}

// A state replaced by another keeps the list's length; the lookup still
// follows the list, not the freed state.
TEST(Procesador, LookupFollowsAStateReplacedAtTheSameLength) {
  CDocFinito doc;
  Estado(doc, 3, "x", false, false);
  Estado(doc, 1, "y", true, false);
  CProcesadorAbierto p(&doc);
  p.ConstruirDefinicion();
  ASSERT_NE(p.BuscarElemento(1), nullptr);
  delete doc.GetElementos().RemoveTail();
  CEstado* z = Estado(doc, 5, "z", false, false);
  EXPECT_EQ(p.BuscarElemento(1), nullptr);
  EXPECT_EQ(p.BuscarElemento(5), z);
  EXPECT_EQ(p.GetNombreEstado(1), "");
}

// The indexed lookups agree with plain scans of the element list on random
// documents with repeated ids (transitions included, some before states of
// their id), small ones and ones past the lookups held back in batches.
TEST(Procesador, IndexedLookupsAgreeWithScans) {
  std::mt19937 azar(7);
  for (int ronda = 0; ronda < 60; ++ronda) {
    CDocFinito doc;
    int n = static_cast<int>(azar() % (ronda < 30 ? 12 : 50));
    std::vector<CEstado*> estados;
    auto transicion = [&] {
      CTransicion* t =
          Transicion(doc, estados[azar() % estados.size()], nullptr, nullptr);
      t->SetId(static_cast<int>(azar() % 8));
    };
    for (int i = 0; i < n; ++i) {
      if (!estados.empty() && azar() % 4 == 0) transicion();
      estados.push_back(Estado(doc, static_cast<int>(azar() % 8), "e",
                               azar() % 3 == 0, azar() % 2 == 0));
    }
    for (int i = 0; i < 4 && n > 0; ++i) transicion();
    CProcesadorAbierto p(&doc);
    p.ConstruirDefinicion();
    ASSERT_EQ(p.Cantidad(), n);
    for (int id = -1; id < 9; ++id) {
      CComponente* primero = nullptr;
      for (CComponente* e : doc.GetElementos())
        if (e->GetId() == id) {
          primero = e;
          break;
        }
      EXPECT_EQ(p.BuscarElemento(id), primero);
      int indice = -1;
      for (int i = 0; i < n; ++i)
        if (p.Indice()[i] == id) {
          indice = i;
          break;
        }
      EXPECT_EQ(p.IndiceDeEstado(id), indice);
    }
    // A state numbers as the first state of its id, also one outside the
    // document and one whose list has changed since.
    CEstado fuera;
    fuera.SetId(static_cast<int>(azar() % 8));
    estados.push_back(&fuera);
    if (n > 0 && azar() % 2) {
      CEstado* nuevo =
          Estado(doc, static_cast<int>(azar() % 8), "n", false, false);
      estados.push_back(nuevo);
    }
    for (CEstado* e : estados)
      EXPECT_EQ(p.IndiceDe(e), p.IndiceDeEstado(e->GetId()));
    EXPECT_EQ(p.IndiceDe(nullptr), -1);
  }
}

// The state count agrees with a scan of the list while the document alone
// appends its elements (the count stops at the last state) and after the
// list is edited around it; the final states are always read afresh.
TEST(Procesador, StateCountAgreesWithAScanAfterListEdits) {
  CDocFinito doc;
  CProcesadorFinito p(&doc);
  auto Escaneo = [&](int* finales) {
    int n = 0;
    *finales = 0;
    for (CComponente* e : doc.GetElementos())
      if (e->EsEstado()) {
        ++n;
        if (static_cast<CEstado*>(e)->EsFinal()) ++*finales;
      }
    return n;
  };
  auto Comprobar = [&](const char* paso) {
    SCOPED_TRACE(paso);
    int finales = -1, esperados = -1;
    EXPECT_EQ(p.ContarEstados(finales), Escaneo(&esperados));
    EXPECT_EQ(finales, esperados);
  };
  Comprobar("empty");
  CEstado* a = Estado(doc, 1, "a", true, false);
  Transicion(doc, a, a, nullptr);
  CEstado* b = Estado(doc, 2, "b", false, true);
  Transicion(doc, a, b, nullptr);
  Comprobar("appended, states between transitions");
  a->SetFinal(true);
  Comprobar("a final flag changed in place");
  CEstado* c = new CEstado();
  c->SetFinal(true);
  doc.GetElementos().AddTail(c);  // owned by the document
  Comprobar("a state put in the list directly");
  Estado(doc, 4, "d", false, true);
  Comprobar("appended again after that");
  delete doc.GetElementos().RemoveHead();
  Comprobar("a state removed");
}

TEST(Procesador, DumpWritesEachEntryToTheTrace) {
  auto doc = CargarFixture<CDocFinito>("finito_q0q1.txt");
  doc->GenerarDefinicion();
  prueba::CapturaTraza traza;
  doc->GetProcesador()->VolcarDefinicion();
#ifdef TRAMORA_TRAZA
  std::string todo;
  for (const CString& e : doc->GetProcesador()->GetDefinicion())
    todo += e.Std();
  EXPECT_EQ(traza.Texto(), todo);
#else
  EXPECT_EQ(traza.Texto(), "");
#endif
}

}  // namespace
