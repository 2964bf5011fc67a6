// End-to-end tests of the host: each runs the built `tramora`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"
#include "plataforma/codificacion.h"

namespace prueba {
namespace {

class Tramora_ : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
  }
  CarpetaTemporal carpeta_;
};

using Extremo = Tramora_;

// The language survives expression -> automaton -> .QX -> expression, in both
// output formats, and the saved automaton itself accepts it.
TEST_F(Extremo, IdaYVueltaConservaElLenguaje) {
  const std::vector<std::string> expresiones = {"a",
                                                "(a+b)*abb",
                                                "a*b(c+da*b)*",
                                                "(ab+)*b",
                                                "(+a)(b+)",
                                                "\xE2\x82\xAC",
                                                "\xCE\xB5+ab",
                                                "((a))*+b*a",
                                                "a**b",
                                                "()a",
                                                "(a+b)*(a+\xE2\x82\xAC)(b+c)*",
                                                "\xC3\xB1(\xC3\xA1+b)*"};
  for (const std::string& e : expresiones) {
    SCOPED_TRACE(e);
    std::vector<std::string> sigma = Caracteres(e);
    if (sigma.empty()) sigma = {"a"};
    const std::set<std::string> esperado = Lenguaje(e, sigma, 6);
    const std::string qx = carpeta_.Archivo("ida.QX");
    CResultado r = Tramora({"automata", e, "--guardar", qx});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(LenguajeDeAutomata(LeerArchivo(qx), sigma, 6), esperado);
    for (const char* formato : {"suma", "producto"}) {
      CResultado v = Tramora({"expresion", qx, "--formato", formato});
      ASSERT_EQ(v.codigo, 0) << v.errores;
      ASSERT_FALSE(v.salida.empty());
      std::string texto = v.salida.substr(0, v.salida.size() - 1);
      EXPECT_EQ(Lenguaje(texto, sigma, 6), esperado) << texto;
      // What the generator prints reads back.
      CResultado otra = Tramora({"automata", texto});
      EXPECT_EQ(otra.codigo, 0) << texto << "\n" << otra.errores;
    }
  }
}

// The bundled saved automata and finite machines read back to the languages
// they were made for, and draw with their own positions.
TEST_F(Extremo, EjemplosGuardados) {
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"termina_en_abb.QX", "(a+b)*abb"},
      {"bloques.QX", "a*b(c+da*b)*"},
      {"par_de_aes.finito", "(b+ab*a)*"},
      {"complemento.finito", "(0+1)*"}};
  for (const auto& [archivo, lenguaje] : casos) {
    SCOPED_TRACE(archivo);
    const std::vector<std::string> sigma = Caracteres(lenguaje);
    CResultado r = Tramora({"expresion", Ejemplo(archivo)});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(Lenguaje(r.salida.substr(0, r.salida.size() - 1), sigma, 6),
              Lenguaje(lenguaje, sigma, 6))
        << r.salida;
    const std::string svg = carpeta_.Archivo("ejemplo.svg");
    r = Tramora({"dibujar", Ejemplo(archivo), "-o", svg, "--json"});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(Sistema("xmllint --noout '" + svg + "'"), 0);
    // Saved descriptions carry their drawing; machine files are laid out.
    EXPECT_NE(
        r.salida.find(
            std::string("\"dispuesto_de_nuevo\": ") +
            (archivo.find(".QX") != std::string::npos ? "false" : "true")),
        std::string::npos)
        << r.salida;
  }
}

// With an alphabet, runs are cut into its symbols before the construction.
TEST_F(Extremo, AlfabetoCortaLosTramos) {
  const std::string qx = carpeta_.Archivo("ab.QX");
  // The option before the expression takes its one list only.
  CResultado r = Tramora(
      {"automata", "--alfabeto", "ab,c", "(ab+c)*abc", "--guardar", qx});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_NE(r.salida.find("Alfabeto: {ab, c}\n"), std::string::npos)
      << r.salida;
  EXPECT_EQ(LenguajeDeAutomata(LeerArchivo(qx), {"a", "b", "c"}, 6),
            Lenguaje("(ab+c)*abc", {"a", "b", "c"}, 6));
}

