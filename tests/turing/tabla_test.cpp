/*
 * Pins down how CTabla and its CFila rows behave at their edges. Rows and columns are added in
 * either order, and the table keeps its rows as wide as its column count. Indexes outside the
 * table read as empty text and write nothing. A row can also be changed directly through its
 * pointer, and the table's modification count has to notice that too.
 */
#include "docs/tabla/tabla.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comun/apoyo.h"

namespace {

// Rows as vectors of cells, for whole-table assertions.
std::vector<std::vector<std::string>> Contenido(const CTabla& t) {
  std::vector<std::vector<std::string>> r;
  for (int f = 0; f < t.CantidadFilas(); ++f) {
    r.push_back(prueba::ComoVector(*t.GetFila(f)));
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions only compile in functions
    // that return void.
    EXPECT_EQ(t.GetFila(f)->CantidadCeldas(), t.CantidadColumnas()) << f;
  }
  return r;
}

TEST(CFila, CellsAddReadWriteAndEmpty) {
  CFila fila(2);
  EXPECT_EQ(prueba::ComoVector(fila), (std::vector<std::string>{"", ""}));
  fila.AgregarCelda();
  fila.AgregarCeldas(0);
  fila.AgregarCeldas(-3);
  EXPECT_EQ(fila.GetCount(), 3);
  fila.SetCelda(2, "x");
  fila.SetCelda(3, "fuera");
  fila.SetCelda(-1, "fuera");
  EXPECT_EQ(prueba::ComoVector(fila), (std::vector<std::string>{"", "", "x"}));
  EXPECT_EQ(fila.GetCelda(2), "x");
  EXPECT_EQ(fila.GetCelda(3), "");
  EXPECT_EQ(fila.GetCelda(-1), "");
  fila.Vaciar();
  EXPECT_EQ(fila.GetCount(), 0);
  EXPECT_EQ(fila.GetCelda(0), "");
  fila.AgregarCelda();
  fila.SetCelda(0, "y");
  EXPECT_EQ(prueba::ComoVector(fila), (std::vector<std::string>{"y"}));
}

TEST(CTabla, ColumnsAndRowsKeepEveryRowFull) {
  CTabla t;
  EXPECT_EQ(t.CantidadFilas(), 0);
  EXPECT_EQ(t.CantidadColumnas(), 0);
  t.AgregarFilas(3);
  t.AgregarColumna();
  t.AgregarColumna();
  EXPECT_EQ(t.CantidadColumnas(), 2);
  EXPECT_EQ(Contenido(t), (std::vector<std::vector<std::string>>(
                              3, std::vector<std::string>{"", ""})));
  // Two columns plus two gives four; the negative count adds nothing, and the row added afterwards
  // must start with all four cells.
  t.AgregarColumnas(2);
  t.AgregarColumnas(-1);
  t.AgregarFila();
  EXPECT_EQ(t.CantidadColumnas(), 4);
  EXPECT_EQ(Contenido(t).back(), (std::vector<std::string>(4, "")));
}

TEST(CTabla, InsertarFilaPutsTheNewRowAtItsIndex) {
  CTabla t;
  t.AgregarFilas(3);
  t.AgregarColumna();
  for (int f = 0; f < 3; ++f) t.SetCelda(f, 0, CString("r") + char('0' + f));
  // Inserting at 1 gives r0, empty, r1, r2; inserting at 0 then puts another empty row in front.
  // With five rows, index 6 leaves a gap and is ignored, while 5 equals the row count and appends.
  t.InsertarFila(1);
  t.InsertarFila(0);
  t.InsertarFila(6);  // past the end: nothing
  t.InsertarFila(-1);
  EXPECT_EQ(Contenido(t), (std::vector<std::vector<std::string>>{
                              {""}, {"r0"}, {""}, {"r1"}, {"r2"}}));
  t.InsertarFila(5);  // just past the last row: appended
  EXPECT_EQ(t.CantidadFilas(), 6);
}

TEST(CTabla, ReadsOutsideAreEmptyAndWritesOutsideDoNothing) {
  CTabla t;
  t.AgregarFilas(3);
  t.AgregarColumna();
  t.SetCelda(1, 0, "a");
  t.SetCelda(5, 0, "x");
  t.SetCelda(1, 1, "x");
  t.SetCelda(-1, 0, "x");
  EXPECT_EQ(t.GetCelda(1, 0), "a");
  EXPECT_EQ(t.GetCelda(5, 0), "");
  EXPECT_EQ(t.GetCelda(1, 1), "");
  EXPECT_EQ(t.GetCelda(-1, -1), "");
  // Unlike GetCelda, which falls back to empty text, a bad row index gives a null pointer that
  // callers must check before use.
  EXPECT_EQ(t.GetFila(3), nullptr);
  EXPECT_EQ(t.GetFila(-1), nullptr);
  EXPECT_EQ(Contenido(t),
            (std::vector<std::vector<std::string>>{{""}, {"a"}, {""}}));
}

TEST(CTabla, VaciarThenRowsWithoutCells) {
  CTabla t;
  t.AgregarFilas(2);
  t.AgregarColumnas(3);
  // Emptying also forgets the three columns, so rows added later start with no cells.
  t.Vaciar();
  EXPECT_EQ(t.CantidadFilas(), 0);
  EXPECT_EQ(t.CantidadColumnas(), 0);
  t.AgregarFilas(4);
  EXPECT_EQ(t.CantidadFilas(), 4);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(t.GetFila(f)->GetCount(), 0);
}

// Every change, through the table or through a row taken from it, moves the
// modification count; reads do not.
TEST(CTabla, EveryChangeMovesTheModificationCount) {
  CTabla t;
  t.AgregarFilas(2);
  t.AgregarColumna();
  // The pointer is taken once and used after rows are added and inserted, so the row object must
  // stay in place even though InsertarFila(0) moves its index from 1 to 2.
  CFila* fila = t.GetFila(1);
  // The order matters: the row's own changes run before the table is emptied. Writing "y" twice
  // shows that the count follows writes, not differences in text.
  std::vector<std::pair<const char*, std::function<void()>>> cambios = {
      {"AgregarFila", [&] { t.AgregarFila(); }},
      {"AgregarFilas", [&] { t.AgregarFilas(1); }},
      {"InsertarFila", [&] { t.InsertarFila(0); }},
      {"AgregarColumna", [&] { t.AgregarColumna(); }},
      {"AgregarColumnas", [&] { t.AgregarColumnas(2); }},
      {"SetCelda", [&] { t.SetCelda(0, 0, "x"); }},
      {"fila SetCelda", [&] { fila->SetCelda(0, "y"); }},
      {"fila SetCelda same text", [&] { fila->SetCelda(0, "y"); }},
      {"fila AgregarCelda", [&] { fila->AgregarCelda(); }},
      {"fila Vaciar", [&] { fila->Vaciar(); }},
      {"Vaciar", [&] { t.Vaciar(); }},
  };
  for (auto& [nombre, cambio] : cambios) {
    unsigned long long antes = t.GetModificaciones();
    t.GetCelda(0, 0);
    t.GetFila(0);
    EXPECT_EQ(t.GetModificaciones(), antes) << nombre;
    cambio();
    // Only growth is required, so one call may raise the count by more than one.
    EXPECT_GT(t.GetModificaciones(), antes) << nombre;
  }
}

TEST(CTabla, DumpPrintsOneLinePerColumn) {
  CTabla t;
  t.AgregarFilas(2);
  t.AgregarColumnas(2);
  t.SetCelda(0, 0, "0");
  t.SetCelda(1, 0, "e0");
  t.SetCelda(0, 1, "1");
  prueba::CapturaTraza traza;
  t.Mostrar();
#ifdef TRAMORA_TRAZA
  // The dump is turned on its side: each line holds one column, read down the rows. Cell (1, 1)
  // was never written, so the second line ends with an empty field.
  EXPECT_EQ(traza.Texto(), "Volcado tabla:\n|0\t|e0\t|\n|1\t|\t|\n");
#else
  EXPECT_EQ(traza.Texto(), "");
#endif
}

}  // namespace
