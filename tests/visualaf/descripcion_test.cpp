// The description lines, their dump and their saving, and the choice of a
// file name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "expreg/ptreetoken.h"
#include "plataforma/archivo.h"
#include "plataforma/dialogo.h"
#include "visualaf/apoyo_visual.h"

namespace {

using prueba::Automata;
using prueba::ComoVector;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The worked example's 36 lines, in Windows-1252.
const std::vector<std::string> kEjemplo = {
    "Tipo: Finito",
    "Estados: 2",
    "Transiciones: 1",
    "Es traductor: No",
    "Tama\xF1o alfabeto: 1",
    "Tama\xF1o alfabeto traducci\xF3n: 0",
    "Descripci\xF3n de estados:",
    "\tId: 0",
    "\tNombre: e0",
    "\tInicial: Si",
    "\tFinal: No",
    "\tDescripci\xF3n visual:",
    "\t\tPosici\xF3n: (50, 70)",
    "\tId: 1",
    "\tNombre: e1",
    "\tInicial: No",
    "\tFinal: Si",
    "\tDescripci\xF3n visual:",
    "\t\tPosici\xF3n: (150, 70)",
    "Descripci\xF3n de Transiciones:",
    "Transici\xF3n: 0",
    "\tId.Origen: 0",
    "\tId.Destino: 1",
    "\tEtiquetas: 1",
    "\t\tEtiqueta 0: a",
    "\tTraduccion: 0",
    "\t\tPosici\xF3n: (100, 59)",
    "\tDescripci\xF3n Visual:",
    "\t\tConector origen: (65, 70)",
    "\t\tConector destino: (135, 70)",
    "\t\tEs directa: No",
    "\t\tBezier Origen: (100, 59)",
    "\t\tBezier Destino: (100, 59)",
    "Alfabeto reconocido:",
    "a",
    "Alfabeto traducci\xF3n: ",
};

std::string ConSaltos(const std::vector<std::string>& lineas) {
  std::string r;
  for (const std::string& l : lineas) r += l + "\n";
  return r;
}

TEST(Descripcion, WorkedExampleIs36Lines) {
  auto af = prueba::EjemploDos();
  EXPECT_EQ(af->GetResultado()->GetCount(), 0);  // until the first layout
  af->Generar();
  ASSERT_EQ(kEjemplo.size(), 36u);
  EXPECT_THAT(ComoVector(*af->GetResultado()), ElementsAreArray(kEjemplo));
  // Edits show only after the next layout.
  af->AddEstado("e2", 0, 0);
  EXPECT_EQ(ComoVector(*af->GetResultado())[1], "Estados: 2");
  af->Generar();
  EXPECT_EQ(ComoVector(*af->GetResultado())[1], "Estados: 3");
}

TEST(Descripcion, EmptyAutomatonIs10Lines) {
  CVisualAF af;
  af.Generar();
  EXPECT_THAT(
      ComoVector(*af.GetResultado()),
      ElementsAre(
          "Tipo: Finito", "Estados: 0", "Transiciones: 0", "Es traductor: No",
          "Tama\xF1o alfabeto: 0", "Tama\xF1o alfabeto traducci\xF3n: 0",
          "Descripci\xF3n de estados:", "Descripci\xF3n de Transiciones:",
          "Alfabeto reconocido:", "Alfabeto traducci\xF3n: "));
}

// Labels are listed as stored (a percent sign too, an empty one as
// nothing), numbered from 0; a straight route ends its record early; flags
// other than 0 read "Si"; an unreachable state is listed where the vertical
// adjustment left it.
TEST(Descripcion, TransitionRecordsAndFlags) {
  auto af = Automata({{"u", 0, 0}, {"s", 5, 0}, {"t", 0, 3}},
                     {{"s", "t", "50%d"}, {"s", "t", ""}, {"s", "t", "%s"}},
                     {"50%d", "%s"});
  af->Generar();
  std::vector<std::string> l = ComoVector(*af->GetResultado());
  auto Desde = [&l](const std::string& linea) {
    auto it = std::find(l.begin(), l.end(), linea);
    EXPECT_NE(it, l.end()) << linea;
    return it;
  };
  auto u = Desde("\tNombre: u");
  EXPECT_EQ(*(u + 4), "\t\tPosici\xF3n: (0, 15)");
  auto s = Desde("\tNombre: s");
  EXPECT_EQ(*(s + 1), "\tInicial: Si");
  auto t = Desde("\tNombre: t");
  EXPECT_EQ(*(t + 2), "\tFinal: Si");
  auto e = Desde("\tEtiquetas: 3");
  EXPECT_THAT(std::vector<std::string>(e + 1, e + 4),
              ElementsAre("\t\tEtiqueta 0: 50%d",
                          "\t\tEtiqueta 1: ", "\t\tEtiqueta 2: %s"));
  EXPECT_THAT(std::vector<std::string>(l.end() - 4, l.end()),
              ElementsAre("Alfabeto reconocido:", "50%d", "%s",
                          "Alfabeto traducci\xF3n: "));

  // A straight route: the record stops after its flag line.
  static_cast<CVisualTransicion*>(af->GetTransiciones()->GetHead())->esDirecta =
      1;
  AccesoPruebasVisual::Describir(af.get());
  l = ComoVector(*af->GetResultado());
  auto directa = Desde("\t\tEs directa: Si");
  EXPECT_EQ(*(directa - 2), "\t\tConector origen: (65, 85)");
  EXPECT_EQ(*(directa + 1), "Alfabeto reconocido:");
  EXPECT_EQ(std::count(l.begin(), l.end(), "\t\tEs directa: No"), 0);
}

// A transition whose label came from an expression lists the expression's
// text as its only label.
TEST(Descripcion, ExpressionLabelIsTheOnlyLabel) {
  auto af = Automata({{"p", 1, 0}, {"q", 0, 1}}, {{"p", "q", "a"}});
  CStringList simbolos;
  prueba::Llenar(&simbolos, {"x", "y"});
  PTreeToken* e = new PTreeToken(&simbolos);
  CString texto = e->ToString();
  ASSERT_EQ(af->SetTransicion("p", "q", e), 1);
  af->Generar();
  std::vector<std::string> l = ComoVector(*af->GetResultado());
  auto it = std::find(l.begin(), l.end(), "\tEtiquetas: 1");
  ASSERT_NE(it, l.end());
  EXPECT_EQ(*(it + 1), "\t\tEtiqueta 0: " + texto.ToStdString());
}

TEST(Descripcion, MostrarSendsEveryLineToTheTrace) {
  auto af = prueba::EjemploDos();
  af->Generar();
  prueba::CapturaTraza traza;
  if (!TrazaActiva()) GTEST_SKIP() << "no diagnostic trace in this build";
  af->Mostrar();
  EXPECT_EQ(traza.Texto(), ConSaltos(kEjemplo));
}

TEST(Grabar, WritesEachLineWithALineFeed) {
  prueba::CarpetaTemporal carpeta;
  auto af = prueba::EjemploDos();
  std::string ruta = carpeta.Escribir("a.QX", "a longer previous content\r\n");
  af->Grabar(ruta.c_str());  // not laid out yet: an empty file
  EXPECT_EQ(prueba::LeerArchivo(ruta), "");
  af->Generar();
  af->Grabar(ruta.c_str());
  EXPECT_EQ(prueba::LeerArchivo(ruta), ConSaltos(kEjemplo));
  // Nothing else is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta.Ruta()),
                          std::filesystem::directory_iterator()),
            1);
}

