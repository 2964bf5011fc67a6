// The label of a parse-tree node. This file's external interface is Token,
// declared in expreg/token.h.
#include "expreg/token.h"

Token::Token(const Token& otro) = default;

Token& Token::operator=(const Token& otro) = default;

CString Token::ToString() const {
  switch (tipo) {
    case SIMBOLO:
      return CString("SIMBOLO: ") + valor;
    case SUMA:
      return "SUMA";
    case CONCATENA:
      return "CONCATENA";
    case ASTERISCO:
      return "ASTERISCO";
    case LPAR:
      return "LPAR";
    case RPAR:
      return "RPAR";
    case VACIO:
      return "\x80";  // the empty-word mark
    case FIN_LINEA:
      return "FIN_LINEA";
    case START:
      return "<S>";
    case EXPRESION:
      return "<E>";
    case TERMINO:
      return "<T>";
    case FACTOR:
      return "<F>";
    default:
      return "DESCONOCIDO";
  }
}

Token* Token::Clonar() const { return new Token(tipo, valor); }
