// Text, paths and errors across the boundary with Python.
// This file's external interface is python/frontera.h.
#include "python/frontera.h"

#include <Python.h>

#include <cstring>

// Brings text and paths from Python into the library's forms and takes failures back out as Python
// exceptions. Failures travel in two steps: the ErrorDe overloads flatten them into a
// CErrorPython, which holds plain C++ values, and Lanzar builds the Python error from it once
// pybind11 calls the registered translator with the GIL held. RegistrarErrores has to run while
// the module loads, because Lanzar uses the exception type it creates.
CString A1252(const std::string& utf8, const std::string& que) {
  try {
    return AWindows1252(utf8, que);
  } catch (const CErrorCli& e) {
    throw ErrorDe(e);
  }
}

std::vector<CString> A1252(const std::vector<std::string>& utf8,
                           const std::string& que) {
  std::vector<CString> r;
  for (const std::string& s : utf8) r.push_back(A1252(s, que));
  return r;
}

std::string Ruta(const py::object& ruta) {
  std::string r =
      py::module_::import("os").attr("fsencode")(ruta).cast<std::string>();
  // The system would read the path only up to the byte: another file.
  if (r.find('\0') != std::string::npos)
    throw CErrorPython(CErrorPython::kValor, "la ruta tiene un byte nulo");
  return r;
}

// The mutex is not recursive: a callable already running under Convirtiendo must not call
// EnBiblioteca or EnBibliotecaConGil again, or the thread would wait for itself.
std::mutex& CerrojoBiblioteca() {
  static std::mutex cerrojo;
  return cerrojo;
}

// Only reads e; the caller still owns it and deletes it afterwards, as Convirtiendo does. Without
// a positive system error, numero stays 0 and Lanzar raises a plain OSError with the message
// alone.
CErrorPython ErrorDe(CException* e) {
  CErrorPython r(CErrorPython::kArchivo, AUtf8(e->Mensaje()));
  if (auto* f = dynamic_cast<CFileException*>(e)) {
    if (f->m_lOsError > 0) r.numero = static_cast<int>(f->m_lOsError);
    r.archivo = f->m_strFileName.Std();
  }
  return r;
}

CErrorPython ErrorDe(const CErrorCli& e) {
  std::string mensaje = e.mensaje;
  if (!e.detalle.empty()) mensaje += "\n" + e.detalle;
  return CErrorPython(e.codigo == kSalidaArchivo    ? CErrorPython::kArchivo
                      : e.codigo == kSalidaIndeciso ? CErrorPython::kEjecucion
                                                    : CErrorPython::kValor,
                      mensaje);
}

namespace {

PyObject* error_expresion = nullptr;

void Lanzar(const CErrorPython& e) {
  switch (e.clase) {
    case CErrorPython::kArchivo: {
      // OSError(errno, text, file) gives the subclass of the errno
      // (FileNotFoundError, PermissionError, ...).
      py::object error =
          e.numero > 0
              ? py::reinterpret_borrow<py::object>(PyExc_OSError)(
                    e.numero, e.mensaje,
                    e.archivo.empty() ? py::object(py::none())
                                      : py::module_::import("os").attr(
                                            "fsdecode")(py::bytes(e.archivo)))
              : py::reinterpret_borrow<py::object>(PyExc_OSError)(e.mensaje);
      // The type is taken from the instance, because OSError(2, ...) already builds a
      // FileNotFoundError and naming PyExc_OSError here would hide that.
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())),
                      error.ptr());
      return;
    }
    case CErrorPython::kValor:
      PyErr_SetString(PyExc_ValueError, e.mensaje.c_str());
      return;
    case CErrorPython::kExpresion: {
      py::object error =
          py::reinterpret_borrow<py::object>(error_expresion)(e.mensaje);
      error.attr("columna") = e.columna;
      PyErr_SetObject(error_expresion, error.ptr());
      return;
    }
    case CErrorPython::kEjecucion:
      PyErr_SetString(PyExc_RuntimeError, e.mensaje.c_str());
      return;
  }
}

}  // namespace

void RegistrarErrores(py::module_& m) {
  error_expresion = PyErr_NewExceptionWithDoc(
      "tramora.ErrorExpresion",
      "A malformed expression. `columna` is the character (from 0) where the "
      "reader stopped; the message shows the expression and a caret under it.",
      PyExc_ValueError, nullptr);
  // add_object takes a reference of its own, so error_expresion keeps the one from its creation
  // even if the name is deleted from the module.
  m.add_object("ErrorExpresion", py::handle(error_expresion));
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      // Only CErrorPython is caught below. Other exceptions leave the lambda, which is how
      // pybind11 learns to try the next translator.
      if (p) std::rethrow_exception(p);
    } catch (const CErrorPython& e) {
      Lanzar(e);
    }
  });
}