// Laying out without the description places everything as the layout that
// writes it (both layouts), drops a description held from before, and the
// description made on demand, as lines or saved, is the layout's own, byte
// for byte: straight and curved routes, loops, an unreachable state, an
// empty label and a percent sign.
TEST(Descripcion, OnDemandIsTheLayoutsOwn) {
  prueba::CarpetaTemporal carpeta;
  using Fabrica = std::unique_ptr<CVisualAF> (*)();
  const Fabrica automatas[] = {&prueba::EjemploDos, &prueba::EjemploTres, [] {
                                 return Automata(
                                     {{"u", 0, 0}, {"s", 1, 0}, {"t", 0, 1}},
                                     {{"s", "t", "50%d"},
                                      {"t", "s", ""},
                                      {"t", "t", "b"},
                                      {"u", "s", "a"}},
                                     {"a", "b"});
                               }};
  for (bool grafo : {false, true}) {
    if (grafo && !CVisualAF::GrafoDisponible()) continue;
    for (Fabrica hacer : automatas) {
      SCOPED_TRACE(grafo ? "graphviz" : "propia");
      // Both laid out once with the description first, as a layout again
      // starts from the places of the last.
      std::unique_ptr<CVisualAF> escrita = hacer(), disponer = hacer();
      escrita->Generar();
      disponer->Generar();
      ASSERT_EQ(grafo ? escrita->GenerarGrafo() : (escrita->Generar(), 1), 1);
      ASSERT_EQ(grafo ? disponer->DisponerGrafo() : (disponer->Disponer(), 1),
                1);
      // The description held from before is dropped, not left stale.
      EXPECT_EQ(disponer->GetResultado()->GetCount(), 0);

      std::vector<std::string> lineas;
      disponer->EscribirDescripcion(
          [&](const CString& l) { lineas.push_back(l.Std()); });
      EXPECT_EQ(lineas, ComoVector(*escrita->GetResultado()));
      EXPECT_EQ(disponer->GetResultado()->GetCount(), 0);

      const std::string a = carpeta.Archivo("a.QX"),
                        b = carpeta.Archivo("b.QX");
      escrita->Grabar(CString(a));
      disponer->GrabarDescripcion(CString(b));
      EXPECT_EQ(prueba::LeerArchivo(b), prueba::LeerArchivo(a));
      EXPECT_EQ(prueba::LeerArchivo(b), ConSaltos(lineas));
    }
  }
}

