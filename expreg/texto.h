// The text of a parse tree, written by one walk in either direction. This
// header is internal to the library and is not installed.
#ifndef TRAMORA_EXPREG_TEXTO_H_
#define TRAMORA_EXPREG_TEXTO_H_

#include <string>

#include "expreg/ptreetoken.h"
#include "expreg/recorrido.h"

// The text of the tree rooted at raiz (which may be null), the root read as
// a node of kind tipo and every other node as its own kind.
std::string TextoDeArbol(PTreeToken* raiz, int tipo,
                         Sentido sentido = Sentido::kSegunMemoria);

#endif  // TRAMORA_EXPREG_TEXTO_H_
