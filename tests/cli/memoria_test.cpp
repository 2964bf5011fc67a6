// Peak memory of the commands whose output or input is large, measured on
// the child process: automata holds no second copy of its description and
// reads long expressions from standard input; definicion holds a finite or
// pushdown automaton of many transitions in a small multiple of its file's
// size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "cli/lector.h"
#include "comun/apoyo.h"
#include "comun/generadores.h"
#include "expreg/ptreetoken.h"
#include "operaciones/operaciones.h"
#include "plataforma/dc.h"
#include "tramora.h"
#include "visualaf/lectura.h"
#include "visualaf/visualaf.h"

namespace prueba {
namespace {

struct CPico {
  int codigo = -1;
  long long kb = 0;
};

CPico Esperar(pid_t pid) {
  int estado = 0;
  struct rusage uso;
  wait4(pid, &estado, 0, &uso);
  return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, uso.ru_maxrss};
}

// The host with standard input from a file and standard output discarded.
CPico Host(const std::vector<std::string>& argumentos,
           const std::string& entrada) {
  pid_t pid = LanzarTramora(argumentos, "", "/dev/null", "/dev/null", [&] {
    MedirMemoriaViva();
    dup2(open(entrada.c_str(), O_RDONLY), 0);
  });
  return Esperar(pid);
}

// The same work done by the library alone, in a child of this process.
CPico Biblioteca(const std::function<bool()>& trabajo) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(trabajo() ? 0 : 1);
  return Esperar(pid);
}

// A random expression of the given number of symbols: sums, concatenations
// in parentheses and stars, nested as a stack machine joins them.
std::string Expresion(int simbolos) {
  std::mt19937 azar(5);
  std::vector<std::string> pila;
  for (int i = 0; i < simbolos; ++i) {
    pila.push_back(std::string(1, static_cast<char>('a' + azar() % 26)));
    while (pila.size() > 1 && azar() % 2) {
      std::string b = std::move(pila.back());
      pila.pop_back();
      std::string& a = pila.back();
      a = azar() % 2 ? a + "+" + b : "(" + a + ")(" + b + ")";
      if (azar() % 5 == 0) a = "(" + a + ")*";
    }
  }
  while (pila.size() > 1) {
    std::string b = std::move(pila.back());
    pila.pop_back();
    pila.back() = "(" + pila.back() + ")(" + b + ")";
  }
  return pila[0] + "\n";
}

// Peaks are those of the unsanitized build: under the address sanitizer the
// quarantine of freed memory, which differs between the host and a child of
// this process, decides them.
class Memoria : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
    if (kConSanitizador) GTEST_SKIP() << "sanitized build";
  }
  CarpetaTemporal carpeta_;
};

// The library alone on the expression's text (its line end dropped): its
// tree and automaton, both alive while trabajo runs on the automaton.
CPico ConAutomataDeLaBiblioteca(
    const std::string& texto, const std::function<bool(CVisualAF*)>& trabajo) {
  return Biblioteca([&] {
    CErrorLectura error;
    std::unique_ptr<PTreeToken> arbol(
        CLectorExpresion().Leer(texto.substr(0, texto.size() - 1), &error));
    if (!arbol) return false;
    int n = 0;
    std::unique_ptr<CVisualAF> a(arbol->GetAutomata(n));
    return a && trabajo(a.get());
  });
}

// Tree and automaton, laid out with its description when disponer.
CPico AutomataDeLaBiblioteca(const std::string& texto, bool disponer) {
  return ConAutomataDeLaBiblioteca(texto, [&](CVisualAF* a) {
    if (disponer) a->Generar();
    return a->GetEstados()->GetCount() > 0;
  });
}

// An expression longer than one argument may be (128 KiB) comes in on
// standard input, and the command's peak stays within 1.2 times what the
// library holds for it (tree, automaton and description lines): a second
// copy of the description as text would take it past 1.3.
TEST_F(Memoria, AutomataHoldsTheDescriptionOnce) {
  const std::string texto = Expresion(40000);
  ASSERT_GT(texto.size(), 128u * 1024);
  const std::string ruta = carpeta_.Escribir("expresion", texto);
  CPico propio = AutomataDeLaBiblioteca(texto, true);
  ASSERT_EQ(propio.codigo, 0);
  CPico host = Host({"automata", "--descripcion", "-"}, ruta);
  ASSERT_EQ(host.codigo, 0);
  EXPECT_LE(host.kb, propio.kb * 6 / 5) << "library alone: " << propio.kb;
}

// The other outputs of automata stream too: the summary with its table, and
// the JSON form with or without the description, peak within 1.1 times what
// the library holds for the same work (tree and automaton, and the layout's
// description when the output has positions) beyond a fixed base for the
// host's start and buffers. Holding the table took the first to 1.9 times,
// holding the JSON text the others to 1.7 and 3.6.
TEST_F(Memoria, AutomataStreamsEveryOutput) {
  const std::string texto = Expresion(20000);
  const std::string ruta = carpeta_.Escribir("expresion", texto);
  struct Caso {
    std::vector<std::string> argumentos;
    bool disponer;
  };
  const Caso casos[] = {{{"automata", "-"}, false},
                        {{"automata", "--json", "-"}, true},
                        {{"automata", "--json", "--descripcion", "-"}, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos[1]);
    CPico propio = AutomataDeLaBiblioteca(texto, c.disponer);
    ASSERT_EQ(propio.codigo, 0);
    CPico host = Host(c.argumentos, ruta);
    ASSERT_EQ(host.codigo, 0);
    constexpr long long kBaseKb = 8 * 1024;
    EXPECT_LE(host.kb, propio.kb * 11 / 10 + kBaseKb)
        << "library alone: " << propio.kb;
  }
}

