// A program outside the project that uses the installed library.
#include <tramora/tramora.h>

#include <cstdio>

int main() {
  CString t("a\tb\tc");
  if (GetToken(1, t) != "b" || CantidadToken(t) != 3) return 1;
  Token k(SIMBOLO, "x");
  if (k.ToString() != "SIMBOLO: x") return 1;
  std::printf("Tramora %s\n", VersionTramora());
  return 0;
}
