// End-to-end tests of the host for people: hints on other notations, symbol
// errors that say what is wrong, one way to give an alphabet, the short
// default output of automata and its JSON form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"
#include "plataforma/codificacion.h"

namespace prueba {
namespace {

class Uso : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
  }
  CarpetaTemporal carpeta_;
};

std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> r;
  for (size_t i = 0; i < texto.size();) {
    size_t f = texto.find('\n', i);
    if (f == std::string::npos) f = texto.size();
    r.push_back(texto.substr(i, f - i));
    i = f + 1;
  }
  return r;
}

// Each notation of another syntax gets one hint, built all the same.
TEST_F(Uso, PistasDeOtrasNotaciones) {
  struct Caso {
    std::vector<std::string> argumentos;
    const char* pista;  // "" for none
  };
  const std::vector<Caso> casos = {
      {{"(a|b)*abb"},
       "\xC2\xAB|\xC2\xBB es un s\xC3\xADmbolo, no la uni\xC3\xB3n"},
      {{"a?b"}, "\xC2\xAB?\xC2\xBB es un s\xC3\xADmbolo"},
      {{"[a-z]*"}, "no una clase"},
      {{"a{2}"}, "no una repetici\xC3\xB3n"},
      {{"a.b"}, "\xC2\xAB.\xC2\xBB es un s\xC3\xADmbolo"},
      {{"^ab"}, "\xC2\xAB^\xC2\xBB es un s\xC3\xADmbolo"},
      {{"\\e"}, "\\e son los s\xC3\xADmbolos \\ y e"},
      {{"a+b+"},
       "el \xC2\xAB+\xC2\xBB del car\xC3\xA1"
       "cter 4 es la uni\xC3\xB3n con "
       "la palabra vac\xC3\xAD"
       "a"},
      {{"(a+ )b"},
       "el \xC2\xAB+\xC2\xBB del car\xC3\xA1"
       "cter 3"},
      {{"a++b"},
       "el \xC2\xAB+\xC2\xBB del car\xC3\xA1"
       "cter 2"},
      // Usual forms, and characters that the alphabet makes symbols.
      {{"(a+b)*abb"}, ""},
      {{"(+a)b"}, ""},
      {{"a+\xCE\xB5"}, ""},
      {{"a|b", "--alfabeto", "a|b"}, ""},
      {{"x.y", "--alfabeto", "x.,y"}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos[0]);
    std::vector<std::string> orden = {"automata"};
    orden.insert(orden.end(), c.argumentos.begin(), c.argumentos.end());
    CResultado r = Tramora(orden);
    EXPECT_EQ(r.codigo, 0) << r.errores;
    if (*c.pista == '\0') {
      EXPECT_EQ(r.errores, "");
      continue;
    }
    const std::vector<std::string> l = Lineas(r.errores);
    ASSERT_EQ(l.size(), 1u) << r.errores;
    EXPECT_EQ(l[0].rfind("tramora: aviso: ", 0), 0u) << l[0];
    EXPECT_NE(l[0].find(c.pista), std::string::npos) << l[0];
  }
  // Several notations: one line for each kind.
  CResultado r = Tramora({"automata", "[a|b]?|c"});
  EXPECT_EQ(Lineas(r.errores).size(), 3u) << r.errores;
  // The operations read expressions alike.
  r = Tramora({"tabla", "-e", "(a|b)*"});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(Lineas(r.errores).size(), 1u) << r.errores;
  EXPECT_NE(r.errores.find("no la uni\xC3\xB3n"), std::string::npos);
}

// λ is the empty word, like ε and €.
TEST_F(Uso, LambdaEsLaPalabraVacia) {
  for (const char* e : {"\xCE\xBB"
                        "a(b+\xCE\xBB)",
                        "(\xCE\xBB)*"}) {
    SCOPED_TRACE(e);
    const std::string qx = carpeta_.Archivo("l.QX");
    CResultado r = Tramora({"automata", e, "--guardar", qx});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(r.errores, "");
    std::string igual = e;
    for (size_t i; (i = igual.find("\xCE\xBB")) != std::string::npos;)
      igual.replace(i, 2, "\xCE\xB5");
    EXPECT_EQ(LenguajeDeAutomata(LeerArchivo(qx), {"a", "b"}, 4),
              Lenguaje(igual, {"a", "b"}, 4));
  }
}

