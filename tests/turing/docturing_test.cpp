#include "docs/docturing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "docs/cinta.h"
#include "tramora.h"
#include "turing/apoyo_turing.h"

namespace {

using V = std::vector<std::string>;
using prueba::CargarTuring;
using prueba::Columna;

// A Turing file with the given tapes and transition lines, written to a
// temporary folder; the header announces what the body holds.
std::string ArchivoTuring(const prueba::CarpetaTemporal& carpeta,
                          const V& cintas, const V& transiciones,
                          const V& submodulos = {}) {
  V l = {"Tipo: Maquina de Turing",
         "Estados: 0",
         "Transiciones: " + std::to_string(transiciones.size()),
         "Alfabeto: 0",
         "Cintas: " + std::to_string(cintas.size()),
         "Estados:",
         "Cintas:"};
  l.insert(l.end(), cintas.begin(), cintas.end());
  l.push_back("Transiciones:");
  l.push_back("Encabezado");
  l.insert(l.end(), transiciones.begin(), transiciones.end());
  l.push_back("Alfabeto:");
  l.push_back("Final: f");
  l.push_back("Modulos:");
  l.push_back(std::to_string(submodulos.size()));
  l.insert(l.end(), submodulos.begin(), submodulos.end());
  return carpeta.Escribir("m.mt", prueba::Texto(l));
}

std::vector<std::string> Nombres(CDocTuring& doc) {
  CStringList l;
  doc.RecolectarEstados(l);
  return prueba::ComoVector(l);
}

TEST(CDocTuring, NewDocumentHasTheStartingTable) {
  CDocTuring doc;
  EXPECT_EQ(doc.GetNombreEstadoInicial(), "e0");
  EXPECT_EQ(doc.GetTabla().CantidadFilas(), 8);
  EXPECT_EQ(doc.CantidadColumnas(), 1);
  EXPECT_EQ(Columna(doc, 0), (V{"1", "e0", "", "", "", "", "", ""}));
  EXPECT_EQ(doc.CantidadCintas(), 0);
  EXPECT_EQ(doc.GetEstadoFinal(), "");
  EXPECT_FALSE(doc.EsTraductor());
  EXPECT_EQ(doc.CantidadEstados(), 1);
  EXPECT_EQ(doc.GetProcesador(), nullptr);
}

// Two tapes: 14 rows; row 0 holds the column index, not the file's number;
// CantidadEstados counts the table's names, not the header's 5.
TEST(CDocTuring, TwoTapeFileFillsFourteenRows) {
  auto doc = CargarTuring("dos_cintas.mt");
  EXPECT_EQ(doc->GetTabla().CantidadFilas(), 14);
  EXPECT_EQ(doc->CantidadColumnas(), 2);
  EXPECT_EQ(doc->CantidadTransiciones(), 2);
  EXPECT_EQ(Columna(*doc, 0), (V{"0", "e0", "a", "b", "x", "D", "y", "I", "e1",
                                 "", "", "", "", ""}));
  EXPECT_EQ(doc->GetCelda(0, 1), "1");
  EXPECT_EQ(doc->CantidadEstados(), 2);
  EXPECT_EQ(Nombres(*doc), (V{"e0", "e1"}));
  EXPECT_EQ(doc->CantidadCintas(), 2);
  std::vector<std::string> cintas;
  for (CCinta* c : doc->GetMaquina().GetCintas())
    cintas.push_back(c->GetNombre().ToStdString());
  EXPECT_EQ(cintas, (V{"C1", "C2"}));
  EXPECT_EQ(prueba::ComoVector(doc->GetAlfabeto()), (V{"a", "b", "x", "y"}));
  EXPECT_EQ(doc->GetEstadoFinal(), "fin");
  EXPECT_EQ(doc->GetNombreEstadoInicial(), "e0");
  EXPECT_EQ(doc->GetSubmodulos().GetCount(), 0);
}

TEST(CDocTuring, TransitionLinesSplitAtSingleTabs) {
  prueba::CarpetaTemporal carpeta;
  // One tape: 9 rows.
  std::string ruta =
      ArchivoTuring(carpeta, {"C"},
                    {"", "9\tq0\ta\t", "\t\tb",
                     "x\tq1\t\t\tD\tq2\t5\t6\t7\t8\t9\t10\t11", "\t"});
  auto doc = CargarTuring(ruta);
  ASSERT_EQ(doc->CantidadColumnas(), 5);
  ASSERT_EQ(doc->GetTabla().CantidadFilas(), 9);
  V vacia(9, "");
  EXPECT_EQ(Columna(*doc, 0), vacia);  // an empty line: row 0 too
  EXPECT_EQ(Columna(*doc, 1), (V{"1", "q0", "a", "", "", "", "", "", ""}));
  EXPECT_EQ(Columna(*doc, 2), (V{"2", "", "b", "", "", "", "", "", ""}));
  // Fields past the last row are dropped.
  EXPECT_EQ(Columna(*doc, 3), (V{"3", "q1", "", "", "D", "q2", "5", "6", "7"}));
  EXPECT_EQ(Columna(*doc, 4), (V{"4", "", "", "", "", "", "", "", ""}));
}

TEST(CDocTuring, AgregarCintaInsertsTheTapeRows) {
  CDocTuring doc;
  CTabla& t = doc.GetTabla();
  for (int f = 0; f < 8; ++f) t.SetCelda(f, 0, CString("r") + char('0' + f));
  doc.AgregarCinta("A");
  EXPECT_EQ(Columna(doc, 0),
            (V{"r0", "r1", "", "", "", "r2", "r3", "r4", "r5", "r6", "r7"}));
  doc.AgregarCinta("B");
  EXPECT_EQ(Columna(doc, 0), (V{"r0", "r1", "", "", "", "", "", "", "r2", "r3",
                                "r4", "r5", "r6", "r7"}));
  EXPECT_EQ(t.CantidadFilas(), 14);
  EXPECT_EQ(doc.CantidadCintas(), 2);
  EXPECT_NE(doc.GetMaquina().BuscarCinta("B"), nullptr);
  EXPECT_EQ(doc.GetMaquina().BuscarCinta("b"), nullptr);
}

TEST(CDocTuring, RecolectarEstadosDistinctTrimmedSortedWithoutReferences) {
  CDocTuring doc;
  doc.AgregarCinta("C");  // row 5 holds the next state
  CTabla& t = doc.GetTabla();
  struct Celdas {
    const char* actual;
    const char* siguiente;
  } columnas[] = {{"q1", "q0"},  {"q0", "@M(q1,q0,(x))"},
                  {" q1\t", ""}, {"\xE9", "Z"},
                  {"z", "@"},    {"", "a b"}};
  t.Vaciar();
  t.AgregarFilas(9);
  for (const Celdas& c : columnas) {
    t.AgregarColumna();
    int k = t.CantidadColumnas() - 1;
    t.SetCelda(1, k, c.actual);
    t.SetCelda(5, k, c.siguiente);
  }
  // Byte-wise: upper case first, bytes above 0x7F last.
  EXPECT_EQ(Nombres(doc), (V{"Z", "a b", "q0", "q1", "z", "\xE9"}));
  EXPECT_EQ(doc.CantidadEstados(), 6);

  // Entries already in the list take part in the same steps; repeated ones
  // stay repeated.
  CStringList l;
  prueba::Llenar(&l, {"zz", "@x", "q0", "zz"});
  doc.RecolectarEstados(l);
  EXPECT_EQ(prueba::ComoVector(l),
            (V{"Z", "a b", "q0", "q1", "z", "zz", "zz", "\xE9"}));
}

// The literal steps: append the trimmed cells not yet in the list, drop the
// references, insertion-sort from the head.
V EstadosLiteral(CDocTuring& doc) {
  CStringList l;
  int t = doc.CantidadCintas();
  for (int fila : {1, 3 * t + 2}) {
    for (int c = 0; c < doc.CantidadColumnas(); ++c) {
      CString s = doc.GetCelda(fila, c);
      s.Trim();
      if (!s.IsEmpty() && !l.Find(s)) l.AddTail(s);
    }
  }
  for (POSITION p = l.GetHeadPosition(); p;) {
    POSITION actual = p;
    if (l.GetNext(p)[0] == '@') l.RemoveAt(actual);
  }
  CStringList ordenada;
  for (const CString& s : l) {
    POSITION p = ordenada.GetHeadPosition();
    while (p && !(ordenada.GetAt(p) > s)) ordenada.GetNext(p);
    if (p)
      ordenada.InsertBefore(p, s);
    else
      ordenada.AddTail(s);
  }
  return prueba::ComoVector(ordenada);
}

// The numbering kept between lookups always matches a fresh collection, while
// the table changes through the table, through its rows, and while tapes are
// added.
TEST(CDocTuring, NumberingFollowsEveryChangeOfTheTable) {
  std::mt19937 azar(7);
  const char* piezas[] = {"q", "Q", "@", " ", "\xE1", "1", "\t"};
  auto Nombre = [&] {
    std::string s;
    int n = static_cast<int>(azar() % 3);
    for (int i = 0; i < n; ++i) s += piezas[azar() % 7];
    return CString(s);
  };
  CDocTuring doc;
  for (int paso = 0; paso < 400; ++paso) {
    CTabla& t = doc.GetTabla();
    switch (azar() % 6) {
      case 0:
        t.AgregarColumna();
        break;
      case 1:
        if (azar() % 8 == 0) doc.AgregarCinta("C");
        break;
      case 2:
        if (CFila* f = t.GetFila(static_cast<int>(azar() % 12)))
          f->SetCelda(static_cast<int>(azar() % 8), Nombre());
        break;
      default:
        t.SetCelda(azar() % 2 ? 1 : 3 * doc.CantidadCintas() + 2,
                   static_cast<int>(azar() % 8), Nombre());
    }
    V esperado = EstadosLiteral(doc);
    ASSERT_EQ(Nombres(doc), esperado) << paso;
    ASSERT_EQ(doc.CantidadEstados(), static_cast<int>(esperado.size()));
    for (size_t i = 0; i < esperado.size(); ++i) {
      ASSERT_EQ(doc.PosicionDeEstado(esperado[i].c_str()), static_cast<int>(i));
      ASSERT_EQ(doc.NombreDeEstado(static_cast<int>(i)), esperado[i].c_str());
    }
    ASSERT_EQ(doc.PosicionDeEstado("no-es-estado"), -1);
    ASSERT_EQ(doc.NombreDeEstado(static_cast<int>(esperado.size())), "");
    ASSERT_EQ(doc.NombreDeEstado(-1), "");
  }
}

// The name index agrees with a plain map of first positions while it grows,
// repeated names included.
TEST(CIndiceNombres, AgreesWithAMapOfFirstPositions) {
  std::mt19937 azar(11);
  std::vector<CString> nombres;
  CIndiceNombres indice(&nombres);
  std::map<std::string, int> primeras;
  for (int i = 0; i < 3000; ++i) {
    std::string s = "n" + std::to_string(azar() % 1500);
    nombres.push_back(s.c_str());
    bool nuevo = primeras.emplace(s, i).second;
    ASSERT_EQ(indice.Indexar(i), nuevo) << s;
  }
  for (int k = 0; k < 1600; ++k) {
    std::string s = "n" + std::to_string(k);
    auto it = primeras.find(s);
    ASSERT_EQ(indice.Buscar(s.c_str()), it == primeras.end() ? -1 : it->second)
        << s;
  }
  EXPECT_EQ(indice.Buscar(""), -1);
  indice.Vaciar();
  EXPECT_EQ(indice.Buscar("n0"), -1);
  EXPECT_TRUE(indice.Indexar(5));
  EXPECT_EQ(indice.Buscar(nombres[5]), 5);
}

TEST(CDocTuring, TapesAddedToTheMachineAloneMoveTheNextStateRow) {
  CDocTuring doc;
  doc.GetTabla().SetCelda(2, 0, "x");
  doc.GetTabla().SetCelda(5, 0, "y");
  EXPECT_EQ(Nombres(doc), (V{"e0", "x"}));
  EXPECT_EQ(doc.PosicionDeEstado("x"), 1);
  doc.GetMaquina().AgregarCinta("C");  // no table change: row 5 now
  EXPECT_EQ(doc.PosicionDeEstado("x"), -1);
  EXPECT_EQ(doc.PosicionDeEstado("y"), 1);
}

TEST(CDocTuring, DividirReferenciaMatchesRecuperarEstadosSubmodulos) {
  CDocTuring doc;
  for (const char* texto :
       {"a,b,c,", "a,b,", "a,b,c", ",b,c,", "a,,c,", "a", "", "a,b", "a,b,,"}) {
    CString a1 = "?", b1 = "?", c1 = "?", a2 = "?", b2 = "?", c2 = "?";
    int r1 = doc.DividirReferencia(texto, a1, b1, c1);
    int r2 = RecuperarEstadosSubmodulos(texto, a2, b2, c2);
    EXPECT_EQ(r1, r2) << texto;
    EXPECT_EQ(a1, a2) << texto;
    EXPECT_EQ(b1, b2) << texto;
    EXPECT_EQ(c1, c2) << texto;
  }
  CString a, b, c;
  EXPECT_EQ(doc.DividirReferencia("q1,q2,q3,", a, b, c), 0);
  EXPECT_EQ(V({a.ToStdString(), b.ToStdString(), c.ToStdString()}),
            (V{"q1", "q2", "q3"}));
  EXPECT_EQ(doc.DividirReferencia(",q2,", a, b, c), 8);
}

// Counts far beyond what the file holds read nothing past its end, and the
// table's rows follow the tapes actually read.
TEST(CDocTuring, HeaderCountsPastTheEndOfTheFileCreateNothing) {
  prueba::CarpetaTemporal carpeta;
  const char* enorme = "2147483647";
  auto Cargar = [&](const V& lineas) {
    return CargarTuring(carpeta.Escribir("m.mt", prueba::Texto(lineas)));
  };
  std::string h = std::string("Cuenta: ") + enorme;
  auto cintas = Cargar({"Tipo: Maquina de Turing", "Estados: 1", h, h, h,
                        "Estados:", "q0", "Cintas:", "C1", "C2"});
  EXPECT_EQ(cintas->CantidadCintas(), 2);
  EXPECT_EQ(cintas->GetTabla().CantidadFilas(), 14);
  EXPECT_EQ(cintas->CantidadColumnas(), 0);
  EXPECT_EQ(cintas->GetAlfabeto().GetCount(), 0);
  EXPECT_EQ(cintas->GetNombreEstadoInicial(), "");
  EXPECT_EQ(cintas->CantidadEstados(), 0);

  // Every line after the header goes to the states.
  auto estados = Cargar({"Tipo: Maquina de Turing", h, "Transiciones: 1",
                         "Alfabeto: 1", "Cintas: 1", "Estados:", "q0",
                         "Cintas:", "C1", "", "", "0\tq0\ta\tb\tD\tq1"});
  EXPECT_EQ(estados->CantidadCintas(), 0);
  EXPECT_EQ(estados->GetTabla().CantidadFilas(), 4);
  EXPECT_EQ(estados->CantidadColumnas(), 0);

  auto transiciones =
      Cargar({"Tipo: Maquina de Turing", "0", h, "0", "0", "", "", "", "",
              "0\tq0\tq1", "Alfabeto:", "Final: q1"});
  EXPECT_EQ(transiciones->CantidadColumnas(), 3);
  EXPECT_EQ(transiciones->GetEstadoFinal(), "");

  auto submodulos =
      Cargar({"Tipo: Maquina de Turing", "0", "0", "0", "0", "", "", "", "", "",
              "Final: f", "Modulos:", enorme, "A\tno_existe"});
  EXPECT_EQ(submodulos->GetSubmodulos().GetCount(), 1);
  EXPECT_EQ(submodulos->GetEstadoFinal(), "f");
  EXPECT_EQ(submodulos->GetTabla().CantidadFilas(), 4);
}

// The table's size is tapes times transitions: a short file of many tapes
// and empty transition lines asks for a huge one. Past the cells the file's
// size pays for, the load is refused with a message naming the file, and a
// definition asked for is left as it was. Full lines of as many tapes load.
TEST(CDocTuring, TableOutOfProportionToTheFileIsRefused) {
  struct SinCeldasLibres {
    long long previo = CDocTuring::celdasLibres;
    SinCeldasLibres() { CDocTuring::celdasLibres = 0; }
    ~SinCeldasLibres() { CDocTuring::celdasLibres = previo; }
  };
  prueba::CarpetaTemporal carpeta;
  V cintas(60, "C");
  const int filas = 5 * 60 + 4;
  std::string llena = "0";
  for (int f = 1; f < filas; ++f) llena += "\tx";
  {
    SinCeldasLibres sin;
    auto doc = CargarTuring(ArchivoTuring(carpeta, cintas, V(20, llena)));
    EXPECT_EQ(doc->CantidadColumnas(), 20);
    EXPECT_EQ(doc->GetCelda(filas - 1, 19), "x");
  }

  std::string ruta = ArchivoTuring(carpeta, cintas, V(20, ""));
  EXPECT_EQ(CargarTuring(ruta)->CantidadColumnas(), 20);  // within the free
  SinCeldasLibres sin;
  try {
    CargarTuring(ruta);
    ADD_FAILURE() << "a table out of proportion was loaded";
  } catch (CTablaExcesiva* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::badSchema);
    std::string m = e->Mensaje().ToStdString();
    EXPECT_EQ(m.rfind(ruta + ": tabla de transiciones demasiado grande para "
                             "el archivo (m\xE1s de ",
                      0),
              0u)
        << m;
    EXPECT_EQ(m.substr(m.size() - 8), " celdas)") << m;
    e->Delete();
  }

