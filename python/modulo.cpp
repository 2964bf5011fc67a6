// The extension module `tramora._tramora`; the package `tramora` re-exports
// it with its Python layer.
// This file's external interface is the module's entry point.
#include "python/enlaces.h"
#include "tramora.h"

PYBIND11_MODULE(_tramora, m) {
  m.doc() = "Tramora's library, seen from Python (text in and out as str).";
  m.attr("__version__") = VersionTramora();
  RegistrarErrores(m);
  EnlazarAutomata(m);
  EnlazarExpresion(m);
  EnlazarAlfabeto(m);
  EnlazarMaquinas(m);
  EnlazarEjecucion(m);
  EnlazarOperaciones(m);
}
