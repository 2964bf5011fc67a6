// The classes and functions of the module `tramora._tramora`, each family
// registered by its own source file.
//
// Python objects own the library objects they wrap: nothing the library
// owns (a state, a transition, a tree node) is ever handed to Python; what
// Python sees of them is copied out.
#ifndef TRAMORA_PYTHON_ENLACES_H_
#define TRAMORA_PYTHON_ENLACES_H_

#include <memory>

#include "python/frontera.h"

class CVisualAF;
class PTreeToken;

// A finite automaton, always laid out: built from an expression, read from
// a file or made by an operation. Destroyed under the library's lock.
class CAutomataPy {
 public:
  explicit CAutomataPy(CVisualAF* a);  // takes ownership
  ~CAutomataPy();
  CAutomataPy(const CAutomataPy&) = delete;
  CAutomataPy& operator=(const CAutomataPy&) = delete;
  CVisualAF* Af() const { return a_.get(); }

 private:
  std::unique_ptr<CVisualAF> a_;
};

// A parsed expression: its tree, owned.
class CExpresionPy {
 public:
  explicit CExpresionPy(PTreeToken* arbol);  // takes ownership
  ~CExpresionPy();
  CExpresionPy(const CExpresionPy&) = delete;
  CExpresionPy& operator=(const CExpresionPy&) = delete;
  PTreeToken* Arbol() const { return arbol_.get(); }

 private:
  std::unique_ptr<PTreeToken> arbol_;
};

void EnlazarAutomata(py::module_& m);
void EnlazarExpresion(py::module_& m);
void EnlazarAlfabeto(py::module_& m);
void EnlazarMaquinas(py::module_& m);

#endif  // TRAMORA_PYTHON_ENLACES_H_
