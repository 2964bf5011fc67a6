// The Graphviz layout, measured on the geometry it leaves in the automaton:
// textbook automata drawn without routes through states, shared curves or
// stray labels, on pages of readable width; what a saved layout keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoyo_grafo.h"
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

}  // namespace
}  // namespace prueba
