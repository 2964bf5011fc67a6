// The conversion of a parse tree to an automaton, walked in either
// direction. This header is internal to the library and is not installed.
#ifndef TRAMORA_EXPREG_CONVERSION_H_
#define TRAMORA_EXPREG_CONVERSION_H_

#include "expreg/ptreetoken.h"

// The order in which the walk takes a node's operands. The automaton is the
// same either way; what differs is the order in which the nodes are read.
enum class SentidoConversion {
  kPrimeroAUltimo,  // first operand first
  kUltimoAPrimero,  // last operand first
  kSegunMemoria,    // whichever follows the tree's place in memory
};

// GetAutomata of the tree rooted at raiz (not null), walked in that order.
CVisualAF* AutomataDeArbol(
    PTreeToken* raiz, int& n,
    SentidoConversion sentido = SentidoConversion::kSegunMemoria);

#endif  // TRAMORA_EXPREG_CONVERSION_H_
