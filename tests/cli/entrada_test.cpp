// automata's expression from standard input and from a file, and outputs
// written as they are produced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"

namespace prueba {
namespace {

class Entrada : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
  }
  // Runs a shell line with the host as $T; its exit code, with standard
  // output and error in the files "salida" and "errores".
  int Shell(const std::string& orden) {
    return Sistema("cd '" + carpeta_.Ruta() + "' && T='" + TRAMORA_HERRAMIENTA +
                   "' && " + orden + " >salida 2>errores");
  }
  std::string Salida() { return LeerArchivo(carpeta_.Archivo("salida")); }
  std::string Errores() { return LeerArchivo(carpeta_.Archivo("errores")); }
  CarpetaTemporal carpeta_;
};

// The same expression given as the argument, on standard input and in a
// file (with a byte-order mark, a closing CRLF, or broken over lines) gives
// the same output.
TEST_F(Entrada, StdinAndFileGiveWhatTheArgumentGives) {
  CResultado esperado = Tramora({"automata", "--descripcion", "(a+b)*c"});
  ASSERT_EQ(esperado.codigo, 0) << esperado.errores;
  carpeta_.Escribir("simple", "(a+b)*c\n");
  carpeta_.Escribir("bom", "\xEF\xBB\xBF(a+b)*c\r\n");
  carpeta_.Escribir("lineas", "(a+\r\nb)*\nc");
  for (const std::string& orden :
       {std::string("$T automata --descripcion - <simple"),
        std::string("printf '(a+b)*c' | $T automata --descripcion -"),
        std::string("$T automata --descripcion --archivo bom"),
        std::string("$T automata --descripcion --archivo lineas")}) {
    SCOPED_TRACE(orden);
    EXPECT_EQ(Shell(orden), 0) << Errores();
    EXPECT_EQ(Salida(), esperado.salida);
  }
}

// Errors: the expression given twice or not at all, an unreadable file, and
// a reading error in a file of several lines, placed by line and column with
// the caret under that line.
TEST_F(Entrada, ErrorsNameTheLineAndColumn) {
  carpeta_.Escribir("e", "ab\n(c+)d)\n");
  carpeta_.Escribir("bien", "a\n");
  struct Caso {
    std::string orden;
    int codigo;
    std::string errores;  // expected to be contained
  } casos[] = {
      {"$T automata --archivo e", 2,
       "en la línea 2, carácter 6: paréntesis de cierre sin su apertura\n"
       "  (c+)d)\n"
       "       ^\n"},
      {"$T automata - <e", 2, "en la línea 2, carácter 6"},
      {"printf 'a\\001b' | $T automata -", 2,
       "en el carácter 2: carácter de control desconocido\n  a?b\n   ^\n"},
      {"$T automata a --archivo bien", 2, "de una sola manera"},
      {"$T automata", 2, "falta la expresión"},
      {"$T automata --archivo no-esta", 1, "no se puede leer «no-esta»"},
      {"$T automata --archivo .", 1, "es una carpeta"},
      {"$T automata - </dev/null", 2, "la expresión está vacía"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.orden);
    EXPECT_EQ(Shell(c.orden), c.codigo);
    EXPECT_NE(Errores().find(c.errores), std::string::npos) << Errores();
    EXPECT_EQ(Salida(), "");
  }
}

// Text written as it is produced still reports a failed write: the run ends
// with a file problem instead of success.
TEST_F(Entrada, AFailedWriteOfStreamedOutputIsReported) {
  carpeta_.Escribir(
      "m.txt",
      "Tipo: Finito\r\nEstados: 1\r\nTransiciones: 0\r\nEs traductor: No\r\n");
  for (const std::string& orden :
       {std::string("$T automata --descripcion 'a*b' >/dev/full"),
        std::string("$T automata 'a*b' >/dev/full"),
        std::string("$T automata --json \"$(yes a | head -5000 | tr -d "
                    "'\\n')\" >/dev/full"),
        std::string("$T definicion m.txt >/dev/full")}) {
    SCOPED_TRACE(orden);
    EXPECT_EQ(Sistema("cd '" + carpeta_.Ruta() + "' && T='" +
                      TRAMORA_HERRAMIENTA + "' && " + orden + " 2>errores"),
              1);
    EXPECT_NE(Errores().find("no se pudo escribir la salida"),
              std::string::npos)
        << Errores();
  }
}

}  // namespace
}  // namespace prueba