// Malformed text is a usage error that points at the place with a caret
// under the expression.
TEST_F(Extremo, ErroresDelLectorSenalanLaPosicion) {
  struct Caso {
    std::vector<std::string> argumentos;
    int columna;  // of the caret, from 0
  };
  const std::vector<Caso> casos = {
      {{"automata", "(ab"}, 0},
      {{"automata", "ab)c"}, 2},
      {{"automata", "a(b(c)"}, 1},
      {{"automata", "*a"}, 0},
      {{"automata", "a+*"}, 2},
      {{"automata", "(*)"}, 1},
      {{"automata", "ab\x01"}, 2},
      {{"automata", "a\xCE\xB1"}, 1},     // alpha: not in Windows-1252
      {{"automata", "\xC3\xB1\xFF"}, 1},  // malformed UTF-8
      {{"automata", ""}, 0},
      {{"automata", "  "}, 0},
      {{"automata", "xab", "--alfabeto", "a,b"}, 0},
      {{"automata", "b+aab", "--alfabeto", "a,ab,aa,b"}, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos[1]);
    CResultado r = Tramora(c.argumentos);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.salida.empty());
    std::vector<std::string> lineas;
    size_t i = 0;
    while (i < r.errores.size()) {
      size_t f = r.errores.find('\n', i);
      lineas.push_back(r.errores.substr(i, f - i));
      i = f == std::string::npos ? r.errores.size() : f + 1;
    }
    ASSERT_EQ(lineas.size(), 3u) << r.errores;
    EXPECT_EQ(lineas[0].rfind("tramora: ", 0), 0u);
    EXPECT_EQ(lineas[2], "  " + std::string(c.columna, ' ') + "^");
  }
}

TEST_F(Extremo, DeepNestingIsRead) {
  const int n = 20000;
  std::string e = std::string(n, '(') + "a" + std::string(n, ')') + "*b";
  CResultado r = Tramora({"automata", e, "--json"});
  EXPECT_EQ(r.codigo, 0) << r.errores.substr(0, 200);
}

