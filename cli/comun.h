// Pieces every subcommand of the host shares: the error that ends a command
// with its exit code, the UTF-8 <-> Windows-1252 boundary, JSON output and
// output files.
//
// The host's own messages are UTF-8 (terminal text); the library's texts are
// Windows-1252 and cross the boundary only through AUtf8 and AWindows1252.
#ifndef TRAMORA_CLI_COMUN_H_
#define TRAMORA_CLI_COMUN_H_

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/listas.h"

// Exit codes of the host.
constexpr int kSalidaBien = 0;
constexpr int kSalidaArchivo = 1;   // an input or output file problem
constexpr int kSalidaUso = 2;       // a usage or syntax error
constexpr int kSalidaNo = 3;        // a definite no (a rejected word,
                                    // languages that differ, no cut, an
                                    // ambiguous alphabet)
constexpr int kSalidaIndeciso = 4;  // a limit reached before an answer

// Ends the running command. mensaje is one line; detalle, when not empty,
// follows it on lines of its own (the expression and its caret).
struct CErrorCli {
  int codigo;
  std::string mensaje;
  std::string detalle;
};

// Windows-1252 text as UTF-8 (the five undefined bytes become U+FFFD).
std::string AUtf8(const CString& texto);
// UTF-8 user text as Windows-1252; raises CErrorCli (usage) naming `que`
// when the text is malformed or holds a character the code page lacks.
CString AWindows1252(const std::string& utf8, const std::string& que);
// Bytes that may not be UTF-8 (file paths) made printable: every malformed
// sequence becomes U+FFFD.
std::string Utf8Saneado(const std::string& bytes);

// A JSON value built by the commands and printed once at the end. Strings
// must be UTF-8; they are escaped when printed.
class CJson {
 public:
  // Hands each element of a list to its argument, in order.
  using Generador =
      std::function<void(const std::function<void(const CJson&)>&)>;

  CJson() : tipo_(kNulo) {}
  static CJson Texto(const std::string& s);
  static CJson Numero(long long n);
  static CJson Booleano(bool b);
  static CJson Lista();
  static CJson Objeto();
  static CJson ListaTextos(const std::vector<std::string>& textos);
  // A list whose elements are made while it is printed, one at a time, so
  // that a list of millions is never held whole. generar runs on every
  // printing and must keep alive what it reads.
  static CJson ListaDiferida(Generador generar);
  // A text made while it is printed, handed over in parts (partes passes
  // each to its argument, in order), so that a text of millions of
  // characters is never held whole. partes must keep alive what it reads.
  using Partes =
      std::function<void(const std::function<void(const std::string&)>&)>;
  static CJson TextoDiferido(Partes partes);

  // Object member (kept in insertion order) or list element; returns *this.
  CJson& Con(const std::string& clave, CJson valor);
  CJson& Agregar(CJson valor);

  std::string Serializar() const;
  // The same text written to the stream as it is made; a failed write
  // shows in the stream's error.
  void Escribir(std::FILE* archivo) const;

 private:
  enum Tipo { kNulo, kTexto, kNumero, kBooleano, kLista, kObjeto };
  struct Destino;
  explicit CJson(Tipo t) : tipo_(t) {}
  void SerializarEn(Destino* destino, int nivel) const;

  Tipo tipo_;
  std::string texto_;
  long long numero_ = 0;
  bool booleano_ = false;
  std::vector<std::pair<std::string, CJson>> miembros_;
  Generador generar_;  // a deferred list's elements
  Partes partes_;      // a deferred text's parts
};

// Runs the writing of a command's output files (CEscrituraSegura); the
// library's CException* becomes a file problem naming the file.
void Escribiendo(const std::function<void()>& escribir);

// Whether two output paths name one file: the same path spelled two ways,
// two links of one file, or one file not there yet named twice.
bool MismoArchivo(const std::string& a, const std::string& b);

// Reads a whole file as bytes; raises CErrorCli (file problem).
std::string LeerArchivoEntero(const std::string& ruta);

// The strings of a list, in order.
std::vector<CString> Elementos(const CStringList& lista);

// The lines of a string list as UTF-8.
std::vector<std::string> LineasUtf8(const CStringList& lista);

#endif  // TRAMORA_CLI_COMUN_H_
