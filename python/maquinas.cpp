// Machine files: the textual definition that an execution engine runs.
// This file's external interface is EnlazarMaquinas, declared in
// python/enlaces.h.
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "cli/comandos.h"
#include "python/enlaces.h"

namespace {

std::vector<std::string> Definicion(const py::object& ruta) {
  const std::string bytes = Ruta(ruta);
  // The reading works in the machine's folder for a moment (its submodules
  // are named relative to it): no other Python code runs meanwhile.
  return EnBibliotecaConGil([&] {
    CStringList definicion;
    DefinicionDeArchivo(bytes, &definicion, nullptr);
    return LineasUtf8(definicion);
  });
}

}  // namespace

void EnlazarMaquinas(py::module_& m) {
  m.def("_definicion", &Definicion, py::arg("ruta"),
        "The textual definition of a finite-automaton, pushdown-automaton or "
        "Turing-machine file (a .QX file too), entry by entry; a Turing "
        "machine's submodules are read from files beside it.");
}
