// The class Expresion: typed text read by the host's expression reader into
// a parse tree, and the automaton of the tree.
// This file's external interface is EnlazarExpresion, declared in
// python/enlaces.h.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/comandos.h"
#include "cli/lector.h"
#include "expreg/ptreetoken.h"
#include "python/enlaces.h"
#include "visualaf/visualaf.h"

namespace {

// Serves as the Python constructor through py::init, which takes over the returned pointer.
// Failure is always an exception, never a null object.
std::unique_ptr<CExpresionPy> Crear(
    const std::string& texto,
    const std::optional<std::vector<std::string>>& alfabeto) {
  return std::unique_ptr<CExpresionPy>(EnBiblioteca([&] {
    // Without an alphabet the reader gets an empty symbol list; a given one goes first through
    // AlfabetoDeUsuario.
    CLectorExpresion lector(alfabeto
                                ? AlfabetoDeUsuario(*alfabeto, "alfabeto", true)
                                : std::vector<CString>());
    CErrorLectura error;
    PTreeToken* arbol = lector.Leer(texto, &error);
    if (!arbol) {
      // The column counts from 0 and the message from 1, so a failure at column 0 reads as
      // character 1. Senalar and the columna field receive the value counted from 0.
      CErrorPython e(CErrorPython::kExpresion,
                     "expresión mal formada, en el carácter " +
                         std::to_string(error.columna + 1) + ": " +
                         error.mensaje + "\n" +
                         CLectorExpresion::Senalar(texto, error.columna));
      e.columna = error.columna;
      throw e;
    }
    // From here the wrapper owns the tree and will destroy it under the library's lock.
    return new CExpresionPy(arbol);
  }));
}

std::unique_ptr<CAutomataPy> Automata(const CExpresionPy& e, int desde) {
  return std::unique_ptr<CAutomataPy>(EnBiblioteca([&] {
    // GetAutomata works on this local, so desde keeps its value whatever the call does with n.
    int n = desde;
    // Held by a smart pointer until it is wrapped, so an exception from Disponer does not leak the
    // automaton. Laying it out before wrapping keeps the rule that a CAutomataPy always has a
    // layout.
    std::unique_ptr<CVisualAF> a(e.Get()->GetAutomata(n));
    if (!a)
      throw CErrorPython{CErrorPython::kValor,
                         "la expresión no da ningún autómata"};
    a->Disponer();  // the library's own layout until it is drawn
    return new CAutomataPy(a.release());
  }));
}

}  // namespace

// The automata method returns a CAutomataPy, so EnlazarAutomata must have registered that class
// before Python calls it.
void EnlazarExpresion(py::module_& m) {
  py::class_<CExpresionPy>(m, "Expresion",
                           "A regular expression: + sum, * star, ( ) "
                           "group, juxtaposition concatenates; € or ε (or "
                           "an empty operand) is the empty word.")
      .def(py::init(&Crear), py::arg("texto"), py::arg("alfabeto") = py::none(),
           "Reads the text; with an alphabet, every run of characters is cut "
           "into its symbols. ErrorExpresion (a ValueError) says where a "
           "malformed text fails.")
      .def_property_readonly(
          "texto",
          [](const CExpresionPy& e) {
            // The text is printed from the tree on each access, so it may differ from what the
            // user typed.
            return EnBiblioteca([&] { return AUtf8(e.Get()->ToString()); });
          },
          "The expression as the library prints it.")
      .def("automata", &Automata, py::arg("desde") = 0,
           "The finite automaton with empty moves of the expression, its "
           "states named from 'e <desde>' on, laid out.");
}
