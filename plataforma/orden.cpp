// The order in which state names are listed.
// This file's external interface is plataforma/orden.h.
#include "plataforma/orden.h"

// Walks both names in step and compares digit runs by value without converting them, so long runs
// cannot overflow. Names differing only in leading zeros, such as "e 02" and "e 2", tie: neither
// sorts before the other.
bool AntesPorNombre(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  auto digito = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (digito(a[i]) && digito(b[j])) {
      size_t fi = i, fj = j;
      while (fi < a.size() && a[fi] == '0') ++fi;
      while (fj < b.size() && b[fj] == '0') ++fj;
      size_t ei = fi, ej = fj;
      while (ei < a.size() && digito(a[ei])) ++ei;
      while (ej < b.size() && digito(b[ej])) ++ej;
      // Leading zeros are already skipped, so more digits means larger.
      if (ei - fi != ej - fj) return ei - fi < ej - fj;
      const int c = a.compare(fi, ei - fi, b, fj, ej - fj);
      if (c != 0) return c < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j])
      return static_cast<unsigned char>(a[i]) <
             static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}