// Switches the effective user for a scope, so that permissions apply to a
// test run as root.
class ComoOtroUsuario {
 public:
  explicit ComoOtroUsuario(bool cambiar)
      : cambio_(cambiar && ::geteuid() == 0 && ::seteuid(65534) == 0) {}
  ~ComoOtroUsuario() {
    if (cambio_) (void)::seteuid(0);
  }

 private:
  bool cambio_;
};

// A file that cannot be created or written raises the file exception, with
// the target's name; the previous file stays as it was and no temporary
// file is left beside it.
TEST(Grabar, FailuresRaiseAndKeepThePreviousFile) {
  prueba::CarpetaTemporal carpeta;
  auto af = prueba::EjemploDos();
  // Enough lines to overflow the archive's buffer several times.
  for (int i = 0; i < 400; ++i) {
    CString nombre;
    nombre.Format("estado %d", i);
    af->AddEstado(nombre, 0, 0);
  }
  af->Generar();
  std::filesystem::create_directory(carpeta.Archivo("carpeta"));
  std::string previo = carpeta.Escribir("previo.QX", "previo\n");
  std::string soloLectura = carpeta.Escribir("solo-lectura.QX", "intacto\n");
  ::chmod(soloLectura.c_str(), 0444);
  ::chmod(carpeta.Ruta().c_str(), 0777);

  enum Modo { plano, comoOtroUsuario, conLimite };
  struct Caso {
    const char* nombre;
    std::string ruta;
    Modo modo;
  } casos[] = {
      {"missing folder", carpeta.Archivo("no/hay.QX"), plano},
      {"a folder", carpeta.Archivo("carpeta"), plano},
      {"below a file", previo + "/x.QX", plano},
      {"empty path", "", plano},
      {"read-only file", soloLectura, comoOtroUsuario},
      {"file size limit", previo, conLimite},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    bool lanzada = false;
    // Writes beyond 1000 bytes fail with EFBIG instead of a signal.
    struct rlimit antes;
    ::getrlimit(RLIMIT_FSIZE, &antes);
    auto senal = ::signal(SIGXFSZ, SIG_IGN);
    if (c.modo == conLimite) {
      struct rlimit limite = antes;
      limite.rlim_cur = 1000;
      ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    try {
      ComoOtroUsuario otro(c.modo == comoOtroUsuario);
      af->Grabar(c.ruta.c_str());
    } catch (CFileException* e) {
      lanzada = true;
      EXPECT_EQ(e->m_strFileName, CString(c.ruta.c_str()));
      e->Delete();
    }
    ::setrlimit(RLIMIT_FSIZE, &antes);
    ::signal(SIGXFSZ, senal);
    EXPECT_TRUE(lanzada);
  }
  EXPECT_EQ(prueba::LeerArchivo(previo), "previo\n");
  EXPECT_EQ(prueba::LeerArchivo(soloLectura), "intacto\n");
  EXPECT_TRUE(std::filesystem::is_directory(carpeta.Archivo("carpeta")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta.Ruta()),
                          std::filesystem::directory_iterator()),
            3);
}

// Installs a chooser for a scope and puts the previous one back.
class Selector {
 public:
  explicit Selector(SelectorArchivo s)
      : previo_(SetSelectorArchivo(std::move(s))) {}
  ~Selector() { SetSelectorArchivo(std::move(previo_)); }

 private:
  SelectorArchivo previo_;
};

TEST(NombreArchivoDialogo, ExtensionRules) {
  struct {
    std::optional<CString> elegida;
    const char* resultado;
  } casos[] = {
      {CString("/d/a.QX"), "/d/a.QX"},
      {CString("/d/a.qx"), "/d/a.qx.QX"},
      {CString("/d/a"), "/d/a.QX"},
      {CString(".QX"), ".QX.QX"},
      {CString("/d/a.QX/b"), "/d/a.QX/b.QX"},
      {std::nullopt, ""},  // dismissed
  };
  for (const auto& c : casos) {
    std::vector<CString> filtros;
    Selector s([&](const CString& filtro) {
      filtros.push_back(filtro);
      return c.elegida;
    });
    EXPECT_EQ(CVisualAF::NombreArchivoAutomataFinito(), c.resultado);
    ASSERT_EQ(filtros.size(), 1u);
    EXPECT_EQ(filtros[0],
              CString(std::string("Automatas Finitos\0*.QX\0\0", 24)));
    EXPECT_THAT(TiposDeFiltro(filtros[0]),
                ElementsAre(std::make_pair(CString("Automatas Finitos"),
                                           CString("*.QX"))));
  }
  // Another type and extension.
  Selector s([](const CString&) { return std::optional<CString>("x.txt"); });
  EXPECT_EQ(CVisualAF::NombreArchivoDialogo("Texto", ".txt"), "x.txt");
}

TEST(NombreArchivoDialogo, NoChooserMeansNoFile) {
  Selector ninguno{SelectorArchivo()};
  EXPECT_EQ(CVisualAF::NombreArchivoAutomataFinito(), "");
  EXPECT_EQ(CVisualAF::NombreArchivoDialogo("Texto", ".txt"), "");
}

}  // namespace
