// End-to-end tests of `tramora expresion`: the text it writes reads back to
// the automaton's language, the steps it shows, and its limits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"

namespace prueba {
namespace {

class Expresion : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
  }
  CarpetaTemporal carpeta_;
};

struct Arco {
  int origen, destino;
  std::string etiqueta;  // "" an empty move
};

// A finite-machine file (Windows-1252) with states named by nombres, the
// first one initial.
std::string Finito(const std::vector<std::string>& nombres,
                   const std::vector<int>& finales,
                   const std::vector<Arco>& arcos) {
  std::string r = "Tipo: Finito\nEstados: " + std::to_string(nombres.size()) +
                  "\nTransiciones: " + std::to_string(arcos.size()) +
                  "\nEs traductor: No\nTama\xF1o alfabeto: 0\n"
                  "Tama\xF1o alfabeto traducci\xF3n: 0\n"
                  "Descripci\xF3n de estados:\n";
  for (size_t i = 0; i < nombres.size(); ++i) {
    bool final = false;
    for (int f : finales) final = final || f == static_cast<int>(i);
    r += "\tId: " + std::to_string(i) + "\n\tNombre: " + nombres[i] +
         "\n\tInicial: " + (i == 0 ? "Si" : "No") +
         "\n\tFinal: " + (final ? "Si" : "No") +
         "\n\tDescripci\xF3n visual:\n\t\tPosici\xF3n: (" +
         std::to_string(50 + 100 * i) + ", 70)\n";
  }
  r += "Descripci\xF3n de Transiciones:\n";
  for (size_t k = 0; k < arcos.size(); ++k) {
    const Arco& a = arcos[k];
    r += "Transici\xF3n: " + std::to_string(k) +
         "\n\tId.Origen: " + std::to_string(a.origen) +
         "\n\tId.Destino: " + std::to_string(a.destino) +
         "\n\tEtiquetas: 1\n\t\tEtiqueta 0: " +
         (a.etiqueta.empty() ? std::string("\x80") : a.etiqueta) +
         "\n\tTraduccion: 0\n";
  }
  return r + "Alfabeto reconocido:\nAlfabeto traducci\xF3n: \n";
}

std::string Linea(const std::string& salida) {
  return salida.empty() ? salida : salida.substr(0, salida.size() - 1);
}

// The host's text shows the empty word as ε, never as an empty operand, and
// reads back through `automata` to the same language; --crudo gives the same
// text with the library's byte "€".
TEST_F(Expresion, EmptyWordIsWrittenAndReadsBack) {
  const std::pair<std::string, std::string> casos[] = {
      {"(a+)(b+)", "a+b+ab+\xCE\xB5"},  // from the minimal automaton
      {"(a+)(b+)c", "(a+\xCE\xB5)(b+\xCE\xB5)c"},
      {"(0+)", "0+\xCE\xB5"},
      {"(b+ab)+a+", "b+a+ab+\xCE\xB5"},
      {"\xCE\xB5", "\xCE\xB5"},
      {"(a+b)*(+c)c", "(a+b)*(c+\xCE\xB5)c"},
  };
  for (const auto& [e, esperadoTexto] : casos) {
    SCOPED_TRACE(e);
    std::vector<std::string> sigma = Caracteres(e);
    if (sigma.empty()) sigma = {"a"};
    const std::string qx = carpeta_.Archivo("e.QX");
    ASSERT_EQ(Tramora({"automata", e, "--guardar", qx}).codigo, 0);
    CResultado r = Tramora({"expresion", qx});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    const std::string texto = Linea(r.salida);
    EXPECT_EQ(texto, esperadoTexto);
    EXPECT_EQ(Lenguaje(texto, sigma, 6), Lenguaje(e, sigma, 6)) << texto;
    const std::string vuelta = carpeta_.Archivo("v.QX");
    ASSERT_EQ(Tramora({"automata", texto, "--guardar", vuelta}).codigo, 0)
        << texto;
    EXPECT_EQ(LenguajeDeAutomata(LeerArchivo(vuelta), sigma, 6),
              Lenguaje(e, sigma, 6));

    CResultado crudo = Tramora({"expresion", qx, "--crudo"});
    ASSERT_EQ(crudo.codigo, 0);
    std::string esperado = texto;
    for (size_t i; (i = esperado.find("\xCE\xB5")) != std::string::npos;)
      esperado.replace(i, 2, "\x80");
    EXPECT_EQ(Linea(crudo.salida), esperado);
  }
}

