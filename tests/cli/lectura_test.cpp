// Reading saved automata back: both layouts, and lenient reading of bad text.
#include "visualaf/lectura.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "plataforma/archivo.h"
#include "plataforma/dc.h"
#include "visualaf/visualaf.h"

namespace {

using prueba::Llenar;

// The caller owns the automaton, which is null when the text is no finite automaton. Tests that
// don't ask about the layout leave dispuesto out.
std::unique_ptr<CVisualAF> Leer(const std::vector<std::string>& lineas,
                                int* dispuesto = nullptr) {
  // The list ends with this function while the automaton lives on, so the tests also rely on the
  // automaton keeping nothing that points into it.
  CStringList l;
  Llenar(&l, lineas);
  return std::unique_ptr<CVisualAF>(LeerAutomataFinito(&l, dispuesto));
}

// The two alphabet sizes are fixed at 1 and fit the single a and x of the full files below. The
// other counts are written as given, so a test can announce more or fewer records than it
// supplies.
std::vector<std::string> Encabezado(int estados, int transiciones) {
  return {"Tipo: Finito",
          "Estados: " + std::to_string(estados),
          "Transiciones: " + std::to_string(transiciones),
          "Es traductor: Si",
          "Tama\xF1o alfabeto: 1",
          "Tama\xF1o alfabeto traducci\xF3n: 1",
          "Descripci\xF3n de estados:"};
}

// The position is passed as text, not as two numbers, so that tests can write one that is
// malformed, empty or out of range.
std::vector<std::string> Estado(int id, const char* nombre, bool inicial,
                                bool final, const char* posicion) {
  return {"\tId: " + std::to_string(id),
          std::string("\tNombre: ") + nombre,
          std::string("\tInicial: ") + (inicial ? "Si" : "No"),
          std::string("\tFinal: ") + (final ? "Si" : "No"),
          "\tDescripci\xF3n visual:",
          std::string("\t\tPosici\xF3n: ") + posicion};
}

// The left side is taken by value, so joining leaves named pieces such as the state records
// unchanged for use in a second file.
std::vector<std::string> operator+(std::vector<std::string> a,
                                   const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Both layouts: a host file's record ends with its translations; a saved
// description goes on with 5 ("Es directa: Si") or 7 visual lines.
TEST(LeerAutomataFinito, RecordsOfBothLayouts) {
  // Ids 7 and 9 differ from the places 0 and 1 in the list, so a reader that took an id for an
  // index would fail to link the transitions.
  const std::vector<std::string> estados =
      Estado(7, "p", true, false, "(50, 70)") +
      Estado(9, "q", false, true, "(150, -3)");
  const std::vector<std::string> fin = {"Alfabeto reconocido:", "a",
                                        "Alfabeto traducci\xF3n: ", "x"};
  // The first record announces one translation and has one line for it; the second announces none.
  // The reader must follow these counts to find where the next record starts.
  const std::vector<std::string> maquina =
      Encabezado(2, 2) + estados +
      std::vector<std::string>{"Descripci\xF3n de Transiciones:",
                               "Transici\xF3n: 0",
                               "\tId.Origen: 7",
                               "\tId.Destino: 9",
                               "\tEtiquetas: 1",
                               "\t\tEtiqueta 0: a",
                               "\tTraduccion: 1",
                               "\t\tx",
                               "Transici\xF3n: 1",
                               "\tId.Origen: 9",
                               "\tId.Destino: 9",
                               "\tEtiquetas: 1",
                               "\t\tEtiqueta 0: \x80",
                               "\tTraduccion: 0"} +
      fin;
  // Starts at a value that neither layout gives, so the check below proves that the reader set it.
  int dispuesto = -1;
  auto a = Leer(maquina, &dispuesto);
  ASSERT_TRUE(a);
  // The states do have positions, yet the result is 0, because the transitions carry no visual
  // lines.
  EXPECT_EQ(dispuesto, 0);
  ASSERT_EQ(a->GetEstados()->GetCount(), 2);
  EXPECT_EQ(a->GetNombreInicial(), "p");
  EXPECT_EQ(a->GetNombrePrimerFinal(), "q");
  EXPECT_EQ(a->GetEstado(CString("q"))->posicion, CPoint(150, -3));
  ASSERT_EQ(a->GetTransiciones()->GetCount(), 2);
  EXPECT_EQ(prueba::ComoVector(a->GetTransicion("p", "q")->etiquetas),
            std::vector<std::string>{"a"});
  // The file writes the empty word as the Windows-1252 euro byte, and in memory it is an empty
  // label.
  EXPECT_EQ(prueba::ComoVector(a->GetTransicion("q", "q")->etiquetas),
            std::vector<std::string>{""});
  // The alphabet stands after the transition records, so a record that took one line too many or
  // too few would spoil it.
  EXPECT_EQ(prueba::ComoVector(*a->GetAlfabeto()),
            std::vector<std::string>{"a"});

  // A saved description: each record goes on with its visual lines.
  const std::vector<std::string> titulo = {"Descripci\xF3n de Transiciones:"};
  const std::vector<std::string> registro0 = {
      "Transici\xF3n: 0", "\tId.Origen: 7",    "\tId.Destino: 9",
      "\tEtiquetas: 2",   "\t\tEtiqueta 0: a", "\t\tEtiqueta 1: b",
      "\tTraduccion: 0"};
  // "Es directa: No" is what brings the two Bezier lines, making seven. The other record says "Si"
  // and stops there with five, so the length of a record is known only once that line is read.
  const std::vector<std::string> visual0 = {"\t\tPosici\xF3n: (100, 59)",
                                            "\tDescripci\xF3n Visual:",
                                            "\t\tConector origen: (65, 70)",
                                            "\t\tConector destino: (135, 70)",
                                            "\t\tEs directa: No",
                                            "\t\tBezier Origen: (100, 59)",
                                            "\t\tBezier Destino: (101, 58)"};
  const std::vector<std::string> registro1 = {
      "Transici\xF3n: 1", "\tId.Origen: 9",   "\tId.Destino: 9",
      "\tEtiquetas: 1",   "\t\tEtiqueta 0: ", "\tTraduccion: 0"};
  const std::vector<std::string> visual1 = {
      "\t\tPosici\xF3n: (1, 2)",
      "\tDescripci\xF3n Visual:", "\t\tConector origen: (3, 4)",
      "\t\tConector destino: (5, 6)", "\t\tEs directa: Si"};
  // Assembled from named pieces so that the same file without its visual lines can be built from
  // them further down.
  const std::vector<std::string> grabado = Encabezado(2, 2) + estados + titulo +
                                           registro0 + visual0 + registro1 +
                                           visual1 + fin;
  // The assignment frees the first automaton. The transition pointers taken below belong to the
  // new one and must not be deleted or used after it.
  a = Leer(grabado, &dispuesto);
  ASSERT_TRUE(a);
  EXPECT_EQ(dispuesto, 1);
  CVisualTransicion* t = a->GetTransicion("p", "q");
  ASSERT_TRUE(t);
  EXPECT_EQ(prueba::ComoVector(t->etiquetas),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(t->esDirecta, 0);
  EXPECT_EQ(t->conectorDestino, CPoint(135, 70));
  EXPECT_EQ(t->bezierDestino, CPoint(101, 58));
  t = a->GetTransicion("q", "q");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->esDirecta, 1);
  EXPECT_EQ(t->conectorOrigen, CPoint(3, 4));
  // Right only if the reader consumed exactly seven and then five visual lines.
  EXPECT_EQ(prueba::ComoVector(*a->GetAlfabeto()),
            std::vector<std::string>{"a"});

  // Without its visual lines a saved description is in the machine-file
  // layout; a machine file has none to remove.
  CStringList l;
  Llenar(&l, grabado);
  // Seven lines from the first record and five from the second.
  EXPECT_EQ(QuitarLineasVisuales(&l), 12);
  const std::vector<std::string> sinVisuales =
      Encabezado(2, 2) + estados + titulo + registro0 + registro1 + fin;
  EXPECT_EQ(prueba::ComoVector(l), sinVisuales);
  l.RemoveAll();
  Llenar(&l, maquina);
  EXPECT_EQ(QuitarLineasVisuales(&l), 0);
  EXPECT_EQ(prueba::ComoVector(l), maquina);
}

TEST(LeerAutomataFinito, LenientOnBadText) {
  // Not a finite automaton.
  EXPECT_FALSE(Leer({"Tipo: Pila"}));
  // An empty list has no type line at all and gives null as well.
  EXPECT_FALSE(Leer({}));
  // Counts far beyond the text end at its last line.
  auto a =
      Leer({"Tipo: Finito", "Estados: 2000000000", "Transiciones: 99999999", "",
            "Tama\xF1o alfabeto: 2147483647999", "",
            "Descripci\xF3n de estados:", "\tId: 1", "\tNombre: x"});
  ASSERT_TRUE(a);
  // Two billion states are announced and one is there. Its record breaks off after the name, and
  // it still counts.
  EXPECT_EQ(a->GetEstados()->GetCount(), 1);
  // Empty and repeated names get free ones; unknown ids drop the transition.
  a = Leer(Encabezado(3, 1) + Estado(3, "", false, false, "(x, 1)") +
           Estado(4, "q3", false, false, "") + Estado(5, "q3", true, true, "") +
           std::vector<std::string>{
               "Descripci\xF3n de Transiciones:", "Transici\xF3n: 0",
               "\tId.Origen: 3", "\tId.Destino: 42", "\tEtiquetas: -5",
               "\tTraduccion: 0"});
  ASSERT_TRUE(a);
  // Three states and the three lookups below together show that no state was lost, left without a
  // name or given the name of another.
  ASSERT_EQ(a->GetEstados()->GetCount(), 3);
  EXPECT_TRUE(a->GetEstado(CString("q3")));
  EXPECT_TRUE(a->GetEstado(CString("q4")));
  EXPECT_TRUE(a->GetEstado(CString("q5")));
  // No state has the id 42, so the transition has no destination and is left out, while the states
  // stay.
  EXPECT_EQ(a->GetTransiciones()->GetCount(), 0);

  // A position too far out to draw counts as missing: the automaton is laid
  // out anew instead of drawn with coordinates that overflow.
  int dispuesto = -1;
  a = Leer(Encabezado(1, 0) + Estado(0, "p", true, true, "(2147483647, 5)") +
               std::vector<std::string>{"Descripci\xF3n de Transiciones:"},
           &dispuesto);
  ASSERT_TRUE(a);
  EXPECT_EQ(dispuesto, 0);
  // The state itself is kept and only its position is discarded, which leaves it marked as not
  // placed.
  EXPECT_EQ(a->GetEstado(CString("p"))->ubicado, 0);
  // Generar has to come before Draw here, as the file gave no usable position. The recording
  // context lists the calls it receives, so a list that isn't empty means something was drawn.
  a->Generar();
  CDCRegistro dc;
  a->Draw(&dc);
  EXPECT_FALSE(dc.Llamadas().empty());
}

// States of one id without a free name of their own take q<id>, q<id>_1,
// ... in file order, skipping the names that the file gives on purpose.
TEST(LeerAutomataFinito, FreeNamesOfOneIdComeInOrder) {
  // 1005 announced states: the five mixed ones of the first loop and the thousand nameless ones of
  // the second.
  std::vector<std::string> lineas = Encabezado(1005, 0);
  for (const char* nombre : {"", "q5_1", "", "", "q5_3"})
    lineas = lineas + Estado(5, nombre, false, false, "");
  for (int i = 0; i < 1000; ++i)
    lineas = lineas + Estado(5, "", false, false, "");
  auto a = Leer(lineas);
  ASSERT_TRUE(a);
  std::vector<std::string> nombres;
  for (void* e : *a->GetEstados())
    nombres.push_back(static_cast<CVisualEstado*>(e)->nombre.GetString());
  ASSERT_EQ(nombres.size(), 1005u);
  EXPECT_EQ(
      std::vector<std::string>(nombres.begin(), nombres.begin() + 6),
      (std::vector<std::string>{"q5", "q5_1", "q5_2", "q5_3", "q5_4", "q5_5"}));
  // The first name has no suffix, so 1005 states in sequence end at 1004, not 1005.
  EXPECT_EQ(nombres.back(), "q5_1004");
}

TEST(LeerAutomataFinito, ArchivoQueFaltaLanzaCFileException) {
  bool lanzada = false;
  try {
    // Should the call return instead of throwing, delete frees the automaton, the flag stays false
    // and the test fails.
    delete LeerAutomataFinito(CString("/no/existe/a.QX"));
  } catch (CFileException* e) {
    lanzada = true;
    // MFC exceptions are thrown as pointers, so the handler catches a pointer and must release the
    // object with its own Delete.
    e->Delete();
  }
  EXPECT_TRUE(lanzada);
}

}  // namespace
