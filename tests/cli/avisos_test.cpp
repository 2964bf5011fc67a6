// End-to-end tests of the host's warnings about machine files: where the
// lenient reading fills something in, the line is named; --estricto refuses
// such a file; files the simulator or Grabar write get no warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"

namespace prueba {
namespace {

class Avisos : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
    // The submodule of copia.turing, found beside its edited copies.
    carpeta_.Escribir("rebobinar.turing",
                      LeerArchivo(Ejemplo("rebobinar.turing")));
  }
  CarpetaTemporal carpeta_;
};

// The commands that read a file of this kind.
std::vector<std::vector<std::string>> Lectores(const std::string& archivo,
                                               const std::string& svg) {
  if (archivo.find(".pila") != std::string::npos ||
      archivo.find(".turing") != std::string::npos)
    return {{"definicion", archivo}, {"dibujar", archivo, "-o", svg}};
  return {{"expresion", archivo},
          {"dibujar", archivo, "-o", svg},
          {"definicion", archivo}};
}

TEST_F(Avisos, ArchivosDelSimuladorYDeGrabarNoAvisan) {
  std::vector<std::string> archivos;
  for (const char* e :
       {"par_de_aes.finito", "complemento.finito", "anbn.pila", "copia.turing",
        "rebobinar.turing", "termina_en_abb.QX", "bloques.QX"})
    archivos.push_back(Ejemplo(e));
  // Saved automata: empty moves, loops, curved routes, symbols of several
  // characters, no transition at all.
  int n = 0;
  for (const std::vector<std::string>& a :
       std::vector<std::vector<std::string>>{
           {"(a+b)*abb"},
           {"a*b(c+da*b)*"},
           {"\xE2\x82\xAC"},
           {"a"},
           {"(ab+c)*ab", "--alfabeto", "ab,c"},
           {"\xC3\xB1(\xC3\xA1+b)*", "--desde", "7"}}) {
    const std::string qx = carpeta_.Archivo("g" + std::to_string(n++) + ".QX");
    std::vector<std::string> orden = {"automata"};
    orden.insert(orden.end(), a.begin(), a.end());
    orden.insert(orden.end(), {"--guardar", qx});
    ASSERT_EQ(Tramora(orden).codigo, 0) << a[0];
    archivos.push_back(qx);
  }
  // Labels are free text to the loaders: other wordings read the same.
  std::string otras = LeerArchivo(Ejemplo("par_de_aes.finito"));
  for (const auto& [antes, despues] :
       std::vector<std::pair<std::string, std::string>>{
           {"Estados: 2", "N\xFAmero de estados: 2"},
           {"\tInicial: Si", "\tEs inicial: Si"},
           {"Descripci\xF3n de estados:", "Los estados:"}})
    otras.replace(otras.find(antes), antes.size(), despues);
  archivos.push_back(carpeta_.Escribir("otras.finito", otras));
  for (const std::string& archivo : archivos) {
    for (std::vector<std::string> orden :
         Lectores(archivo, carpeta_.Archivo("d.svg"))) {
      SCOPED_TRACE(orden[0] + " " + archivo);
      orden.push_back("--estricto");
      CResultado r = Tramora(orden, "/");
      EXPECT_EQ(r.codigo, 0) << r.errores;
      EXPECT_EQ(r.errores.find("l\xC3\xADnea"), std::string::npos) << r.errores;
    }
    // The engine reads them too: a verdict, no warning.
    CResultado r = Tramora({"ejecutar", archivo, "--estricto"}, "/");
    EXPECT_TRUE(r.codigo == 0 || r.codigo == 3) << archivo << r.errores;
    EXPECT_EQ(r.errores.find("l\xC3\xADnea"), std::string::npos) << r.errores;
  }
}

// Whether standard error holds the warning about the file's line with the
// text in it.
bool Avisa(const std::string& errores, const std::string& archivo, int linea,
           const std::string& texto) {
  const std::string inicio = "tramora: aviso: \xC2\xAB" + archivo +
                             "\xC2\xBB, l\xC3\xADnea " + std::to_string(linea) +
                             ": ";
  for (size_t i = 0; i < errores.size();) {
    size_t fin = errores.find('\n', i);
    if (fin == std::string::npos) fin = errores.size();
    const std::string l = errores.substr(i, fin - i);
    if (l.rfind(inicio, 0) == 0 && l.find(texto) != std::string::npos)
      return true;
    i = fin + 1;
  }
  return false;
}

