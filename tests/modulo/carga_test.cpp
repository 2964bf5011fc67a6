#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "comun/apoyo.h"
#include "tramora.h"

namespace {

// Loads and unloads the shared library with the process's standard error
// sent to a file, where the trace goes when the environment asks for it.
TEST(ModuloTest, LoadAndUnloadWriteTheirTraceLines) {
#ifndef TRAMORA_TRAZA
  GTEST_SKIP() << "release build: no trace";
#endif
  prueba::CarpetaTemporal dir;
  std::string ruta = dir.Archivo("stderr.txt");
  int archivo = ::open(ruta.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(archivo, 0);
  int guardado = ::dup(2);
  ::dup2(archivo, 2);
  ::setenv("TRAMORA_TRAZA", "1", 1);
  void* h = ::dlopen(TRAMORA_BIBLIOTECA, RTLD_NOW | RTLD_LOCAL);
  const char* error = h ? nullptr : ::dlerror();
  int cerrado = h ? ::dlclose(h) : -1;
  ::unsetenv("TRAMORA_TRAZA");
  ::dup2(guardado, 2);
  ::close(guardado);
  ::close(archivo);
  ASSERT_NE(h, nullptr) << error;
  EXPECT_EQ(cerrado, 0);
  EXPECT_EQ(prueba::LeerArchivo(ruta),
            "Tramora.DLL Initializing!\nTramora.DLL Terminating!\n");
}

}  // namespace
