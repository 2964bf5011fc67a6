// Fuzz target: any byte sequence, cut into definition entries at its line
// feeds, must be read by the engine's reader or refused with a message;
// what it reads must run within the engine's bounds, replay and give its
// result lines; never crash, hang, leak or take memory beyond the bound.
//
// The input may also carry a submodule's definition after "\n#SUB\n"; every
// submodule call is answered with it (or, without it, with the machine
// itself), so that calls, nesting and cycles are reached.
#include "motor/motor.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "motor/maquinas.h"

namespace {

class CFuente : public CFuenteSubmodulos {
 public:
  explicit CFuente(std::string texto) : texto_(std::move(texto)) {}
  bool Definicion(const CString& archivo, const CString&, CStringList* d,
                  CString* clave, CString* error) override {
    if (archivo == "falta") {
      *error = "no hay tal archivo";
      return false;
    }
    *clave = archivo;
    prueba::Definicion(texto_, d);
    return true;
  }

 private:
  std::string texto_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
  std::string texto(reinterpret_cast<const char*>(datos), tamano);
  std::string sub = texto;
  size_t corte = texto.find("\n#SUB\n");
  if (corte != std::string::npos) {
    sub = texto.substr(corte + 6);
    texto.resize(corte);
  }
  CStringList d;
  prueba::Definicion(texto, &d);
  CMaquinaMotor m;
  CString error;
  if (!LeerDefinicion(d, &m, &error)) {
    if (error.IsEmpty()) __builtin_trap();
    return 0;
  }
  CFuente fuente(sub);
  CLimitesMotor l;
  l.pasos = 20000;
  l.memoria = 32 << 20;
  l.anidamiento = 8;
  for (bool recorrido : {false, true}) {
    CMotor motor(&m, &fuente);
    motor.SetLimites(l);
    motor.SetRecorrido(recorrido);
    motor.SetPilaVacia(tamano % 2);
    if (!motor.Preparar(&error)) return 0;
    CEjecucion e = motor.Ejecutar();
    // The same word given by the caller.
    CEjecucion f = motor.Ejecutar(&m.entrada);
    if (m.tipo != kMaquinaTuring && e.veredicto != f.veredicto)
      __builtin_trap();
    size_t vistas = 0;
    motor.Recorrer(e, nullptr, [&](const CConfiguracion&, int) { ++vistas; });
    if (e.conRecorrido && vistas != e.pasos.size() + 1) __builtin_trap();
    if (motor.LineasDeResultado(e).size() != e.pasos.size()) __builtin_trap();
  }
  return 0;
}
