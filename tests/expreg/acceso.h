// The tests' access to the private parts of the expression tree.
#ifndef TRAMORA_TESTS_EXPREG_ACCESO_H_
#define TRAMORA_TESTS_EXPREG_ACCESO_H_

#include <string>

#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"

struct AccesoPruebasExpreg {
  // The text helpers, which read the node as their kind.
  static std::string Expresion(PTreeToken* t) {
    return t->ExpresionToString().Std();
  }
  static std::string Termino(PTreeToken* t) {
    return t->TerminoToString().Std();
  }
  static std::string Factor(PTreeToken* t) { return t->FactorToString().Std(); }

  // The construction read literally: each sum and concatenation copies both
  // operands into a new automaton through the private combining steps, then
  // destroys them. Quadratic on chains and recursive, so for small trees
  // only: the reference that GetAutomata must match exactly.
  static CVisualAF* PasoAPaso(PTreeToken* t, int& n) {
    if (!t || !t->token) return nullptr;
    int hijos = t->hijos.GetCount();
    PTreeToken* primero = hijos ? Hijo(t, 0) : nullptr;
    PTreeToken* ultimo = hijos ? Hijo(t, hijos - 1) : nullptr;
    switch (t->token->tipo) {
      case SIMBOLO:
        return t->GetAutomataFromSimbolo(t->token->valor, n);
      case VACIO:
        return t->GetAutomataFromSimbolo("", n);
      case START:
        return hijos == 2 ? PasoAPaso(primero, n) : nullptr;
      case EXPRESION:
      case TERMINO: {
        if (hijos == 1) return PasoAPaso(primero, n);
        if (hijos != 2 && hijos != 3) return nullptr;
        CVisualAF* a1 = PasoAPaso(primero, n);
        CVisualAF* a2 = PasoAPaso(ultimo, n);
        CVisualAF* r = nullptr;
        if (a1 && a2) {
          r = t->token->tipo == EXPRESION ? t->SumaAutomatas(a2, a1, n)
                                          : t->ConcatenaAutomatas(a1, a2, n);
        }
        delete a1;
        delete a2;
        return r;
      }
      case FACTOR:
        if (hijos == 1) return PasoAPaso(primero, n);
        if (hijos == 3) return PasoAPaso(Hijo(t, 1), n);
        if (hijos == 2) {
          CVisualAF* a = PasoAPaso(primero, n);
          return a ? t->FactorEstrella(a, n) : nullptr;
        }
        return nullptr;
      default:
        return nullptr;
    }
  }

  // The private rule of the node's kind.
  static CVisualAF* Regla(PTreeToken* t, int& n) {
    switch (t->token->tipo) {
      case START:
        return t->GetAutomataFromStart(n);
      case EXPRESION:
        return t->GetAutomataFromExpresion(n);
      case TERMINO:
        return t->GetAutomataFromTermino(n);
      case FACTOR:
        return t->GetAutomataFromFactor(n);
      default:
        return nullptr;
    }
  }

  static PTreeToken* Hijo(PTreeToken* t, int i) {
    return static_cast<PTreeToken*>(t->hijos.GetAt(t->hijos.FindIndex(i)));
  }
};

#endif  // TRAMORA_TESTS_EXPREG_ACCESO_H_
