// The class Automata: reading, saving, the model copied out, the expression
// of its language and its drawings.
// This file's external interface is EnlazarAutomata, declared in
// python/enlaces.h.
#include <pybind11/stl.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/dibujo.h"
#include "cli/servicios.h"
#include "expreg/generadorer.h"
#include "python/enlaces.h"
#include "visualaf/lectura.h"
#include "visualaf/visualaf.h"

namespace {

using Estado = std::tuple<int, std::string, bool, bool, std::pair<int, int>>;
using Transicion =
    std::tuple<int, std::string, std::string, std::vector<std::string>>;

std::unique_ptr<CAutomataPy> LeerArchivo(const py::object& ruta,
                                         bool* conDibujo) {
  const std::string bytes = Ruta(ruta);
  return std::unique_ptr<CAutomataPy>(EnBiblioteca([&] {
    CStringList lineas;
    LeerLineas(CString(bytes), &lineas);
    int dispuesto = 0;
    std::unique_ptr<CVisualAF> a(LeerAutomataFinito(&lineas, &dispuesto));
    if (!a)
      throw CErrorPython(CErrorPython::kArchivo,
                         "«" + Utf8Saneado(bytes) +
                             "» no es un autómata finito (su primera línea "
                             "no dice «Tipo: Finito»)");
    // A file with the whole drawing is kept as it was drawn; any other gets
    // the library's own layout until it is drawn.
    if (!dispuesto) a->Disponer();
    *conDibujo = dispuesto != 0;
    return new CAutomataPy(a.release());
  }));
}

std::vector<Estado> Estados(const CAutomataPy& a) {
  return EnBiblioteca([&] {
    std::vector<Estado> r;
    for (void* p : *a.Get()->GetEstados()) {
      auto* e = static_cast<CVisualEstado*>(p);
      r.emplace_back(e->id, AUtf8(e->nombre), e->esInicial != 0,
                     e->esFinal != 0,
                     std::make_pair(e->posicion.x, e->posicion.y));
    }
    return r;
  });
}

std::vector<Transicion> Transiciones(const CAutomataPy& a) {
  return EnBiblioteca([&] {
    std::vector<Transicion> r;
    CVisualAF* af = a.Get();
    for (void* p : *af->GetTransiciones()) {
      auto* t = static_cast<CVisualTransicion*>(p);
      CVisualEstado* origen = af->GetEstado(t->idOrigen);
      CVisualEstado* destino = af->GetEstado(t->idDestino);
      r.emplace_back(t->id, origen ? AUtf8(origen->nombre) : "",
                     destino ? AUtf8(destino->nombre) : "",
                     LineasUtf8(t->etiquetas));
    }
    return r;
  });
}

// The expression of the whole language; None for the empty language (an
// empty text would read back as the empty word).
std::optional<std::string> Expresion(const CAutomataPy& a,
                                     const std::string& formato,
                                     long long maximo) {
  if (formato != "suma" && formato != "producto")
    throw CErrorPython{
        CErrorPython::kValor,
        "formato: debe ser «suma» o «producto», no «" + formato + "»"};
  if (maximo <= 0)
    throw CErrorPython{CErrorPython::kValor,
                       "maximo: debe ser un número de bytes mayor que 0"};
  return EnBiblioteca([&]() -> std::optional<std::string> {
    CString e;
    const CString texto =
        formato == "suma" ? GeneradorER::kFormatoSuma : "S*U(T*(VS*U)*)*";
    GeneradorER::Opciones opciones;
    opciones.vacia = "\x80";
    // Symbols of several characters are written apart where they touch, so
    // that the text reads back in them.
    for (const CString& s : *a.Get()->GetAlfabeto())
      if (s.GetLength() > 1) opciones.separador = " ";
    if (!ExpresionDelLenguaje(a.Get(), texto, maximo, opciones, &e))
      throw CErrorPython{CErrorPython::kValor,
                         "la expresión de este autómata pasa de " +
                             std::to_string(maximo) +
                             " bytes; maximo permite una más larga"};
    if (e.IsEmpty()) return std::nullopt;
    // The empty word as the reader's other mark, as the host writes it.
    std::string r = AUtf8(e);
    for (size_t i = r.find("€"); i != std::string::npos; i = r.find("€", i))
      r.replace(i, std::strlen("€"), "ε");
    return r;
  });
}

// The automaton read, marked when it carries its own drawing.
py::object Leer(const py::object& ruta) {
  bool conDibujo = false;
  py::object a = py::cast(LeerArchivo(ruta, &conDibujo));
  a.attr("_dispuesto") = conDibujo;
  return a;
}

// Lays the automaton out again: Graphviz's layout when this build has it
// (or "graphviz", else ValueError), the library's own with "tramora".
std::string Redisponer(const CAutomataPy& a, const std::string& disposicion) {
  if (disposicion != "" && disposicion != "graphviz" &&
      disposicion != "tramora")
    throw CErrorPython(CErrorPython::kValor,
                       "disposicion: debe ser «graphviz» o «tramora», no «" +
                           disposicion + "»");
  return EnBiblioteca(
      [&] { return Disponer(a.Get(), kMaquinaFinita, disposicion); });
}

// The drawing in the format of the name's extension.
std::string Dibujo(const CAutomataPy& a, const char* nombre) {
  return EnBiblioteca([&] {
    try {
      return DibujoDeAutomata(a.Get(), nombre);
    } catch (const CErrorCli& e) {
      throw CErrorPython{CErrorPython::kEjecucion, e.mensaje};
    }
  });
}

constexpr char kDot[] = "dibujo.dot";
constexpr char kPng[] = "dibujo.png";
constexpr char kPdf[] = "dibujo.pdf";

template <const char* nombre>
py::bytes DibujoEn(const CAutomataPy& a) {
  return py::bytes(Dibujo(a, nombre));
}

}  // namespace

