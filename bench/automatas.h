// Automata of the layout and drawing benchmarks, by shape and size.
#ifndef TRAMORA_BENCH_AUTOMATAS_H_
#define TRAMORA_BENCH_AUTOMATAS_H_

#include <memory>
#include <random>

#include "visualaf/visualaf.h"

namespace bench {

// cadena: e0 -> e1 -> ... ; arbol: ei -> e(2i+1), e(2i+2); estrellas: as
// an expression's automaton of (abcdefghi)(abcdefghi)*...: blocks of ten
// states, the empty word around and past each block; afd: a random DFA over
// {a, b} (a leads on to the next state, so that every state is reached; b
// anywhere); denso: the chain plus four random successors per state. e0 is
// initial, the last state final.
enum FormaAutomata { cadena, arbol, estrellas, afd, denso };

inline CString Nombre(int i) {
  CString s;
  s.Format("e %d", i);
  return s;
}

inline std::unique_ptr<CVisualAF> Construir(FormaAutomata forma, int n) {
  std::unique_ptr<CVisualAF> af(new CVisualAF());
  for (int i = 0; i < n; ++i) af->AddEstado(Nombre(i), i == 0, i == n - 1);
  std::mt19937 azar(7);
  std::uniform_int_distribution<int> estado(0, n - 1);
  for (int i = 0; i < n; ++i) {
    const CString origen = Nombre(i);
    switch (forma) {
      case cadena:
        if (i + 1 < n) af->AddTransicion(origen, Nombre(i + 1), "a");
        break;
      case arbol:
        for (int h = 2 * i + 1; h <= 2 * i + 2 && h < n; ++h)
          af->AddTransicion(origen, Nombre(h), h % 2 ? "a" : "b");
        break;
      case estrellas:
        if (i + 1 < n)
          af->AddTransicion(origen, Nombre(i + 1), i % 10 ? "a" : "");
        if (i % 10 == 9) af->AddTransicion(origen, Nombre(i - 8), "");
        if (i % 10 == 0 && i + 10 < n)
          af->AddTransicion(origen, Nombre(i + 10), "");
        break;
      case afd:
        af->AddTransicion(origen, Nombre(i + 1 < n ? i + 1 : estado(azar)),
                          "a");
        af->AddTransicion(origen, Nombre(estado(azar)), "b");
        break;
      case denso:
        if (i + 1 < n) af->AddTransicion(origen, Nombre(i + 1), "a");
        for (int k = 0; k < 4; ++k)
          af->AddTransicion(origen, Nombre(estado(azar)), k % 2 ? "a" : "b");
        break;
    }
  }
  return af;
}

}  // namespace bench

#endif  // TRAMORA_BENCH_AUTOMATAS_H_