  CStringList destino;
  destino.AddTail("previa");
  try {
    RecuperaDefinicion(ruta.c_str(), &destino);
    ADD_FAILURE() << "a table out of proportion gave a definition";
  } catch (CArchiveException* e) {
    e->Delete();
  }
  EXPECT_EQ(prueba::ComoVector(destino), V{"previa"});
}

// ---------------------------------------------------------------------------
// Submodules.

struct Sub {
  std::string nombre, archivo;
  int tipo;
  std::string texto;
  int cantidad;
  V cintas;
};

void Comprobar(const CSubmodulo& s, const Sub& e) {
  SCOPED_TRACE(e.nombre);
  EXPECT_EQ(s.GetNombre(), e.nombre.c_str());
  EXPECT_EQ(s.GetArchivo(), e.archivo.c_str());
  EXPECT_EQ(s.GetTipo(), e.tipo);
  EXPECT_EQ(s.GetTipoTexto(), e.texto.c_str());
  EXPECT_EQ(s.GetCantidadCintas(), e.cantidad);
  EXPECT_EQ(prueba::ComoVector(s.GetCintas()), e.cintas);
}

// One submodule of each kind, and one whose file does not exist; names and
// paths are trimmed.
TEST(CSubmodulo, KindsAndTapesOfEachKindOfFile) {
  auto doc = CargarTuring("tres_cintas.mt");
  std::vector<Sub> esperados = {
      {"T", "sub_turing.mt", 0, "M\xE1quina de Turing", 2, {"X1", "X2"}},
      {"P", "sub_pila.txt", 1, "A. de Pila", 1, {"C-Entrada"}},
      {"F", "sub_finito.txt", 2, "A. finito", 1, {"C-Entrada"}},
      {"X", "no_existe.mt", 0, "M\xE1quina de Turing", 0, {}},
  };
  ASSERT_EQ(doc->GetSubmodulos().GetCount(), 4);
  size_t i = 0;
  for (CSubmodulo* s : doc->GetSubmodulos()) Comprobar(*s, esperados[i++]);
  EXPECT_EQ(doc->GetTabla().CantidadFilas(), 19);
  EXPECT_EQ(doc->GetEstadoFinal(), "s1");
}

