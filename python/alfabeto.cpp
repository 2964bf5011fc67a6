// Alphabets of multi-character symbols: the unique-decodability verdict
// with its witness, and the cut of a word into symbols.
// This file's external interface is EnlazarAlfabeto, declared in
// python/enlaces.h.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "alfabeto/udalfabeto.h"
#include "cli/comandos.h"
#include "cli/lector.h"
#include "cli/servicios.h"
#include "python/enlaces.h"

namespace {

using Cortes = std::pair<std::vector<std::string>, std::vector<std::string>>;
using Verificacion =
    std::tuple<bool, std::optional<std::string>, std::optional<Cortes>>;

std::vector<std::string> Utf8(const std::vector<CString>& simbolos) {
  std::vector<std::string> r;
  for (const CString& s : simbolos) r.push_back(AUtf8(s));
  return r;
}

// An empty list is refused here, before AlfabetoDeUsuario is called, so Verificar and Cortar
// reject it with the same kValor message.
std::vector<CString> Simbolos(const std::vector<std::string>& textos) {
  if (textos.empty())
    throw CErrorPython{CErrorPython::kValor,
                       "alfabeto: no tiene ningún símbolo"};
  return AlfabetoDeUsuario(textos, "alfabeto", false);
}

// The tuple holds the verdict, an ambiguous word and its two cuts. UDAlfabeto alone decides the
// verdict; PalabraAmbigua runs only after a negative one, to find a witness for it.
Verificacion Verificar(const std::vector<std::string>& textos) {
  return EnBiblioteca([&]() -> Verificacion {
    const std::vector<CString> simbolos = Simbolos(textos);
    CStringList lista;
    for (const CString& s : simbolos) lista.AddTail(s);
    if (UDAlfabeto::Verificar(&lista))
      return {true, std::nullopt, std::nullopt};
    CPalabraAmbigua testigo = PalabraAmbigua(simbolos);
    // The negative verdict stands even when the search brings back no witness, so a caller must be
    // ready for false with both optional parts empty.
    if (!testigo.encontrada) return {false, std::nullopt, std::nullopt};
    // With the symbols a, b and ab, for example, the word ab can serve as witness: one cut is a, b
    // and the other is ab alone.
    return {false, AUtf8(testigo.palabra),
            Cortes{Utf8(testigo.primero), Utf8(testigo.segundo)}};
  });
}

std::vector<std::string> Cortar(const std::string& texto,
                                const std::vector<std::string>& textos) {
  const CString palabra = A1252(texto, "la palabra");
  return EnBiblioteca([&] {
    // Built before the test for the empty word, so an empty alphabet is an error whatever the
    // word.
    const std::vector<CString> simbolos = Simbolos(textos);
    // The empty word is the empty sequence of symbols.
    if (palabra.IsEmpty()) return std::vector<std::string>();
    CStringList lista, cortados;
    for (const CString& s : simbolos) lista.AddTail(s);
    if (UDAlfabeto::GetSimbolos(&lista, palabra, &cortados))
      return LineasUtf8(cortados);
    // The greedy cut never goes back; another cut may still exist.
    CCortes cortes = BuscarCortes(palabra, simbolos);
    // With the symbols a, ab and bc, the greedy cut of abc takes ab and is stuck at c, while the
    // full search finds a, bc. One cut is enough here: a word with several is not an error.
    if (cortes.cantidad > 0) return Utf8(cortes.primero);
    // The prefix is taken from palabra and not from texto, because alcanzado counts characters of
    // the converted word, and one of those can fill several bytes in UTF-8.
    throw CErrorPython{CErrorPython::kValor,
                       "«" + texto +
                           "» no se puede cortar en símbolos del alfabeto (se "
                           "corta hasta «" +
                           AUtf8(palabra.Left(cortes.alcanzado)) + "»)"};
  });
}

}  // namespace

void EnlazarAlfabeto(py::module_& m) {
  m.def("_verificar", &Verificar, py::arg("simbolos"));
  m.def("cortar", &Cortar, py::arg("palabra"), py::arg("simbolos"),
        "The word cut into the alphabet's symbols: the library's greedy cut "
        "(it reads on while some symbol goes on and never goes back), else "
        "a cut found by a full search; ValueError when there is none.");
}
