// The host's reader of typed regular expressions. This file's external
// interface is cli/lector.h.
#include "cli/lector.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "alfabeto/udalfabeto.h"
#include "expreg/ptreetoken.h"
#include "expreg/token.h"
#include "plataforma/codificacion.h"

namespace {

using Arbol = std::unique_ptr<PTreeToken>;

// Makes a node with a new token. The unique_ptr frees the node if reading fails before it joins a
// tree.
Arbol Hoja(int tipo, const CString& valor = CString()) {
  return Arbol(new PTreeToken(new Token(tipo, valor)));
}

// Hangs the children on the new node from left to right. release() hands each one over, so from
// then on the parent is responsible for it.
Arbol Nodo(int tipo, std::vector<Arbol> hijos) {
  Arbol n = Hoja(tipo);
  for (Arbol& h : hijos) n->AgregarHijo(h.release());
  return n;
}

// This overload and the next two fill the vector by hand because an initializer list copies its
// elements and a unique_ptr can only be moved.
Arbol Nodo(int tipo, Arbol a) {
  std::vector<Arbol> v;
  v.push_back(std::move(a));
  return Nodo(tipo, std::move(v));
}

Arbol Nodo(int tipo, Arbol a, Arbol b) {
  std::vector<Arbol> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return Nodo(tipo, std::move(v));
}

Arbol Nodo(int tipo, Arbol a, Arbol b, Arbol c) {
  std::vector<Arbol> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  v.push_back(std::move(c));
  return Nodo(tipo, std::move(v));
}

// One character of the text, classified.
struct CCaracter {
  // byte has meaning only for kSimbolo and kOperador; it stays 0 for the empty-word mark and for
  // blanks.
  enum Clase { kSimbolo, kOperador, kVacio, kBlanco } clase;
  char byte;    // Windows-1252 byte of a symbol, or the operator
  int columna;  // code point index in the text
};

// One piece of the expression after runs have been cut into symbols.
struct CPieza {
  // There is no class for blanks: Cortar drops them after they have separated runs.
  enum Clase { kSimbolo, kVacio, kOperador } clase;
  CString valor;  // the symbol, or the operator character
  int columna;
};

// These three code points are read as the empty word, so none of them can be a symbol.
// Windows-1252 has the euro sign, as byte 0x80, but neither Greek letter.
const int kEpsilon = 0x03B5;
const int kLambda = 0x03BB;
const int kEuro = 0x20AC;

bool Clasificar(const std::string& texto, std::vector<CCaracter>* salida,
                CErrorLectura* error) {
  int columna = 0;
  // columna counts code points while i counts bytes: in "é+a" the operator is at column 1 although
  // it is byte 2.
  for (size_t i = 0; i < texto.size(); ++columna) {
    size_t largo;
    int c = DecodificarUtf8(texto, i, &largo);
    unsigned char b = static_cast<unsigned char>(texto[i]);
    i += largo;
    CCaracter x{CCaracter::kSimbolo, 0, columna};
    // Must come before the general malformed case, which would refuse this byte.
    if (c < 0 && b == 0x80) {
      x.clase = CCaracter::kVacio;  // the empty-word mark as a raw byte
    } else if (c < 0) {
      *error = {"UTF-8 mal formado", columna};
      return false;
    } else if (c == '+' || c == '*' || c == '(' || c == ')') {
      x.clase = CCaracter::kOperador;
      x.byte = static_cast<char>(c);
    } else if (c == ' ' || c == '\t') {
      // Tested before the control range below, which would otherwise reject the tab.
      x.clase = CCaracter::kBlanco;
    } else if (c == kEuro || c == kEpsilon || c == kLambda) {
      x.clase = CCaracter::kVacio;
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      *error = {"carácter de control desconocido", columna};
      return false;
    } else if (Byte1252DeUnicode(c) < 0) {
      *error = {"carácter desconocido «" + texto.substr(i - largo, largo) +
                    "»: Windows-1252 no lo tiene",
                columna};
      return false;
    } else {
      x.byte = static_cast<char>(Byte1252DeUnicode(c));
    }
    salida->push_back(x);
  }
  return true;
}

std::string Unidos(const std::vector<CString>& simbolos) {
  std::string r;
  for (size_t i = 0; i < simbolos.size(); ++i) {
    if (i) r += "\xC2\xB7";  // middle dot between symbols
    r += Cp1252AUtf8(simbolos[i]);
  }
  return r;
}

// Turns the characters into pieces, cutting runs of symbol characters.
bool Cortar(const std::vector<CCaracter>& caracteres,
            const std::vector<CString>& alfabeto, std::vector<CPieza>* salida,
            CErrorLectura* error) {
  size_t i = 0;
  while (i < caracteres.size()) {
    const CCaracter& x = caracteres[i];
    if (x.clase == CCaracter::kBlanco) {
      // A blank ends a run: with the alphabet {ab}, "a b" is cut as two runs, "a" and "b", and
      // fails.
      ++i;
    } else if (x.clase == CCaracter::kVacio) {
      salida->push_back({CPieza::kVacio, CString(), x.columna});
      ++i;
    } else if (x.clase == CCaracter::kOperador) {
      salida->push_back({CPieza::kOperador, CString(x.byte), x.columna});
      ++i;
    } else if (alfabeto.empty()) {
      salida->push_back({CPieza::kSimbolo, CString(x.byte), x.columna});
      ++i;
    } else {
      // With an alphabet, the longest stretch of symbol characters is gathered first and cut as a
      // whole, so an operator, a blank or an empty-word mark bounds a symbol.
      size_t fin = i;
      CString tramo;
      while (fin < caracteres.size() &&
             caracteres[fin].clase == CCaracter::kSimbolo)
        tramo += caracteres[fin++].byte;
      CCortes cortes = BuscarCortes(tramo, alfabeto);
      const std::string visto = "«" + Cp1252AUtf8(tramo) + "»";
      // alcanzado is an offset in the run. Each character gave one byte, so i plus that offset is
      // the character where the cut stopped.
      if (cortes.cantidad == 0) {
        *error = {
            visto + " no se puede cortar en símbolos del alfabeto",
            caracteres[i + static_cast<size_t>(cortes.alcanzado)].columna};
        return false;
      }
      // With {a, ab, b}, the run "ab" has the cuts a·b and ab; both are shown so that the user
      // sees the ambiguity.
      if (cortes.cantidad > 1) {
        *error = {visto + " admite dos cortes en símbolos del alfabeto: " +
                      Unidos(cortes.primero) + " y " + Unidos(cortes.segundo),
                  x.columna};
        return false;
      }
      // One byte is one column here, so the cut "ab", "c" of a run starting at column 4 gives
      // columns 4 and 6.
      int columna = x.columna;
      for (const CString& s : cortes.primero) {
        salida->push_back({CPieza::kSimbolo, s, columna});
        columna += s.GetLength();
      }
      i = fin;
    }
  }
  return true;
}

// One level of parentheses being read: the terms closed so far and the
// factors of the term being read.
struct CMarco {
  std::vector<Arbol> terminos;
  std::vector<Arbol> factores;
  int columna;  // of the opening parenthesis (-1 for the whole text)
};

// Closes the term being read; an empty one is the empty word.
void CerrarTermino(CMarco* m) {
  // This is what makes "a+", "+a" and "()" valid expressions.
  if (m->factores.empty()) m->factores.push_back(Nodo(FACTOR, Hoja(VACIO)));
  Arbol t;
  // Concatenation nests to the left: abc becomes TERMINO(TERMINO(a, b), c).
  for (Arbol& f : m->factores) {
    t = t ? Nodo(TERMINO, std::move(t), std::move(f)) : std::move(f);
  }
  // A lone factor is wrapped so that each closed term has a TERMINO at its root.
  if (t->token->GetTipo() == FACTOR) t = Nodo(TERMINO, std::move(t));
  m->factores.clear();
  m->terminos.push_back(std::move(t));
}

// The sum of the level's terms, nested to the left.
Arbol CerrarExpresion(CMarco* m) {
  // Closing the pending term first leaves at least one term, so the result is never null.
  CerrarTermino(m);
  Arbol e;
  for (size_t i = 0; i < m->terminos.size(); ++i) {
    // A single term gets its own EXPRESION node. In a sum the first term goes in bare: a+b+c
    // becomes EXPRESION(EXPRESION(a, +, b), +, c).
    if (i == 0 && m->terminos.size() == 1) {
      e = Nodo(EXPRESION, std::move(m->terminos[0]));
    } else if (i == 0) {
      e = std::move(m->terminos[0]);
    } else {
      e = Nodo(EXPRESION, std::move(e), Hoja(SUMA), std::move(m->terminos[i]));
    }
  }
  m->terminos.clear();
  return e;
}

}  // namespace

