// The conversion of a parse tree to an automaton, walked in either
// direction. This header is internal to the library and is not installed.
#ifndef TRAMORA_EXPREG_CONVERSION_H_
#define TRAMORA_EXPREG_CONVERSION_H_

#include "expreg/ptreetoken.h"
#include "expreg/recorrido.h"

// GetAutomata of the tree rooted at raiz (not null), walked in that order.
CVisualAF* AutomataDeArbol(PTreeToken* raiz, int& n,
                           Sentido sentido = Sentido::kSegunMemoria);

#endif  // TRAMORA_EXPREG_CONVERSION_H_
