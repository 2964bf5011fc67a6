// The subcommands of the host. Each reads its options, does its work through
// the library and leaves its result in a CSalida; failures raise CErrorCli.
#ifndef TRAMORA_CLI_COMANDOS_H_
#define TRAMORA_CLI_COMANDOS_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/comun.h"
#include "cli/dibujo.h"

class CFuenteSubmodulos;
class CVisualAF;
class PTreeToken;

// What a command prints: text lines (UTF-8, or exact bytes for --crudo) or,
// with --json, one JSON object, and the exit code it ends with. Warnings go
// to standard error as they come and into the JSON object's "avisos".
struct CSalida {
  bool json = false;
  bool estricto = false;     // --estricto: a warning about a file is an error
  int codigo = kSalidaBien;  // the exit code of a command that succeeded
  std::string texto;
  CJson datos = CJson::Objeto();
  std::vector<std::string> avisos;
  // Set by a command whose text may run to millions of lines: what it
  // writes from then on goes to standard output at once (after what texto
  // already holds) instead of being kept.
  bool directa = false;
  void Linea(const std::string& s) { Escribir(s + "\n"); }
  void Escribir(std::string_view s);
  void Aviso(const std::string& s);
};

struct COpcionesAutomata {
  std::string expresion;              // "-": read from standard input
  bool conExpresion = false;          // EXPR given (it may be empty)
  std::string archivo;                // --archivo: read from this file
  std::vector<std::string> alfabeto;  // --alfabeto, split
  int desde = 0;
  COpcionesDibujo imagen;
  bool descripcion = false;  // the full description instead of the summary
};
void ComandoAutomata(const COpcionesAutomata& o, CSalida* salida);
// The expression's text from the argument, the file or standard input,
// without the line end of its last line.
std::string ExpresionDeEntrada(const COpcionesAutomata& o);
// Where a character (code point, from 0) of a text of several lines sits:
// its line (from 1), its column in that line (from 0) and that line's text.
struct CPosicionTexto {
  int linea = 1;
  int columna = 0;
  std::string texto;
};
CPosicionTexto PosicionEnTexto(const std::string& texto, int columna);

// Longest expression text `expresion` builds unless told otherwise: past it
// the command stops with an error instead of filling the memory.
constexpr long long kMaximoExpresion = 1024 * 1024;

struct COpcionesExpresion {
  std::string archivo;
  std::string formato = "suma";
  long long maximo = kMaximoExpresion;
  std::vector<std::string> alfabeto;  // symbols the text must read back in
  std::vector<std::string> orden;     // states to eliminate first, in order
  bool pasos = false;                 // show the automaton after each step
  std::string pasosDibujo;            // folder for one drawing per step
  std::string pasosFormato = "svg";   // their format: svg, png or pdf
  bool crudo = false;  // Windows-1252 bytes, "€" as the empty word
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
  std::vector<std::string> simbolos;  // one symbol each
  std::vector<std::string> alfabeto;  // --alfabeto, split
  std::string archivo;
};
void ComandoVerificar(const COpcionesVerificar& o, CSalida* salida);

struct COpcionesSimbolos {
  std::vector<std::string> alfabeto;  // --alfabeto, split
  std::string palabra;
};
void ComandoSimbolos(const COpcionesSimbolos& o, CSalida* salida);

struct COpcionesDefinicion {
  std::string archivo;
  bool crudo = false;
};
void ComandoDefinicion(const COpcionesDefinicion& o, CSalida* salida);

// Pieces the commands share. Each raises CErrorCli on failure.
// The symbols of an alphabet given by the user, as Windows-1252: each one
// non-empty, given once and, paraElLector, usable by the expression reader.
std::vector<CString> AlfabetoDeUsuario(const std::vector<std::string>& textos,
                                       const std::string& que,
                                       bool paraElLector);
// The tree of a typed expression (a usage error, with a caret, when it does
// not read).
std::unique_ptr<PTreeToken> LeerExpresion(const std::string& texto,
                                          const std::vector<CString>& alfabeto);
// A saved finite automaton (.QX or machine file); with a salida, the file is
// checked first and its warnings go there (--estricto refuses it).
std::unique_ptr<CVisualAF> LeerAutomataGuardado(const std::string& ruta,
                                                CSalida* salida = nullptr);
// Saves the laid-out automaton's description and its picture (Dibujo of
// cli/dibujo.h), where asked (empty paths: no), both or neither.
void GuardarYDibujar(CVisualAF* a, const std::string& guardar,
                     const std::string& dibujar,
                     CTipoMaquina clase = kMaquinaFinita);

// The state names of a machine file, numbered as its definition numbers
// them: finite and pushdown automata in the order of their state records,
// Turing machines the distinct current and next states of the transitions
// in byte order. Empty when the file cannot be read.
std::vector<CString> NombresDeEstados(const std::string& ruta);

// Submodule files read as `definicion` reads machine files: a relative path
// names a file beside the machine that calls it. Owned by the caller.
std::unique_ptr<CFuenteSubmodulos> FuenteDeArchivos();

// The textual definition of a machine file, read as `definicion` reads it;
// *absoluta (when not null) receives the file's absolute path. With a
// salida, the file is checked first and its warnings go there (--estricto
// refuses it). Raises CErrorCli (file problem) when the file cannot be read
// or holds no known machine. Given escribir, the entries go there one by
// one as they are written instead of into *definicion, which stays empty.
void DefinicionDeArchivo(
    const std::string& archivo, CStringList* definicion, std::string* absoluta,
    CSalida* salida = nullptr,
    const std::function<void(std::string_view)>* escribir = nullptr);

struct COpcionesEjecutar {
  std::string archivo;
  std::vector<std::string> palabras;
  std::string archivoPalabras;  // --palabras, "-" for standard input
  bool pasos = false;
  std::string aceptar = "final";
  long long limitePasos = 10000000;
  long long limiteMemoria = 1024;  // MiB
  int limiteAnidamiento = 64;
};
void ComandoEjecutar(const COpcionesEjecutar& o, CSalida* salida);

struct COpcionesMotor {
  std::string aceptar = "final";
  long long limitePasos = 10000000;
  long long limiteMemoria = 1024;  // MiB
  int limiteAnidamiento = 64;
};
// Serves the execution exchange on standard input and output.
void ComandoMotor(const COpcionesMotor& o);

#endif  // TRAMORA_CLI_COMANDOS_H_
