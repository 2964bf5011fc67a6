// Operations on automata: subset construction, minimisation, complement,
// products, and the decisions on languages (==, <=, a word that tells two
// automata apart, the first words, the counts by length).
// This file's external interface is EnlazarOperaciones, declared in
// python/enlaces.h.
#include "operaciones/operaciones.h"

#include <pybind11/operators.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "python/enlaces.h"
#include "visualaf/visualaf.h"

namespace {

// Raised for what an operation reports instead of a result.
[[noreturn]] void Fallo(int estado, long long limite) {
  // Only kLimiteAlcanzado becomes a RuntimeError, since a larger limit may let the same call
  // finish; every other state that arrives here is reported as a ValueError about the automaton
  // itself.
  if (estado == kLimiteAlcanzado)
    throw CErrorPython(CErrorPython::kEjecucion,
                       "se alcanzó el límite de " + std::to_string(limite) +
                           " estados sin terminar; limite permite más");
  throw CErrorPython(
      CErrorPython::kValor,
      "una transición del autómata nombra un estado que no existe");
}

// The options of a call; extra: symbols added to the alphabet.
struct COpciones {
  COpcionesAF af;
  CStringList extra;
  COpciones(long long limite, bool completo, bool renombrar,
            const std::vector<std::string>& alfabeto) {
    // Checked first, so a limit of 0 or below is a ValueError before any symbol is converted or
    // the library's lock is taken; 1 is the smallest value that passes.
    if (limite <= 0)
      throw CErrorPython(CErrorPython::kValor,
                         "limite: debe ser un número de estados mayor que 0");
    af.limite = limite;
    af.completo = completo;
    af.renombrar = renombrar;
    for (const CString& s : A1252(alfabeto, "alfabeto")) extra.AddTail(s);
    // af points into this same object, so a copy of COpciones would still refer to the original's
    // list. Keep the object alive and pass it by reference until the operation has returned, as
    // Resultado does. With no extra symbols the pointer keeps its default.
    if (!extra.IsEmpty()) af.alfabeto = &extra;
  }
};

// A new automaton from an operation, laid out.
template <typename F>
std::unique_ptr<CAutomataPy> Resultado(const COpciones& o, F operacion) {
  // The lambda returns a raw pointer and the unique_ptr is formed outside, after the lock is
  // released and the GIL is back. The operation runs before this function returns, so callables
  // may capture the caller's locals by reference.
  return std::unique_ptr<CAutomataPy>(EnBiblioteca([&] {
    int estado = kOperacionHecha;
    std::unique_ptr<CVisualAF> r(operacion(&estado));
    // A null result is the sign of failure, with the reason in estado. Fallo does not return, so r
    // is valid below.
    if (!r) Fallo(estado, o.af.limite);
    r->Disponer();  // the library's own layout until it is drawn
    // release gives up r's ownership, so the automaton is not deleted when the lambda ends and the
    // wrapper can hold it.
    return new CAutomataPy(r.release());
  }));
}

// Symbols are joined without a separator, so the cuts {"ab"} and {"a", "b"} both give "ab"; the
// empty word gives "". Compare or measure words as CPalabraAF, before this step.
std::string Palabra(const CPalabraAF& p) {
  std::string r;
  for (const CString& s : p) r += AUtf8(s);
  return r;
}

// A yes-or-no decision of the library: 1 yes, 0 no, -1 undecided.
template <typename F>
bool Decision(F decidir) {
  return EnBiblioteca([&] {
    int estado = kOperacionHecha;
    const int r = decidir(&estado);
    // Tested before the comparison with 1, because an undecided -1 would otherwise come out as a
    // plain false.
    if (r < 0) Fallo(estado, COpcionesAF::kLimite);
    return r == 1;
  });
}

constexpr long long kLimite = COpcionesAF::kLimite;

// A yes-or-no property of one language.
template <int (*propiedad)(CVisualAF*, int*)>
bool Propiedad(const CAutomataPy& a) {
  return Decision([&](int* e) { return propiedad(a.Get(), e); });
}

// A product of two automata, over both alphabets.
using Producto = CVisualAF* (*)(CVisualAF*, CVisualAF*, const COpcionesAF&,
                                int*);
template <Producto operar>
std::unique_ptr<CAutomataPy> DeDos(const CAutomataPy& a, const CAutomataPy& b) {
  // An operator has no place for options, so the limit is the default one, and renombrar is off. o
  // lives here until Resultado has finished with the references to it.
  COpciones o(kLimite, true, false, {});
  return Resultado(o,
                   [&](int* e) { return operar(a.Get(), b.Get(), o.af, e); });
}

// Whether L(a) relates to L(b): equal, or one inside the other.
using Relacion = int (*)(CVisualAF*, CVisualAF*, CPalabraAF*,
                         const COpcionesAF&, int*);
template <Relacion relacion, bool alReves>
bool Relacionados(const CAutomataPy& a, const CAutomataPy& b) {
  // With alReves the operands change places, so a >= b is asked as whether b is included in a, and
  // one library function serves both __le__ and __ge__.
  CVisualAF* x = (alReves ? b : a).Get();
  CVisualAF* y = (alReves ? a : b).Get();
  return Decision([&](int* e) { return relacion(x, y, nullptr, {}, e); });
}

}  // namespace

