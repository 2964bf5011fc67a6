// Graphviz layout (GenerarGrafo) of automata of 100 to 1,000 states beside
// the library's own layout (Generar) in the same run: chains, binary trees,
// expression-like automata of starred blocks, random DFAs over {a, b} and
// dense automata (a chain plus four random successors per state). Each
// iteration lays out afresh. The random ones are too tangled for dot in
// seconds and take the spring layout.
// The counter "por_estado" is the time per state.
#include <benchmark/benchmark.h>

#include <memory>

#include "automatas.h"
#include "visualaf/visualaf.h"

namespace {

using namespace bench;  // NOLINT: the shapes

void PorEstado(benchmark::State& state, int n) {
  state.counters["por_estado"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate |
                                benchmark::Counter::kInvert);
}

void BM_GenerarGrafo(benchmark::State& state, FormaAutomata forma) {
  if (!CVisualAF::GrafoDisponible()) {
    state.SkipWithError("built without Graphviz");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<CVisualAF> af = Construir(forma, n);
  for (auto _ : state) benchmark::DoNotOptimize(af->GenerarGrafo());
  PorEstado(state, n);
}

void BM_Generar(benchmark::State& state, FormaAutomata forma) {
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