// The example with one line edited: a replacement of the first occurrence of
// `antes` by `despues` ("" deletes the line).
std::string Editado(const std::string& archivo, const std::string& antes,
                    const std::string& despues) {
  std::string texto = LeerArchivo(Ejemplo(archivo));
  size_t i = texto.find(antes);
  EXPECT_NE(i, std::string::npos) << antes;
  if (i == std::string::npos) return texto;
  if (!despues.empty()) return texto.replace(i, antes.size(), despues);
  size_t inicio = texto.rfind('\n', i);
  inicio = inicio == std::string::npos ? 0 : inicio + 1;
  return texto.erase(inicio, texto.find('\n', i) + 1 - inicio);
}

TEST_F(Avisos, CadaSuposicionSeNombraConSuLinea) {
  struct Caso {
    const char* archivo;
    const char* antes;
    std::string despues;
    int linea;
    const char* aviso;
  };
  const std::vector<Caso> casos = {
      // Lines missing: everything after them is read one line early.
      {"par_de_aes.finito", "Tama\xF1o alfabeto: 2", "", 5,
       "falta la l\xC3\xADnea \xC2\xABTama\xC3\xB1o alfabeto: N\xC2\xBB"},
      {"par_de_aes.finito", "\tId.Destino: 1", "", 23,
       "falta la l\xC3\xADnea \xC2\xABId.Destino: N\xC2\xBB"},
      {"par_de_aes.finito", "\tNombre: impar", "", 15,
       "falta la l\xC3\xADnea \xC2\xABNombre: \xE2\x80\xA6\xC2\xBB"},
      {"par_de_aes.finito", "Transici\xF3n: 2", "", 33,
       "falta la l\xC3\xADnea \xC2\xABTransici\xC3\xB3n: N\xC2\xBB"},
      {"par_de_aes.finito", "Alfabeto reconocido:", "", 45,
       "falta la l\xC3\xADnea \xC2\xAB"
       "Alfabeto reconocido:\xC2\xBB"},
      {"par_de_aes.finito", "\t\tEtiqueta 0: a", "", 24,
       "\xC2\xAB"
       "Etiquetas: 1\xC2\xBB pero hay 0 etiquetas"},
      {"par_de_aes.finito", "\nb\n", "\n", 5,
       "\xC2\xABTama\xC3\xB1o alfabeto: 2\xC2\xBB pero hay 1 s\xC3\xADmbolo "},
      {"par_de_aes.finito", "Transici\xF3n: 3",
       "Transici\xF3n: 3\n\tId.Origen: 1", 41,
       "se esperaba \xC2\xABId.Destino: N\xC2\xBB"},
      // Values the reading supposes.
      {"par_de_aes.finito", "Estados: 2", "Estados: 3", 2,
       "\xC2\xAB"
       "Estados: 3\xC2\xBB pero hay 2 estados: la lectura lee 3"},
      {"par_de_aes.finito", "Estados: 2", "Estados: dos", 2,
       "no lleva un n\xC3\xBAmero entero: se lee como 0"},
      {"par_de_aes.finito", "Estados: 2", "Estados: 99999999999", 2,
       "no lleva un n\xC3\xBAmero entero: se lee como 2147483647"},
      {"par_de_aes.finito", "Id.Origen: 1", "Id.Origen: 1x", 28,
       "no lleva un n\xC3\xBAmero entero: se lee como 1"},
      // A line of a NUL byte and a colon is not blank: it is taken for the
      // origin, and the origin's line for the destination.
      {"par_de_aes.finito", "\tId.Origen: 1",
       std::string("\0: x\n\tId.Origen: 1", 18), 29,
       "se esperaba \xC2\xABId.Destino: N\xC2\xBB y la l\xC3\xADnea dice "
       "\xC2\xABId.Origen: 1\xC2\xBB"},
      {"par_de_aes.finito", "Inicial: Si", "Inicial: si", 10,
       "\xC2\xABInicial: si\xC2\xBB no dice Si ni No: se lee como No"},
      {"par_de_aes.finito", "Id.Origen: 1", "Id.Origen: 7", 28,
       "ning\xC3\xBAn estado tiene el Id 7"},
      {"par_de_aes.finito", "Id: 1", "Id: 0", 14,
       "el Id 0 ya es del estado de la l\xC3\xADnea 8"},
      {"par_de_aes.finito", "Nombre: impar", "Nombre: par", 15,
       "el nombre \xC2\xABpar\xC2\xBB ya es del estado de la l\xC3\xADnea 9"},
      {"par_de_aes.finito", "Nombre: impar", "Nombre: ", 15,
       "el estado no tiene nombre: se le da \xC2\xABq1\xC2\xBB"},
      {"complemento.finito", "Traduccion: 1", "Traduccion: 2", 20,
       "pero hay 1 traducci\xC3\xB3n"},
      // A saved automaton's visual lines, and the other machine kinds.
      {"termina_en_abb.QX", "\t\tConector origen: (265, 70)", "", 101,
       "falta la l\xC3\xADnea \xC2\xAB"
       "Conector origen: (x, y)\xC2\xBB"},
      {"anbn.pila", "Regla 0: b A DESAPILAR / 0", "Regla 0: b A DESAPILAR", 39,
       "no tiene las partes que pide"},
      {"anbn.pila", "\nA\nZ\n", "\nA\n", 7,
       "pero hay 1 s\xC3\xADmbolo en el alfabeto de la pila"},
      {"copia.turing", "Cantidad de cintas: 2", "Cantidad de cintas: 3", 5,
       "pero hay 2 cintas"},
      {"copia.turing", "\nCopia\n", "\n", 5, "pero hay 1 cinta"},
      {"copia.turing", "Rebobinar\trebobinar", "Rebobinar rebobinar", 27,
       "no separa su nombre de su archivo con un tabulador"},
      {"copia.turing", "\tq0\n", "\tq0\tb\tb\tb\tb\tb\tb\tb\tb\tb\tb\tb\n", 15,
       "la transici\xC3\xB3n tiene 20 campos y con 2 cintas lleva de 9 a 14"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + ": " + c.antes + " -> " + c.despues);
    const std::string extension =
        std::string(c.archivo).substr(std::string(c.archivo).rfind('.'));
    const std::string archivo = carpeta_.Escribir(
        "editado" + extension, Editado(c.archivo, c.antes, c.despues));
    for (std::vector<std::string> orden :
         Lectores(archivo, carpeta_.Archivo("d.svg"))) {
      SCOPED_TRACE(orden[0]);
      // Read anyway, with the warning on standard error.
      CResultado r = Tramora(orden);
      EXPECT_EQ(r.codigo, 0) << r.errores;
      EXPECT_TRUE(Avisa(r.errores, archivo, c.linea, c.aviso)) << r.errores;
      EXPECT_FALSE(r.salida.empty());
      // Refused with --estricto, nothing on standard output.
      orden.push_back("--estricto");
      r = Tramora(orden);
      EXPECT_EQ(r.codigo, 1) << r.errores;
      EXPECT_TRUE(r.salida.empty());
      EXPECT_TRUE(Avisa(r.errores, archivo, c.linea, c.aviso)) << r.errores;
      EXPECT_NE(r.errores.find("--estricto no lo lee\n"), std::string::npos)
          << r.errores;
    }
  }
}

