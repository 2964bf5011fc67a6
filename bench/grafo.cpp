// Graphviz layout (GenerarGrafo) of automata of 100 to 1,000 states beside
// the library's own layout (Generar) in the same run: chains, binary trees,
// expression-like automata of starred blocks, random DFAs over {a, b} and
// dense automata (a chain plus four random successors per state). Each
// iteration lays out afresh. The random ones are too tangled for dot in
// seconds and take the spring layout.
// The counter "por_estado" is the time per state.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "visualaf/visualaf.h"

namespace {

enum Forma { cadena, arbol, estrellas, afd, denso };

CString Nombre(int i) {
  CString s;
  s.Format("q%d", i);
  return s;
}

std::unique_ptr<CVisualAF> Construir(Forma forma, int n) {
  std::unique_ptr<CVisualAF> af(new CVisualAF());
  for (int i = 0; i < n; ++i) af->AddEstado(Nombre(i), i == 0, i % 7 == 3);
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
        // As an expression's automaton of (abcdefgh)* (abcdefgh)* ...:
        // blocks of ten states, the empty word into, around and past
        // each block.
        if (i + 1 < n)
          af->AddTransicion(origen, Nombre(i + 1), i % 10 ? "a" : "");
        if (i % 10 == 9 && i >= 9) af->AddTransicion(origen, Nombre(i - 8), "");
        if (i % 10 == 0 && i + 10 < n)
          af->AddTransicion(origen, Nombre(i + 10), "");
        break;
      case afd:
        // a leads on to the next state, so that every state is reached; b
        // anywhere.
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

void PorEstado(benchmark::State& state, int n) {
  state.counters["por_estado"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate |
                                benchmark::Counter::kInvert);
}

void BM_GenerarGrafo(benchmark::State& state, Forma forma) {
  if (!CVisualAF::GrafoDisponible()) {
    state.SkipWithError("built without Graphviz");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<CVisualAF> af = Construir(forma, n);
  for (auto _ : state) benchmark::DoNotOptimize(af->GenerarGrafo());
  PorEstado(state, n);
}

void BM_Generar(benchmark::State& state, Forma forma) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<CVisualAF> af = Construir(forma, n);
  for (auto _ : state) {
    state.PauseTiming();
    for (void* p : *af->GetEstados())
      static_cast<CVisualEstado*>(p)->ubicado = 0;
    state.ResumeTiming();
    af->Generar();
    benchmark::DoNotOptimize(af->GetResultado()->GetCount());
  }
  PorEstado(state, n);
}

#define TAMANOS \
  RangeMultiplier(10)->Range(100, 1000)->Unit(benchmark::kMillisecond)

BENCHMARK_CAPTURE(BM_GenerarGrafo, cadena, cadena)->TAMANOS;
BENCHMARK_CAPTURE(BM_Generar, cadena, cadena)->TAMANOS;
BENCHMARK_CAPTURE(BM_GenerarGrafo, arbol, arbol)->TAMANOS;
BENCHMARK_CAPTURE(BM_Generar, arbol, arbol)->TAMANOS;
BENCHMARK_CAPTURE(BM_GenerarGrafo, estrellas, estrellas)->TAMANOS;
BENCHMARK_CAPTURE(BM_Generar, estrellas, estrellas)->TAMANOS;
BENCHMARK_CAPTURE(BM_GenerarGrafo, afd, afd)->TAMANOS;
BENCHMARK_CAPTURE(BM_Generar, afd, afd)->TAMANOS;
BENCHMARK_CAPTURE(BM_GenerarGrafo, denso, denso)->TAMANOS->Iterations(1);
BENCHMARK_CAPTURE(BM_Generar, denso, denso)->TAMANOS;

}  // namespace

BENCHMARK_MAIN();
