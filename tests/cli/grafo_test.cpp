// The Graphviz layout, measured on the geometry it leaves in the automaton:
// textbook automata drawn without routes through states, shared curves or
// stray labels, on pages of readable width; what a saved layout keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "apoyo_grafo.h"
#include "comun/apoyo.h"
#include "visualaf/lectura.h"
#include "visualaf/visualaf.h"

namespace prueba {
namespace {

class Grafo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CVisualAF::GrafoDisponible()) GTEST_SKIP() << "built without Graphviz";
  }
};

TEST_F(Grafo, AutomatasDeLibroSinDefectos) {
  std::vector<CCaso> casos = AutomatasDeLibro();
  ASSERT_GE(casos.size(), 60u);
  for (CCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::vector<CSize> etiquetas = TamanosDeEtiquetas(c.automata.get());
    ASSERT_EQ(c.automata->GenerarGrafo(etiquetas.data()), 1);
    std::vector<std::string> d =
        DefectosDeDisposicion(c.automata.get(), etiquetas);
    std::string todos;
    for (const std::string& s : d) todos += "\n  " + s;
    EXPECT_TRUE(d.empty()) << c.automata->GetEstados()->GetCount()
                           << " states:" << todos;
    EXPECT_LE(AnchoDeDisposicion(c.automata.get(), etiquetas), 2000);
  }
}

// The checks catch what the library's own layout does to these examples:
// routes through states, and a pair of opposite transitions on one curve.
TEST_F(Grafo, LasComprobacionesVenLosDefectosDeGenerar) {
  struct Caso {
    const char* ejemplo;
    const char* defecto;
  };
  for (const Caso& c : {Caso{"bloques.QX", " passes "},
                        Caso{"par_de_aes.finito", "share their curve"}}) {
    SCOPED_TRACE(c.ejemplo);
    std::unique_ptr<CVisualAF> a(
        LeerAutomataFinito(CString(Ejemplo(c.ejemplo))));
    a->Generar();
    std::string todos;
    for (const std::string& d :
         DefectosDeDisposicion(a.get(), TamanosDeEtiquetas(a.get())))
      todos += d + "\n";
    EXPECT_NE(todos.find(c.defecto), std::string::npos) << todos;
    ASSERT_EQ(a->GenerarGrafo(), 1);
    EXPECT_EQ(DefectosDeDisposicion(a.get(), TamanosDeEtiquetas(a.get())),
              std::vector<std::string>());
  }
}

// Long automata turn rather than run off the page: a chain of 40 states.
TEST_F(Grafo, UnaCadenaLargaCabeEnLaPagina) {
  std::unique_ptr<CVisualAF> a = AutomataDeExpresion("abcdefghijklmnopqrst");
  ASSERT_EQ(a->GetEstados()->GetCount(), 40);
  const std::vector<CSize> etiquetas = TamanosDeEtiquetas(a.get());
  ASSERT_EQ(a->GenerarGrafo(etiquetas.data()), 1);
  EXPECT_LE(AnchoDeDisposicion(a.get(), etiquetas), 2000);
  EXPECT_TRUE(DefectosDeDisposicion(a.get(), etiquetas).empty());
}

// The layout is written into the description: saved and read back, the
// automaton carries its whole drawing, point for point; without label sizes
// the labels' own texts are measured.
TEST_F(Grafo, LaDisposicionSeGuardaYSeLee) {
  CarpetaTemporal carpeta;
  std::unique_ptr<CVisualAF> a = Determinista(
      AutomataDeExpresion("(aa+bb+(ab+ba)(aa+bb)*(ab+ba))*").get(), true);
  ASSERT_EQ(a->GenerarGrafo(), 1);
  EXPECT_TRUE(
      DefectosDeDisposicion(a.get(), TamanosDeEtiquetas(a.get())).empty());
  const std::string qx = carpeta.Archivo("a.QX");
  a->Grabar(CString(qx));
  int dispuesto = 0;
  std::unique_ptr<CVisualAF> b(LeerAutomataFinito(CString(qx), &dispuesto));
  ASSERT_TRUE(b);
  EXPECT_EQ(dispuesto, 1);
  b->EscribirDescripcion();
  EXPECT_EQ(ComoVector(*b->GetResultado()), ComoVector(*a->GetResultado()));
}

// An automaton without states or transitions lays out to nothing, and a
// lone state needs no route.
TEST_F(Grafo, AutomatasMinimos) {
  CVisualAF vacio;
  EXPECT_EQ(vacio.GenerarGrafo(), 1);
  EXPECT_EQ(vacio.GetResultado()->GetCount(), 10);
  CVisualAF uno;
  uno.AddEstado("q", 1, 1);
  uno.AddTransicion("q", "q", "a");
  ASSERT_EQ(uno.GenerarGrafo(), 1);
  EXPECT_TRUE(DefectosDeDisposicion(&uno, TamanosDeEtiquetas(&uno)).empty());
  CVisualEstado* q = uno.GetEstado("q");
  EXPECT_GE(q->posicion.x, 31);
  EXPECT_GE(q->posicion.y, 31);
}

}  // namespace
}  // namespace prueba