void EnlazarOperaciones(py::module_& m) {
  // The class must already be in the module: EnlazarAutomata has to run before this function, as
  // the module's entry point arranges, or the attribute lookup raises. The methods below are added
  // to that existing type.
  py::class_<CAutomataPy> automata =
      py::reinterpret_borrow<py::class_<CAutomataPy>>(m.attr("Automata"));
  const auto limite = py::arg("limite") = kLimite;
  automata
      .def(
          "determinizar",
          [](const CAutomataPy& a, bool completo, bool renombrar,
             long long limite) {
            COpciones o(limite, completo, renombrar, {});
            return Resultado(o, [&](int* e) {
              return OperacionesAF::Determinizar(a.Get(), o.af, e);
            });
          },
          py::arg("completo") = true, py::arg("renombrar") = false, limite,
          "The subset construction: states named by the subsets they hold "
          "(\"{e0,e3}\"), or q0, q1, ... with renombrar. Complete (a state "
          "that accepts nothing where a move is missing) unless told not.")
      .def(
          "minimizar",
          [](const CAutomataPy& a, bool completo, long long limite) {
            COpciones o(limite, completo, false, {});
            return Resultado(o, [&](int* e) {
              return OperacionesAF::Minimizar(a.Get(), o.af, e);
            });
          },
          py::arg("completo") = true, limite,
          "The minimal deterministic automaton, states q0, q1, ... breadth "
          "first: automata of one language give the same one.")
      .def(
          "sin_vacias",
          [](const CAutomataPy& a) {
            // EliminarVacias takes no options; o is here because Resultado reads the limit from it
            // for the error message.
            COpciones o(kLimite, true, false, {});
            return Resultado(o, [&](int* e) {
              return OperacionesAF::EliminarVacias(a.Get(), e);
            });
          },
          "The same states without empty moves.")
      .def(
          "complemento",
          [](const CAutomataPy& a, const std::vector<std::string>& alfabeto,
             long long limite) {
            // The extra symbols widen the set of words considered: for an automaton over {a},
            // giving "b" puts the word "b" in the complement, while ~a stays within a's own
            // alphabet.
            COpciones o(limite, true, false, alfabeto);
            return Resultado(o, [&](int* e) {
              return OperacionesAF::Complemento(a.Get(), o.af, e);
            });
          },
          py::arg("alfabeto") = std::vector<std::string>(), limite,
          "The words over the alphabet (the automaton's, and the symbols "
          "given) that it does not accept. Also ~a.")
      .def("__invert__",
           [](const CAutomataPy& a) {
             COpciones o(kLimite, true, false, {});
             return Resultado(o, [&](int* e) {
               return OperacionesAF::Complemento(a.Get(), o.af, e);
             });
           })
      .def("__and__", &DeDos<&OperacionesAF::Interseccion>, py::is_operator())
      .def("__or__", &DeDos<&OperacionesAF::Union>, py::is_operator())
      .def("__sub__", &DeDos<&OperacionesAF::Diferencia>, py::is_operator())
      .def("__eq__", &Relacionados<&OperacionesAF::Equivalentes, false>,
           py::is_operator())
      .def("__le__", &Relacionados<&OperacionesAF::Incluido, false>,
           py::is_operator())
      .def("__ge__", &Relacionados<&OperacionesAF::Incluido, true>,
           py::is_operator())
      .def(
          "diferencia_con",
          [](const CAutomataPy& a,
             const CAutomataPy& b) -> std::optional<std::string> {
            return EnBiblioteca([&]() -> std::optional<std::string> {
              CComparacionAF c;
              int estado = kOperacionHecha;
              if (OperacionesAF::Comparar(a.Get(), b.Get(), &c, {}, &estado) <
                  0)
                Fallo(estado, kLimite);
              // The flags decide, not the words, because the empty word can be the one that
              // differs: Python then gets "" and not None.
              if (!c.haySoloPrimero && !c.haySoloSegundo) return std::nullopt;
              // The first in length-then-alphabet order of the two.
              if (!c.haySoloSegundo) return Palabra(c.soloPrimero);
              if (!c.haySoloPrimero) return Palabra(c.soloSegundo);
              // Length is counted in symbols, not characters: {"ab"} has size 1 and comes before
              // {"a", "a"} with size 2. At equal size the vectors are compared symbol by symbol,
              // so {"a", "c"} comes before {"b", "a"}.
              const bool primero =
                  c.soloPrimero.size() != c.soloSegundo.size()
                      ? c.soloPrimero.size() < c.soloSegundo.size()
                      : c.soloPrimero < c.soloSegundo;
              return Palabra(primero ? c.soloPrimero : c.soloSegundo);
            });
          },
          py::arg("otro"),
          "A shortest word in one language and not in the other (the first "
          "in length-then-alphabet order); None when the languages are "
          "equal.")
      .def(
          "palabras",
          [](const CAutomataPy& a, int n, std::optional<int> largo) {
            if (n < 0)
              throw CErrorPython(CErrorPython::kValor, "n: debe ser 0 o mayor");
            return EnBiblioteca([&] {
              std::vector<CPalabraAF> palabras;
              int estado = kOperacionHecha;
              // A largo of None is passed as -1. The words are turned into UTF-8 inside the
              // lambda, under the library's lock, and the Python list is made from the returned
              // vector once the GIL is back.
              if (OperacionesAF::PrimerasPalabras(a.Get(), n,
                                                  largo.value_or(-1), &palabras,
                                                  {}, &estado) < 0)
                Fallo(estado, kLimite);
              std::vector<std::string> r;
              for (const CPalabraAF& p : palabras) r.push_back(Palabra(p));
              return r;
            });
          },
          py::arg("n"), py::arg("largo") = py::none(),
          "The first n accepted words in length-then-alphabet order (fewer "
          "when the language has fewer), of at most `largo` symbols.")
      .def(
          "contar_palabras",
          [](const CAutomataPy& a, int largo) {
            if (largo < 0)
              throw CErrorPython(CErrorPython::kValor,
                                 "largo: debe ser 0 o mayor");
            // Counts travel as decimal text because they can outgrow a machine integer: over two
            // symbols there can be 2^64 words of length 64, one more than an unsigned 64-bit value
            // holds.
            std::vector<std::string> cuentas = EnBiblioteca([&] {
              std::vector<std::string> r;
              int estado = kOperacionHecha;
              if (OperacionesAF::ContarPalabras(a.Get(), largo, &r, {},
                                                &estado) < 0)
                Fallo(estado, kLimite);
              return r;
            });
            // Python objects are made only here, after EnBiblioteca has taken the GIL back. int_
            // parses each text as int() does, so large counts stay exact, and position i of the
            // list is the count for length i.
            py::list r;
            for (const std::string& c : cuentas) r.append(py::int_(py::str(c)));
            return r;
          },
          py::arg("largo"),
          "How many words of each length 0 .. largo the automaton accepts.")
      .def("es_vacio", &Propiedad<&OperacionesAF::EsVacio>,
           "Whether the automaton accepts no word.")
      .def("es_finito", &Propiedad<&OperacionesAF::EsFinito>,
           "Whether the automaton accepts finitely many words.");
  // Equal by language: not hashable.
  automata.attr("__hash__") = py::none();
}
