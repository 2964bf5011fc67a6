// The order in which state names are listed: internal to the library (not
// installed).
#ifndef TRAMORA_PLATAFORMA_ORDEN_H_
#define TRAMORA_PLATAFORMA_ORDEN_H_

#include <string>

// Whether name a sorts before b: byte-wise (unsigned), except that runs of
// digits compare as numbers ("e 2" before "e 10").
bool AntesPorNombre(const std::string& a, const std::string& b);

#endif  // TRAMORA_PLATAFORMA_ORDEN_H_
