// Hints for expressions written in another notation.
// This file's external interface is cli/notacion.h.
#include "cli/notacion.h"

namespace {

struct CPista {
  const char* caracteres;  // any of them calls for the hint
  const char* texto;
};

// In the order they are printed.
const CPista kPistas[] = {
    {"|",
     "«|» es un símbolo, no la unión: la unión se escribe con +, como "
     "en (a+b)"},
    {"?",
     "«?» es un símbolo: lo opcional se escribe con la palabra vacía, "
     "como en (a+ε)"},
    {"[]", "«[» y «]» son símbolos, no una clase: [abc] se escribe (a+b+c)"},
    {"{}", "«{» y «}» son símbolos, no una repetición: a{3} se escribe aaa"},
    {".",
     "«.» es un símbolo, no «cualquier símbolo»: la concatenación no "
     "lleva signo (ab) y cualquier símbolo se escribe como una suma "
     "(a+b)"},
    {"^",
     "«^» es un símbolo: una expresión describe palabras enteras, sin "
     "anclas"},
    {"\\",
     "«\\» es un símbolo y no escapa nada: \\e son los símbolos \\ y e; "
     "la palabra vacía se escribe ε, λ o €"},
};

bool EnElAlfabeto(char c, const std::vector<CString>& alfabeto) {
  for (const CString& s : alfabeto)
    if (s.Find(c) >= 0) return true;
  return false;
}

// The column (code point, from 0) of the first "+" that ends a factor: one
// followed, past blanks, by the end, ")" or another "+"; -1 when none.
int SumaAlFinal(const std::string& texto) {
  int columna = 0;
  int suma = -1;
  for (unsigned char c : texto) {
    if ((c & 0xC0) == 0x80) continue;  // inside a UTF-8 sequence
    if (suma >= 0 && c != ' ' && c != '\t') {
      if (c == ')' || c == '+') return suma;
      suma = -1;
    }
    if (c == '+') suma = columna;
    ++columna;
  }
  return suma;
}

}  // namespace

std::vector<std::string> AvisosDeNotacion(
    const std::string& texto, const std::vector<CString>& alfabeto) {
  std::vector<std::string> r;
  for (const CPista& p : kPistas) {
    for (const char* c = p.caracteres; *c; ++c) {
      if (texto.find(*c) != std::string::npos && !EnElAlfabeto(*c, alfabeto)) {
        r.push_back(p.texto);
        break;
      }
    }
  }
  const int suma = SumaAlFinal(texto);
  if (suma >= 0)
    r.push_back("el «+» del carácter " + std::to_string(suma + 1) +
                " es la unión con la palabra vacía: «a+» se lee «a o la "
                "palabra vacía»; una o más veces se escribe aa*");
  return r;
}
