// End-to-end tests of the commands on finite automata: determinizar,
// minimizar, comparar, operar, palabras and tabla.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"

namespace prueba {
namespace {

// Runs the command-line host as a child process and checks what a user would meet: exit code,
// standard output, messages and saved files. Cases sit in local tables that a loop turns into
// argument lists for Tramora. Expected languages come from separate helpers, as finite sets of
// words compared whole. Across the tests, exit code 0 means done or equal, 3 means the compared
// languages differ, 2 a refused command line or expression, 1 a file that is not there, and 4 that
// the state bound stopped the work. Files pass from one command to the next through the fixture's
// folder, so a saving step must succeed before a later step reads its result.
class OrdenesAF : public ::testing::Test {
 protected:
  // GTEST_SKIP in SetUp also keeps the test body from running, so no test tries to launch a host
  // that was not built.
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
  }
  // GoogleTest builds a new fixture for each test, so tests share no folder object and can run in
  // any order.
  CarpetaTemporal carpeta_;
};

// Every command that makes an automaton saves one of the right language;
// the saved file reads back as a machine of the next command.
TEST_F(OrdenesAF, ResultsHaveTheRightLanguage) {
  const std::vector<std::string> sigma = {"a", "b"};
  // y matches exactly the words that contain a b, so the words of x, which end in abb, all belong
  // to y too. Hence the intersection equals x's set, the union equals y's, and only y minus x is a
  // difference with words in it, b being the shortest.
  const std::string x = "(a+b)*abb", y = "a*b(a+b)*";
  // The bound 7 must be the same here and where the saved automaton is listed; with different
  // bounds the sets would differ even for equal languages.
  const std::set<std::string> lx = Lenguaje(x, sigma, 7);
  const std::set<std::string> ly = Lenguaje(y, sigma, 7);
  const std::set<std::string> todas = Lenguaje("(a+b)*", sigma, 7);
  // Takes its first set by value, so erasing works on a copy and lx, ly and todas stay whole for
  // the other cases.
  auto menos = [](std::set<std::string> a, const std::set<std::string>& b) {
    for (const std::string& w : b) a.erase(w);
    return a;
  };
  std::set<std::string> inter, uni = lx;
  for (const std::string& w : lx)
    if (ly.count(w)) inter.insert(w);
  uni.insert(ly.begin(), ly.end());
  struct Caso {
    std::vector<std::string> argumentos;
    std::set<std::string> lenguaje;
  };
  const std::vector<Caso> casos = {
      {{"determinizar", "-e", x}, lx},
      {{"determinizar", "--parcial", "-e", x}, lx},
      {{"minimizar", "-e", x}, lx},
      {{"operar", "complemento", "-e", x}, menos(todas, lx)},
      {{"operar", "interseccion", "-e", x, "-e", y}, inter},
      {{"operar", "union", "-e", x, "-e", y}, uni},
      {{"operar", "diferencia", "-e", y, "-e", x}, menos(ly, lx)},
      {{"operar", "sin-vacias", "-e", x}, lx},
      {{"operar", "podar", "-e", x}, lx},
      {{"tabla", "-e", x}, lx},
  };
  // One path serves all the cases: each save replaces the last, and the ASSERT on the exit code
  // stops the test before a stale file could be read as the new result.
  const std::string qx = carpeta_.Archivo("r.QX");
  for (const Caso& c : casos) {
    std::vector<std::string> a = c.argumentos;
    SCOPED_TRACE(a[0] + " " + a[1]);
    if (a[0] != "tabla") {
      a.push_back("--guardar");
      a.push_back(qx);
      CResultado r = Tramora(a);
      ASSERT_EQ(r.codigo, 0) << r.errores;
      EXPECT_EQ(LenguajeDeAutomata(LeerArchivo(qx), sigma, 7), c.lenguaje);
      // The saved result is a machine like any other.
      CResultado otra = Tramora({"comparar", qx, "-e", x});
      // The expected code follows from the word sets: intersection gives back x's language, so 0,
      // while union and complement give another, so 3.
      EXPECT_EQ(otra.codigo, c.lenguaje == lx ? 0 : 3) << otra.salida;
    }
  }
  // The minimal automaton of an automaton file equals that of its
  // expression, byte for byte.
  const std::string m1 = carpeta_.Archivo("m1.QX"),
                    m2 = carpeta_.Archivo("m2.QX");
  // (b*a*)* already yields every word over a and b, so both sources describe the words ending in
  // abb. Equal bytes ask for more than equal languages: states must also come out with the same
  // names, order and positions.
  ASSERT_EQ(
      Tramora({"minimizar", Ejemplo("termina_en_abb.QX"), "--guardar", m1})
          .codigo,
      0);
  ASSERT_EQ(Tramora({"minimizar", "-e", "(b*a*)*abb", "--guardar", m2}).codigo,
            0);
  EXPECT_EQ(LeerArchivo(m1), LeerArchivo(m2));
}

// The table: rows of states marked → and *, columns of symbols, the empty
// word's column for automata with empty moves.
TEST_F(OrdenesAF, TransitionTable) {
  CResultado r = Tramora({"minimizar", "-e", "(a+b)*abb"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  // Each state records how much of abb has just been read: the word abb goes q0, q1, q2, q3. An a
  // leads to q1 from any state, since it may start a new abb.
  EXPECT_EQ(r.salida,
            "      a   b\n"
            "\xE2\x86\x92 q0  q1  q0\n"
            "  q1  q1  q2\n"
            "  q2  q1  q3\n"
            "* q3  q1  q0\n");
  r = Tramora({"tabla", "-e", "ab*"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_NE(r.salida.find("\xCE\xB5"), std::string::npos) << r.salida;
  EXPECT_NE(r.salida.find("{e 1}"), std::string::npos) << r.salida;
  // A partial automaton shows its missing moves.
  r = Tramora({"determinizar", "--parcial", "--renombrar", "-e", "ab"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  // The dash is three bytes in UTF-8 but one column wide, and gets three spaces after it where q1
  // gets two. Padding therefore has to count characters, not bytes.
  EXPECT_EQ(r.salida,
            "      a   b\n"
            "\xE2\x86\x92 q0  q1  \xE2\x80\x94\n"
            "  q1  \xE2\x80\x94   q2\n"
            "* q2  \xE2\x80\x94   \xE2\x80\x94\n");
  r = Tramora({"tabla", Ejemplo("par_de_aes.finito"), "--json"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_NE(r.salida.find("\"nombre\": \"par\""), std::string::npos)
      << r.salida;
  EXPECT_NE(r.salida.find("\"determinista\": true"), std::string::npos);
}

TEST_F(OrdenesAF, ComparisonSaysHowLanguagesStand) {
  struct Caso {
    std::string x, y;
    int codigo;
    std::string relacion, salida;
  };
  // The relation is named by argument order, while the sentence names the smaller language first,
  // as the last case shows. Literals are cut after \xAB when a letter from a to f follows, because
  // a hex escape would otherwise swallow that letter.
  const std::vector<Caso> casos = {
      {"(a+b)*", "(a*b*)*", 0, "iguales", "Los dos lenguajes son iguales.\n"},
      {"(aa)*", "a*", 3, "primero_incluido",
       "El lenguaje de \xC2\xAB(aa)*\xC2\xBB est\xC3\xA1 incluido en el de "
       "\xC2\xAB"
       "a*\xC2\xBB, que tiene m\xC3\xA1s palabras.\n"
       "Solo en \xC2\xAB"
       "a*\xC2\xBB: a\n"},
      {"a+b", "b+c", 3, "distintos",
       "Ninguno de los dos lenguajes incluye al otro.\n"
       "Solo en \xC2\xAB"
       "a+b\xC2\xBB: a\n"
       "Solo en \xC2\xAB"
       "b+c\xC2\xBB: c\n"},
      // The empty word tells them apart first.
      {"a*", "aa*", 3, "segundo_incluido",
       "El lenguaje de \xC2\xAB"
       "aa*\xC2\xBB est\xC3\xA1 incluido en el de "
       "\xC2\xAB"
       "a*\xC2\xBB, que tiene m\xC3\xA1s palabras.\n"
       "Solo en \xC2\xAB"
       "a*\xC2\xBB: \xCE\xB5\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.x + " vs " + c.y);
    CResultado r = Tramora({"comparar", "-e", c.x, "-e", c.y});
    EXPECT_EQ(r.codigo, c.codigo) << r.errores;
    EXPECT_EQ(r.salida, c.salida);
    // The JSON form must keep the exit code of the text form, so scripts can rely on either.
    r = Tramora({"comparar", "-e", c.x, "-e", c.y, "--json"});
    EXPECT_EQ(r.codigo, c.codigo);
    EXPECT_NE(r.salida.find("\"relacion\": \"" + c.relacion + "\""),
              std::string::npos)
        << r.salida;
  }
  // A file and an expression, in the order given.
  CResultado r =
      Tramora({"comparar", "-e", "(a+b)*abb", Ejemplo("termina_en_abb.QX")});
  EXPECT_EQ(r.codigo, 0) << r.salida << r.errores;
  // Symbols of several characters are written apart.
  r = Tramora({"comparar", "--alfabeto", "xy,x,z", "-e", "xy", "-e", "x z"});
  EXPECT_EQ(r.codigo, 3);
  EXPECT_NE(r.salida.find("Solo en \xC2\xAB"
                          "xy\xC2\xBB: xy\n"),
            std::string::npos)
      << r.salida;
  // With xy and x both in the alphabet, the separator is what tells the two symbols x, z from a
  // single longer one.
  EXPECT_NE(r.salida.find(": x \xC2\xB7 z\n"), std::string::npos) << r.salida;
}

TEST_F(OrdenesAF, Words) {
  CResultado r = Tramora({"palabras", "-e", "(a+b)*abb", "-n", "4"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  // Words come shortest first, and alphabetically within a length: aabb precedes babb.
  EXPECT_EQ(r.salida, "abb\naabb\nbabb\naaabb\n");
  r = Tramora({"palabras", "-e", "a+bc+\xE2\x82\xAC"});
  // The euro sign in the expression stands for the empty word, which is printed as ε and comes
  // first, having length zero.
  EXPECT_EQ(r.salida, "\xCE\xB5\na\nbc\n");  // all of a finite language
  r = Tramora({"palabras", "-e", "(a+b)*", "--largo", "70"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_NE(r.salida.find("largo 70: 1180591620717411303424\n"),
            std::string::npos);  // 2^70, past 64 bits
  r = Tramora({"palabras", "-e", "(a+b)*abb", "--largo", "4", "--json"});
  // The count is a JSON string, since counts can outgrow the numbers many readers hold exactly.
  // Here the two words are aabb and babb.
  EXPECT_NE(r.salida.find("\"cantidad\": \"2\""), std::string::npos)
      << r.salida;
}

// Drawings and saved files come out together, or not at all.
TEST_F(OrdenesAF, DrawingAndSaving) {
  const std::string svg = carpeta_.Archivo("m.svg"),
                    qx = carpeta_.Archivo("m.QX");
  CResultado r = Tramora(
      {"minimizar", "-e", "(a+b)*abb", "-o", svg, "--guardar", qx, "--json"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_NE(LeerArchivo(svg).find("<svg"), std::string::npos);
  // 13 is the length of the header line with its line end, so this checks the very start of the
  // file.
  EXPECT_EQ(LeerArchivo(qx).compare(0, 13, "Tipo: Finito\n"), 0);
  EXPECT_NE(r.salida.find("\"estados\": 4"), std::string::npos) << r.salida;
  r = Tramora({"minimizar", "-e", "a", "-o", carpeta_.Archivo("x.gif")});
  // The expression is valid, so the refusal comes from the picture's extension.
  EXPECT_EQ(r.codigo, 2);
}

TEST_F(OrdenesAF, ErrorsAndExitCodes) {
  // A machine whose one state is final but not initial: it accepts nothing, not even the empty
  // word. The accented letters are single Latin-1 bytes, unlike the UTF-8 of the expected
  // messages.
  const std::string sin = carpeta_.Escribir(
      "sin.QX",
      "Tipo: Finito\nEstados: 1\nTransiciones: 0\nEs traductor: No\n"
      "Tama\xF1o alfabeto: 1\nTama\xF1o alfabeto traducci\xF3n: 0\n"
      "Descripci\xF3n de estados:\n\tId: 0\n\tNombre: p\n\tInicial: No\n"
      "\tFinal: Si\nDescripci\xF3n de Transiciones:\nAlfabeto reconocido:\n"
      "a\nAlfabeto traducci\xF3n: \n");
  struct Caso {
    std::vector<std::string> argumentos;
    int codigo;
    std::string error;  // part of the message
  };
  // The bounds are chosen to be passed. Seven groups after the a make a deterministic automaton
  // remember the last 8 symbols, 2^8 = 256 states against 100; five groups need 2^6 = 64 against
  // 50. The comparison gives 4 though both expressions are identical.
  const std::vector<Caso> casos = {
      {{"minimizar"}, 2, "lleva un aut\xC3\xB3mata"},
      {{"comparar", "-e", "a"}, 2, "lleva dos aut\xC3\xB3matas"},
      {{"operar", "union", "-e", "a"}, 2, "lleva dos"},
      {{"operar", "producto", "-e", "a"}, 2, "OPERACION"},
      {{"minimizar", "-e", "a+(b"}, 2, "expresi\xC3\xB3n mal formada"},
      {{"minimizar", carpeta_.Archivo("no-hay.QX")}, 1, "no-hay.QX"},
      {{"minimizar", "--limite", "0", "-e", "a"}, 2, "--limite"},
      {{"determinizar", "--limite", "100", "-e",
        "(a+b)*a(a+b)(a+b)(a+b)(a+b)(a+b)(a+b)(a+b)"},
       4,
       "l\xC3\xADmite de 100 estados"},
      {{"comparar", "--limite", "50", "-e", "(a+b)*a(a+b)(a+b)(a+b)(a+b)(a+b)",
        "-e", "(a+b)*a(a+b)(a+b)(a+b)(a+b)(a+b)"},
       4,
       "l\xC3\xADmite"},
      // Without an initial state: a warning, and the empty language.
      {{"palabras", sin}, 0, "no tiene estado inicial"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos[0] + " " + c.argumentos.back());
    CResultado r = Tramora(c.argumentos);
    EXPECT_EQ(r.codigo, c.codigo) << r.salida << r.errores;
    // Warnings are looked for here as well, so the case that ends with 0 must still write its
    // message to the error output.
    EXPECT_NE(r.errores.find(c.error), std::string::npos) << r.errores;
  }
  CResultado r = Tramora({"comparar", sin, "-e", "a+"});
  EXPECT_EQ(r.codigo, 3);
  // The empty alternative after the plus adds the empty word to a, and that is the shortest word
  // the empty language lacks.
  EXPECT_NE(r.salida.find("Solo en \xC2\xAB"
                          "a+\xC2\xBB: \xCE\xB5"),
            std::string::npos)
      << r.salida;
}

// The bound on states bounds the memory too: the family whose deterministic
// automaton doubles with every (a+b) stops at the bound, undecided.
TEST_F(OrdenesAF, BoundStopsWithinMemory) {
  // Twenty groups after the a would need 2^21 = 2,097,152 deterministic states, about a hundred
  // times the bound of 20000 given below.
  std::string e = "(a+b)*a";
  for (int i = 0; i < 20; ++i) e += "(a+b)";
  for (const std::vector<std::string>& a :
       {std::vector<std::string>{"determinizar", "-e", e},
        std::vector<std::string>{"minimizar", "-e", e},
        std::vector<std::string>{"comparar", "-e", e, "-e", e + "(a+b)*"},
        std::vector<std::string>{"palabras", "-e", e, "--largo", "30"}}) {
    std::vector<std::string> x = a;
    x.push_back("--limite");
    x.push_back("20000");
    CResultado r = Tramora(x);
    EXPECT_EQ(r.codigo, 4) << a[0] << ": " << r.errores;
    // Reaching the bound must leave standard output empty, so no partial answer can be taken for a
    // result.
    EXPECT_TRUE(r.salida.empty()) << r.salida;
#if !defined(__SANITIZE_ADDRESS__)
    // Some hundred bytes for each state allowed, besides the host itself.
    EXPECT_LT(r.memoriaKb, 48 * 1024) << a[0];
#endif
  }
}

}  // namespace
}  // namespace prueba