// The three deletions each name one line, and the JSON result
// carries the same warnings.
TEST_F(Avisos, UnaLineaBorradaDaUnAviso) {
  for (const char* linea :
       {"Tama\xF1o alfabeto: 2", "\t\tEtiqueta 0: a", "\tId.Destino: 1"}) {
    SCOPED_TRACE(linea);
    const std::string archivo = carpeta_.Escribir(
        "borrada.finito", Editado("par_de_aes.finito", linea, ""));
    CResultado r = Tramora({"expresion", archivo});
    EXPECT_EQ(r.codigo, 0);
    const std::string aviso = "tramora: aviso: \xC2\xAB" + archivo + "\xC2\xBB";
    size_t avisos = 0;
    for (size_t i = r.errores.find(aviso); i != std::string::npos;
         i = r.errores.find(aviso, i + 1))
      ++avisos;
    EXPECT_EQ(avisos, 1u) << r.errores;
    // The engine and the operations warn alike, and --estricto refuses the
    // file.
    for (const std::vector<std::string>& orden :
         std::vector<std::vector<std::string>>{{"ejecutar", archivo, "ab"},
                                               {"tabla", archivo}}) {
      SCOPED_TRACE(orden[0]);
      CResultado x = Tramora(orden);
      EXPECT_NE(x.errores.find(aviso), std::string::npos) << x.errores;
      std::vector<std::string> estricta = orden;
      estricta.push_back("--estricto");
      EXPECT_EQ(Tramora(estricta).codigo, 1);
    }
    CResultado j = Tramora({"expresion", archivo, "--json"});
    const std::string json = carpeta_.Escribir("r.json", j.salida);
    EXPECT_EQ(
        Sistema("python3 -c 'import json,sys; a=json.load(open(sys.argv[1]))"
                "[\"avisos\"]; assert [x for x in a if "
                "x.startswith(\"\\u00ab\"+sys.argv[2])] == [a[0]], a' '" +
                json + "' '" + archivo + "'"),
        0)
        << j.salida;
  }
}

