/*
 * Checks how written definitions of finite, pushdown and Turing machines are read into a
 * CMaquinaMotor, without running any of them. The bundled files go through RecuperaDefinicion and
 * LeerDefinicion, while handwritten texts go through prueba::LeerTexto, which first splits them
 * into one entry per line. Accepted definitions are checked by the fields they fill, refused ones
 * by a fragment of the error text. Errors number the entries from 1, blank ones included, so
 * adding or removing a line in the shared pieces of text shifts the numbers the cases expect.
 */
#include "motor/definicion.h"

#include <gtest/gtest.h>

#include <string>

#include "motor/maquinas.h"
#include "tramora.h"

namespace {

const std::string kEjemplos =
    std::string(TRAMORA_DIR_PRUEBAS) + "/../ejemplos/";

// Twelve entries, counting the empty first and third. They declare two states (0 and 1), one
// symbol, one transition and one final state, and sections appended to this header must match
// those counts unless a case means to break one.
const char kCabeceraFinita[] =
    "\nTIPO\t\t0 \n\nTRADUCTOR\t0\nESTADOS\t\t2\nALFABETO\t1\n"
    "TRANSICIONES\t1\nFINALES\t\t1\nTRADUCCION\t0\nCINTAS\t\t1\n"
    "INICIAL\t\t0\nMODULOS\t0\n";

TEST(Definicion, BundledMachinesAreRead) {
  for (const char* archivo :
       {"par_de_aes.finito", "complemento.finito", "anbn.pila", "copia.turing",
        "rebobinar.turing"}) {
    SCOPED_TRACE(archivo);
    CStringList d;
    RecuperaDefinicion(CString(kEjemplos + archivo), &d);
    CMaquinaMotor m;
    CString error;
    ASSERT_TRUE(LeerDefinicion(d, &m, &error)) << error.GetString();
    // With the request appended, as the exchange sends it.
    d.AddTail("EJECUTAR_MAQUINA\n");
    // A fresh machine, so the second reading owes nothing to what the first one left in m.
    CMaquinaMotor n;
    EXPECT_TRUE(LeerDefinicion(d, &n, &error)) << error.GetString();
  }
  CStringList d;
  RecuperaDefinicion(CString(kEjemplos + "copia.turing"), &d);
  CMaquinaMotor m;
  CString error;
  ASSERT_TRUE(LeerDefinicion(d, &m, &error));
  ASSERT_EQ(m.cintas.size(), 2u);
  // Asserted rather than expected, because the lines below index llamadas[0].
  ASSERT_EQ(m.llamadas.size(), 1u);
  EXPECT_EQ(m.llamadas[0].estados[0], 1);
  EXPECT_EQ(m.llamadas[0].estados[1], 2);
  EXPECT_EQ(m.llamadas[0].estados[2], -1);
  EXPECT_EQ(m.llamadas[0].argumentos, (std::vector<CString>{"Copia"}));
  EXPECT_EQ(m.modulos[0].archivo, "rebobinar.turing");
  // Rows: read group first, then (write, move) per tape.
  const CTransicionTuring& t = m.turing[2];
  // The first tape's head stays where it is while the second's moves one cell left.
  EXPECT_EQ(t.mueve, (std::vector<signed char>{0, -1}));
}

// Each malformed definition is refused with the entry it trips on.
TEST(Definicion, MalformedDefinitionsNameTheEntry) {
  const std::string f = kCabeceraFinita;
  // These are entries 13 to 17 after the header, so a transition appended next is entry 18, the
  // number several cases expect.
  const std::string cuerpo =
      "#ALFABETO:\na\n#CINTA ENTRADA \n0\n#TRANSICIONES \n";
  const std::string fin = "#FINALES:\n1\n#TRADUCCION ";
  struct Caso {
    std::string texto;
    const char* error;
  };
  // With two states declared, destination 2 falls outside 0..1; with one transition declared, a
  // second one is refused at entry 19. Where the alphabet section is left empty, entry 14 is the
  // next heading in the place of the promised symbol. The literal before D is split because D is a
  // hex digit and would otherwise be absorbed into the \xAB escape.
  const std::vector<Caso> casos = {
      {"", "TIPO"},
      {"\nTIPO\t\t5 \n", "TIPO"},
      {"\nTIPO\t\t0 \nESTADOS\t\tdos\n", "entrada 3: ESTADOS"},
      {"\nTIPO\t\t0 \nCOSA\t1\n", "entrada 3: palabra clave"},
      {"\nTIPO\t\t0 \nESTADOS\t\t999999999\nALFABETO\t0\nTRANSICIONES\t0\n"
       "FINALES\t\t0\nINICIAL\t\t0\n",
       "ESTADOS 999999999"},
      {f + cuerpo + "0\t2\ta\t\x80\n" + fin,
       "entrada 18: destino 2 fuera de 0..1"},
      {f + cuerpo + "-1\t1\ta\t\x80\n" + fin, "entrada 18: origen -1"},
      {f + cuerpo + "0\t1\ta\n" + fin, "entrada 18: una transici"},
      {f + cuerpo + fin,
       "#TRANSICIONES tiene 0 entradas y TRANSICIONES dice 1"},
      {f + cuerpo + "0\t1\ta\t\x80\n0\t1\ta\t\x80\n" + fin, "entrada 19"},
      {f + "#ALFABETO:\n#CINTA ENTRADA \n0\n", "entrada 14"},
      {f + cuerpo + "0\t1\ta\t\x80\n#FINALES:\n7\n#TRADUCCION ",
       "estado final 7"},
      {f + cuerpo + "0\t1\ta\t\x80\n", "termina antes de tiempo"},
      {f + cuerpo + "0\t1\ta\t\x80\n" + fin + "\nEJECUTAR_MAQUINA\nmas\n",
       "sobra"},
      {"\nTIPO\t\t0 \nESTADOS\t\t2\nALFABETO\t0\nTRANSICIONES\t0\n"
       "FINALES\t\t0\nINICIAL\t\t5\n",
       "INICIAL 5"},
      // Pushdown: a push count beyond the fields.
      {"\nTIPO\t\t1 \nESTADOS\t\t1\nALFABETO\t0\nTRANSICIONES\t1\n"
       "FINALES\t\t0\nTOPE_PILA\t\tZ\nINICIAL\t\t0\n#ALFABETO:\n"
       "#CINTA ENTRADA \n0\n#TRANSICIONES \n0\ta\tZ\t0\t5\tA\t0\t\n",
       "faltan s"},
      // Turing: an unknown move, a call to no listed submodule, a tape the
      // machine does not have, a self-call written wrong.
      {"\nTIPO\t\t2 \nESTADOS\t\t1\nALFABETO\t0\nTRANSICIONES\t1\n"
       "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\n#CINTAS:\nC\t0\n"
       "#TRANSICIONES \n0\t0\ta\tb\tR\t\n",
       "movimiento \xABR\xBB"},
      {"\nTIPO\t\t2 \nESTADOS\t\t1\nALFABETO\t0\nTRANSICIONES\t1\n"
       "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\n#CINTAS:\nC\t0\n"
       "#TRANSICIONES \n0\t@M(0,0,(C))\ta\tb\tN\t\n#FINALES:\n0\n"
       "#TRADUCCION \n#MODULOS",
       "entrada 13: la llamada nombra el subm"},
      {"\nTIPO\t\t2 \nESTADOS\t\t1\nALFABETO\t0\nTRANSICIONES\t1\n"
       "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t1\n#ALFABETO:\n#CINTAS:\nC\t0\n"
       "#TRANSICIONES \n0\t@M(0,0,(D))\ta\tb\tN\t\n",
       "la cinta \xAB"
       "D\xBB"},
      {"\nTIPO\t\t2 \nESTADOS\t\t1\nALFABETO\t0\nTRANSICIONES\t1\n"
       "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t1\n#ALFABETO:\n#CINTAS:\nC\t0\n"
       "#TRANSICIONES \n0\t@M(0,0\ta\tb\tN\t\n",
       "se esperaba @Nombre"},
      {"\nTIPO\t\t2 \nESTADOS\t\t1\nALFABETO\t0\nTRANSICIONES\t0\n"
       "CINTAS\t\t2\nINICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\n#CINTAS:\nC\t3\na\n",
       "menos celdas"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    CMaquinaMotor m;
    CString error;
    EXPECT_FALSE(prueba::LeerTexto(c.texto, &m, &error));
    // The fragment only has to occur somewhere in the error, so the wording around it can change
    // without breaking the case.
    EXPECT_NE(error.Find(c.error), -1) << error.GetString();
  }
}

TEST(Definicion, LenientReadings) {
  // An empty line of a Turing file (a column of empty cells) is skipped,
  // and a blank cell reads as the blank.
  CMaquinaMotor m;
  CString error;
  // The header declares two transitions and the empty row counts as one of them, although only the
  // other is kept.
  ASSERT_TRUE(prueba::LeerTexto(
      "\nTIPO\t\t2 \nESTADOS\t\t1\nALFABETO\t0\nTRANSICIONES\t2\n"
      "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\n"
      "#CINTAS:\nC\t0\n#TRANSICIONES \n0\t0\t \t\x80\tD\t\n"
      "-1\t\t\t\t\t\n#FINALES:\n-1\n#TRADUCCION \n#MODULOS",
      &m, &error))
      << error.GetString();
  ASSERT_EQ(m.turing.size(), 1u);
  EXPECT_EQ(m.turing[0].lee[0], kSimboloVacio);
  EXPECT_EQ(m.FinalTuring(), -1);
  // Symbols are compared trimmed; "€" on the input tape is no symbol.
  CMaquinaMotor f;
  // The same symbol is spelled " a " in the alphabet, "a " in the transition and "a" on the tape.
  // Text after #TRADUCCION is accepted here even though the header gives TRADUCCION 0.
  ASSERT_TRUE(
      prueba::LeerTexto(std::string(kCabeceraFinita) +
                            "#ALFABETO:\n a \n#CINTA ENTRADA \n2\na\n\x80\n"
                            "#TRANSICIONES \n0\t1\ta \t\x80\n#FINALES:\n1\n"
                            "#TRADUCCION \nx|y|",
                        &f, &error))
      << error.GetString();
  // Comparing ids shows that the different spellings became one symbol.
  EXPECT_EQ(f.alfabeto, (std::vector<int>{f.finitas[0].simbolo}));
  // The tape declares two cells but yields one symbol: the \x80 cell counts towards the 2 and is
  // then dropped.
  EXPECT_EQ(f.entrada, (std::vector<int>{f.finitas[0].simbolo}));
}

}  // namespace
