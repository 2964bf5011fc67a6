// `tramora ejecutar` end to end: verdicts and exit codes, words cut into
// multi-character symbols, words from a file, traces and JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/apoyo_cli.h"
#include "comun/apoyo.h"

namespace {

using prueba::CResultado;
using prueba::Ejemplo;
using prueba::Tramora;

bool Contiene(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

// A finite automaton over {ab, c}: one state, initial and final, looping on
// both symbols.
const char kDosLetras[] =
    "Tipo: Finito\nEstados: 1\nTransiciones: 1\nEs traductor: No\n"
    "Tama\xF1o alfabeto: 2\nTama\xF1o alfabeto traducci\xF3n: 0\n"
    "Descripci\xF3n de estados:\n\tId: 0\n\tNombre: s\n\tInicial: Si\n"
    "\tFinal: Si\n\tDescripci\xF3n visual:\n\t\tPosici\xF3n: (50, 70)\n"
    "Descripci\xF3n de Transiciones:\nTransici\xF3n: 0\n\tId.Origen: 0\n"
    "\tId.Destino: 0\n\tEtiquetas: 2\n\t\tEtiqueta 0: ab\n\t\tEtiqueta 1: c\n"
    "\tTraduccion: 0\nAlfabeto reconocido:\nab\nc\nAlfabeto traducci\xF3n: \n";

// Walks right for ever.
const char kSinFin[] =
    "Tipo: Maquina de Turing\nEstados: 1\nTransiciones: 1\n"
    "Tama\xF1o alfabeto: 0\nCantidad de cintas: 1\nEstados:\nq0\nCintas:\nC\n"
    "Transiciones:\nN\n0\tq0\t\x80\t\x80\tD\tq0\nAlfabeto:\nEstado final: qf\n"
    "Subm\xF3"
    "dulos:\nCantidad: 0\n";

// These tests run the host on a machine file and judge it from outside, by its exit code and the
// text it writes. Each test gets its own fixture object, so the files one writes into carpeta_ are
// not shared through it with the next.
class Ejecutar : public ::testing::Test {
 protected:
  prueba::CarpetaTemporal carpeta_;
};

TEST_F(Ejecutar, VerdictsAndExitCodes) {
  const std::string dos = carpeta_.Escribir("dos.finito", kDosLetras);
  const std::string sinFin = carpeta_.Escribir("sinfin.turing", kSinFin);
  // The position is found in one temporary copy of kSinFin and used in another; it fits because
  // both hold the same text. Only the move field of the single transition changes, from D to R, so
  // the rest of the file stays well formed.
  const std::string mala = carpeta_.Escribir(
      "mala.turing", std::string(kSinFin).replace(
                         std::string(kSinFin).find("\tD\t"), 3, "\tR\t"));
  struct Caso {
    std::vector<std::string> argumentos;
    int codigo;
    // Looked for in output and errors joined together; an empty text is found in anything, so
    // those cases check the exit code alone.
    const char* dice;
  };
  // Expected codes: 0 when the words are accepted, 3 with a rejection, 4 when the step limit
  // leaves a word undecided, 2 for arguments or words that do not fit the machine, 1 for a file
  // that cannot be read. With "aa", "a" and "€" the last word is accepted, yet "a" still makes the
  // code 3. Over {ab, c}, "abcab" cuts into ab, c, ab, while "abd" is left with a d that no symbol
  // covers.
  const std::vector<Caso> casos = {
      {{Ejemplo("par_de_aes.finito"), "aa"}, 0, "aa: aceptada\n"},
      {{Ejemplo("par_de_aes.finito"), "ab"}, 3, "ab: rechazada\n"},
      // Several words: the worst verdict gives the exit code.
      {{Ejemplo("par_de_aes.finito"), "aa", "a", "€"},
       3,
       "\xE2\x82\xAC: aceptada"},
      {{Ejemplo("par_de_aes.finito"), "ac", "aa"}, 2, "no se puede cortar"},
      {{Ejemplo("complemento.finito"), "0110"}, 0, "salida: 1001"},
      {{Ejemplo("anbn.pila"), "aabb"}, 0, "aabb: aceptada"},
      {{Ejemplo("anbn.pila"), "aabb", "--aceptar", "pila-vacia"},
       3,
       "rechazada"},
      {{Ejemplo("par_de_aes.finito"), "--aceptar", "pila-vacia"}, 2, ""},
      {{Ejemplo("copia.turing"), "abba"}, 0, "Copia: [a] b b a"},
      {{dos, "abcab", "cc", ""}, 0, "abcab: aceptada"},
      {{dos, "abd"},
       2,
       "no se puede cortar en s\xC3\xADmbolos del alfabeto {ab, c}"},
      {{sinFin, "--limite-pasos", "1000"},
       4,
       "indecidida (l\xC3\xADmite de pasos (1000))"},
      {{mala}, 1, "movimiento"},
      {{carpeta_.Archivo("no-existe.pila")}, 1, ""},
      {{Ejemplo("par_de_aes.finito"), "--limite-pasos", "0"}, 2, ""},
  };
  for (const Caso& c : casos) {
    std::vector<std::string> a{"ejecutar"};
    a.insert(a.end(), c.argumentos.begin(), c.argumentos.end());
    // The second argument is guarded because some cases give the machine file alone.
    SCOPED_TRACE(c.argumentos[0] + " " +
                 (c.argumentos.size() > 1 ? c.argumentos[1] : ""));
    CResultado r = Tramora(a, "/");
    EXPECT_EQ(r.codigo, c.codigo) << r.salida << r.errores;
    EXPECT_TRUE(Contiene(r.salida + r.errores, c.dice))
        << r.salida << r.errores;
  }
}

TEST_F(Ejecutar, WordsFromAFileLongerThanAnArgument) {
  const int n = 500000;
  // Four words: one of 1000000 bytes, an empty line, "ab" ended by CRLF and "ba".
  const std::string palabras = carpeta_.Escribir(
      "palabras.txt",
      std::string(n, 'a') + std::string(n, 'b') + "\n\nab\r\nba\n");
  CResultado r =
      Tramora({"ejecutar", Ejemplo("anbn.pila"), "--palabras", palabras});
  // The rejected "ba" alone brings the code to 3.
  EXPECT_EQ(r.codigo, 3) << r.errores;
  EXPECT_TRUE(Contiene(r.salida, "(1000000 bytes): aceptada\n")) << r.salida;
  // The empty line counts as the empty word, shown as "€", and the carriage return is not part of
  // "ab".
  EXPECT_TRUE(Contiene(r.salida,
                       "\xE2\x82\xAC: aceptada\nab: aceptada\nba: rechazada\n"))
      << r.salida;
}

TEST_F(Ejecutar, WordsFromStandardInput) {
  // The shell line below names the host's path directly, so it needs one.
  if (std::string(TRAMORA_HERRAMIENTA).empty()) GTEST_SKIP();
  const std::string orden = std::string("printf 'aa\\nab\\n' | ") +
                            TRAMORA_HERRAMIENTA + " ejecutar " +
                            Ejemplo("par_de_aes.finito") + " --palabras - > " +
                            carpeta_.Archivo("salida.txt");
  // A pipeline's status is that of its last command, here the host: "ab" has a single a and is
  // rejected, hence 3.
  EXPECT_EQ(prueba::Sistema(orden), 3);
  EXPECT_EQ(prueba::LeerArchivo(carpeta_.Archivo("salida.txt")),
            "aa: aceptada\nab: rechazada\n");
}

// A trace of a long word shows a window around each head: every line stays
// short, so the trace grows with the steps, not with steps times length.
TEST_F(Ejecutar, TraceLinesStayBoundedOnLongWords) {
  const std::string palabras = carpeta_.Escribir(
      "largo.txt", std::string(2000, 'a') + std::string(2000, 'b') + "\n");
  CResultado r = Tramora(
      {"ejecutar", Ejemplo("anbn.pila"), "--palabras", palabras, "--pasos"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  // Lengths are in bytes without the line feed, so a "…" adds three to its line.
  size_t lineas = 0, mayor = 0;
  for (size_t i = 0; i < r.salida.size(); ++lineas) {
    const size_t fin = r.salida.find('\n', i);
    mayor = std::max(mayor, fin - i);
    i = fin + 1;
  }
  // One verdict line, then the starting configuration, one for each of the 4000 symbols read and
  // one for the closing empty move: 1 + 4000 + 1 = 4002.
  EXPECT_EQ(lineas, 1u + 4002u);
  EXPECT_LT(mayor, 300u);
  // After 2000 steps every a is read, so the text left of the head is cut and opens with "…".
  EXPECT_TRUE(Contiene(r.salida, "  2000. q0   \xE2\x80\xA6 a a")) << mayor;
  // The stack is then at its deepest, 2000 A above Z: 20 symbols shown and 1981 counted make 2001.
  EXPECT_TRUE(Contiene(r.salida,
                       "pila: A A A A A A A A A A A A A A A A A A A A "
                       "\xE2\x80\xA6 (+1981)\n"));
}

TEST_F(Ejecutar, TraceAndJson) {
  CResultado r = Tramora({"ejecutar", Ejemplo("anbn.pila"), "ab", "--pasos"});
  EXPECT_EQ(r.codigo, 0);
  // Reading a pushes A and reading b pops it. Step 3 reads nothing: it moves to q2 on the empty
  // word with Z on top, so the head stays past the end, shown as [].
  EXPECT_EQ(r.salida,
            "ab: aceptada\n"
            "  0. q0   [a] b   pila: Z\n"
            "  1. q0   a [b]   pila: A Z\n"
            "  2. q1   a b []   pila: Z\n"
            "  3. q2   a b []   pila: Z\n");
  r = Tramora({"ejecutar", Ejemplo("copia.turing"), "ab", "--pasos", "--json"});
  EXPECT_EQ(r.codigo, 0);
  // Only fragments are compared, so other fields may change freely, but the spacing inside each
  // fragment must match, including the line feed after the opening bracket of "celdas".
  for (const char* parte :
       {"\"veredicto\": \"aceptada\"", "\"recorrido\"", "\"nombre\": \"qf\"",
        "\"llamada\": \"aceptada\"", "\"celdas\": [\n"})
    EXPECT_TRUE(Contiene(r.salida, parte)) << parte << "\n" << r.salida;
}

}  // namespace