// Past the first few records the checks and links of state ids are made
// records after they are read: each warning still names its line, in line
// order, and each transition goes to the first state of its id.
TEST_F(Avisos, EstadosRepetidosYFaltantesEnArchivoLargo) {
  const int n = 40;
  std::vector<std::string> l = {"Tipo: Finito",
                                "Estados: 40",
                                "Transiciones: 40",
                                "Es traductor: No",
                                "Tama\xF1o alfabeto: 1",
                                "Tama\xF1o alfabeto traducci\xF3n: 0",
                                "Descripci\xF3n de estados:"};
  // State i: id i, named qi; its Id line is 8 + 6 i (from 1).
  for (int i = 0; i < n; ++i) {
    const int id = i == 25 ? 3 : i;  // 25 repeats 3's id: none has 25
    l.push_back("\tId: " + std::to_string(id));
    l.push_back("\tNombre: q" + std::to_string(i == 30 ? 7 : i));
    l.push_back(i == 0 ? "\tInicial: Si" : "\tInicial: No");
    l.push_back("\tFinal: No");
    l.push_back("\tDescripci\xF3n visual:");
    l.push_back("\t\tPosici\xF3n: (0, 0)");
  }
  // Transition k goes from k to k + 1; its Id.Origen line is 10 + 6 n + 6 k.
  l.push_back("Descripci\xF3n de Transiciones:");
  for (int k = 0; k < n; ++k) {
    l.push_back("Transici\xF3n: " + std::to_string(k));
    l.push_back("\tId.Origen: " + std::to_string(k));
    l.push_back("\tId.Destino: " + std::to_string(k == 33 ? 99 : (k + 1) % n));
    l.push_back("\tEtiquetas: 1");
    l.push_back("\t\tEtiqueta 0: a");
    l.push_back("\tTraduccion: 0");
  }
  for (const char* c :
       {"Alfabeto reconocido:", "a", "Alfabeto traducci\xF3n: "})
    l.push_back(c);
  std::string texto;
  for (const std::string& x : l) texto += x + "\n";
  const std::string archivo = carpeta_.Escribir("largo.finito", texto);
  CResultado r = Tramora({"definicion", archivo});
  EXPECT_EQ(r.codigo, 0);
  const std::string aviso = "tramora: aviso: \xC2\xAB" + archivo + "\xC2\xBB";
  auto Origen = [&](int k) { return 10 + 6 * n + 6 * k; };
  const std::string ninguno =
      ": ning\xC3\xBAn estado tiene el Id 25: la transici\xC3\xB3n queda sin "
      "ese estado\n";
  EXPECT_EQ(
      r.errores,
      aviso + ", l\xC3\xADnea " + std::to_string(8 + 6 * 25) +
          ": el Id 3 ya es del estado de la l\xC3\xADnea 26: las transiciones "
          "van a aquel\n" +
          aviso + ", l\xC3\xADnea " + std::to_string(9 + 6 * 30) +
          ": el nombre \xC2\xABq7\xC2\xBB ya es del estado de la "
          "l\xC3\xADnea " +
          std::to_string(9 + 6 * 7) + ": se le da otro\n" + aviso +
          ", l\xC3\xADnea " + std::to_string(Origen(24) + 1) + ninguno + aviso +
          ", l\xC3\xADnea " + std::to_string(Origen(25)) + ninguno + aviso +
          ", l\xC3\xADnea " + std::to_string(Origen(33) + 1) +
          ": ning\xC3\xBAn estado tiene el Id 99: la transici\xC3\xB3n queda "
          "sin ese estado\n");
  // The definition: states numbered in file order; a missing state is -1,
  // the repeated id goes to state 3.
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    const int desde = k == 25 ? -1 : k;
    const int hacia = k == 24 ? -1 : k == 33 ? -1 : (k + 1) % n;
    const std::string entrada = "\n" + std::to_string(desde) + "\t" +
                                std::to_string(hacia) + "\ta\t\xE2\x82\xAC\n";
    EXPECT_NE(r.salida.find(entrada), std::string::npos) << r.salida;
  }
}