TEST(CSubmodulo, ScanReadings) {
  prueba::CarpetaTemporal carpeta;
  struct Caso {
    const char* contenido;
    int tipo;
    int cantidad;
    V cintas;
  } casos[] = {
      // No TIPO line: a Turing machine, tapes only when their lines exist.
      {"Estados: 1\n", 0, 0, {}},
      // "TIPO" alone is too short; values compare exactly.
      {"TIPO\nTipo: finito\nTipo: Finito\n", 0, 0, {}},
      {"TIPO:Pila\n", 1, 1, {"C-Entrada"}},
      // Fewer names than the count: the names that are there.
      {"Tipo: Maquina de Turing\nCantidad de cintas: 3\nCintas:\nA\nB",
       0,
       3,
       {"A", "B"}},
      // Names are raw; the first CINTAS line is the heading.
      {"CANTIDAD DE CINTAS: 1\ncintas\n  A \ncintas\nB\n", 0, 1, {"  A "}},
      // The count is a number line: no colon, no digits, 0.
      {"CANTIDAD DE CINTAS 1\ncintas\nA\n", 0, 0, {}},
      // "CANTIDAD DE CINTAS" needs one more character.
      {"cantidad de cintas\nCINTAS\nA\n", 0, 0, {}},
      // ASCII upper-casing only: an accented first letter does not match.
      {"\xEDipo: Pila\n", 0, 0, {}},
      // The count may come after the names; the names may look like labels.
      {"Cintas:\nTipo\nCantidad de cintas: 2\nTIPO: Maquina de Turing\n",
       0,
       2,
       {"Tipo", "Cantidad de cintas: 2"}},
      // A kind line after the names decides the kind all the same.
      {"Cantidad de cintas: 1\nCintas:\nA\nTipo: Finito\n",
       2,
       1,
       {"C-Entrada"}},
  };
  int n = 0;
  for (const Caso& c : casos) {
    std::string ruta = carpeta.Escribir("s" + std::to_string(n++), c.contenido);
    CSubmodulo s("S", ruta.c_str());
    SCOPED_TRACE(c.contenido);
    EXPECT_EQ(s.GetTipo(), c.tipo);
    EXPECT_EQ(s.GetCantidadCintas(), c.cantidad);
    EXPECT_EQ(prueba::ComoVector(s.GetCintas()), c.cintas);
  }
}

