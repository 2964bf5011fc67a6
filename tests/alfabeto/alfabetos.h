// Small alphabets for the tests: literal lists and random ones.
#ifndef TRAMORA_TESTS_ALFABETO_ALFABETOS_H_
#define TRAMORA_TESTS_ALFABETO_ALFABETOS_H_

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

}  // namespace prueba

#endif  // TRAMORA_TESTS_ALFABETO_ALFABETOS_H_
