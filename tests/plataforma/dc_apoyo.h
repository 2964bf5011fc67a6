// Checks of the files that the drawing surfaces write, shared by the tests
// of the surfaces and of the automaton's drawing.
#ifndef TRAMORA_TESTS_PLATAFORMA_DC_APOYO_H_
#define TRAMORA_TESTS_PLATAFORMA_DC_APOYO_H_

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if defined(TRAMORA_CON_CAIRO)
#include <cairo.h>
#endif

namespace prueba {

inline bool HayXmllint() {
  return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

// True when xmllint reads the file as well-formed XML.
inline bool XmlBienFormado(const std::string& ruta) {
  std::string orden = "xmllint --noout '" + ruta + "' 2>&1";
  return std::system(orden.c_str()) == 0;
}

inline unsigned Grande32(const std::string& b, size_t i) {
  return (unsigned(static_cast<unsigned char>(b[i])) << 24) |
         (unsigned(static_cast<unsigned char>(b[i + 1])) << 16) |
         (unsigned(static_cast<unsigned char>(b[i + 2])) << 8) |
         unsigned(static_cast<unsigned char>(b[i + 3]));
}

// A PNG's signature and its IHDR size; false when the bytes are no PNG.
inline bool TamanoPng(const std::string& b, unsigned* ancho, unsigned* alto) {
  if (b.size() < 33 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      b.compare(12, 4, "IHDR") != 0)
    return false;
  *ancho = Grande32(b, 16);
  *alto = Grande32(b, 20);
  return b.compare(b.size() - 8, 4, "IEND") == 0;
}

// Cairo and fontconfig keep process-wide caches of fonts that the leak
// checker reports at exit; a test program that draws text through cairo
// releases them once every test ran. fontconfig is reached through cairo,
// which loaded it.
class LiberarCachesCairo : public ::testing::Environment {
 public:
  void TearDown() override {
#if defined(TRAMORA_CON_CAIRO)
    cairo_debug_reset_static_data();
    if (void* fin = ::dlsym(RTLD_DEFAULT, "FcFini"))
      reinterpret_cast<void (*)()>(fin)();
#endif
  }
};

}  // namespace prueba

#endif  // TRAMORA_TESTS_PLATAFORMA_DC_APOYO_H_
