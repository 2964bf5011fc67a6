// The set-up scripts' steps: one line each, the output kept in a log that a
// failure names, and the failing step's exit code.
#include <gtest/gtest.h>

#include <string>

#include "apoyo_cli.h"
#include "comun/apoyo.h"

namespace prueba {
namespace {

TEST(Guiones, UnaLineaPorPasoYElRegistroAlFallar) {
  CarpetaTemporal carpeta;
  const std::string salida = carpeta.Archivo("salida.txt");
  const std::string guion = carpeta.Escribir(
      "guion.sh",
      "raiz='" + carpeta.Ruta() +
          "'\n. '" TRAMORA_DIR_FUENTE
          "/scripts/pasos.sh'\n"
          "paso uno 'Primer paso' sh -c 'echo mucho; echo ruido >&2'\n"
          "paso dos 'Segundo paso' sh -c 'echo antes; echo roto >&2; exit 5'\n"
          "echo no llega\n");
  const int codigo = Sistema("bash '" + guion + "' >'" + salida + "' 2>&1");
  EXPECT_EQ(codigo, 5);
  const std::string registro = carpeta.Ruta() + "/build/registros/dos.log";
  EXPECT_EQ(LeerArchivo(salida),
            "Primer paso... hecho\n"
            "Segundo paso... fall\xC3\xB3 (c\xC3\xB3"
            "digo 5)\n"
            "  Registro completo: " +
                registro +
                "\n"
                "  Sus \xC3\xBAltimas l\xC3\xADneas:\n"
                "  | antes\n"
                "  | roto\n");
  EXPECT_EQ(LeerArchivo(registro), "antes\nroto\n");
  EXPECT_EQ(LeerArchivo(carpeta.Ruta() + "/build/registros/uno.log"),
            "mucho\nruido\n");
}

}  // namespace
}  // namespace prueba
