// Token: the label of one node of a regular-expression parse tree.
#ifndef TRAMORA_EXPREG_TOKEN_H_
#define TRAMORA_EXPREG_TOKEN_H_

#include <utility>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/reserva.h"

// Type codes, shared with the host's expression reader.
constexpr int SIMBOLO = 0;    // alphabet symbol; valor holds its text
constexpr int SUMA = 1;       // alternation operator
constexpr int CONCATENA = 2;  // explicit concatenation operator
constexpr int ASTERISCO = 3;  // star operator
constexpr int LPAR = 4;       // opening parenthesis
constexpr int RPAR = 5;       // closing parenthesis
constexpr int VACIO = 6;      // the empty word
constexpr int FIN_LINEA = 7;  // end of the expression line
constexpr int START = 8;      // non-terminal: start symbol
constexpr int EXPRESION = 9;  // non-terminal: sum of terms
constexpr int TERMINO = 10;   // non-terminal: concatenation of factors
constexpr int FACTOR = 11;    // non-terminal: factor

// A value: a type code and, for SIMBOLO, the symbol's text.
class TRAMORA_API Token {
 public:
  // Inline: a builder's empty value then costs no copy.
  Token(int t, CString v) : tipo(t), valor(std::move(v)) {}
  Token(const Token& otro);
  Token& operator=(const Token& otro);
  ~Token() = default;
  TRAMORA_RESERVADA

  int GetTipo() const { return tipo; }
  CString GetValor() const { return valor; }
  // Diagnostic text: "SIMBOLO: " + valor, "SUMA", ..., "€" for VACIO,
  // "DESCONOCIDO" for an unknown code.
  CString ToString() const;
  // New token with the same code and value; the caller owns it.
  Token* Clonar() const;

  int tipo;
  CString valor;
};

#endif  // TRAMORA_EXPREG_TOKEN_H_