// Tree and automaton laid out without the description, and drawn as SVG
// (the picture held whole, as the host holds it before it is written) when
// dibujar.
CPico DibujoDeLaBiblioteca(const std::string& texto, bool dibujar) {
  return ConAutomataDeLaBiblioteca(texto, [&](CVisualAF* a) {
    a->Disponer();
    if (!dibujar) return a->GetEstados()->GetCount() > 0;
    const CSize tamano = TamanoDibujo(a);
    CDCSvg dc(tamano.cx, tamano.cy);
    a->Draw(&dc);
    return !dc.Documento().empty();
  });
}

// What only needs positions lays out without the description: the JSON
// form peaks within 1.1 times the library's layout, and a picture within 1.3
// times the library's own picture (the host draws a copy without labels and
// measures the page first). Writing the description that neither shows took
// JSON to about 2.4 times and a picture to 1.6.
TEST_F(Memoria, LayingOutHoldsNoDescription) {
  const std::string texto = Expresion(20000);
  const std::string ruta = carpeta_.Escribir("expresion", texto);
  const std::string svg = carpeta_.Archivo("dibujo.svg");
  struct Caso {
    std::vector<std::string> argumentos;
    bool dibujar;
  };
  const Caso casos[] = {
      {{"automata", "--json", "-"}, false},
      {{"automata", "--disposicion", "tramora", "-o", svg, "-"}, true},
      {{"automata", "--disposicion", "tramora", "-o", svg, "--json", "-"},
       true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos[1] + " " + c.argumentos[c.argumentos.size() - 2]);
    CPico propio = DibujoDeLaBiblioteca(texto, c.dibujar);
    ASSERT_EQ(propio.codigo, 0);
    CPico host = Host(c.argumentos, ruta);
    ASSERT_EQ(host.codigo, 0);
    constexpr long long kBaseKb = 8 * 1024;
    EXPECT_LE(host.kb, propio.kb * (c.dibujar ? 13 : 11) / 10 + kBaseKb)
        << "library alone: " << propio.kb;
  }
}

// The operations' tables stream: tabla, and an operation's result, in text
// and JSON, peak near the library's own reading of the saved automaton
// (plus the operation's result). Holding the table and its JSON took tabla
// past 3 times that, and the operation past 1.5.
TEST_F(Memoria, OperationTablesStream) {
  // Made in a child: what the parent allocates would count in the peak of
  // every child it forks after.
  const std::string qx = carpeta_.Archivo("a.QX");
  ASSERT_EQ(ConAutomataDeLaBiblioteca(Expresion(5000),
                                      [&](CVisualAF* a) {
                                        a->GrabarDescripcion(CString(qx));
                                        return true;
                                      })
                .codigo,
            0);
  struct Caso {
    std::vector<std::string> argumentos;
    bool operar;
  };
  const Caso casos[] = {{{"tabla", qx}, false},
                        {{"tabla", "--json", qx}, false},
                        {{"operar", "sin-vacias", qx}, true},
                        {{"operar", "sin-vacias", "--json", qx}, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos[0] + " " + c.argumentos[1]);
    CPico propio = Biblioteca([&] {
      int dispuesto = 0;
      std::unique_ptr<CVisualAF> a(LeerAutomataFinito(CString(qx), &dispuesto));
      if (!a) return false;
      if (!c.operar) return true;
      int estado = 0;
      std::unique_ptr<CVisualAF> r(
          OperacionesAF::EliminarVacias(a.get(), &estado, 1));
      return r != nullptr;
    });
    ASSERT_EQ(propio.codigo, 0);
    CPico host = Host(c.argumentos, "/dev/null");
    ASSERT_EQ(host.codigo, 0);
    // The host's peak moves by a few megabytes from run to run (42 to 46 MB
    // against 35 MB alone for the operation), well below the 1.5 times that
    // holding the table took.
    constexpr long long kBaseKb = 8 * 1024;
    EXPECT_LE(host.kb, propio.kb * 5 / 4 + kBaseKb)
        << "library alone: " << propio.kb;
  }
}

// Machine files of 3 * 10^5 transitions, finite and pushdown: what the
// command (file check, document, definition, output) needs beyond its peak
// on a file of 100 transitions stays within 3 times the file's size (a
// CStringList a label and a list node a symbol took it past 4), and the
// command needs no more than the library alone plus a fixed base.
TEST_F(Memoria, DefinicionWithinThreeTimesTheFile) {
  for (bool pila : {false, true}) {
    SCOPED_TRACE(pila ? "pushdown" : "finite");
    const std::string bytes = MaquinaDeTransiciones(pila, 300000);
    const std::string ruta = carpeta_.Escribir("maquina.txt", bytes);
    const std::string chica =
        carpeta_.Escribir("chica.txt", MaquinaDeTransiciones(pila, 100));
    CPico propio = Biblioteca([&] {
      CStringList definicion;
      RecuperaDefinicion(CString(ruta), &definicion);
      return definicion.GetCount() > 300000;
    });
    ASSERT_EQ(propio.codigo, 0);
    CPico base = Host({"definicion", chica}, "/dev/null");
    ASSERT_EQ(base.codigo, 0);
    CPico host = Host({"definicion", ruta}, "/dev/null");
    ASSERT_EQ(host.codigo, 0);
    EXPECT_LE(host.kb, propio.kb + 16 * 1024);
    const long long archivoKb = static_cast<long long>(bytes.size()) / 1024;
    EXPECT_LE(host.kb - base.kb, 3 * archivoKb)
        << "file: " << archivoKb << " KB, base: " << base.kb << " KB";
  }
}

}  // namespace
}  // namespace prueba
