/*
 * Checks how a machine file is recognised and turned into a definition. TipoDeMaquina maps the
 * first line of a file to 1, 2, 3 or -1, and RecuperaDefinicion loads a file and fills a list
 * owned by the caller. Inputs are shared fixtures or small files written to a temporary folder,
 * and the resulting list is compared as a vector of strings.
 */
#include <gtest/gtest.h>

#include "comun/apoyo.h"
#include "modulo.h"
#include "tramora.h"

namespace {

using prueba::ComoVector;
using prueba::Llenar;
using prueba::RutaFixture;
using V = std::vector<std::string>;

// Blanks and a carriage return around the value are dropped, and a line without a colon is
// compared whole, so "Pila" gives 2. Case counts in the value, and "Tipo: a: Pila" gives -1
// because text after a later colon is not taken alone.
TEST(TipoDeMaquina, ComparesTheFirstLineValueExactly) {
  prueba::CarpetaTemporal carpeta;
  struct Caso {
    const char* texto;
    int tipo;
  } casos[] = {
      {"Tipo:  Pila  \nEstados: 0\n", 2},
      {"Pila", 2},
      {"pila\n", -1},
      {"Tipo: Finito\r\n", 1},
      {"Finito\n", 1},
      {"TIPO: Maquina de Turing\n", 3},
      {"TIPO: M\xE1quina de Turing\n", -1},
      {"Tipo: a: Pila\n", -1},
      {"\nTipo: Pila\n", -1},
      {"", -1},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TipoDeMaquina(carpeta.Escribir("m.txt", c.texto).c_str()), c.tipo)
        << c.texto;
}

TEST(RecuperaDefinicion, ReplacesTheCallersEntriesWithTheDefinition) {
  CStringList destino;
  Llenar(&destino, {"viejo", "otro"});
  RecuperaDefinicion(RutaFixture("docs/finito_q0q1.txt").c_str(), &destino);
  V d = ComoVector(destino);
  ASSERT_EQ(d.size(), 27u);
  EXPECT_EQ(d[0], "");
  EXPECT_EQ(d[1], "TIPO\t\t0 \n");
  EXPECT_EQ(d[22], "0\t1\ta\t\x80\n");
  EXPECT_EQ(d.back(), "#TRADUCCION \n");

  // The list still holds the 27 entries of the finite machine here, so the second call must also
  // clear what the first one left.
  RecuperaDefinicion(RutaFixture("docs/pila.txt").c_str(), &destino);
  d = ComoVector(destino);
  EXPECT_EQ(d[0], "");
  EXPECT_EQ(d[1], "TIPO\t\t1 \n");
  EXPECT_EQ(d.back(), "x|");
}

TEST(RecuperaDefinicion, LeavesTheCallersListAloneOnAnUnknownOrMissingFile) {
  prueba::CarpetaTemporal carpeta;
  CStringList destino;
  Llenar(&destino, {"viejo"});
  for (const char* texto : {"", "pila\nEstados: 1\n", "Tipo: Automata\n"}) {
    RecuperaDefinicion(carpeta.Escribir("m.txt", texto).c_str(), &destino);
    EXPECT_EQ(ComoVector(destino), (V{"viejo"}));
  }
  // The flag makes the test fail when nothing is thrown, as well as when the cause differs.
  bool lanzada = false;
  try {
    RecuperaDefinicion(carpeta.Archivo("no-existe.txt").c_str(), &destino);
  } catch (CFileException* e) {
    lanzada = e->m_cause == CFileException::fileNotFound;
    e->Delete();
  }
  EXPECT_TRUE(lanzada);
  EXPECT_EQ(ComoVector(destino), (V{"viejo"}));
}

// The definition reports what was read, not what the header announces: one Id line gives 1 state
// and 0 transitions despite counts of 2000000000.
TEST(RecuperaDefinicion, AHugeHeaderCountInATinyFileLoadsAtOnce) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Escribir(
      "m.txt",
      "Tipo: Pila\nEstados: 2000000000\nTransiciones: 2000000000\nT: Si\n"
      "A: 2000000000\nB: 2000000000\nP: 2000000000\nI: Z\nE:\nId: 1\n");
  CStringList destino;
  RecuperaDefinicion(ruta.c_str(), &destino);
  V d = ComoVector(destino);
  ASSERT_GT(d.size(), 5u);
  EXPECT_EQ(d[4], "ESTADOS\t\t1\n");
  EXPECT_EQ(d[6], "TRANSICIONES\t0\n");
  EXPECT_EQ(d[11], "TOPE_PILA\t\tZ\n");
}

}  // namespace
