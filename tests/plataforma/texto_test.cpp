// The shared line reader, number parser and field scanners.
#include "plataforma/texto.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "comun/apoyo.h"

namespace {

TEST(Texto, LabelIsTheTrimmedTextBeforeTheFirstColon) {
  EXPECT_EQ(EtiquetaDeLinea("\t\tPosici\xF3n: (1, 2)"), "Posici\xF3n");
  EXPECT_EQ(EtiquetaDeLinea(" a : b: c"), "a");
  EXPECT_EQ(EtiquetaDeLinea("sin dos puntos"), "");
}

TEST(Texto, NumberReportsHowFarItsDigitsReach) {
  struct Caso {
    const char* texto;
    int valor;
    int usados;
  } casos[] = {{" 12, 3)", 12, 3},
               {"-7", -7, 2},
               {"+", 0, -1},
               {"x1", 0, -1},
               {"", 0, -1},
               {"\t99999999999)", INT_MAX, 12},
               {"-99999999999", INT_MIN, 12}};
  for (const Caso& c : casos) {
    int usados = 0;
    EXPECT_EQ(EnteroDeTexto(c.texto, &usados), c.valor) << c.texto;
    EXPECT_EQ(usados, c.usados) << c.texto;
  }
}

// The same text read from a file and from a list of its lines gives the
// same readings, line kinds, look-ahead and end included.
TEST(Texto, ListAndFileReadTheSame) {
  const std::vector<std::string> lineas = {"Tipo: Finito", "N: 3x", "F: Si",
                                           "  crudo ", "Posici\xF3n: (1, 2)"};
  std::string bytes;
  for (const std::string& l : lineas) bytes += l + "\n";
  prueba::CarpetaTemporal carpeta;
  CFile archivo(carpeta.Escribir("l.txt", bytes).c_str(), CFile::modeRead);
  CArchive ar(&archivo, CArchive::load);
  CStringList lista;
  prueba::Llenar(&lista, lineas);
  CLectorLineas deArchivo(&ar), deLista(&lista);

  for (CLectorLineas* r : {&deArchivo, &deLista}) {
    EXPECT_EQ(r->Mirar(), "Tipo: Finito");
    EXPECT_EQ(r->LeerValor(), "Finito");
    EXPECT_EQ(r->LeerNumero(), 3);
    EXPECT_TRUE(r->LeerBandera());
    EXPECT_EQ(r->LeerRecortada(), "crudo");
    EXPECT_TRUE(r->QuedanLineas());
    EXPECT_EQ(EtiquetaDeLinea(r->Mirar()), "Posici\xF3n");
    EXPECT_EQ(r->LeerCruda(), "Posici\xF3n: (1, 2)");
    EXPECT_FALSE(r->QuedanLineas());
    EXPECT_EQ(r->Mirar(), "");
    EXPECT_EQ(r->LeerCruda(), "");
    EXPECT_EQ(r->BytesLeidos(), static_cast<long long>(bytes.size()));
  }
  EXPECT_EQ(deArchivo.Posicion(), nullptr);
  EXPECT_EQ(deLista.NombreArchivo(), "");
}

// Reading a list tells the position of each next line, so that a caller can
// remove the lines it read.
TEST(Texto, ListPositionIsTheNextLines) {
  CStringList lista;
  prueba::Llenar(&lista, {"a", "b"});
  CLectorLineas r(&lista);
  POSITION b = lista.GetTailPosition();
  r.Ignorar();
  r.Mirar();  // looking ahead does not move it
  EXPECT_EQ(r.Posicion(), b);
  r.Ignorar();
  EXPECT_EQ(r.Posicion(), nullptr);
}

TEST(Texto, TabFieldsKeepTheEmptyOnes) {
  struct Caso {
    const char* texto;
    std::vector<std::string> campos;
  } casos[] = {{"", {""}},
               {"a", {"a"}},
               {"a\t\tb\t", {"a", "", "b", ""}},
               {"\tx", {"", "x"}}};
  for (const Caso& c : casos) {
    std::vector<std::string> r;
    for (const CString& t : CamposTab(c.texto)) r.push_back(t.Std());
    EXPECT_EQ(r, c.campos) << c.texto;
  }
}

TEST(Texto, TabTokensAreRunsOfNonTabs) {
  struct Caso {
    const char* texto;
    std::vector<std::string> tokens;
  } casos[] = {{"", {}},
               {"\t\t", {}},
               {"a", {"a"}},
               {"\ta\t\tb c\t", {"a", "b c"}},
               {"x\ty\tz", {"x", "y", "z"}}};
  for (const Caso& c : casos) {
    std::vector<std::string> r;
    for (const CString& t : TokensTab(c.texto)) r.push_back(t.Std());
    EXPECT_EQ(r, c.tokens) << c.texto;
  }
  CString texto("a"), t("previo");
  CTokensTab tokens(texto);
  EXPECT_TRUE(tokens.Siguiente(&t));
  EXPECT_FALSE(tokens.Siguiente(&t));
  EXPECT_EQ(t, "");  // a scan past the end leaves the token empty
}

}  // namespace
