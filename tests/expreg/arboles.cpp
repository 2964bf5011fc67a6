#include "arboles.h"

#include <pthread.h>

#include <algorithm>

namespace prueba {

namespace {

// The operator that a chain applies at level i (from 1).
Cadena Operador(Cadena c, int i) {
  return c == kMezcla ? static_cast<Cadena>((i - 1) % 5) : c;
}

}  // namespace

PTreeToken* Encadenar(Cadena c, int niveles) {
  using P = PTreeToken;
  PTreeToken* t = Sim("a");
  for (int i = 1; i < niveles; ++i) {
    switch (Operador(c, i)) {
      case kEstrellas:
        t = P::BuildUStart(t);
        break;
      case kSumasIzq:
        t = P::BuildExpresion(t, Sim("b"));
        break;
      case kSumasDer:
        t = P::BuildExpresion(Sim("b"), t);
        break;
      case kConcatIzq:
        t = P::BuildToken(t, Sim("b"));
        break;
      case kConcatDer:
        t = P::BuildToken(Sim("b"), t);
        break;
      case kMezcla:
        break;
    }
  }
  return t;
}

// Built from the inside out as a prefix (kept reversed) and a suffix around
// a: a sum is parenthesised when it is concatenated or starred, a
// concatenation when it is starred.
std::string TextoDeCadena(Cadena c, int niveles) {
  std::string prefijo, sufijo;
  int tipo = SIMBOLO;  // the kind of the tree built so far
  auto Envolver = [&] {
    prefijo += '(';
    sufijo += ')';
  };
  for (int i = 1; i < niveles; ++i) {
    switch (Operador(c, i)) {
      case kEstrellas:
        if (tipo == EXPRESION || tipo == TERMINO) Envolver();
        sufijo += '*';
        tipo = FACTOR;
        break;
      case kSumasIzq:
        sufijo += "+b";
        tipo = EXPRESION;
        break;
      case kSumasDer:
        prefijo += "+b";  // reversed "b+"
        tipo = EXPRESION;
        break;
      case kConcatIzq:
        if (tipo == EXPRESION) Envolver();
        sufijo += 'b';
        tipo = TERMINO;
        break;
      case kConcatDer:
        if (tipo == EXPRESION) Envolver();
        prefijo += 'b';
        tipo = TERMINO;
        break;
      case kMezcla:
        break;
    }
  }
  std::reverse(prefijo.begin(), prefijo.end());
  return prefijo + "a" + sufijo;
}

const char* NombreDeCadena(Cadena c) {
  switch (c) {
    case kEstrellas:
      return "Estrellas";
    case kSumasIzq:
      return "SumasIzq";
    case kSumasDer:
      return "SumasDer";
    case kConcatIzq:
      return "ConcatIzq";
    case kConcatDer:
      return "ConcatDer";
    case kMezcla:
      return "Mezcla";
  }
  return "";
}

void EnPilaPequena(const std::function<void()>& f) {
  pthread_attr_t atributos;
  ASSERT_EQ(pthread_attr_init(&atributos), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&atributos, 256 * 1024), 0);
  pthread_t hilo;
  auto Correr = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  int r = pthread_create(&hilo, &atributos, Correr,
                         const_cast<std::function<void()>*>(&f));
  pthread_attr_destroy(&atributos);
  ASSERT_EQ(r, 0);
  pthread_join(hilo, nullptr);
}

}  // namespace prueba
