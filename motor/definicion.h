// The engine's compact form of a textual machine definition, and its reader.
//
// A definition arrives as the string list that the processors write (finite
// automaton, pushdown automaton or Turing machine), with or without the
// closing "EJECUTAR_MAQUINA" entry. The reader checks it whole and turns it
// into a CMaquinaMotor: symbols become small integers (0 is the empty-word
// mark "€", which is also the Turing blank), states keep their definition
// indices. Nothing is taken on trust: an index out of range, a count that
// disagrees with its section, a missing heading or an unknown move is an
// error that names the entry, and no storage is sized from a count before
// the entries it announces have been seen.
#ifndef TRAMORA_MOTOR_DEFINICION_H_
#define TRAMORA_MOTOR_DEFINICION_H_

#include <unordered_map>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"

enum CTipoMaquina { kMaquinaFinita = 0, kMaquinaPila = 1, kMaquinaTuring = 2 };

// The symbol number of "€": the empty word, the blank, "nothing".
constexpr int kSimboloVacio = 0;

// Finite automaton: one entry of the transitions section.
struct CTransicionFinita {
  int origen;
  int destino;
  int simbolo;     // kSimboloVacio for a "€" move
  CString salida;  // the translation, trimmed; "" for "€"
};

// Pushdown automaton: one rule.
struct CReglaMotor {
  int origen;
  int destino;
  int entrada;              // kSimboloVacio: consumes nothing
  int tope;                 // kSimboloVacio: pops nothing
  std::vector<int> apilar;  // in written order: the first ends on top
  std::vector<int> salida;
};

// A Turing transition's call of a submodule.
struct CLlamadaMotor {
  int modulo;      // index into CMaquinaMotor::modulos
  int estados[3];  // on acceptance, rejection, undecided; -1 for none
  std::vector<CString> argumentos;  // the caller's tape names, trimmed
};

// Turing machine: one transition, T tapes.
struct CTransicionTuring {
  int origen;
  int destino;                     // -1 when the transition calls a submodule
  int llamada;                     // index into CMaquinaMotor::llamadas, or -1
  std::vector<int> lee;            // per tape
  std::vector<int> escribe;        // per tape
  std::vector<signed char> mueve;  // per tape: -1 I, 0 N, +1 D
};

struct CCintaMotor {
  CString nombre;  // trimmed
  std::vector<int> celdas;
};

struct CModuloMotor {
  CString nombre;
  CString archivo;
};

// Symbol texts numbered as they first come; "€" and "" are kSimboloVacio.
// Texts are compared trimmed of white space.
class TRAMORA_API CTablaSimbolos {
 public:
  CTablaSimbolos();
  // The number of a text, added when new.
  int Simbolo(const CString& texto);
  // The number of a text, or -1 when the table does not hold it.
  int Buscar(const CString& texto) const;
  const CString& Texto(int simbolo) const { return textos_[simbolo]; }
  int Cantidad() const { return static_cast<int>(textos_.size()); }

 private:
  std::vector<CString> textos_;
  std::unordered_map<CString, int, CStringHash> indice_;
};

class TRAMORA_API CMaquinaMotor {
 public:
  int tipo = kMaquinaFinita;
  bool traductor = false;
  int estados = 0;
  int inicial = -1;
  int topePila = kSimboloVacio;  // initial stack symbol; "€" an empty stack
  std::vector<char> finales;     // per state
  std::vector<int> alfabeto;     // in definition order
  std::vector<int> entrada;      // the input tape (finite, pushdown)
  std::vector<CTransicionFinita> finitas;
  std::vector<CReglaMotor> reglas;
  std::vector<CTransicionTuring> turing;
  std::vector<CLlamadaMotor> llamadas;
  std::vector<CCintaMotor> cintas;
  std::vector<CModuloMotor> modulos;

  // The machine's symbols (CTablaSimbolos): the number of a text, added
  // when new; the number or -1; the text of a number.
  int Simbolo(const CString& texto) { return simbolos_.Simbolo(texto); }
  int BuscarSimbolo(const CString& texto) const {
    return simbolos_.Buscar(texto);
  }
  const CString& Texto(int simbolo) const { return simbolos_.Texto(simbolo); }
  int CantidadSimbolos() const { return simbolos_.Cantidad(); }
  // The final state of a Turing machine, -1 for none.
  int FinalTuring() const;

 private:
  CTablaSimbolos simbolos_;
};

// Reads a definition into *maquina (which must be fresh). false, with a
// one-line reason that names the entry (Windows-1252) in *error, when the
// definition is malformed.
TRAMORA_API bool LeerDefinicion(const CStringList& definicion,
                                CMaquinaMotor* maquina, CString* error);

#endif  // TRAMORA_MOTOR_DEFINICION_H_