void EnlazarAutomata(py::module_& m) {
  // Open to attributes: the Python layer keeps the engine's form there.
  py::class_<CAutomataPy>(m, "Automata",
                          "A finite automaton (with empty moves), laid out "
                          "for drawing.",
                          py::dynamic_attr())
      .def_static("leer", &Leer, py::arg("ruta"),
                  "Reads a saved automaton (.QX) or a finite-automaton "
                  "machine file. A file with the whole drawing keeps it.")
      .def(
          "guardar",
          [](const CAutomataPy& a, const py::object& ruta) {
            const std::string bytes = Ruta(ruta);
            EnBiblioteca([&] { a.Get()->GrabarDescripcion(CString(bytes)); });
          },
          py::arg("ruta"),
          "Saves the description as a .QX file, whole or not at all.")
      .def_property_readonly("_estados", &Estados)
      .def_property_readonly("_transiciones", &Transiciones)
      .def_property_readonly(
          "alfabeto",
          [](const CAutomataPy& a) {
            return EnBiblioteca(
                [&] { return LineasUtf8(*a.Get()->GetAlfabeto()); });
          },
          "The symbols, in order of first use (\"\" is the empty word).")
      .def(
          "descripcion",
          [](const CAutomataPy& a) {
            return EnBiblioteca([&] {
              std::vector<std::string> lineas;
              a.Get()->EscribirDescripcion(
                  [&](const CString& l) { lineas.push_back(AUtf8(l)); });
              return lineas;
            });
          },
          "The lines of the description that guardar writes.")
      .def("expresion", &Expresion, py::arg("formato") = "suma",
           py::arg("maximo") = 1024 * 1024,
           "A regular expression of the language, by state elimination; "
           "None for the empty language. Stops with ValueError once the "
           "expressions being built pass `maximo` bytes.")
      .def(
          "svg", [](const CAutomataPy& a) { return Dibujo(a, "dibujo.svg"); },
          "The drawing as an SVG document.")
      .def("_disponer", &Redisponer, py::arg("disposicion"))
      .def(
          "dot", [](const CAutomataPy& a) { return Dibujo(a, kDot); },
          "The automaton as a Graphviz DOT graph (initial arrow, doubled "
          "circles for final states, ε labels).")
      .def("png", &DibujoEn<kPng>,
           "The drawing as PNG bytes (RuntimeError in a build without cairo).")
      .def("pdf", &DibujoEn<kPdf>,
           "The drawing as PDF bytes (RuntimeError in a build without cairo).");
}
