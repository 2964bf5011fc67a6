// CFormaNormal: expression labels as shared nodes kept in a short form of
// their language, for the generator's driver. This file's external interface
// is CFormaNormal, private to the library (not exported).
//
// A label is the index of a node in one CFormaNormal. Nodes are made once per
// content (equal subexpressions are one node, so equality is one comparison)
// and never change; each carries the facts the simplifier asks for (whether
// the empty word is in its language, its text length, how its text begins and
// ends). Every constructor simplifies where it builds, looking only at its
// operands' top levels, so a label of any size costs a bounded amount to make;
// operands small enough (kLargoPlano) are also flattened, deduplicated and
// factored, which is where short results come from.
//
// Identities applied: the empty word out of products; x+x = x; y + z* = z*
// where y lies within z*; in a sum with the empty word, x x* and x* x are x*
// (also where the star simplified x: (b*+c)(b+c)* is x x*)
// and the empty word itself goes when another alternative holds it; common
// factors out of sums where the text gets shorter (xy+xz = x(y+z)); x* y = x*
// where y holds the empty word and lies within x* (x*x* = x*); (x*)* = x*;
// (x x*)* = x*; under a star the empty word and inner stars of alternatives
// go ((e+x)* = x*, (a*+b)* = (a+b)*) and a product of factors that all hold
// the empty word becomes their sum ((a*b*)* = (a+b)*).
#ifndef TRAMORA_EXPREG_FORMANORMAL_H_
#define TRAMORA_EXPREG_FORMANORMAL_H_

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/listas.h"

class PTreeToken;

class CFormaNormal {
 public:
  // The empty language: no label at all. Absorbs products, vanishes in sums.
  static constexpr int kNada = -1;
  // Operands whose text is at most this long are flattened and simplified
  // in full; longer ones only at their top level.
  static constexpr long long kLargoPlano = 400;

  // How Texto writes a node.
  struct Escritura {
    // The empty word inside the text; "" writes it as an empty operand
    // ("a+", "(a+)b"). The whole text of the empty word alone is this text,
    // or "\x80" when it is "".
    CString vacia;
    // Written between two symbols that would otherwise touch ("" for none).
    CString separador;
  };

  CFormaNormal();
  CFormaNormal(const CFormaNormal&) = delete;
  CFormaNormal& operator=(const CFormaNormal&) = delete;

  // The rank given to the symbols made from now on; a product's rank is its
  // first factor's, another node's the least of its operands', and a sum lists
  // its alternatives by rank (the empty word last), so that they come in the
  // order of the input.
  void Rango(int r) { rango_ = r; }

  int Vacia() const { return 0; }
  int Simbolo(const CString& s);  // "" is the empty word
  int Suma(int a, int b);
  int Producto(int a, int b);
  // desarmar false keeps a product of nullable factors under the star as it is
  // (the product format's last star).
  int Estrella(int x, bool desarmar = true);
  // A host's or the builders' tree, read the way it prints: a node of a shape
  // the printer does not know (it prints nothing) is the empty word, and so
  // is a missing child. The alternation of a list of labels, each one symbol.
  int Leer(PTreeToken* t);
  int Leer(const CStringList& etiquetas);

  bool Anulable(int x) const { return x != kNada && nodos_[x].anulable; }
  // Text length, the empty word counted as one character; 0 for kNada.
  // Saturates at about 2^62.
  long long Largo(int x) const { return x == kNada ? 0 : nodos_[x].largo; }
  // The text of x, or false (texto untouched) once it would pass maximo
  // bytes. kNada writes "".
  bool Texto(int x, const Escritura& e, long long maximo, CString* texto) const;
  // The memory the nodes hold, in bytes (an estimate within a small factor).
  long long Bytes() const { return bytes_; }

 private:
  enum Clase : unsigned char { kVacia, kSimbolo, kSuma, kProducto, kEstrella };
  // A run of factors by two polynomial hashes modulo 2^61 - 1 and its
  // length: products that read as the same factors, however nested, have the
  // same run and are made as one node (the first one made).
  struct Secuencia {
    unsigned long long h1 = 0, h2 = 0;
    long long n = 0;
  };
  Secuencia DeFactor(int x) const;
  static Secuencia Unir(const Secuencia& a, const Secuencia& b);

  struct Nodo {
    Clase clase;
    bool anulable;  // the empty word is in its language
    bool empieza;   // as a factor, its text begins with a symbol character
    bool termina;   // as a factor, its text ends with a symbol character
    int simbolo;    // kSimbolo: index into simbolos_
    int rango;
    long long largo;
    Secuencia secuencia;     // the factors it reads as, however nested
    std::vector<int> hijos;  // kSuma, kProducto (two or more), kEstrella (1)
  };

  int Hacer(Clase c, std::vector<int> hijos, int simbolo = -1);
  Clase ClaseDe(int x) const { return nodos_[x].clase; }
  const std::vector<int>& Hijos(int x) const { return nodos_[x].hijos; }
  bool Plano(int x) const { return nodos_[x].largo <= kLargoPlano; }
  bool Multiple(int x) const;  // a symbol of several characters

  int SumaDe(std::vector<int> alternativas);
  int ProductoDe(const std::vector<int>& factores);
  bool DentroDeEstrella(int z, int y, int profundidad = 0) const;
  bool Absorbido(int z, int estrella) const;
  int EstrellaDeMasUno(int y);
  int HacerEstrella(int x, bool desarmar);
  std::vector<int> Factores(int x) const;
  bool Factorizar(std::vector<int>* alternativas, bool prefijo);

  std::vector<Nodo> nodos_;
  std::vector<CString> simbolos_;
  std::unordered_map<std::string, int> indiceSimbolos_;
  std::unordered_multimap<unsigned long long, int> indice_;  // by content
  std::unordered_map<long long, int> estrellas_;  // Estrella's results
  long long bytes_ = 0;
  int rango_ = 0;
};

#endif  // TRAMORA_EXPREG_FORMANORMAL_H_
