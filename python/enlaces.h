// The classes and functions of the module `tramora._tramora`, each family
// registered by its own source file.
//
// Python objects own the library objects they wrap: nothing the library
// owns (a state, a transition, a tree node) is ever handed to Python; what
// Python sees of them is copied out.
#ifndef TRAMORA_PYTHON_ENLACES_H_
#define TRAMORA_PYTHON_ENLACES_H_

#include <memory>
#include <mutex>

#include "python/frontera.h"

class CVisualAF;
class PTreeToken;

// A library object that Python owns: destroyed under the library's lock,
// since destruction touches the library's counters too.
template <typename T>
class CPropio {
 public:
  explicit CPropio(T* objeto) : objeto_(objeto) {}  // takes ownership
  ~CPropio() {
    std::lock_guard<std::mutex> cerrojo(CerrojoBiblioteca());
    objeto_.reset();
  }
  CPropio(const CPropio&) = delete;
  CPropio& operator=(const CPropio&) = delete;
  T* Get() const { return objeto_.get(); }

 private:
  std::unique_ptr<T> objeto_;
};

// A finite automaton, always laid out: built from an expression, read from
// a file or made by an operation.
using CAutomataPy = CPropio<CVisualAF>;
// A parsed expression: its tree.
using CExpresionPy = CPropio<PTreeToken>;

void EnlazarAutomata(py::module_& m);
void EnlazarExpresion(py::module_& m);
void EnlazarAlfabeto(py::module_& m);
void EnlazarMaquinas(py::module_& m);
void EnlazarEjecucion(py::module_& m);
void EnlazarOperaciones(py::module_& m);  // after EnlazarAutomata

#endif  // TRAMORA_PYTHON_ENLACES_H_
