// The module frame's declarations that stay inside the library (tramora.h
// holds the exported ones). This header is not installed.
#ifndef TRAMORA_MODULO_H_
#define TRAMORA_MODULO_H_

#include "plataforma/cadena.h"

// The kind of machine a file holds, from the value of its first line:
// 3 "Maquina de Turing", 2 "Pila", 1 "Finito", -1 anything else (exact,
// case-sensitive). Raises CFileException* when the file cannot be opened.
int TipoDeMaquina(CString nombreArchivo);

#endif  // TRAMORA_MODULO_H_