CCortes BuscarCortes(const CString& palabra,
                     const std::vector<CString>& alfabeto) {
  CCortes r;
  // An empty word returns the default result without a search.
  if (palabra.IsEmpty()) return r;
  CStringList simbolos, primero, segundo;
  for (const CString& s : alfabeto) simbolos.AddTail(s);
  r.cantidad = CCortesAlfabeto::BuscarCortes(&simbolos, palabra, &primero,
                                             &segundo, &r.alcanzado);
  r.primero.assign(primero.begin(), primero.end());
  r.segundo.assign(segundo.begin(), segundo.end());
  return r;
}

CLectorExpresion::CLectorExpresion(std::vector<CString> alfabeto)
    : alfabeto_(std::move(alfabeto)) {}

// Returns "" for a usable symbol. It goes through the same Clasificar as typed text, so a symbol
// accepted here is made only of characters that Leer also takes as symbols.
std::string CLectorExpresion::ValidarSimbolo(const CString& simbolo) {
  if (simbolo.IsEmpty()) return "un símbolo del alfabeto está vacío";
  std::vector<CCaracter> caracteres;
  CErrorLectura error;
  std::string utf8 = Cp1252AUtf8(simbolo);
  if (!Clasificar(utf8, &caracteres, &error))
    return "el símbolo «" + utf8 + "» tiene un " + error.mensaje;
  for (const CCaracter& c : caracteres)
    if (c.clase != CCaracter::kSimbolo)
      return "el símbolo «" + utf8 +
             "» tiene un operador, un blanco o la marca de la palabra vacía";
  return "";
}

