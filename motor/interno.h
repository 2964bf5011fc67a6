// The engine's internal pieces, shared by its sources. Internal to the
// library: not installed.
#ifndef TRAMORA_MOTOR_INTERNO_H_
#define TRAMORA_MOTOR_INTERNO_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "motor/motor.h"

namespace motor {

// The bounds of one run, shared by every submodule call it makes.
struct CContexto {
  const CLimitesMotor* limites;
  long long pasos = 0;
  CString limite;  // set when a bound is reached
  // Counts one step; false once the step bound is passed.
  bool Paso() {
    if (++pasos <= limites->pasos) return true;
    Agotado("pasos");
    return false;
  }
  void Agotado(const char* que);
  // false, the memory bound reached, once a search holds more bytes than
  // the bound (or another bound was reached before).
  bool Memoria(size_t bytes) {
    if (limite.IsEmpty() && bytes > static_cast<size_t>(limites->memoria))
      Agotado("memoria");
    return limite.IsEmpty();
  }
};

// The verdict of a search: accepted with the run to the accepting
// configuration when there is one; else undecided when a bound was
// reached; else rejected, with the run to `mejor` (-1 for none). camino(c)
// gives the steps to configuration c.
template <typename Camino>
void Concluir(int aceptada, int mejor, bool recorrido, const CContexto& x,
              Camino camino, CEjecucion* r) {
  r->conRecorrido = recorrido;
  if (aceptada >= 0) {
    r->veredicto = kAceptada;
    if (recorrido) r->pasos = camino(aceptada);
  } else if (!x.limite.IsEmpty()) {
    r->veredicto = kIndecidida;
    r->limite = x.limite;
    r->conRecorrido = false;
  } else {
    r->veredicto = kRechazada;
    if (recorrido && mejor >= 0) r->pasos = camino(mejor);
  }
}

// An open-addressing set of configuration numbers; the caller's hash and
// equality see the configurations themselves.
class CConjunto {
 public:
  // The number already held that equals c (by igual), or -1 after adding c.
  template <typename Igual>
  int64_t Insertar(int64_t c, uint64_t h, Igual igual) {
    if ((lleno_ + 1) * 2 > celdas_.size()) Crecer();
    size_t m = celdas_.size() - 1;
    for (size_t i = h & m;; i = (i + 1) & m) {
      if (celdas_[i].c < 0) {
        celdas_[i] = {c, h};
        ++lleno_;
        return -1;
      }
      if (celdas_[i].h == h && igual(celdas_[i].c)) return celdas_[i].c;
    }
  }
  size_t Bytes() const { return celdas_.size() * sizeof(CCelda); }

 private:
  struct CCelda {
    int64_t c;
    uint64_t h;
  };
  void Crecer() {
    std::vector<CCelda> viejas(celdas_.empty() ? 16 : celdas_.size() * 2,
                               CCelda{-1, 0});
    viejas.swap(celdas_);
    size_t m = celdas_.size() - 1;
    for (const CCelda& x : viejas)
      if (x.c >= 0) {
        size_t i = x.h & m;
        while (celdas_[i].c >= 0) i = (i + 1) & m;
        celdas_[i] = x;
      }
  }
  std::vector<CCelda> celdas_;
  size_t lleno_ = 0;
};

inline uint64_t Mezclar(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDULL;
}

// A Turing tape while it runs: unbounded both ways, blank ("€", symbol 0)
// wherever nothing was written. Holds the cells from the leftmost to the
// rightmost one touched.
struct CCintaViva {
  std::vector<int> celdas{0};
  long long origen = 0;  // index in celdas of cell 0
  long long cabeza = 0;  // cell number of the head

