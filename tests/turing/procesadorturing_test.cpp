#include "procesadores/procesadorturing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "docs/cinta.h"
#include "docs/docturing.h"
#include "turing/apoyo_turing.h"

namespace {

using V = std::vector<std::string>;
using prueba::CargarTuring;

const std::string E = "\x80";  // the empty-word mark

V Definicion(CDocTuring& doc) {
  doc.GenerarDefinicion();
  return prueba::ComoVector(doc.GetProcesador()->GetDefinicion());
}

CProcesadorTuring* Procesador(CDocTuring& doc) {
  doc.GenerarDefinicion();
  return static_cast<CProcesadorTuring*>(doc.GetProcesador());
}

V Encabezado(int estados, int alfabeto, int transiciones, int cintas,
             int inicial, int modulos) {
  auto n = [](int v) { return std::to_string(v) + "\n"; };
  return {"",
          "TIPO\t\t2 \n",
          "",
          "TRADUCTOR\t0\n",
          "ESTADOS\t\t" + n(estados),
          "ALFABETO\t" + n(alfabeto),
          "TRANSICIONES\t" + n(transiciones),
          "FINALES\t\t 1\n",
          "TRADUCCION\t0\n",
          "CINTAS\t\t" + n(cintas),
          "NO_TRADUCIR\t\t" + E + "\n",
          "TOPE_PILA\t\t " + E + " \n",
          "DESAPILAR\t\t" + E + "\n",
          "BLANCO\t\t" + E + "\n",
          "INICIAL\t\t" + n(inicial),
          "MODULOS\t" + n(modulos)};
}

V Unir(V a, const V& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One tape: rows 1 to 5 are used; an empty target cell keeps its tabs; the
// call's three names become indices; no submodules leaves the heading alone.
TEST(CProcesadorTuring, OneTapeDefinition) {
  auto doc = CargarTuring("una_cinta.mt");
  // States: q0 0, q1 1, qf 2.
  V esperado =
      Unir(Encabezado(3, 2, 4, 1, 0, 0),
           {"#ALFABETO:\n", "a\n", "b\n", "#CINTAS:\n", "C1\t0\n",
            "#TRANSICIONES \n", "0\t1\ta\tb\tR\t\n", "1\t2\tb\tb\tD\t\n",
            "1\t\t\t\t\t\n", "0\t@M(1,2,0,(x))\ta\ta\tI\t\n", "#FINALES:\n",
            "2\n", "#TRADUCCION \n", "#MODULOS\n"});
  EXPECT_EQ(Definicion(*doc), esperado);
  // A second build gives the same list.
  EXPECT_EQ(Definicion(*doc), esperado);
}

// The final state is no state name (-1); the two-state call has no third
// index; the header counts table names, not the header's states.
TEST(CProcesadorTuring, TwoTapesTwoStateCallAndUnknownFinalState) {
  auto doc = CargarTuring("dos_cintas.mt");
  V esperado =
      Unir(Encabezado(2, 4, 2, 2, 0, 0),
           {"#ALFABETO:\n", "a\n", "b\n", "x\n", "y\n", "#CINTAS:\n", "C1\t0\n",
            "C2\t0\n", "#TRANSICIONES \n", "0\t1\ta\tb\tx\tD\ty\tI\t\n",
            "1\t@M(0,1,(x))\tb\tb\tb\tD\tb\tD\t\n", "#FINALES:\n", "-1\n",
            "#TRADUCCION \n", "#MODULOS\n"});
  EXPECT_EQ(Definicion(*doc), esperado);
}

TEST(CProcesadorTuring, ThreeTapesWithSubmodules) {
  auto doc = CargarTuring("tres_cintas.mt");
  V esperado =
      Unir(Encabezado(2, 2, 2, 3, 0, 4),
           {"#ALFABETO:\n", "a\n", "b\n", "#CINTAS:\n", "Entrada\t0\n",
            "Trabajo\t0\n", "Salida\t0\n", "#TRANSICIONES \n",
            "0\t1\ta\ta\ta\ta\tD\ta\tD\ta\tD\t\n",
            "1\t@T(0,1,0,(a,b))\tb\tb\tb\tb\tI\tb\tI\tb\tI\t\n", "#FINALES:\n",
            "1\n", "#TRADUCCION \n", "#MODULOS\n", "T\tsub_turing.mt",
            "P\tsub_pila.txt", "F\tsub_finito.txt", "X\tno_existe.mt"});
  EXPECT_EQ(Definicion(*doc), esperado);
}

// Tape cells and the translation alphabet are written as the document holds
// them; the header's fixed entries do not change.
TEST(CProcesadorTuring, TapeCellsAndTranslationSymbols) {
  CDocTuring doc;
  doc.AgregarCinta("C");
  doc.GetMaquina().GetCintas().GetHead()->Paso("D", "a");
  doc.GetMaquina().GetCintas().GetHead()->Paso("D", "");
  doc.GetAlfabetoTraduccion().AddTail("x");
  doc.SetEstadoFinal("e0");
  V def = Definicion(doc);
  EXPECT_EQ(V(def.begin(), def.begin() + 16), Encabezado(1, 0, 1, 1, 0, 0));
  EXPECT_EQ(V(def.begin() + 16, def.end()),
            (V{"#ALFABETO:\n", "#CINTAS:\n", "C\t2\n", "a\n", "\n",
               "#TRANSICIONES \n", "0\t\t\t\t\t\n", "#FINALES:\n", "0\n",
               "#TRADUCCION \n", "x|", "#MODULOS\n"}));
}

// The transition entries by the literal steps: a lookup per cell.
V EntradasLiteral(CDocTuring& doc, CProcesadorTuring& p) {
  int filas = 3 * doc.CantidadCintas() + 3;
  V r;
  for (int c = 0; c < doc.CantidadColumnas(); ++c) {
    CString e = CProcesador::EnteroATexto(p.IndiceDeNombre(doc.GetCelda(1, c)));
    e += "\t";
    e += p.TraducirDestino(c, filas, doc.GetCelda(filas - 1, c));
    for (int k = 2; k <= filas - 2; ++k) e += doc.GetCelda(k, c) + "\t";
    r.push_back((e + "\n").ToStdString());
  }
  return r;
}

V EntradasEscritas(CDocTuring& doc) {
  V def = Definicion(doc);
  auto inicio = std::find(def.begin(), def.end(), "#TRANSICIONES \n") + 1;
  return V(inicio, std::find(inicio, def.end(), "#FINALES:\n"));
}

// The writer walks the rows side by side; it gives what the lookups give,
// rows left shorter or longer than the table's columns included.
TEST(CProcesadorTuring, TransitionEntriesMatchTheCellLookups) {
  for (const char* archivo :
       {"una_cinta.mt", "dos_cintas.mt", "tres_cintas.mt"}) {
    auto doc = CargarTuring(archivo);
    EXPECT_EQ(EntradasEscritas(*doc), EntradasLiteral(*doc, *Procesador(*doc)))
        << archivo;
  }
  auto doc = CargarTuring("una_cinta.mt");
  CTabla& t = doc->GetTabla();
  t.GetFila(3)->Vaciar();
  t.GetFila(2)->AgregarCeldas(2);
  t.GetFila(5)->SetCelda(2, "q0");
  V escritas = EntradasEscritas(*doc);
  EXPECT_EQ(escritas, EntradasLiteral(*doc, *Procesador(*doc)));
  EXPECT_EQ(escritas[2], "1\t0\t\t\t\t\n");
}

TEST(CProcesadorTuring, TraducirLlamada) {
  CDocTuring doc;
  doc.AgregarCinta("C");
  // States q1 0, q2 1, q3 2.
  CTabla& t = doc.GetTabla();
  t.SetCelda(1, 0, "q1");
  t.AgregarColumnas(2);
  t.SetCelda(1, 1, "q2");
  t.SetCelda(1, 2, "q3");
  CProcesadorTuring* p = Procesador(doc);
  struct Caso {
    const char* celda;
    const char* campo;
  } casos[] = {
      {"@M(q1,q2,q3,(x))", "@M(0,1,2,(x))"},
      {"@M(q3,q1,(x))", "@M(2,0,(x))"},
      {"@Mod(q2,q2,q2,(a,b,c))", "@Mod(1,1,1,(a,b,c))"},
      {"@M(q1,zz,q9,())", "@M(0,-1,-1,())"},
      // The first or second name missing: the split stops, names stay empty.
      {"@M(,q1,(x))", "@M(-1,-1,(x))"},
      {"@M(q1,(x))", "@M(0,-1,(x))"},
      // Without both opening parentheses the text stays as it is.
      {"@M", "@M"},
      {"@M(q1,q2)", "@M(q1,q2)"},
      {"@M(", "@M("},
      {"@M()", "@M()"},
      {"@", "@"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(p->TraducirLlamada(c.celda), c.campo) << c.celda;
  EXPECT_EQ(p->TraducirDestino(0, 6, "@M(q1,q2,(x))"), "@M(0,1,(x))\t");
  // A plain target is looked up in the table's own cell.
  EXPECT_EQ(p->TraducirDestino(2, 6, "ignorado"), "\t");
  t.SetCelda(5, 2, "q2");
  EXPECT_EQ(p->TraducirDestino(2, 6, "ignorado"), "1\t");
}

TEST(CProcesadorTuring, StateNamesCountFromOne) {
  auto doc = CargarTuring("una_cinta.mt");
  CProcesadorTuring* p = Procesador(*doc);
  EXPECT_EQ(p->GetNombreEstado(0), "");
  EXPECT_EQ(p->GetNombreEstado(-1), "");
  EXPECT_EQ(p->GetNombreEstado(1), "q0");
  EXPECT_EQ(p->GetNombreEstado(3), "qf");
  EXPECT_EQ(p->GetNombreEstado(4), "");
  EXPECT_EQ(p->IndiceDeNombre("qf"), 2);
  EXPECT_EQ(p->IndiceDeNombre("QF"), -1);
  EXPECT_EQ(p->IndiceDeNombre(""), -1);
  EXPECT_EQ(p->GetIndiceInicial(), 0);
  int finales = 7;
  EXPECT_EQ(p->ContarEstados(finales), 3);
  EXPECT_EQ(finales, 1);
  EXPECT_EQ(p->GetSalida(), "");
}

// A table changed between two builds gives the new numbering.
TEST(CProcesadorTuring, NumberingFollowsTheTableBetweenBuilds) {
  auto doc = CargarTuring("una_cinta.mt");
  CProcesadorTuring* p = Procesador(*doc);
  EXPECT_EQ(p->IndiceDeNombre("q1"), 1);
  doc->GetTabla().GetFila(1)->SetCelda(0, "a0");  // q0 -> a0
  EXPECT_EQ(p->IndiceDeNombre("a0"), 0);
  EXPECT_EQ(p->IndiceDeNombre("q0"), 1);
  EXPECT_EQ(p->IndiceDeNombre("q1"), 2);
  V def = Definicion(*doc);
  EXPECT_EQ(def[4], "ESTADOS\t\t4\n");
  EXPECT_EQ(def[14], "INICIAL\t\t0\n");
  EXPECT_EQ(def[22], "0\t2\ta\tb\tR\t\n");
}

TEST(CProcesadorTuring, ResultLines) {
  auto doc = CargarTuring("dos_cintas.mt");  // e0 0, e1 1; final "fin"
  CProcesadorTuring* p = Procesador(*doc);
  struct Caso {
    const char* linea;
    const char* nueva;
  } casos[] = {
      {"0\ta\tb\t1", "e0\ta\tb\te1"},
      {"1\t\t0", "e1\t\te0"},
      {"1\t0", "e1\t\te0"},
      {" 1x\tm\t 0", "e1\tm\te0"},
      {"sin tabuladores", "sin tabuladores"},
      {"2147483647\tm\t-1", "\tm\t"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(p->TraducirLineaResultado(c.linea), c.nueva) << c.linea;

  // The first state is the final one: the tapes' closing line.
  doc->SetEstadoFinal("e1");
  EXPECT_EQ(p->TraducirLineaResultado("1\tx\t0"),
            "e1\tC1\t \tC2\t \tC1\t \t \tC2\t \t \t \t");
}

// The result comes through the input channel; every line of the result
// list, old ones included, is rewritten and the order reversed.
TEST(CProcesadorTuring, ProcesarResultadoRewritesInReverseOrder) {
  auto doc = CargarTuring("una_cinta.mt");  // q0 0, q1 1, qf 2 (final)
  CProcesadorTuring* p = Procesador(*doc);
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Archivo("resultado");
  {
    CFile f(ruta.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    ar.WriteString("RESULTADO_EJECUCION\n");
    ar.WriteString("descartada\n");
    CStringList l;
    prueba::Llenar(&l, {"0\ta\tD\t1", "1\tb\tD\t2", "2\t\t\t2"});
    l.Serialize(ar);
    ar.Close();
  }
  CFile f(ruta.c_str(), CFile::modeRead);
  CArchive entrada(&f, CArchive::load);
  CStringList resultado;
  resultado.AddTail("1\tprevia\t0");
  p->SetCanales(&entrada, nullptr, &resultado);
  p->Recibir();
  EXPECT_EQ(prueba::ComoVector(resultado),
            (V{"qf\tC1\t \tC1\t \t \t \t", "q1\tb\tD\tqf", "q0\ta\tD\tq1",
               "q1\tprevia\tq0"}));
}

}  // namespace
