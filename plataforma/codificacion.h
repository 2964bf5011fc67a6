// Conversions between the library's Windows-1252 bytes and Unicode.
#ifndef TRAMORA_PLATAFORMA_CODIFICACION_H_
#define TRAMORA_PLATAFORMA_CODIFICACION_H_

#include <string>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"

// Unicode code point of a Windows-1252 byte; -1 for the five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
TRAMORA_API int CodigoUnicodeDe1252(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
TRAMORA_API int Byte1252DeUnicode(int codigo);

// The code point of the UTF-8 sequence at texto[i], with its length in
// *largo; -1 (and *largo 1) for a malformed one: a stray or truncated byte,
// an overlong form, a surrogate or a value past U+10FFFF.
TRAMORA_API int DecodificarUtf8(const std::string& texto, size_t i,
                                size_t* largo);

// Windows-1252 text as UTF-8. Undefined bytes become U+FFFD.
TRAMORA_API std::string Cp1252AUtf8(const CString& texto);

// UTF-8 text as Windows-1252. Returns false, and the byte offset of the
// offending sequence in *error, for malformed UTF-8 or a character that the
// code page cannot hold; *salida then holds what was converted before it.
TRAMORA_API bool Utf8ACp1252(const std::string& texto, CString* salida,
                             size_t* error = nullptr);

#endif  // TRAMORA_PLATAFORMA_CODIFICACION_H_