// A failed cut names where no symbol fits and exits 3; a word with some cut
// exits 0 even when the greedy cut fails.
TEST_F(Uso, CorteQueFallaDiceDonde) {
  struct Caso {
    const char* alfabeto;
    const char* palabra;
    int codigo;
    const char* linea;  // the last line printed
    int posicion;       // of "sin_corte" in the JSON result, 0 for null
  };
  const std::vector<Caso> casos = {
      {"a,b", "abc", 3,
       "No hay ning\xC3\xBAn corte: \xC2\xAB"
       "c\xC2\xBB, el car\xC3\xA1"
       "cter 3, no "
       "empieza ning\xC3\xBAn s\xC3\xADmbolo del alfabeto.",
       3},
      {"ab,c", "cad", 3,
       "No hay ning\xC3\xBAn corte: desde el car\xC3\xA1"
       "cter 2 (\xC2\xAB"
       "ad\xC2\xBB) "
       "no encaja ning\xC3\xBAn s\xC3\xADmbolo del alfabeto.",
       2},
      {"ab", "a", 3,
       "No hay ning\xC3\xBAn corte: desde el car\xC3\xA1"
       "cter 1 (\xC2\xAB"
       "a\xC2\xBB) "
       "no encaja ning\xC3\xBAn s\xC3\xADmbolo del alfabeto.",
       1},
      // Greedy a·b, then stuck; a·bc cuts further but not to the end.
      {"a,ab,bc,b", "abx", 3,
       "No hay ning\xC3\xBAn corte: \xC2\xABx\xC2\xBB, el car\xC3\xA1"
       "cter 3, no "
       "empieza ning\xC3\xBAn s\xC3\xADmbolo del alfabeto.",
       3},
      {"\xC3\xB1,a",
       "a\xC3\xB1"
       "b",
       3,
       "No hay ning\xC3\xBAn corte: \xC2\xAB"
       "b\xC2\xBB, el car\xC3\xA1"
       "cter 3, no "
       "empieza ning\xC3\xBAn s\xC3\xADmbolo del alfabeto.",
       3},
      {"a,ab,bc", "abc", 0, "Hay otro corte: a \xC2\xB7 bc", 0},
      {"a,b,ab", "abab", 0, "Corte voraz: ab \xC2\xB7 ab", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.alfabeto) + " " + c.palabra);
    CResultado r = Tramora({"simbolos", "--alfabeto", c.alfabeto, c.palabra});
    EXPECT_EQ(r.codigo, c.codigo) << r.errores;
    const std::vector<std::string> l = Lineas(r.salida);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), c.linea);
    CResultado j =
        Tramora({"simbolos", "--alfabeto", c.alfabeto, c.palabra, "--json"});
    EXPECT_EQ(j.codigo, c.codigo);
    const std::string json = carpeta_.Escribir("s.json", j.salida);
    EXPECT_EQ(
        Sistema("python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
                "s=d[\"sin_corte\"]; p=int(sys.argv[2]); "
                "assert d[\"corta\"] == (p == 0); "
                "assert (s is None) if p == 0 else s[\"posicion\"] == p, d' '" +
                json + "' " + std::to_string(c.posicion)),
        0)
        << j.salida;
  }
  EXPECT_EQ(Tramora({"simbolos", "--alfabeto", "a", ""}).codigo, 2);
}

// One list form everywhere: --alfabeto S1,S2,... for every command, empty
// symbols refused; verificar's arguments are one symbol each and a comma
// inside one shows.
TEST_F(Uso, UnaFormaDeDarElAlfabeto) {
  for (const char* lista : {"a,b,", ",a", "a,,b", ""}) {
    SCOPED_TRACE(lista);
    for (const std::vector<std::string>& orden :
         std::vector<std::vector<std::string>>{
             {"simbolos", "--alfabeto", lista, "ab"},
             {"automata", "ab", "--alfabeto", lista},
             {"verificar", "--alfabeto", lista},
             {"expresion", Ejemplo("par_de_aes.finito"), "--alfabeto",
              lista}}) {
      CResultado r = Tramora(orden);
      EXPECT_EQ(r.codigo, 2) << orden[0];
      EXPECT_NE(
          r.errores.find("est\xC3\xA1 vac\xC3\xADo (\xC2\xBFsobra una coma?)"),
          std::string::npos)
          << r.errores;
    }
  }
  // The list form and one symbol per argument agree; lists given twice add up.
  const CResultado lista = Tramora({"verificar", "--alfabeto", "a,ab,b"});
  EXPECT_EQ(lista.codigo, 3);  // not uniquely decodable
  EXPECT_EQ(lista.salida, Tramora({"verificar", "a", "ab", "b"}).salida);
  EXPECT_EQ(
      lista.salida,
      Tramora({"verificar", "--alfabeto", "a,ab", "--alfabeto", "b"}).salida);
  EXPECT_EQ(
      Tramora({"simbolos", "--alfabeto", "a", "--alfabeto", "b", "ab"}).salida,
      "Corte voraz: a \xC2\xB7 b\n");
  // A comma inside an argument is one symbol, quoted and pointed out.
  CResultado coma = Tramora({"verificar", "a,b", "c"});
  EXPECT_EQ(coma.codigo, 0);
  EXPECT_EQ(coma.salida,
            "El alfabeto {\xC2\xAB"
            "a,b\xC2\xBB, c} es un\xC3\xADvocamente "
            "decodificable.\n");
  EXPECT_NE(coma.errores.find("\xC2\xAB"
                              "a,b\xC2\xBB es un solo s\xC3\xADmbolo"),
            std::string::npos)
      << coma.errores;
  EXPECT_EQ(Tramora({"verificar", "a", "--alfabeto", "b"}).codigo, 2);
}

