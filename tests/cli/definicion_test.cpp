// End-to-end tests of `definicion`'s own path: the entries it writes as the
// library produces them are those of the definition list, and a saved
// automaton's visual lines are found by the file check wherever they sit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"
#include "comun/generadores.h"
#include "tramora.h"

namespace prueba {
namespace {

class Definicion : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
  }
  CarpetaTemporal carpeta_;
};

// Every occurrence of de in s replaced by a.
std::string Reemplazado(std::string s, const std::string& de,
                        const std::string& a) {
  for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += a.size())
    s.replace(p, de.size(), a);
  return s;
}

// The definition list of the file as the command prints it: each entry,
// then a line feed when it has none of its own.
// Submodules are read from the current folder: the machine's, as the host
// reads them.
std::string Impresa(const std::string& ruta, bool crudo) {
  char* antes = getcwd(nullptr, 0);
  EXPECT_EQ(chdir(ruta.substr(0, ruta.rfind('/') + 1).c_str()), 0);
  CStringList lista;
  RecuperaDefinicion(CString(ruta), &lista);
  EXPECT_EQ(chdir(antes), 0);
  std::free(antes);
  std::string r;
  for (const CString& e : lista) {
    r += crudo ? e.Std() : Cp1252AUtf8(e);
    if (e.IsEmpty() || e.Std().back() != '\n') r += '\n';
  }
  return r;
}

// Files of each kind, large enough that the text is written in several
// pieces, with symbols and outputs outside ASCII ("€", "é", "ñ").
TEST_F(Definicion, EntradasEscritasComoLaLista) {
  carpeta_.Escribir("rebobinar.turing",
                    LeerArchivo(Ejemplo("rebobinar.turing")));
  std::string finito = MaquinaDeTransiciones(false, 3000, false);
  finito = Reemplazado(finito, "Etiqueta 0: b", "Etiqueta 0: \xE9");
  finito = Reemplazado(finito, "\r\nx\r\n", "\r\n\x80\xF1\r\n");
  std::string pila = MaquinaDeTransiciones(true, 3000, false);
  pila = Reemplazado(pila, "SALIDA 1 x", "SALIDA 2 \xF1 \x80");
  const std::vector<std::string> archivos = {
      carpeta_.Escribir("f.finito", finito), carpeta_.Escribir("p.pila", pila),
      carpeta_.Escribir("c.turing", LeerArchivo(Ejemplo("copia.turing"))),
      Ejemplo("complemento.finito"), Ejemplo("anbn.pila")};
  for (const std::string& a : archivos) {
    SCOPED_TRACE(a);
    for (bool crudo : {false, true}) {
      std::vector<std::string> orden = {"definicion", a};
      if (crudo) orden.push_back("--crudo");
      CResultado r = Tramora(orden, carpeta_.Ruta());
      ASSERT_EQ(r.codigo, 0) << r.errores;
      const std::string esperada = Impresa(a, crudo);
      EXPECT_GT(esperada.size(), 0u);
      EXPECT_TRUE(r.salida == esperada)
          << r.salida.size() << " bytes, expected " << esperada.size();
    }
  }
  // A file of no known kind writes nothing and is a file problem.
  CResultado r = Tramora(
      {"definicion", carpeta_.Escribir("x.txt", "Tipo: Otro\nEstados: 1\n")});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.salida, "");
}

// The visual lines of a saved automaton (the seven after each transition
// record) dropped: what the reading without them must see.
std::string SinLineasVisuales(const std::string& qx) {
  const char* kVisuales[] = {"Posici\xF3n",     "Descripci\xF3n Visual",
                             "Conector origen", "Conector destino",
                             "Es directa",      "Bezier Origen",
                             "Bezier Destino"};
  const size_t transiciones = qx.find("Descripci\xF3n de Transiciones:");
  std::string r = qx.substr(0, transiciones);
  for (size_t i = transiciones; i < qx.size();) {
    size_t fin = qx.find('\n', i);
    fin = fin == std::string::npos ? qx.size() : fin + 1;
    const std::string linea = qx.substr(i, fin - i);
    const size_t texto = linea.find_first_not_of(" \t");
    bool visual = false;
    for (const char* v : kVisuales)
      visual = visual || (texto != std::string::npos &&
                          linea.compare(texto, std::string(v).size(), v) == 0);
    if (!visual) r += linea;
    i = fin;
  }
  return r;
}

// The check finds the first visual line past the state records (whose
// positions do not count) however it is written, also after lines that
// hold the label's text elsewhere; the file then reads as it would without
// its visual lines.
TEST_F(Definicion, LineasVisualesHalladasPorLaRevision) {
  const std::string qx = carpeta_.Archivo("a.QX");
  ASSERT_EQ(Tramora({"automata", "a*b(c+a)", "--guardar", qx}).codigo, 0);
  const std::string guardado = LeerArchivo(qx);
  const std::string primera = "\t\tPosici\xF3n: (";
  const size_t transiciones = guardado.find("Descripci\xF3n de Transiciones:");
  ASSERT_NE(transiciones, std::string::npos);
  const size_t visual = guardado.find(primera, transiciones);
  ASSERT_NE(visual, std::string::npos);
  auto ConPrimera = [&](const std::string& otra) {
    return guardado.substr(0, visual) + otra +
           guardado.substr(visual + primera.size());
  };
  // The first transition's label line, which comes before the first
  // visual line, starting with otra.
  const size_t etiqueta = guardado.find("Etiqueta 0: ", transiciones);
  ASSERT_LT(etiqueta, visual);
  auto ConEtiqueta = [&](const std::string& otra) {
    return guardado.substr(0, etiqueta) + otra +
           guardado.substr(etiqueta + std::string("Etiqueta 0: ").size());
  };
  const struct {
    const char* nombre;
    std::string texto;
  } casos[] = {
      {"guardado", guardado},
      {"crlf", Reemplazado(guardado, "\n", "\r\n")},
      {"etiqueta con blancos", ConPrimera(" Posici\xF3n \t: (")},
      // The label's text in a symbol line before the first visual line.
      {"texto antes", ConEtiqueta("Etiqueta 0: Posici\xF3n: ")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string con = carpeta_.Escribir("con.QX", c.texto);
    const std::string sin =
        carpeta_.Escribir("sin.finito", SinLineasVisuales(c.texto));
    CResultado r = Tramora({"definicion", con});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(r.salida, Tramora({"definicion", sin}).salida);
    EXPECT_NE(r.salida.find("TRANSICIONES\t"), std::string::npos);
  }
}

}  // namespace
}  // namespace prueba
