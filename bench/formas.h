// The six tree shapes of the construction benchmark, shared by the
// benchmarks that build trees or automata from them (leaves are the letters
// a to z in turn), and the allocator setting they run under.
#ifndef TRAMORA_BENCH_FORMAS_H_
#define TRAMORA_BENCH_FORMAS_H_

#include <malloc.h>

#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "expreg/ptreetoken.h"

namespace bench {

using P = PTreeToken;

enum Forma {
  kBalanceado,  // sums and concatenations alternating by level
  kSumasIzq,    // ((a+b)+c)+...
  kSumasDer,    // a+(b+(c+...))
  kConcatIzq,   // ((ab)c)...
  kConcatDer,   // a(b(c...))
  kMezcla,      // random shape, sums, concatenations and stars mixed
};

inline const char* const kNombres[] = {"Balanceado", "SumasIzq",  "SumasDer",
                                       "ConcatIzq",  "ConcatDer", "Mezcla"};

inline PTreeToken* Hoja(int i) {
  return new P(CString(static_cast<char>('a' + i % 26)));
}

// A tree of the shape with the given number of symbol leaves, owned by the
// caller.
inline PTreeToken* ConstruirForma(Forma forma, int hojas) {
  switch (forma) {
    case kBalanceado: {
      std::vector<PTreeToken*> nivel;
      for (int i = 0; i < hojas; ++i) nivel.push_back(Hoja(i));
      for (bool suma = true; nivel.size() > 1; suma = !suma) {
        std::vector<PTreeToken*> arriba;
        for (size_t i = 0; i + 1 < nivel.size(); i += 2)
          arriba.push_back(suma ? P::BuildExpresion(nivel[i], nivel[i + 1])
                                : P::BuildToken(nivel[i], nivel[i + 1]));
        if (nivel.size() % 2) arriba.push_back(nivel.back());
        nivel = std::move(arriba);
      }
      return nivel[0];
    }
    case kSumasIzq:
    case kSumasDer:
    case kConcatIzq:
    case kConcatDer: {
      PTreeToken* t = Hoja(0);
      for (int i = 1; i < hojas; ++i) {
        switch (forma) {
          case kSumasIzq:
            t = P::BuildExpresion(t, Hoja(i));
            break;
          case kSumasDer:
            t = P::BuildExpresion(Hoja(i), t);
            break;
          case kConcatIzq:
            t = P::BuildToken(t, Hoja(i));
            break;
          default:
            t = P::BuildToken(Hoja(i), t);
            break;
        }
      }
      return t;
    }
    case kMezcla: {
      // Leaves pushed in order; now and then the top is starred, and the two
      // top trees are joined by a sum or a concatenation.
      std::mt19937 azar(12345);
      std::uniform_int_distribution<int> dado(0, 9);
      std::vector<PTreeToken*> pila;
      for (int i = 0; i < hojas; ++i) {
        pila.push_back(Hoja(i));
        while (pila.size() > 1 && dado(azar) < 5) {
          PTreeToken* b = pila.back();
          pila.pop_back();
          PTreeToken* a = pila.back();
          pila.back() =
              dado(azar) < 5 ? P::BuildExpresion(a, b) : P::BuildToken(a, b);
          if (dado(azar) < 2) pila.back() = P::BuildUStart(pila.back());
        }
      }
      while (pila.size() > 1) {
        PTreeToken* b = pila.back();
        pila.pop_back();
        pila.back() = P::BuildToken(pila.back(), b);
      }
      return pila[0];
    }
  }
  return nullptr;
}

// The allocator keeps what is freed instead of handing it back to the
// system: every size then runs on recycled memory, as the small inputs
// always do, rather than the large ones paying first-touch page faults
// every round.
inline void ReciclarMemoria() {
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_MMAP_THRESHOLD, std::numeric_limits<int>::max() / 2 + 1);
}

}  // namespace bench

#endif  // TRAMORA_BENCH_FORMAS_H_