// Multi-character symbols are written together where the text cuts into the
// alphabet one way only, and apart where it would not.
TEST_F(Expresion, AlphabetTextsReadBack) {
  struct Caso {
    std::string alfabeto, expresion, texto;
  } casos[] = {
      {"ab,c", "(ab+c)*abc", "(ab+c)*abc"},
      {"ab,c,abc", "ab c", "ab c"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.expresion);
    const std::string qx = carpeta_.Archivo("m.QX");
    ASSERT_EQ(Tramora({"automata", "--alfabeto", c.alfabeto, c.expresion,
                       "--guardar", qx})
                  .codigo,
              0);
    CResultado r = Tramora({"expresion", qx, "--alfabeto", c.alfabeto});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(Linea(r.salida), c.texto);
    const std::string vuelta = carpeta_.Archivo("mv.QX");
    ASSERT_EQ(Tramora({"automata", "--alfabeto", c.alfabeto, Linea(r.salida),
                       "--guardar", vuelta})
                  .codigo,
              0);
    EXPECT_EQ(LenguajeDeAutomata(LeerArchivo(vuelta), {"a", "b", "c"}, 6),
              LenguajeDeAutomata(LeerArchivo(qx), {"a", "b", "c"}, 6));
  }
  // Symbols the alphabet cannot cut are refused.
  const std::string qx = carpeta_.Archivo("x.QX");
  ASSERT_EQ(Tramora({"automata", "ab", "--guardar", qx}).codigo, 0);
  CResultado r = Tramora({"expresion", qx, "--alfabeto", "x"});
  EXPECT_EQ(r.codigo, 2);
  EXPECT_TRUE(r.salida.empty());
}

