// End-to-end tests of the host's pictures: every machine kind in every
// format, the labels the host draws, the layout it chooses and what
// --guardar keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "apoyo_grafo.h"
#include "comun/apoyo.h"
#include "visualaf/lectura.h"
#include "visualaf/visualaf.h"

#if defined(TRAMORA_CON_GRAFO)
#include <graphviz/cgraph.h>
#endif

namespace prueba {
namespace {

class Dibujo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
  }
  CarpetaTemporal carpeta_;
};

bool Contiene(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

// Each kind of machine, in each format: valid files that show the labels
// in their notation.
TEST_F(Dibujo, CadaMaquinaEnCadaFormato) {
  struct Caso {
    std::string archivo;
    std::vector<std::string> textos;  // in the SVG and the DOT graph
  };
  const std::string qx = carpeta_.Archivo("e.QX");
  ASSERT_EQ(Tramora({"automata", "a(b+\xE2\x82\xAC)*", "--guardar", qx}).codigo,
            0);
  const std::vector<Caso> casos = {
      {qx, {"\xCE\xB5"}},
      {Ejemplo("par_de_aes.finito"), {"impar"}},
      {Ejemplo("anbn.pila"),
       {"a, Z / AZ", "b, A / \xCE\xB5", "\xCE\xB5, Z / Z"}},
      {Ejemplo("copia.turing"),
       {"a/a, D | \xE2\x96\xA1/a, D", "\xC2\xBB @Rebobinar(q1,qf,(Copia))"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.archivo);
    for (const char* formato : {"svg", "png", "pdf", "dot"}) {
      SCOPED_TRACE(formato);
      const std::string salida = carpeta_.Archivo(std::string("d.") + formato);
      CResultado r = Tramora({"dibujar", c.archivo, "-o", salida});
      ASSERT_EQ(r.codigo, 0) << r.errores;
      const std::string bytes = LeerArchivo(salida);
      const std::string f = formato;
      if (f == "png") {
        EXPECT_TRUE(PngValido(bytes));
      } else if (f == "pdf") {
        EXPECT_TRUE(PdfValido(bytes));
      } else {
        if (f == "svg") {
          EXPECT_EQ(Sistema("xmllint --noout '" + salida + "'"), 0);
        }
        for (const std::string& t : c.textos)
          EXPECT_TRUE(Contiene(bytes, t)) << t << "\n" << bytes;
      }
    }
  }
}

// The DOT graph: one node per state, named apart from the names it shows
// (a state may be called "inicio"), the initial arrow, double circles for
// final states, quotes and backslashes escaped, one edge per transition.
TEST_F(Dibujo, GrafoDot) {
  std::string texto = LeerArchivo(Ejemplo("par_de_aes.finito"));
  texto.replace(texto.find("Nombre: par"), 11, "Nombre: inicio");
  texto.replace(texto.find("Nombre: impar"), 13, "Nombre: \"x\\y\"");
  const std::string archivo = carpeta_.Escribir("p.finito", texto);
  const std::string dot = carpeta_.Archivo("p.dot");
  ASSERT_EQ(Tramora({"dibujar", archivo, "-o", dot}).codigo, 0);
  const std::string bytes = LeerArchivo(dot);
  EXPECT_TRUE(Contiene(bytes, "n0 [label=\"inicio\", shape=doublecircle];"))
      << bytes;
  EXPECT_TRUE(Contiene(bytes, "n1 [label=\"\\\"x\\\\y\\\"\"];")) << bytes;
  EXPECT_TRUE(Contiene(bytes,
                       "inicio [shape=point, style=invis];\n  "
                       "inicio -> n0;"))
      << bytes;
#if defined(TRAMORA_CON_GRAFO)
  Agraph_t* g = agmemread(bytes.c_str());
  ASSERT_TRUE(g) << bytes;
  EXPECT_EQ(agnnodes(g), 3);  // two states and the entry point
  EXPECT_EQ(agnedges(g), 5);  // four transitions and the entry arrow
  agclose(g);
#endif
}

// --disposicion tramora is the library's own layout, exactly; the default
// is Graphviz's when the build has it. --guardar keeps the layout drawn,
// and the saved file draws the same picture again.
TEST_F(Dibujo, DisposicionYGuardado) {
  const std::string propia = carpeta_.Archivo("propia.QX");
  ASSERT_EQ(Tramora({"automata", "(a+b)*abb", "--disposicion", "tramora",
                     "--guardar", propia})
                .codigo,
            0);
  std::unique_ptr<CVisualAF> a = AutomataDeExpresion("(a+b)*abb");
  a->Generar();
  std::string esperado;
  for (const CString& l : *a->GetResultado()) esperado += l.Std() + "\n";
  EXPECT_EQ(LeerArchivo(propia), esperado);

  const std::string qx = carpeta_.Archivo("g.QX");
  const std::string svg = carpeta_.Archivo("g.svg");
  CResultado r = Tramora({"dibujar", Ejemplo("bloques.QX"), "--disponer",
                          "--guardar", qx, "-o", svg, "--json"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_TRUE(Contiene(r.salida, CVisualAF::GrafoDisponible()
                                     ? "\"disposicion\": \"graphviz\""
                                     : "\"disposicion\": \"tramora\""))
      << r.salida;
  const std::string otra = carpeta_.Archivo("otra.svg");
  ASSERT_EQ(Tramora({"dibujar", qx, "-o", otra}).codigo, 0);
  EXPECT_EQ(LeerArchivo(otra), LeerArchivo(svg));
  if (CVisualAF::GrafoDisponible()) {
    std::unique_ptr<CVisualAF> b(LeerAutomataFinito(CString(qx)));
    EXPECT_TRUE(
        DefectosDeDisposicion(b.get(), TamanosDeEtiquetas(b.get())).empty());
  }
}

TEST_F(Dibujo, ErroresDeUso) {
  const std::string svg = carpeta_.Archivo("x.svg");
  struct Caso {
    std::vector<std::string> argumentos;
    std::string mensaje;
  };
  const std::vector<Caso> casos = {
      {{"dibujar", Ejemplo("anbn.pila"), "-o", svg, "--guardar",
        carpeta_.Archivo("x.QX")},
       "solo guarda aut\xC3\xB3matas finitos"},
      {{"automata", "a", "-o", svg, "--disposicion", "circular"},
       "no es graphviz ni tramora"},
      {{"automata", "a", "-o", carpeta_.Archivo("x.gif")}, ".pdf o .dot"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensaje);
    CResultado r = Tramora(c.argumentos);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(Contiene(r.errores, c.mensaje)) << r.errores;
  }
  EXPECT_EQ(Sistema("test -z \"$(ls -A '" + carpeta_.Ruta() + "')\""), 0);
}

}  // namespace
}  // namespace prueba