// Paths that are no regular file are never read: no lines, kind 0, no tapes,
// and no wait on a pipe without a writer or a device without end.
TEST(CSubmodulo, PathsThatAreNoRegularFileAreKeptWithoutLines) {
  prueba::CarpetaTemporal carpeta;
  std::string tuberia = carpeta.Archivo("tuberia");
  ASSERT_EQ(::mkfifo(tuberia.c_str(), 0600), 0);
  for (std::string ruta : {carpeta.Ruta(), tuberia, std::string("/dev/zero"),
                           std::string("/dev/null"),
                           carpeta.Archivo("no-existe"), std::string("")}) {
    CSubmodulo s("S", ruta.c_str());
    Comprobar(s, {"S", ruta, 0, "M\xE1quina de Turing", 0, {}});
  }
}

// A file is read once whatever the spelling of its path: dots, doubled
// slashes, a hard link and a symbolic link all name the same file.
TEST(CDocTuring, OneReadingPerFileWhateverItsPath) {
  prueba::CarpetaTemporal carpeta;
  const std::string c = carpeta.Ruta();
  std::string sub = carpeta.Escribir(
      "sub.mt", prueba::Texto({"Tipo: Maquina de Turing",
                               "Cantidad de cintas: 1", "Cintas:", "X"}));
  std::filesystem::create_directory(c + "/d");
  ASSERT_EQ(::link(sub.c_str(), (c + "/duro.mt").c_str()), 0);
  std::filesystem::create_symlink(sub, c + "/blando.mt");
  V lineas;
  int i = 0;
  for (const std::string& ruta :
       {sub, c + "/./sub.mt", c + "/././sub.mt", c + "//sub.mt",
        c + "/d/../sub.mt", c + "/duro.mt", c + "/blando.mt"})
    lineas.push_back("M" + std::to_string(i++) + "\t" + ruta);
  auto doc = CargarTuring(ArchivoTuring(carpeta, {}, {}, lineas));
  CListaSubmodulos& subs = doc->GetSubmodulos();
  ASSERT_EQ(subs.GetCount(), 7);
  for (CSubmodulo* s : subs) {
    SCOPED_TRACE(s->GetArchivo().GetString());
    EXPECT_EQ(s->GetLectura(), subs.GetHead()->GetLectura());
    EXPECT_EQ(prueba::ComoVector(s->GetCintas()), V{"X"});
  }
}

