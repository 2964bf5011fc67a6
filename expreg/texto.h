// The text of a parse tree, written by one walk in either direction. This
// header is internal to the library and is not installed.
#ifndef TRAMORA_EXPREG_TEXTO_H_
#define TRAMORA_EXPREG_TEXTO_H_

#include <string>

#include "expreg/ptreetoken.h"

// The order in which the walk takes a node's operands. The text is the same
// either way; what differs is the order in which the nodes are read.
enum class SentidoTexto {
  kPrimeroAUltimo,  // first operand first, the text written forwards
  kUltimoAPrimero,  // last operand first, the text written backwards
  kSegunMemoria,    // whichever follows the tree's place in memory
};

// The text of the tree rooted at raiz (which may be null), the root read as
// a node of kind tipo and every other node as its own kind.
std::string TextoDeArbol(PTreeToken* raiz, int tipo,
                         SentidoTexto sentido = SentidoTexto::kSegunMemoria);

#endif  // TRAMORA_EXPREG_TEXTO_H_
