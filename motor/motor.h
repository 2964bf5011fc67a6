// The execution engine: runs a machine read by LeerDefinicion on a word.
//
// Finite and pushdown automata may be nondeterministic and have "€" moves;
// Turing machines may be nondeterministic and call submodules. Every search
// is breadth first with a set of visited configurations, so cycles of "€"
// moves and revisits end, and the run reported for an accepted word is a
// shortest accepting one (ties go to the transition written first).
// Deterministic Turing machines run straight, without a visited set.
// Membership in a finite automaton without a run to report runs on a lazy
// subset automaton: deterministic states built as the word needs them and
// kept in a bounded cache.
//
// Every run is bounded: by steps, by the memory its configurations take and
// by the nesting of submodule calls. Reaching a bound is the third verdict,
// undecided, with the bound named.
#ifndef TRAMORA_MOTOR_MOTOR_H_
#define TRAMORA_MOTOR_MOTOR_H_

#include <functional>
#include <memory>
#include <vector>

#include "motor/definicion.h"
#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"

enum CVeredicto { kAceptada = 0, kRechazada = 1, kIndecidida = 2 };

// Calls nest on the thread's stack: more than this many open at once are
// never allowed, whatever the bound asks.
constexpr int kAnidamientoMaximo = 1000;

struct TRAMORA_API CLimitesMotor {
  long long pasos = 10000000;     // transitions applied, submodules included
  long long memoria = 1LL << 30;  // bytes of one search's configurations
  int anidamiento = 64;  // submodule calls open at once (kAnidamientoMaximo)
};

// One step of a reported run: the transition (an index into the machine's
// finitas, reglas or turing) and, for a submodule call, its verdict.
struct CPasoMotor {
  int transicion;
  int llamada;  // CVeredicto of the call, -1 when the step calls nothing
};

// A Turing tape at the end of a run: the cells from the leftmost to the
// rightmost one written or visited, and the head.
struct TRAMORA_API CCintaFinal {
  CString nombre;
  long long primera = 0;  // cell number of celdas[0]
  long long cabeza = 0;
  std::vector<int> celdas;
};

struct TRAMORA_API CEjecucion {
  CVeredicto veredicto = kRechazada;
  CString limite;  // for an undecided run: the bound reached
  // The reported run: for an accepted word a shortest accepting run; for a
  // rejected one the run that read most of the input (finite, pushdown) or
  // the run to the first halt (Turing). Empty when no run is kept.
  std::vector<CPasoMotor> pasos;
  bool conRecorrido = false;  // whether pasos holds the run
  // The output word: a translator's output, as text.
  CString salida;
  std::vector<CCintaFinal> cintas;  // Turing: the tapes at the halt
  long long pasosDados = 0;         // steps taken, every branch counted
};

// One configuration of a run, as a trace shows it.
struct TRAMORA_API CConfiguracion {
  int estado = -1;
  int posicion = 0;       // finite, pushdown: the input head
  std::vector<int> pila;  // top first (with a window, only its top)
  size_t altura = 0;      // the stack's height
  std::vector<CCintaFinal> cintas;
};

// Where submodule definitions come from: the engine reads no files.
class TRAMORA_API CFuenteSubmodulos {
 public:
  virtual ~CFuenteSubmodulos();
  // The definition of the machine file `archivo`, named by a machine that
  // was itself loaded from `origen` ("" for the machine run first). *clave
  // receives what identifies the loaded file (its canonical path), which is
  // also the origin handed back for the submodules it names. false, with a
  // one-line *error, when the file cannot be had.
  virtual bool Definicion(const CString& archivo, const CString& origen,
                          CStringList* definicion, CString* clave,
                          CString* error) = 0;
};

class TRAMORA_API CMotor {
 public:
  // maquina: not owned, it must outlive the engine. fuente: not owned, may
  // be null when the machine calls no submodules. origen: where the machine
  // came from, handed to the source for its submodules.
  CMotor(const CMaquinaMotor* maquina, CFuenteSubmodulos* fuente = nullptr,
         const CString& origen = "");
  ~CMotor();
  CMotor(const CMotor&) = delete;
  CMotor& operator=(const CMotor&) = delete;

  void SetLimites(const CLimitesMotor& limites) { limites_ = limites; }
  const CLimitesMotor& GetLimites() const { return limites_; }
  // Pushdown automata: accept by empty stack (input consumed) instead of by
  // final state.
  void SetPilaVacia(bool v) { pilaVacia_ = v; }
  // Whether runs keep the run they report (traces, translator output,
  // result lines). Without it a finite automaton's membership runs on the
  // lazy subset automaton. On by default.
  void SetRecorrido(bool v) { recorrido_ = v; }

  // Loads every submodule the machine reaches (each file once) and checks
  // the calls against them. Needed once before Ejecutar when the machine
  // calls submodules; false with *error when one cannot be loaded or a call
  // does not fit it.
  bool Preparar(CString* error);

  // The word as symbol numbers of the machine (CMaquinaMotor::Simbolo);
  // null runs the definition's own input (finite, pushdown) or tapes
  // (Turing). For a Turing machine the word replaces the first tape.
  CEjecucion Ejecutar(const std::vector<int>* palabra = nullptr);

  // Visits the configurations of a run Ejecutar reported, the initial one
  // first, with the step that led to each (-1 for the initial one). With
  // ventana >= 0 a configuration holds only the tape cells within ventana
  // of their heads and the ventana top symbols of the stack, so that a visit
  // costs the window, not the tapes or the stack.
  void Recorrer(
      const CEjecucion& ejecucion, const std::vector<int>* palabra,
      const std::function<void(const CConfiguracion&, int paso)>& visitar,
      long long ventana = -1);

  // The text of a symbol of the tapes (CCintaFinal::celdas), which are in
  // the engine's own numbering: submodules bring symbols of their own. The
  // stack (CConfiguracion::pila) is in the machine's numbering.
  const CString& Texto(int simbolo) const;

  // The result lines the execution exchange sends for a run, one per step
  // (see motor/intercambio.h).
  std::vector<CString> LineasDeResultado(const CEjecucion& ejecucion) const;

  class CImpl;

 private:
  const CMaquinaMotor* maquina_;
  CFuenteSubmodulos* fuente_;
  CString origen_;
  CLimitesMotor limites_;
  bool pilaVacia_ = false;
  bool recorrido_ = true;
  std::unique_ptr<CImpl> impl_;
};

// The verdict as text: "aceptada", "rechazada", "indecidida".
TRAMORA_API const char* TextoVeredicto(CVeredicto v);

#endif  // TRAMORA_MOTOR_MOTOR_H_
