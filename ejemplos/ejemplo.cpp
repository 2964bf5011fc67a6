// A small program over the library's module frame and tokens.
#include <cstdio>

#include "tramora.h"

int main() {
  CString campos("q0\ta\tq1");
  std::printf("Tramora %s\n", VersionTramora());
  std::printf("campos: %d, segundo: %s\n", CantidadToken(campos),
              GetToken(1, campos).GetString());
  std::printf("reemplazo: %s\n",
              Cp1252AUtf8(SetToken(campos, 1, "b")).c_str());
  Token t(VACIO, "");
  std::printf("vacío: %s\n", Cp1252AUtf8(t.ToString()).c_str());
  return 0;
}
