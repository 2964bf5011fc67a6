// The subcommands of the host. Each reads its options, does its work through
// the library and leaves its result in a CSalida; failures raise CErrorCli.
#ifndef TRAMORA_CLI_COMANDOS_H_
#define TRAMORA_CLI_COMANDOS_H_

#include <string>
#include <vector>

#include "cli/comun.h"
#include "cli/dibujo.h"

// What a command prints: text lines (UTF-8, or exact bytes for --crudo) or,
// with --json, one JSON object.
struct CSalida {
  bool json = false;
  std::string texto;
  CJson datos = CJson::Objeto();
  void Linea(const std::string& s) { texto += s + "\n"; }
};

struct COpcionesAutomata {
  std::string expresion;
  std::vector<std::string> alfabeto;
  int desde = 0;
  COpcionesDibujo imagen;
};
void ComandoAutomata(const COpcionesAutomata& o, CSalida* salida);

// Longest expression text `expresion` builds unless told otherwise: past it
// the command stops with an error instead of filling the memory.
constexpr long long kMaximoExpresion = 1024 * 1024;

struct COpcionesExpresion {
  std::string archivo;
  std::string formato = "suma";
  long long maximo = kMaximoExpresion;
};
void ComandoExpresion(const COpcionesExpresion& o, CSalida* salida);

// Finite automata (.QX or machine files), pushdown automata and Turing
// machines.
struct COpcionesDibujar {
  std::string archivo;
  COpcionesDibujo imagen;
  bool disponer = false;
};
void ComandoDibujar(const COpcionesDibujar& o, CSalida* salida);

struct COpcionesVerificar {
  std::vector<std::string> simbolos;
  std::string archivo;
};
void ComandoVerificar(const COpcionesVerificar& o, CSalida* salida);

struct COpcionesSimbolos {
  std::vector<std::string> alfabeto;
  std::string palabra;
};
void ComandoSimbolos(const COpcionesSimbolos& o, CSalida* salida);

struct COpcionesDefinicion {
  std::string archivo;
  bool crudo = false;
};
void ComandoDefinicion(const COpcionesDefinicion& o, CSalida* salida);

#endif  // TRAMORA_CLI_COMANDOS_H_
