// Machine files: the textual definition that an execution engine runs, and
// the pictures of pushdown automata and Turing machines.
// This file's external interface is EnlazarMaquinas, declared in
// python/enlaces.h.
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "cli/comandos.h"
#include "cli/dibujo.h"
#include "docs/vista.h"
#include "python/enlaces.h"
#include "visualaf/visualaf.h"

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

// The picture of a pushdown automaton or Turing machine file, in the format
// of the name's extension, laid out as Disponer lays it out.
py::bytes DibujoDeMaquina(const py::object& ruta, const std::string& nombre,
                          const std::string& disposicion) {
  const std::string bytes = Ruta(ruta);
  return py::bytes(EnBiblioteca([&] {
    int tipo = -1;
    std::unique_ptr<CVisualAF> a(LeerMaquinaVisual(CString(bytes), &tipo));
    if (!a)
      throw CErrorPython(CErrorPython::kValor,
                         "«" + Utf8Saneado(bytes) +
                             "» no es un autómata de pila ni una máquina de "
                             "Turing");
    const CTipoMaquina clase = tipo == 2 ? kMaquinaPila : kMaquinaTuring;
    Disponer(a.get(), clase, disposicion);
    try {
      return Dibujo(a.get(), clase, nombre);
    } catch (const CErrorCli& e) {
      throw CErrorPython(CErrorPython::kEjecucion, e.mensaje);
    }
  }));
}

}  // namespace

void EnlazarMaquinas(py::module_& m) {
  m.def("_dibujo_de_maquina", &DibujoDeMaquina, py::arg("ruta"),
        py::arg("nombre"), py::arg("disposicion"));
  m.def("_definicion", &Definicion, py::arg("ruta"),
        "The textual definition of a finite-automaton, pushdown-automaton or "
        "Turing-machine file (a .QX file too), entry by entry; a Turing "
        "machine's submodules are read from files beside it.");
}
