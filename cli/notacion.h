// Hints for expressions written in another notation: the characters that
// Tramora reads otherwise than their writer likely meant.
#ifndef TRAMORA_CLI_NOTACION_H_
#define TRAMORA_CLI_NOTACION_H_

#include <string>
#include <vector>

#include "plataforma/cadena.h"

// One line (UTF-8) per kind of such character that the expression text
// holds: how Tramora reads it and how to write the usual meaning. The
// characters of the alphabet's symbols are meant as symbols and get none.
std::vector<std::string> AvisosDeNotacion(const std::string& texto,
                                          const std::vector<CString>& alfabeto);

#endif  // TRAMORA_CLI_NOTACION_H_