// By default a summary and the transition table; the description, exactly
// as saved, with --descripcion.
TEST_F(Uso, SalidaCortaPorOmision) {
  CResultado r = Tramora({"automata", "ab+b*"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  EXPECT_EQ(r.salida,
            "Expresi\xC3\xB3n: ab+b*\n"
            "Estados: 10\n"
            "Transiciones: 12\n"
            "Alfabeto: {a, b}\n"
            "Inicial: e 8\n"
            "Finales: e 9\n"
            "\n"
            "       a      b      \xCE\xB5\n"
            "  e 4  \xE2\x88\x85      {e 5}  \xE2\x88\x85\n"
            "  e 5  \xE2\x88\x85      \xE2\x88\x85      {e 4, e 7}\n"
            "  e 6  \xE2\x88\x85      \xE2\x88\x85      {e 4, e 7}\n"
            "  e 7  \xE2\x88\x85      \xE2\x88\x85      {e 9}\n"
            "  e 0  {e 1}  \xE2\x88\x85      \xE2\x88\x85\n"
            "  e 1  \xE2\x88\x85      \xE2\x88\x85      {e 2}\n"
            "  e 2  \xE2\x88\x85      {e 3}  \xE2\x88\x85\n"
            "  e 3  \xE2\x88\x85      \xE2\x88\x85      {e 9}\n"
            "\xE2\x86\x92 e 8  \xE2\x88\x85      \xE2\x88\x85      {e 6, e 0}\n"
            "* e 9  \xE2\x88\x85      \xE2\x88\x85      \xE2\x88\x85\n");
  // Short even for a bigger automaton.
  CResultado grande = Tramora({"automata", "(a+b)*abb"});
  EXPECT_LT(Lineas(grande.salida).size(), 25u);
  const std::string qx = carpeta_.Archivo("d.QX");
  CResultado d =
      Tramora({"automata", "(a+b)*abb", "--descripcion", "--guardar", qx});
  ASSERT_EQ(d.codigo, 0);
  EXPECT_EQ(d.salida, Cp1252AUtf8(CString(LeerArchivo(qx))));
}

// The JSON form: states, transitions by state name, the alphabet without the
// empty word; the description only when asked for.
TEST_F(Uso, JsonEstructurado) {
  const std::string qx = carpeta_.Archivo("j.QX");
  for (bool descripcion : {false, true}) {
    SCOPED_TRACE(descripcion);
    std::vector<std::string> orden = {"automata", "(a+\xCE\xB5)b*", "--json",
                                      "--guardar", qx};
    if (descripcion) orden.push_back("--descripcion");
    CResultado r = Tramora(orden);
    ASSERT_EQ(r.codigo, 0) << r.errores;
    const std::string json = carpeta_.Escribir("a.json", r.salida);
    const std::string guion = carpeta_.Escribir(
        "comprobar.py",
        "import json, sys\n"
        "d = json.load(open(sys.argv[1]))\n"
        "descripcion = sys.argv[3] == '1'\n"
        "assert d['expresion'] == '(a+)b*', d['expresion']\n"
        "nombres = [e['nombre'] for e in d['estados']]\n"
        "assert len(set(nombres)) == len(nombres) == 10\n"
        "for e in d['estados']:\n"
        "    assert set(e) == {'nombre', 'inicial', 'final', 'posicion'}\n"
        "    assert isinstance(e['inicial'], bool) and isinstance(e['final'], "
        "bool)\n"
        "    assert set(e['posicion']) == {'x', 'y'}\n"
        "assert [e['inicial'] for e in d['estados']].count(True) == 1\n"
        "for t in d['transiciones']:\n"
        "    assert set(t) == {'origen', 'destino', 'etiquetas'}\n"
        "    assert t['origen'] in nombres and t['destino'] in nombres\n"
        "etiquetas = sorted(e for t in d['transiciones'] for e in "
        "t['etiquetas'])\n"
        "assert etiquetas == [''] * 10 + ['a', 'b'], etiquetas\n"
        "assert d['alfabeto'] == ['a', 'b'], d['alfabeto']\n"
        "assert d['avisos'] == []\n"
        "assert d['guardado'] == sys.argv[2] and d['dibujo'] is None\n"
        "assert ('descripcion' in d) == descripcion\n"
        "if descripcion:\n"
        "    texto = open(sys.argv[2], encoding='cp1252').read()\n"
        "    assert d['descripcion'] == texto.split('\\n')[:-1]\n");
    EXPECT_EQ(Sistema("python3 '" + guion + "' '" + json + "' '" + qx + "' " +
                      (descripcion ? "1" : "0")),
              0)
        << r.salida;
  }
}

}  // namespace
}  // namespace prueba
