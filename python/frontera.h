// The boundary between Python and the library: text and paths in and out,
// errors raised to Python, and the one way into the library.
//
// The library keeps process-wide counters and is not meant to be entered by
// two threads at once, so every call into it holds one lock. Long calls let
// other Python threads run meanwhile: EnBiblioteca releases the GIL before it
// takes the lock and takes the GIL back after it has let the lock go, so a
// thread never waits for the GIL while it holds the lock.
#ifndef TRAMORA_PYTHON_FRONTERA_H_
#define TRAMORA_PYTHON_FRONTERA_H_

#include <pybind11/pybind11.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cli/comun.h"
#include "plataforma/archivo.h"
#include "plataforma/cadena.h"

namespace py = pybind11;

// An error for Python, made without the GIL and raised once it is back.
struct CErrorPython {
  enum Clase {
    kArchivo,    // OSError; with errno, the matching subclass
    kValor,      // ValueError
    kExpresion,  // tramora.ErrorExpresion (a ValueError) at a column
    kEjecucion,  // RuntimeError: what this build or the format cannot do
  };
  CErrorPython(Clase c, std::string m) : clase(c), mensaje(std::move(m)) {}

  Clase clase;
  std::string mensaje;  // UTF-8
  int numero = 0;       // kArchivo: errno, 0 when unknown
  std::string archivo;  // kArchivo: the file, as bytes
  int columna = -1;     // kExpresion: the character, from 0
};

// Registers ErrorExpresion in the module and the translation of CErrorPython.
void RegistrarErrores(py::module_& m);

// Windows-1252 text of a str (given as UTF-8), by the host's rules: a
// character the code page cannot hold is a ValueError naming `que` and the
// character. The way back is the host's AUtf8.
CString A1252(const std::string& utf8, const std::string& que);
std::vector<CString> A1252(const std::vector<std::string>& utf8,
                           const std::string& que);

// The bytes of a path: a str, bytes or os.PathLike, as os.fsencode gives them.
std::string Ruta(const py::object& ruta);

std::mutex& CerrojoBiblioteca();

// The library's exceptions and the host's errors as a CErrorPython.
CErrorPython ErrorDe(CException* e);
CErrorPython ErrorDe(const CErrorCli& e);

// Runs f with the library's lock held and converts what it raises.
template <typename F>
auto Convirtiendo(F&& f) -> decltype(f()) {
  std::lock_guard<std::mutex> cerrojo(CerrojoBiblioteca());
  try {
    return f();
  } catch (CException* e) {
    CErrorPython error = ErrorDe(e);
    e->Delete();
    throw error;
  } catch (const CErrorCli& e) {
    throw ErrorDe(e);
  }
}

// A call into the library with the GIL released. f must not touch Python
// objects.
template <typename F>
auto EnBiblioteca(F&& f) -> decltype(f()) {
  py::gil_scoped_release sin_gil;
  return Convirtiendo(std::forward<F>(f));
}

// A call into the library that keeps the GIL, for calls that change the
// whole process for a moment (the working folder) and so must not run beside
// other Python code.
template <typename F>
auto EnBibliotecaConGil(F&& f) -> decltype(f()) {
  return Convirtiendo(std::forward<F>(f));
}

#endif  // TRAMORA_PYTHON_FRONTERA_H_