// What one machine may make the library read of its submodule files is
// bounded: a scan stops once it has the kind and the tapes, a file is read
// once, and a machine whose files (or kept tape names) ask for more than
// the bound fails to load instead of filling memory.
TEST(CDocTuring, SubmoduleReadingIsBounded) {
  struct Limite {
    long long antes = CLecturasSubmodulos::bytesPorMaquina;
    Limite() { CLecturasSubmodulos::bytesPorMaquina = 20000; }
    ~Limite() { CLecturasSubmodulos::bytesPorMaquina = antes; }
  } limite;
  prueba::CarpetaTemporal carpeta;
  const std::string relleno(200000, '\n');
  carpeta.Escribir("finito_arriba.txt", "Tipo: Finito\n" + relleno);
  carpeta.Escribir("turing_arriba.mt",
                   "Tipo: Maquina de Turing\nCantidad de cintas: 1\n"
                   "Cintas:\nA\n" +
                       relleno);
  carpeta.Escribir("sin_etiquetas.mt", relleno);
  carpeta.Escribir("medio1.mt", std::string(12000, '\n'));
  carpeta.Escribir("medio2.mt", std::string(12000, '\n'));
  // 400 names of one byte: 800 bytes to read, 25600 to keep.
  V nombres = {"Cantidad de cintas: 400", "Cintas:"};
  for (int i = 0; i < 400; ++i) nombres.push_back("c");
  carpeta.Escribir("muchas_cintas.mt", prueba::Texto(nombres));
  const std::string c = carpeta.Ruta() + "/";
  struct Caso {
    V archivos;
    bool excede;
  } casos[] = {
      {{"finito_arriba.txt", "turing_arriba.mt"}, false},
      {{"medio1.mt", c + "./medio1.mt", c + "././medio1.mt"}, false},
      {{"sin_etiquetas.mt"}, true},
      {{"medio1.mt", "medio2.mt"}, true},
      {{"muchas_cintas.mt"}, true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.archivos[0]);
    V lineas;
    for (const std::string& a : k.archivos)
      lineas.push_back("S\t" + (a[0] == '/' ? a : c + a));
    const std::string maquina = ArchivoTuring(carpeta, {}, {}, lineas);
    try {
      auto doc = CargarTuring(maquina);
      EXPECT_FALSE(k.excede);
      EXPECT_EQ(doc->GetSubmodulos().GetCount(),
                static_cast<int>(k.archivos.size()));
    } catch (CArchiveException* e) {
      EXPECT_TRUE(k.excede);
      EXPECT_NE(dynamic_cast<CSubmodulosExcesivos*>(e), nullptr);
      EXPECT_NE(e->Mensaje().Find("20000"), -1) << e->Mensaje().GetString();
      e->Delete();
    }
  }
}

