/*
 * Exercises CCinta, a tape kept as a list of cell strings plus a head position that moves
 * independently of the cells. Paso combines a write at the head with a move, while the other calls
 * change the cells or the head alone. The tests therefore check both after each kind of change,
 * including heads at zero and past the last cell.
 */
#include "docs/cinta.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comun/apoyo.h"

namespace {

using V = std::vector<std::string>;

TEST(CCinta, NewTapeIsEmptyWithTheHeadAtZero) {
  CCinta c("C1");
  EXPECT_EQ(c.GetNombre(), "C1");
  EXPECT_EQ(c.GetPosicion(), 0);
  EXPECT_EQ(c.CantidadCeldas(), 0);
  EXPECT_EQ(c.Leer(), "");
  EXPECT_EQ(c.GetCelda(0), "");
  EXPECT_EQ(c.ToString(), "<<Vacio>>");
}

// The first two steps put a in cell 0 and b in cell 1, leaving the head at 2. The third appends c
// there and moves left, so the head ends at 1, over b.
TEST(CCinta, PasoWritesFirstThenMoves) {
  CCinta c("C");
  c.Paso("D", "a");
  c.Paso("D", "b");
  c.Paso("I", "c");
  EXPECT_EQ(prueba::ComoVector(c.GetCeldas()), (V{"a", "b", "c"}));
  EXPECT_EQ(c.GetPosicion(), 1);
  EXPECT_EQ(c.Leer(), "b");
  EXPECT_EQ(c.ToString(), "a b c");
  // Only the exact move words move the head.
  for (const char* quieto : {"d", "i", "", "DD", "R"}) {
    // The write happens even when the move word is not recognised, so cell 1 becomes z while the
    // head stays.
    c.Paso(quieto, "z");
    EXPECT_EQ(c.GetPosicion(), 1) << quieto;
  }
  EXPECT_EQ(prueba::ComoVector(c.GetCeldas()), (V{"a", "z", "c"}));
}

TEST(CCinta, HeadNeverGoesBelowZero) {
  CCinta c("C");
  c.MoverIzquierda();
  EXPECT_EQ(c.GetPosicion(), 0);
  // The write goes to cell 0 before the move, and the move left is then held at 0.
  c.Paso("I", "a");
  EXPECT_EQ(c.GetPosicion(), 0);
  c.SetPosicion(-4);
  EXPECT_EQ(c.GetPosicion(), 0);
  EXPECT_EQ(c.Leer(), "a");
}

// The tape grows only at its end: writing two or more cells past the end, or
// past the end of an empty tape, changes nothing.
TEST(CCinta, WritesOnlyInsideOrJustPastTheEnd) {
  struct Caso {
    V celdas;
    int posicion;
    V despues;
  } casos[] = {
      {{}, 0, {"x"}},
      {{}, 1, {}},
      {{"a", "b"}, 2, {"a", "b", "x"}},
      {{"a", "b"}, 3, {"a", "b"}},
      {{"a", "b"}, 1, {"a", "x"}},
      {{"a", "b"}, 0, {"x", "b"}},
  };
  for (const Caso& caso : casos) {
    CCinta c("C");
    CStringList l;
    prueba::Llenar(&l, caso.celdas);
    c.SetCeldas(l);
    // A position past the end is accepted as it is; only Escribir compares it with the number of
    // cells.
    c.SetPosicion(caso.posicion);
    c.Escribir("x");
    EXPECT_EQ(prueba::ComoVector(c.GetCeldas()), caso.despues)
        << caso.celdas.size() << " @ " << caso.posicion;
    EXPECT_EQ(c.GetPosicion(), caso.posicion);
  }
}

// Two steps leave the head at 2, where a write would still append. One more move takes it to 3,
// beyond the two cells, so reading gives an empty string and the write is dropped.
TEST(CCinta, MovingRightPastTheEndReadsEmpty) {
  CCinta c("C");
  c.Paso("D", "a");
  c.Paso("D", "b");
  c.MoverDerecha();
  EXPECT_EQ(c.GetPosicion(), 3);
  EXPECT_EQ(c.Leer(), "");
  c.Escribir("x");
  EXPECT_EQ(prueba::ComoVector(c.GetCeldas()), (V{"a", "b"}));
}

TEST(CCinta, SetCeldasVaciarReiniciarAndClonar) {
  CCinta c("C");
  CStringList l;
  prueba::Llenar(&l, {"a", "", "c"});
  // Set while the tape is still empty, to show that SetCeldas replaces the cells without touching
  // the head.
  c.SetPosicion(2);
  c.SetCeldas(l);
  l.RemoveAll();  // the tape holds copies
  EXPECT_EQ(prueba::ComoVector(c.GetCeldas()), (V{"a", "", "c"}));
  EXPECT_EQ(c.GetPosicion(), 2);
  // The empty middle cell keeps its place, so its two separators stand side by side.
  EXPECT_EQ(c.ToString(), "a  c");

  // The caller owns the clone. The write to c below lands in cell 2 and must not show in the copy.
  std::unique_ptr<CCinta> copia(c.Clonar());
  c.Escribir("z");
  EXPECT_EQ(copia->GetNombre(), "C");
  EXPECT_EQ(copia->GetPosicion(), 2);
  EXPECT_EQ(prueba::ComoVector(copia->GetCeldas()), (V{"a", "", "c"}));

  c.Vaciar();
  EXPECT_EQ(c.CantidadCeldas(), 0);
  EXPECT_EQ(c.GetPosicion(), 2);
  c.Reiniciar();
  EXPECT_EQ(c.GetPosicion(), 0);
}

// The head ends at 1, so one space precedes the caret. Cells are dumped without separators, unlike
// in ToString, and nothing is written unless TRAMORA_TRAZA is defined.
TEST(CCinta, DumpPutsTheCaretUnderTheHead) {
  CCinta c("Cinta");
  c.Paso("D", "a");
  c.Paso("D", "b");
  c.Paso("I", "c");
  prueba::CapturaTraza traza;
  c.Mostrar();
#ifdef TRAMORA_TRAZA
  EXPECT_EQ(traza.Texto(), "Cinta\nabc\n ^\n");
#else
  EXPECT_EQ(traza.Texto(), "");
#endif
}

}  // namespace
