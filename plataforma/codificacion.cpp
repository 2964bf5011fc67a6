// Windows-1252 to and from Unicode. This file's external interface is
// plataforma/codificacion.h.
#include "plataforma/codificacion.h"

namespace {

// Code points of the bytes 0x80..0x9F; 0 marks an undefined byte.
const int kAltos[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
                        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
                        0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D,
                        0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
                        0x0153, 0,      0x017E, 0x0178};

// Takes the shortest form that fits and puts six bits in each continuation byte: 0x20AC gives E2
// 82 AC.
void AgregarUtf8(int c, std::string* s) {
  if (c < 0x80) {
    *s += char(c);
  } else if (c < 0x800) {
    *s += char(0xC0 | (c >> 6));
    *s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *s += char(0xE0 | (c >> 12));
    *s += char(0x80 | ((c >> 6) & 0x3F));
    *s += char(0x80 | (c & 0x3F));
  } else {
    *s += char(0xF0 | (c >> 18));
    *s += char(0x80 | ((c >> 12) & 0x3F));
    *s += char(0x80 | ((c >> 6) & 0x3F));
    *s += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

int CodigoUnicodeDe1252(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  int c = kAltos[byte - 0x80];
  return c ? c : -1;
}

int Byte1252DeUnicode(int codigo) {
  if (codigo < 0) return -1;
  // Codes 0x80 to 0x9F are left out on purpose: Unicode has control characters there, not the
  // page's symbols. They reach the table search, match no entry and give -1.
  if (codigo < 0x80 || (codigo >= 0xA0 && codigo <= 0xFF)) return codigo;
  // The position in the table gives the byte: 0x20AC is entry 0, so 0x80, and 0x0178 is entry 31,
  // so 0x9F.
  for (int i = 0; i < 32; ++i)
    if (kAltos[i] && kAltos[i] == codigo) return 0x80 + i;
  return -1;
}

std::string Cp1252AUtf8(const CString& texto) {
  std::string r;
  r.reserve(static_cast<size_t>(texto.GetLength()));
  for (unsigned char b : texto.Std()) {
    int c = CodigoUnicodeDe1252(b);
    // The -1 of an undefined byte must be replaced before encoding, because AgregarUtf8 expects a
    // code point of zero or more.
    AgregarUtf8(c < 0 ? 0xFFFD : c, &r);
  }
  return r;
}

int DecodificarUtf8(const std::string& texto, size_t i, size_t* largo) {
  const unsigned char b = static_cast<unsigned char>(texto[i]);
  *largo = 1;
  if (b < 0x80) return b;
  int codigo;
  size_t n;
  // Smallest value that needs a sequence of n bytes. A lower one is an overlong form: C0 80
  // decodes to 0, below 0x80, and is refused.
  int minimo;
  if ((b & 0xE0) == 0xC0) {
    codigo = b & 0x1F, n = 2, minimo = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    codigo = b & 0x0F, n = 3, minimo = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    codigo = b & 0x07, n = 4, minimo = 0x10000;
  } else {
    return -1;
  }
  // Checked before the loop so that no continuation byte is read past the end.
  if (i + n > texto.size()) return -1;
  for (size_t k = 1; k < n; ++k) {
    const unsigned char c = static_cast<unsigned char>(texto[i + k]);
    if ((c & 0xC0) != 0x80) return -1;
    codigo = (codigo << 6) | (c & 0x3F);
  }
  if (codigo < minimo || codigo > 0x10FFFF ||
      (codigo >= 0xD800 && codigo <= 0xDFFF))
    return -1;
  *largo = n;
  return codigo;
}

bool Utf8ACp1252(const std::string& texto, CString* salida, size_t* error) {
  std::string r;
  r.reserve(texto.size());
  size_t i = 0;
  while (i < texto.size()) {
    size_t largo;
    // largo is at least 1 on each return, so the loop moves on, and i still marks the start of the
    // sequence when an error is reported.
    const int codigo = DecodificarUtf8(texto, i, &largo);
    const int byte = codigo < 0 ? -1 : Byte1252DeUnicode(codigo);
    if (byte < 0) {
      if (error) *error = i;
      if (salida) *salida = CString(std::move(r));
      return false;
    }
    r += char(byte);
    i += largo;
  }
  if (salida) *salida = CString(std::move(r));
  return true;
}