// Windows-1252 inside, UTF-8 outside; --crudo gives the file's own bytes.
TEST_F(Extremo, CodificacionEnLaFrontera) {
  const std::string qx = carpeta_.Archivo("acentos.QX");
  CResultado r = Tramora(
      {"automata", "\xC3\xB1+\xC3\xA1", "--guardar", qx, "--descripcion"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_NE(r.salida.find("Descripci\xC3\xB3n de estados:"), std::string::npos);
  const std::string bytes = LeerArchivo(qx);
  EXPECT_NE(bytes.find("Descripci\xF3n de estados:"), std::string::npos);
  EXPECT_NE(bytes.find("\n\xF1\n"), std::string::npos);
  EXPECT_EQ(bytes.find("\xC3"), std::string::npos);
  CResultado v = Tramora({"expresion", qx});
  ASSERT_EQ(v.codigo, 0) << v.errores;
  EXPECT_EQ(Lenguaje(v.salida.substr(0, v.salida.size() - 1),
                     {"\xC3\xB1", "\xC3\xA1"}, 3),
            (std::set<std::string>{"\xC3\xB1", "\xC3\xA1"}));

  CResultado crudo =
      Tramora({"definicion", Ejemplo("complemento.finito"), "--crudo"});
  ASSERT_EQ(crudo.codigo, 0) << crudo.errores;
  EXPECT_NE(crudo.salida.find("NO_TRADUCIR\t\t\x80\n"), std::string::npos);
  CResultado texto = Tramora({"definicion", Ejemplo("complemento.finito")});
  EXPECT_NE(texto.salida.find("NO_TRADUCIR\t\t\xE2\x82\xAC\n"),
            std::string::npos);
  // The same lines, only in the other encoding.
  EXPECT_EQ(Cp1252AUtf8(CString(crudo.salida)), texto.salida);

  // A character that Windows-1252 cannot hold is refused by name, and bytes
  // that are not UTF-8 by place, whatever the command.
  CResultado lambda = Tramora({"simbolos", "--alfabeto", "a,\xCE\xBB", "a"});
  EXPECT_EQ(lambda.codigo, 2);
  EXPECT_NE(lambda.errores.find("\xC2\xAB\xCE\xBB\xC2\xBB"), std::string::npos)
      << lambda.errores;
  EXPECT_EQ(Tramora({"verificar", "a", "\xF0\x9F\x98\x80"}).codigo, 2);
  CResultado malo = Tramora({"simbolos", "--alfabeto", "a", "a\xC3"});
  EXPECT_EQ(malo.codigo, 2);
  EXPECT_NE(malo.errores.find("byte 2"), std::string::npos) << malo.errores;
}

TEST_F(Extremo, JsonDeCadaSuborden) {
  const std::string qx = carpeta_.Archivo("j.QX");
  ASSERT_EQ(Tramora({"automata", "a*b", "--guardar", qx}).codigo, 0);
  // An ambiguous alphabet is a definite no (3); the rest succeed.
  const std::vector<std::vector<std::string>> ordenes = {
      {"automata", "\xC3\xB1(a+\"b\\)*", "--json"},
      {"expresion", qx, "--json"},
      {"dibujar", qx, "-o", carpeta_.Archivo("j.svg"), "--json"},
      {"verificar", "a", "ab", "b", "--json"},
      {"verificar", "0", "01", "11", "--json"},
      {"simbolos", "--alfabeto", "a,ab,bc", "abc", "--json"},
      {"definicion", Ejemplo("anbn.pila"), "--json"},
      {"definicion", Ejemplo("copia.turing"), "--json"},
  };
  for (const auto& o : ordenes) {
    SCOPED_TRACE(o[0] + " " + o[1]);
    CResultado r = Tramora(o);
    const bool ambiguo = o[0] == "verificar" && o[2] == "ab";
    ASSERT_EQ(r.codigo, ambiguo ? 3 : 0) << r.errores;
    const std::string json = carpeta_.Escribir("salida.json", r.salida);
    EXPECT_EQ(Sistema("python3 -m json.tool '" + json + "' >/dev/null"), 0)
        << r.salida;
  }
}

// Drawings are well-formed files of their kind, from an expression and from
// saved automata (with their positions or laid out anew).
TEST_F(Extremo, DibujosValidos) {
  const std::string qx = carpeta_.Archivo("d.QX");
  const std::string svg = carpeta_.Archivo("d.svg");
  const std::string png = carpeta_.Archivo("d.png");
  const std::string pdf = carpeta_.Archivo("d.PDF");
  ASSERT_EQ(
      Tramora({"automata", "(a+b)*abb", "--guardar", qx, "-o", svg}).codigo, 0);
  EXPECT_EQ(Sistema("xmllint --noout '" + svg + "'"), 0);
  // A saved automaton is drawn again exactly as it was.
  const std::string otra = carpeta_.Archivo("otra.svg");
  ASSERT_EQ(Tramora({"dibujar", qx, "-o", otra}).codigo, 0);
  EXPECT_EQ(LeerArchivo(otra), LeerArchivo(svg));
  CResultado r = Tramora({"dibujar", qx, "-o", png});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  const std::string bytesPng = LeerArchivo(png);
  EXPECT_TRUE(PngValido(bytesPng));
  EXPECT_FALSE(PngValido(bytesPng.substr(0, bytesPng.size() - 1)));
  r = Tramora({"dibujar", Ejemplo("par_de_aes.finito"), "-o", pdf});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  const std::string bytesPdf = LeerArchivo(pdf);
  EXPECT_TRUE(PdfValido(bytesPdf));
  EXPECT_FALSE(PdfValido(bytesPdf.substr(0, bytesPdf.size() / 2)));
  const std::string svg2 = carpeta_.Archivo("c.svg");
  r = Tramora({"dibujar", Ejemplo("complemento.finito"), "-o", svg2});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_EQ(Sistema("xmllint --noout '" + svg2 + "'"), 0);
  // Names and labels that markup and JSON must escape, and control bytes.
  std::string raro = LeerArchivo(Ejemplo("par_de_aes.finito"));
  raro.replace(raro.find("Nombre: par"), 11, "Nombre: a<b&\"c]]>\x01");
  raro.replace(raro.find("Etiqueta 0: b"), 13, "Etiqueta 0: \\\x7F\x81");
  const std::string archivoRaro = carpeta_.Escribir("raro.finito", raro);
  const std::string svgRaro = carpeta_.Archivo("raro.svg");
  r = Tramora({"dibujar", archivoRaro, "-o", svgRaro});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_EQ(Sistema("xmllint --noout '" + svgRaro + "'"), 0);
  r = Tramora({"expresion", archivoRaro, "--json"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  const std::string json = carpeta_.Escribir("raro.json", r.salida);
  EXPECT_EQ(Sistema("python3 -m json.tool '" + json + "' >/dev/null"), 0)
      << r.salida;
}

TEST_F(Extremo, VeredictoConTestigo) {
  CResultado r = Tramora({"verificar", "a", "ab", "b"});
  ASSERT_EQ(r.codigo, 3) << r.errores;  // a definite no
  EXPECT_NE(r.salida.find("no es un\xC3\xADvocamente decodificable"),
            std::string::npos);
  // "ab" is the only ambiguous word of length 2: a·b and ab.
  EXPECT_NE(r.salida.find("Palabra ambigua m\xC3\xA1s corta: ab\n"),
            std::string::npos);
  EXPECT_NE(r.salida.find(" a \xC2\xB7 b\n"), std::string::npos);
  EXPECT_TRUE(r.salida.find("un corte:   ab\n") != std::string::npos ||
              r.salida.find("otro corte: ab\n") != std::string::npos)
      << r.salida;
  r = Tramora({"verificar", "0", "01", "11"});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_NE(r.salida.find(" es un\xC3\xADvocamente decodificable"),
            std::string::npos);
  EXPECT_EQ(r.salida.find("no es"), std::string::npos);
  const std::string lista = carpeta_.Escribir("alfabeto.txt",
                                              "\xEF\xBB\xBF"
                                              "a\r\nab\n\nb");
  CResultado f = Tramora({"verificar", "--archivo", lista});
  EXPECT_EQ(f.codigo, 3);
  EXPECT_EQ(f.salida, Tramora({"verificar", "a", "ab", "b"}).salida);
  EXPECT_EQ(Tramora({"verificar", "a", "a"}).codigo, 2);
  EXPECT_EQ(Tramora({"verificar"}).codigo, 2);
  const std::string vacio = carpeta_.Escribir("vacio.txt", "\n\r\n");
  EXPECT_EQ(Tramora({"verificar", "--archivo", vacio}).codigo, 1);
}

TEST_F(Extremo, CorteVorazYOtroCorte) {
  CResultado r = Tramora({"simbolos", "--alfabeto", "a,ab,bc", "abc"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_NE(r.salida.find("falla"), std::string::npos);
  EXPECT_NE(r.salida.find("a \xC2\xB7 bc"), std::string::npos);
  r = Tramora({"simbolos", "--alfabeto", "a,b,ab", "abab"});
  EXPECT_EQ(r.salida, "Corte voraz: ab \xC2\xB7 ab\n");
  r = Tramora({"simbolos", "--alfabeto", "ab", "a"});
  EXPECT_NE(r.salida.find("No hay"), std::string::npos);
}

TEST_F(Extremo, DefinicionDeCadaClaseDeMaquina) {
  struct Caso {
    const char* archivo;
    const char* tipo;
  };
  for (const Caso& c : {Caso{"par_de_aes.finito", "TIPO\t\t0 \n"},
                        Caso{"complemento.finito", "TIPO\t\t0 \n"},
                        Caso{"anbn.pila", "TIPO\t\t1 \n"},
                        Caso{"copia.turing", "TIPO\t\t2 \n"}}) {
    SCOPED_TRACE(c.archivo);
    // From another folder: submodules are found beside their machine.
    CResultado r = Tramora({"definicion", Ejemplo(c.archivo)}, "/");
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(r.salida.rfind(std::string("\n") + c.tipo, 0), 0u) << r.salida;
  }
  // A saved automaton gives the definition of the same file without the
  // visual lines of its transitions.
  const std::string qx = LeerArchivo(Ejemplo("termina_en_abb.QX"));
  std::string maquina;
  bool enTransiciones = false;
  for (size_t i = 0; i < qx.size();) {
    const size_t fin = qx.find('\n', i) + 1;
    const std::string linea = qx.substr(i, fin - i);
    i = fin;
    enTransiciones =
        enTransiciones || linea.rfind("Descripci\xF3n de T", 0) == 0;
    const bool visual =
        enTransiciones && (linea.rfind("\t\tPosici\xF3n:", 0) == 0 ||
                           linea.rfind("\tDescripci\xF3n Visual:", 0) == 0 ||
                           linea.rfind("\t\tConector ", 0) == 0 ||
                           linea.rfind("\t\tEs directa:", 0) == 0 ||
                           linea.rfind("\t\tBezier ", 0) == 0);
    if (!visual) maquina += linea;
  }
  CResultado guardado = Tramora({"definicion", Ejemplo("termina_en_abb.QX")});
  ASSERT_EQ(guardado.codigo, 0) << guardado.errores;
  EXPECT_EQ(
      guardado.salida,
      Tramora({"definicion", carpeta_.Escribir("abb.finito", maquina)}).salida);
  EXPECT_NE(guardado.salida.find("TRANSICIONES\t16\n"), std::string::npos);

  CResultado t = Tramora({"definicion", Ejemplo("copia.turing")});
  EXPECT_NE(t.salida.find("MODULOS\t1\n"), std::string::npos);
  EXPECT_NE(t.salida.find("@Rebobinar("), std::string::npos);
}

// 1 for file problems, 2 for usage; nothing half-written is left behind.
TEST_F(Extremo, CodigosDeSalida) {
  const std::string falta = carpeta_.Archivo("no-existe.QX");
  const std::string basura = carpeta_.Escribir("basura.txt", "hola\n");
  const std::string enCarpetaQueFalta = carpeta_.Archivo("no/hay/d.svg");
  struct Caso {
    std::vector<std::string> argumentos;
    int codigo;
  };
  const std::vector<Caso> casos = {
      {{"expresion", falta}, 1},
      {{"expresion", basura}, 1},
      {{"expresion", carpeta_.Ruta()}, 1},
      {{"dibujar", falta, "-o", carpeta_.Archivo("x.svg")}, 1},
      {{"definicion", falta}, 1},
      {{"definicion", basura}, 1},
      {{"automata", "a", "-o", enCarpetaQueFalta}, 1},
      {{"automata", "a", "--guardar", carpeta_.Archivo("no/a.QX")}, 1},
      // One output that cannot be written keeps the other one back too.
      {{"automata", "a", "--guardar", carpeta_.Archivo("bien.QX"), "-o",
        enCarpetaQueFalta},
       1},
      {{"automata", "a", "-o", carpeta_.Archivo("bien.svg"), "--guardar",
        carpeta_.Archivo("no/a.QX")},
       1},
      // A page wider than a PNG can be.
      {{"automata", std::string(400, 'a'), "-o", carpeta_.Archivo("x.png")}, 1},
      {{"automata", "a", "-o", carpeta_.Archivo("x.gif")}, 2},
      {{"automata", "a", "--desde", "-1"}, 2},
      {{"automata", "a", "--desde", "x"}, 2},
      {{"automata"}, 2},
      {{"expresion", basura, "--formato", "otro"}, 2},
      // An expression longer than allowed is not built.
      {{"expresion", Ejemplo("bloques.QX"), "--maximo", "5"}, 4},
      {{"expresion", Ejemplo("bloques.QX"), "--maximo", "0"}, 2},
      {{"expresion", Ejemplo("bloques.QX"), "--maximo", "1e6"}, 2},
      {{"desconocida"}, 2},
      {{}, 2},
      {{"simbolos", "abc"}, 2},
      {{"automata", "a", "--opcion-que-no-hay"}, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos.empty() ? "(nada)" : c.argumentos[0]);
    CResultado r = Tramora(c.argumentos);
    EXPECT_EQ(r.codigo, c.codigo) << r.errores;
    EXPECT_TRUE(r.salida.empty());
    // One line, in Spanish from start to end.
    EXPECT_EQ(r.errores.rfind("tramora: ", 0), 0u) << r.errores;
    EXPECT_EQ(r.errores.find('\n'), r.errores.size() - 1) << r.errores;
    EXPECT_EQ(r.errores.find(" is "), std::string::npos) << r.errores;
  }
  // Only the files the cases made on purpose are in the folder.
  EXPECT_EQ(Sistema("test \"$(ls -A '" + carpeta_.Ruta() + "')\" = basura.txt"),
            0);
}

TEST_F(Extremo, AyudaYVersion) {
  for (const char* s : {"automata", "expresion", "dibujar", "verificar",
                        "simbolos", "definicion"}) {
    SCOPED_TRACE(s);
    CResultado ayuda = Tramora({s, "--help"});
    EXPECT_EQ(ayuda.codigo, 0);
    EXPECT_NE(ayuda.salida.find("Uso:"), std::string::npos);
    CResultado version = Tramora({s, "--version"});
    EXPECT_EQ(version.codigo, 0);
    EXPECT_EQ(version.salida.rfind("tramora ", 0), 0u);
  }
  EXPECT_EQ(Tramora({"--version"}).codigo, 0);
  EXPECT_EQ(Tramora({"--help"}).codigo, 0);
}

// Installed, the tool sits in bin/ and runs with the library installed
// beside it.
TEST_F(Extremo, SeInstalaJuntoALaBiblioteca) {
  const std::string destino = carpeta_.Archivo("instalado");
  ASSERT_EQ(
      Sistema(std::string("'") + TRAMORA_CMAKE + "' --install '" +
              TRAMORA_DIR_BINARIO + "' --prefix '" + destino + "' >/dev/null"),
      0);
  const std::string herramienta = destino + "/bin/tramora";
  EXPECT_EQ(Sistema("'" + herramienta + "' verificar a b >/dev/null"), 0);
  EXPECT_EQ(Sistema("ldd '" + herramienta + "' | grep -q 'libtramora.* => " +
                    destino + "/'"),
            0);
}

// The library's trace stays off unless asked for.
TEST_F(Extremo, TrazaSoloSiSePide) {
  CResultado r = Tramora({"automata", "a+b"});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_TRUE(r.errores.empty()) << r.errores;
#ifdef TRAMORA_TRAZA
  // A diagnostic build lets it through to standard error on request, and
  // the output stays the same.
  CResultado t = Tramora({"automata", "a+b", "--traza"});
  EXPECT_EQ(t.codigo, 0);
  EXPECT_FALSE(t.errores.empty());
  EXPECT_EQ(t.salida, r.salida);
#endif
}

}  // namespace
}  // namespace prueba