// --orden fixes the elimination order and --pasos shows the generalized
// automaton after each elimination, as a table and in JSON.
TEST_F(Expresion, OrderAndSteps) {
  // i -a-> p -b-> q -c-> f, and a loop d on p.
  const std::string archivo = carpeta_.Escribir(
      "c.finito", Finito({"i", "p", "q", "f"}, {3},
                         {{0, 1, "a"}, {1, 1, "d"}, {1, 2, "b"}, {2, 3, "c"}}));
  CResultado r = Tramora({"expresion", archivo, "--orden", "q,p", "--pasos"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_EQ(r.salida,
            "Paso 0: el aut\xC3\xB3mata generalizado\n"
            "  i -> p: a\n"
            "  p -> p: d\n"
            "  p -> q: b\n"
            "  q -> f: c\n"
            "Paso 1: se elimina q\n"
            "  i -> p: a\n"
            "  p -> p: d\n"
            "  p -> f: bc\n"
            "Paso 2: se elimina p\n"
            "  i -> f: ad*bc\n"
            "ad*bc\n");
  r = Tramora({"expresion", archivo, "--orden", "p", "--pasos", "--json"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_NE(r.salida.find("\"eliminado\": \"p\""), std::string::npos)
      << r.salida;
  EXPECT_LT(r.salida.find("\"eliminado\": \"p\""),
            r.salida.find("\"eliminado\": \"q\""));
  const std::string json = carpeta_.Escribir("pasos.json", r.salida);
  EXPECT_EQ(Sistema("python3 -m json.tool '" + json + "' >/dev/null"), 0);

  // One drawing per step, the first before any elimination.
  const std::string dibujos = carpeta_.Archivo("pasos");
  ASSERT_EQ(Sistema("mkdir '" + dibujos + "'"), 0);
  r = Tramora({"expresion", archivo, "--pasos-dibujo", dibujos});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_EQ(Linea(r.salida), "ad*bc");
  for (const char* paso : {"paso-00.svg", "paso-01.svg", "paso-02.svg"})
    EXPECT_EQ(Sistema("xmllint --noout '" + dibujos + "/" + paso + "'"), 0)
        << paso;
  EXPECT_NE(Sistema("test -e '" + dibujos + "/paso-03.svg'"), 0);

  struct Malo {
    std::vector<std::string> argumentos;
    int codigo;
  } malos[] = {
      {{"expresion", archivo, "--orden", "z"}, 2},
      {{"expresion", archivo, "--orden", "i"}, 2},
      {{"expresion", archivo, "--orden", "p,p"}, 2},
      {{"expresion", archivo, "--pasos-dibujo", carpeta_.Archivo("no")}, 1},
  };
  for (const Malo& m : malos) {
    CResultado x = Tramora(m.argumentos);
    EXPECT_EQ(x.codigo, m.codigo) << m.argumentos[3] << ": " << x.errores;
    EXPECT_TRUE(x.salida.empty());
  }
}

// From the minimal automata of classic course expressions the texts stay
// short: within the targets set for the two largest, and at most twice the
// source expression (plus ten) for the rest.
TEST_F(Expresion, TextbookAutomataGiveShortTexts) {
  const std::pair<std::string, size_t> casos[] = {
      {"(0+1)*1(0+1)(0+1)", 150},
      {"(a+b)*a(a+b)(a+b)(a+b)", 1300},
      {"(a+b)*abb", 0},
      {"(0+1)*1(0+1)", 0},
      {"(b+ab*a)*", 0},
      {"(ab+ba)*", 0},
      {"a*b*", 0},
      {"(0+1(01*0)*1)*", 0},
      {"(a+b)*aa(a+b)*", 0},
      {"(b+ab)*(a+)", 0},
      {"(aa+bb+(ab+ba)(aa+bb)*(ab+ba))*", 0},
      {"a(a+b)*b", 0},
      {"(a+b)*(ab+ba)", 0},
      {"((a+b)(a+b))*", 0},
  };
  for (const auto& [e, tope] : casos) {
    SCOPED_TRACE(e);
    const std::string qx = carpeta_.Archivo("min.QX");
    ASSERT_EQ(
        Tramora({"minimizar", "-e", e, "--parcial", "--guardar", qx}).codigo,
        0);
    CResultado r = Tramora({"expresion", qx});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    const std::string texto = Linea(r.salida);
    EXPECT_LE(texto.size(), tope ? tope : 2 * e.size() + 10) << texto;
    const std::vector<std::string> sigma = Caracteres(e);
    EXPECT_EQ(Lenguaje(texto, sigma, 8), Lenguaje(e, sigma, 8)) << texto;
  }
}

// On random automata whose expressions explode, the bound on the text also
// bounds the memory: the host stops with "undecided" well within it.
TEST_F(Expresion, BoundStopsWithinMemory) {
  std::mt19937 azar(14);
  for (int n : {100, 200, 1000}) {
    std::vector<std::string> nombres;
    std::vector<int> finales;
    std::vector<Arco> arcos;
    for (int i = 0; i < n; ++i) {
      nombres.push_back("q" + std::to_string(i));
      if (i % 5 == 4) finales.push_back(i);
      for (int k = 0; k < 2; ++k)
        arcos.push_back(
            {i, static_cast<int>(azar() % n), azar() % 2 ? "a" : "b"});
    }
    const std::string archivo =
        carpeta_.Escribir("r.finito", Finito(nombres, finales, arcos));
    CResultado r = Tramora({"expresion", archivo, "--maximo", "20000"});
    EXPECT_EQ(r.codigo, 4) << n << " states: " << r.errores;
    EXPECT_TRUE(r.salida.empty());
#if !defined(__SANITIZE_ADDRESS__)
    // 16 times the bound for the labels, plus the host and the input.
    EXPECT_LT(r.memoriaKb, 64 * 1024) << n << " states";
#endif
  }
}

}  // namespace
}  // namespace prueba