// A file of garbage: standard error gets the first warnings and a count,
// the JSON result every one.
TEST_F(Avisos, MuchosAvisosSeCuentan) {
  std::string turing =
      "Tipo: Maquina de Turing\nEstados: 0\nTransiciones: 30\n"
      "Tama\xF1o alfabeto: 0\nCantidad de cintas: 1\nEstados:\nCintas:\n"
      "T\nTransiciones:\nN\xFAmero\tEstado\n";
  for (int i = 0; i < 30; ++i) turing += "x\n";
  turing +=
      "Alfabeto:\nEstado final: q\nSubm\xF3"
      "dulos:\nCantidad: 0\n";
  const std::string archivo = carpeta_.Escribir("basura.turing", turing);
  CResultado r = Tramora({"definicion", archivo});
  EXPECT_EQ(r.codigo, 0);
  size_t lineas = 0;
  for (char c : r.errores) lineas += c == '\n';
  EXPECT_EQ(lineas, 21u) << r.errores;
  EXPECT_NE(r.errores.find("\xC2\xBB: 10 avisos m\xC3\xA1s\n"),
            std::string::npos)
      << r.errores;
  CResultado j = Tramora({"definicion", archivo, "--json"});
  const std::string json = carpeta_.Escribir("r.json", j.salida);
  EXPECT_EQ(Sistema("python3 -c 'import json,sys; "
                    "assert len(json.load(open(sys.argv[1]))[\"avisos\"]) == "
                    "30' '" +
                    json + "'"),
            0);
}

// A translator: expresion says that the outputs are left out, the drawing
// shows input/output labels.
TEST_F(Avisos, TraductorMedioManejado) {
  CResultado r = Tramora({"expresion", Ejemplo("complemento.finito")});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_NE(r.errores.find("es un traductor: la expresi\xC3\xB3n describe solo "
                           "las palabras que lee"),
            std::string::npos)
      << r.errores;
  EXPECT_EQ(Tramora({"expresion", Ejemplo("par_de_aes.finito")}).errores, "");
  const std::string svg = carpeta_.Archivo("t.svg");
  ASSERT_EQ(
      Tramora({"dibujar", Ejemplo("complemento.finito"), "-o", svg}).codigo, 0);
  EXPECT_NE(LeerArchivo(svg).find(">0/1, 1/0<"), std::string::npos);
  // A move that writes nothing shows the empty word, ε, as its output.
  const std::string mudo = carpeta_.Escribir(
      "mudo.finito", Editado("complemento.finito", "\tTraduccion: 1\n\t\t1\n",
                             "\tTraduccion: 0\n"));
  ASSERT_EQ(Tramora({"dibujar", mudo, "-o", svg}).codigo, 0);
  EXPECT_NE(LeerArchivo(svg).find(">0/\xCE\xB5, 1/0<"), std::string::npos);
}

}  // namespace
}  // namespace prueba