  int Leer() const { return celdas[static_cast<size_t>(origen + cabeza)]; }
  void Escribir(int s) { celdas[static_cast<size_t>(origen + cabeza)] = s; }
  // Moves and grows the held cells when the head leaves them.
  void Mover(int d) {
    cabeza += d;
    long long i = origen + cabeza;
    if (i < 0) {
      size_t mas = celdas.size();
      celdas.insert(celdas.begin(), mas, 0);
      origen += static_cast<long long>(mas);
    } else if (i >= static_cast<long long>(celdas.size())) {
      celdas.resize(celdas.size() * 2, 0);
    }
  }
};

class CDfaPerezoso;

// One machine of the program with the indexes the runs use.
struct CCompilada {
  const CMaquinaMotor* m = nullptr;
  CString origen;
  std::vector<int> destinoLlamada;  // per call: machine number in programa
  std::vector<std::vector<int>> salientes;  // per state: its transitions
  // Turing: symbols in the program's numbering, and the read index.
  std::vector<std::vector<int>> lee, escribe;
  bool determinista = true;
  int ancho = 0;           // symbols of the dense index (one tape)
  std::vector<int> denso;  // state * ancho + symbol -> transition, -1
  std::unordered_map<uint64_t, std::vector<int>> porLectura;  // many tapes
  // One tape: per transition its target (-1 for a call), write and move.
  std::vector<int> destino1, escribe1, mueve1;
  // Per call: the caller's tapes it hands over, in the callee's order.
  std::vector<std::vector<int>> cintasLlamada;
  std::unique_ptr<CDfaPerezoso> dfa;
  CCompilada();
  ~CCompilada();
};

}  // namespace motor

class CMotor::CImpl {
 public:
  std::vector<std::unique_ptr<CMaquinaMotor>> propias;
  std::vector<std::unique_ptr<motor::CCompilada>> programa;  // [0] the main
  std::unordered_map<CString, int, CStringHash> porClave;
  // The program's own symbol numbering, shared by every machine's tapes.
  CTablaSimbolos simbolos;

  // A machine's symbol in the program's numbering (-1, a symbol the
  // machine does not know, becomes one no machine writes).
  int Global(const CMaquinaMotor& m, int local) {
    return simbolos.Simbolo(local < 0 ? CString("\x01?") : m.Texto(local));
  }
  // A machine's local number for a program symbol; -1 when it has none.
  int Local(const CMaquinaMotor& m, int global) const {
    return m.BuscarSimbolo(simbolos.Texto(global));
  }
  void Compilar(motor::CCompilada* c);
};

namespace motor {

// The runs. palabra: local symbol numbers (-1 for a symbol the machine does
// not know). The result's pasos hold the run when recorrido is set.
CEjecucion EjecutarFinito(CCompilada* c, const std::vector<int>& palabra,
                          bool recorrido, CContexto* x);
CEjecucion EjecutarPila(CCompilada* c, const std::vector<int>& palabra,
                        bool recorrido, bool pilaVacia, CContexto* x);
// Runs machine `maquina` of the program on the tapes (program symbols),
// leaving them as the reported run ends them.
CEjecucion EjecutarTuring(CMotor::CImpl* p, int maquina,
                          std::vector<CCintaViva>* cintas, bool recorrido,
                          bool pilaVacia, CContexto* x, int profundidad);
// The tapes a machine starts with: its #CINTAS section.
std::vector<CCintaViva> CintasIniciales(CMotor::CImpl* p, int maquina);
// A tape as a trace shows it: its cells trimmed of blanks at both ends but
// for the head's; with ventana >= 0 only those within ventana cells of the
// head, so that a picture costs the window, not the tape.
CCintaFinal Fotografia(const CCintaViva& c, const CString& nombre,
                       long long ventana = -1);
// Applies Turing transition t (writes, moves, a call) to the tapes; the
// state it leads to, or -1 for a halt. *veredicto receives the call's.
int AplicarTuring(CMotor::CImpl* p, int maquina, int t,
                  std::vector<CCintaViva>* cintas, bool pilaVacia, CContexto* x,
                  int profundidad, int* veredicto, bool* indecidida);

}  // namespace motor

#endif  // TRAMORA_MOTOR_INTERNO_H_