// A file named by many submodule lines is read and held once: every such
// submodule keeps its own name and sees the same lines, kind and tapes.
TEST(CDocTuring, SubmodulesOfOnePathShareOneReading) {
  prueba::CarpetaTemporal carpeta;
  std::string sub = carpeta.Escribir(
      "sub.mt", prueba::Texto({"Tipo: Maquina de Turing",
                               "Cantidad de cintas: 2", "Cintas:", "X", "Y"}));
  V lineas;
  for (int i = 0; i < 50; ++i)
    lineas.push_back("M" + std::to_string(i) + "\t" + sub);
  lineas.push_back("Otro\tno_existe.mt");
  lineas.push_back("Otro2\tno_existe.mt");
  auto doc = CargarTuring(ArchivoTuring(carpeta, {}, {}, lineas));
  CListaSubmodulos& subs = doc->GetSubmodulos();
  ASSERT_EQ(subs.GetCount(), 52);
  const CSubmodulo* primero = subs.GetHead();
  int i = 0;
  for (CSubmodulo* s : subs) {
    SCOPED_TRACE(i);
    if (i < 50) {
      EXPECT_EQ(s->GetNombre(), ("M" + std::to_string(i)).c_str());
      EXPECT_EQ(s->GetLectura(), primero->GetLectura());
      EXPECT_EQ(prueba::ComoVector(s->GetCintas()), (V{"X", "Y"}));
      EXPECT_EQ(s->GetTipoTexto(), "M\xE1quina de Turing");
    } else {
      EXPECT_TRUE(s->GetCintas().IsEmpty());
      EXPECT_EQ(s->GetCantidadCintas(), 0);
    }
    ++i;
  }
  EXPECT_EQ(subs.GetTail()->GetLectura(),
            subs.GetAt(subs.FindIndex(50))->GetLectura());
}

TEST(CDocTuring, SubmoduleLinesSplitAtTheFirstTab) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = ArchivoTuring(
      carpeta, {}, {}, {" A \t b.mt \tx", "solo", "\t", "B\t\tc.mt"});
  auto doc = CargarTuring(ruta);
  V nombres, archivos;
  for (CSubmodulo* s : doc->GetSubmodulos()) {
    nombres.push_back(s->GetNombre().ToStdString());
    archivos.push_back(s->GetArchivo().ToStdString());
  }
  EXPECT_EQ(nombres, (V{"A", "solo", "", "B"}));
  EXPECT_EQ(archivos, (V{"b.mt \tx", "", "", "c.mt"}));
}

}  // namespace
