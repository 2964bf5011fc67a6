// Small alphabets for the tests: literal lists and random ones.
#ifndef TRAMORA_TESTS_ALFABETO_ALFABETOS_H_
#define TRAMORA_TESTS_ALFABETO_ALFABETOS_H_

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "plataforma/listas.h"

namespace prueba {

typedef std::vector<std::string> Simbolos;

// A list that fills itself from symbols.
struct Lista : CStringList {
  explicit Lista(const Simbolos& simbolos) {
    for (const std::string& s : simbolos) AddTail(CString(s));
  }
};

// Random alphabets of up to 5 symbols of up to 5 characters over two or
// three characters (one of them a byte above 0x7F now and then); the empty
// string and repeated symbols turn up now and then.
class AlfabetosAlAzar {
 public:
  explicit AlfabetosAlAzar(unsigned semilla) : azar_(semilla) {}

  Simbolos Siguiente(bool con_vacio = true) {
    static const char* const kLetras[] = {"ab", "abc", "a\xF1"};
    std::string letras = kLetras[Uniforme(0, 2)];
    int maxima = letras.size() == 2 ? 5 : 4;
    Simbolos r;
    int n = Uniforme(0, 5);
    for (int i = 0; i < n; ++i) {
      int largo = Uniforme(1, maxima);
      if (con_vacio && Uniforme(0, 14) == 0) largo = 0;
      std::string s;
      for (int j = 0; j < largo; ++j)
        s += letras[static_cast<size_t>(
            Uniforme(0, static_cast<int>(letras.size()) - 1))];
      r.push_back(s);
    }
    return r;
  }

  int Uniforme(int desde, int hasta) {
    return std::uniform_int_distribution<int>(desde, hasta)(azar_);
  }

 private:
  std::mt19937 azar_;
};

// The leaves of a binary tree grown from one leaf by splitting random
// leaves shorter than tope until there are n (n at most 2^tope): a prefix
// code, uniquely decodable.
inline Simbolos CodigoPrefijo(int n, int tope, unsigned semilla) {
  std::mt19937 azar(semilla);
  Simbolos hojas{""};
  while (static_cast<int>(hojas.size()) < n) {
    size_t i = std::uniform_int_distribution<size_t>(0, hojas.size() - 1)(azar);
    if (static_cast<int>(hojas[i].size()) >= tope) continue;
    hojas.push_back(hojas[i] + '1');
    hojas[i] += '0';
  }
  return hojas;
}

// A prefix code read backwards: no codeword ends another, so the code is
// uniquely decodable, yet it leaves dangling suffixes everywhere.
inline Simbolos CodigoSufijo(int n, unsigned semilla) {
  Simbolos c = CodigoPrefijo(n, 64, semilla);
  for (std::string& s : c) std::reverse(s.begin(), s.end());
  return c;
}

// The code with its last symbol replaced by the first two written together:
// that word then has two cuts.
inline Simbolos Ambiguo(Simbolos c) {
  c.back() = c[0] + c[1];
  return c;
}

}  // namespace prueba

#endif  // TRAMORA_TESTS_ALFABETO_ALFABETOS_H_