// Classifies, cuts and then parses in one pass with an explicit stack of parenthesis levels. The
// caller owns the returned tree; on failure it is null and error holds the message and column.
PTreeToken* CLectorExpresion::Leer(const std::string& texto,
                                   CErrorLectura* error) const {
  std::vector<CCaracter> caracteres;
  std::vector<CPieza> piezas;
  if (!Clasificar(texto, &caracteres, error) ||
      !Cortar(caracteres, alfabeto_, &piezas, error))
    return nullptr;
  // Only blank or empty text gets here; "()" has pieces and reads as the empty word.
  if (piezas.empty()) {
    *error = {"la expresión está vacía", 0};
    return nullptr;
  }
  std::vector<CMarco> pila(1);
  pila[0].columna = -1;
  for (const CPieza& x : piezas) {
    // This reference dies when pila grows or shrinks, so the parenthesis cases go back to
    // pila.back() after changing it.
    CMarco& m = pila.back();
    if (x.clase == CPieza::kSimbolo) {
      m.factores.push_back(Nodo(FACTOR, Hoja(SIMBOLO, x.valor)));
      continue;
    }
    if (x.clase == CPieza::kVacio) {
      m.factores.push_back(Nodo(FACTOR, Hoja(VACIO)));
      continue;
    }
    switch (x.valor[0]) {
      case '*':
        if (m.factores.empty()) {
          *error = {"asterisco sin operando", x.columna};
          return nullptr;
        }
        // The star takes only the last factor: in "ab*" it applies to b, and "a**" nests one
        // starred factor in another.
        m.factores.back() =
            Nodo(FACTOR, std::move(m.factores.back()), Hoja(ASTERISCO));
        break;
      case '+':
        CerrarTermino(&m);
        break;
      case '(':
        pila.push_back(CMarco());
        pila.back().columna = x.columna;
        break;
      case ')': {
        if (pila.size() == 1) {
          *error = {"paréntesis de cierre sin su apertura", x.columna};
          return nullptr;
        }
        // The level must be closed before pop_back destroys it. Its tree then joins the outer
        // level as one factor, so a star after the parenthesis applies to the whole group.
        Arbol e = CerrarExpresion(&m);
        pila.pop_back();
        pila.back().factores.push_back(
            Nodo(FACTOR, Hoja(LPAR), std::move(e), Hoja(RPAR)));
        break;
      }
    }
  }
  // The top of the stack is the innermost level still open, so "((a)" points at the first
  // parenthesis.
  if (pila.size() > 1) {
    *error = {"paréntesis sin cerrar", pila.back().columna};
    return nullptr;
  }
  return CerrarExpresion(&pila[0]).release();
}

// Returns the text and, below it, a caret under the given code point. Each code point must fill
// one place for the caret to line up, so a tab becomes a space and control or malformed characters
// become '?'. That includes line ends, which keeps the text on one line.
std::string CLectorExpresion::Senalar(const std::string& texto, int columna) {
  std::string linea;
  int columnas = 0;
  for (size_t i = 0; i < texto.size(); ++columnas) {
    size_t largo;
    int c = DecodificarUtf8(texto, i, &largo);
    if (c == '\t')
      linea += ' ';
    else if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
      linea += '?';
    else
      linea.append(texto, i, largo);
    i += largo;
  }
  // A negative column puts the caret under the first character.
  std::string marca(static_cast<size_t>(std::max(0, columna)), ' ');
  return "  " + linea + "\n  " + marca + "^";
}
