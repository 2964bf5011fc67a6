// Layout and drawing of chains, binary trees and dense automata of 10^3 to
// 10^5 states. Generar runs on states that no earlier call placed (the
// placement is undone between iterations, outside the timing); Draw paints
// a laid-out automaton into the recording surface (kept between repaints)
// and into a fresh SVG writer.
// The counter "por_estado" is the time per state.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "automatas.h"
#include "plataforma/dc.h"
#include "visualaf/visualaf.h"

namespace {

using bench::arbol;
using bench::cadena;
using bench::Construir;
using bench::denso;
using bench::FormaAutomata;

void Deshacer(CVisualAF* af) {
  for (void* p : *af->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    e->posicion = CPoint(0, 0);
    e->ubicado = 0;
  }
}

void PorEstado(benchmark::State& state, int n) {
  state.counters["por_estado"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate |
                                benchmark::Counter::kInvert);
}

void BM_Generar(benchmark::State& state, FormaAutomata forma) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<CVisualAF> af = Construir(forma, n);
  for (auto _ : state) {
    state.PauseTiming();
    Deshacer(af.get());
    state.ResumeTiming();
    af->Generar();
    benchmark::DoNotOptimize(af->GetResultado()->GetCount());
  }
  PorEstado(state, n);
}

void BM_DrawRegistro(benchmark::State& state, FormaAutomata forma) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<CVisualAF> af = Construir(forma, n);
  af->Generar();
  // A first drawing, untimed, grows the record to its size: the timed ones
  // are repaints.
  CDCRegistro dc;
  af->Draw(&dc);
  for (auto _ : state) {
    state.PauseTiming();
    dc.Limpiar();
    state.ResumeTiming();
    af->Draw(&dc);
    benchmark::DoNotOptimize(dc.Llamadas().size());
  }
  PorEstado(state, n);
}

void BM_DrawSvg(benchmark::State& state, FormaAutomata forma) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<CVisualAF> af = Construir(forma, n);
  af->Generar();
  CSize t = TamanoDibujo(af.get());
  for (auto _ : state) {
    CDCSvg dc(t.cx, t.cy);
    af->Draw(&dc);
    benchmark::DoNotOptimize(dc.Documento().size());
  }
  PorEstado(state, n);
}

#define TAMANOS \
  RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)

BENCHMARK_CAPTURE(BM_Generar, cadena, cadena)->TAMANOS;
BENCHMARK_CAPTURE(BM_Generar, arbol, arbol)->TAMANOS;
BENCHMARK_CAPTURE(BM_Generar, denso, denso)->TAMANOS;
BENCHMARK_CAPTURE(BM_DrawRegistro, cadena, cadena)->TAMANOS;
BENCHMARK_CAPTURE(BM_DrawRegistro, denso, denso)->TAMANOS;
BENCHMARK_CAPTURE(BM_DrawSvg, cadena, cadena)->TAMANOS;
BENCHMARK_CAPTURE(BM_DrawSvg, denso, denso)->TAMANOS;

}  // namespace

BENCHMARK_MAIN();
