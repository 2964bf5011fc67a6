/*
 * Checks RecuperaDefinicion, which turns a machine file into the list of text entries a processor
 * works from. The Recuperar helper hands it a list that already holds a stale entry, so the size
 * and content checks also show that old entries are dropped. The tests then look at the result by
 * machine kind, against a definition built directly from the loaded document, and with submodules
 * that cannot be read as plain files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "docs/docturing.h"
#include "procesadores/procesador.h"
#include "tramora.h"
#include "turing/apoyo_turing.h"

namespace {

using V = std::vector<std::string>;

V Recuperar(const std::string& ruta) {
  // This must be a named object, since a temporary would be destroyed before RecuperaDefinicion
  // runs.
  prueba::EnCarpeta en(prueba::CarpetaTuring());
  CStringList destino;
  prueba::Llenar(&destino, {"viejo"});
  RecuperaDefinicion(ruta.c_str(), &destino);
  return prueba::ComoVector(destino);
}

// Each kind of file gets its own document and processor.
TEST(RecuperaDefinicion, AllThreeMachineKinds) {
  struct Caso {
    const char* archivo;
    const char* tipo;
    size_t entradas;
  } casos[] = {
      {"sub_finito.txt", "TIPO\t\t0 \n", 25},
      {"sub_pila.txt", "TIPO\t\t1 \n", 25},
      {"una_cinta.mt", "TIPO\t\t2 \n", 30},
      {"tres_cintas.mt", "TIPO\t\t2 \n", 34},
  };
  for (const Caso& c : casos) {
    V d = Recuperar(c.archivo);
    ASSERT_EQ(d.size(), c.entradas) << c.archivo;
    EXPECT_EQ(d[0], "") << c.archivo;
    EXPECT_EQ(d[1], c.tipo) << c.archivo;
  }
}

// The caller's list holds exactly what the document's processor builds.
TEST(RecuperaDefinicion, TuringFileGivesTheDocumentsDefinition) {
  for (const char* archivo :
       {"una_cinta.mt", "dos_cintas.mt", "tres_cintas.mt"}) {
    auto doc = prueba::CargarTuring(archivo);
    doc->GenerarDefinicion();
    EXPECT_EQ(Recuperar(archivo),
              prueba::ComoVector(doc->GetProcesador()->GetDefinicion()))
        << archivo;
  }
}

// A submodule named by the file that is a directory or a pipe does not hold
// the retrieval up.
TEST(RecuperaDefinicion, SubmodulesThatAreNoRegularFiles) {
  prueba::CarpetaTemporal carpeta;
  std::string tuberia = carpeta.Archivo("tuberia");
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
  // a regression would hang the test.
  ASSERT_EQ(::mkfifo(tuberia.c_str(), 0600), 0);
  std::string ruta = carpeta.Escribir(
      "m.mt", prueba::Texto({"Tipo: Maquina de Turing", "0", "1", "0", "0", "",
                             "", "", "", "0\tq0\tq0", "", "Final: q0", "", "2",
                             "D\t" + carpeta.Ruta(), "P\t" + tuberia}));
  V d = Recuperar(ruta);
  // 16 header entries, six section headings, one transition, one final state and two submodules.
  ASSERT_EQ(d.size(), 26u);
  EXPECT_EQ(d[15], "MODULOS\t2\n");
  EXPECT_EQ(V(d.end() - 3, d.end()),
            (V{"#MODULOS\n", "D\t" + carpeta.Ruta(), "P\t" + tuberia}));
}

}  // namespace
