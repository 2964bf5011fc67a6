// The engine's end of the execution exchange.
//
// A request is a string list in the class library's archive encoding: a
// machine definition as the processors write it, whose last entry is
// "EJECUTAR_MAQUINA\n". The answer is the line "RESULTADO_EJECUCION", one
// line with the verdict, and a string list in the same encoding with one
// result line per step of the reported run, in arrival order:
//
//   finite     from \t to \t symbol \t output ("€" for none)
//   pushdown   from \t to \t input \t stack top \t pushed \t output
//   Turing     from \t read... \t (write \t move)... [\t @name:verdict] \t to
//
// with states as definition indices and "€" wherever a field holds nothing
// (pushed symbols are separated by blanks, top first as written). The
// verdict line is "ACEPTADA", "RECHAZADA", "INDECIDIDA\t" + the bound
// reached, or "ERROR\t" + why the definition cannot run; an error answers
// with an empty list. A list whose last entry is not the execute request is
// answered with an error too. The word run is the definition's own input
// tape (finite, pushdown) or tapes (Turing).
#ifndef TRAMORA_MOTOR_INTERCAMBIO_H_
#define TRAMORA_MOTOR_INTERCAMBIO_H_

#include "motor/motor.h"
#include "plataforma/archivo.h"
#include "plataforma/exportar.h"

class TRAMORA_API CServidorMotor {
 public:
  // The archives and the source are not owned; fuente may be null.
  CServidorMotor(CArchive* entrada, CArchive* salida,
                 CFuenteSubmodulos* fuente);
  void SetLimites(const CLimitesMotor& limites) { limites_ = limites; }
  void SetPilaVacia(bool v) { pilaVacia_ = v; }

  // Answers one request; false, answering nothing, when the input ends
  // before one (a request cut short counts as the end). Archive errors
  // other than the end of the input reach the caller.
  bool Atender();
  // Answers requests until the input ends; how many were answered.
  int Servir();

 private:
  CArchive* entrada_;
  CArchive* salida_;
  CFuenteSubmodulos* fuente_;
  CLimitesMotor limites_;
  bool pilaVacia_ = false;
};

#endif  // TRAMORA_MOTOR_INTERCAMBIO_H_
