// The host's reader of typed regular expressions.
//
// Text (UTF-8) becomes a PTreeToken tree of the library's shapes:
//   EXPRESION [t] or [e, SUMA, t]   (a sum, nested to the left)
//   TERMINO   [f] or [f, f] or [t, f]  (a concatenation, nested to the left)
//   FACTOR    [leaf], [f, ASTERISCO] or [LPAR, e, RPAR]
// with SIMBOLO and VACIO leaves.
//
// The operators are + (sum), * (star), ( and ); juxtaposition concatenates.
// "€" (U+20AC, or the lone byte 0x80), "ε" and "λ" are the empty word, and
// so is an empty operand: "a+", "(+b)" and "()" hold the empty word where
// nothing is written, which is how the library prints it. Blanks (space, tab)
// only separate; every other character of Windows-1252 is a symbol. Unknown
// are: the control characters (U+0000-U+001F besides tab, U+007F-U+009F),
// characters Windows-1252 cannot hold, and malformed UTF-8.
//
// Without an alphabet every character is one symbol. With one, each run of
// symbol characters (between operators, blanks and empty-word marks) is cut
// into the alphabet's symbols; a run with no cut or with two different cuts
// is rejected.
//
// The parse keeps its own stack of open parentheses: nesting depth is bounded
// by memory only.
#ifndef TRAMORA_CLI_LECTOR_H_
#define TRAMORA_CLI_LECTOR_H_

#include <string>
#include <vector>

#include "plataforma/cadena.h"

class PTreeToken;

struct CErrorLectura {
  std::string mensaje;  // UTF-8, one line
  int columna = 0;      // character (code point) of the text, from 0
};

// Cuts of a word into symbols: at most two different ones are looked for.
struct CCortes {
  int cantidad = 0;                       // 0, 1 or 2 (two or more)
  std::vector<CString> primero, segundo;  // the cuts found
  int alcanzado = 0;  // with no cut: length of the longest prefix that cuts
};
CCortes BuscarCortes(const CString& palabra,
                     const std::vector<CString>& alfabeto);

class CLectorExpresion {
 public:
  // alfabeto: the symbols (Windows-1252) that runs are cut into; empty for
  // one symbol per character. Symbols must be non-empty and hold no
  // operator, blank or empty-word mark (ValidarAlfabeto says why not).
  explicit CLectorExpresion(std::vector<CString> alfabeto = {});

  // A new tree owned by the caller, or null with *error filled.
  PTreeToken* Leer(const std::string& texto, CErrorLectura* error) const;

  // "" when the symbol may be part of an alphabet for the reader, else why
  // not (UTF-8).
  static std::string ValidarSimbolo(const CString& simbolo);

  // The text as one display line (a tab shown as a blank, other controls
  // and malformed bytes as '?') and, below it, a caret under the character
  // at columna.
  static std::string Senalar(const std::string& texto, int columna);

 private:
  std::vector<CString> alfabeto_;
};

#endif  // TRAMORA_CLI_LECTOR_H_
