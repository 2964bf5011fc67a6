// Layout and drawing of chains, binary trees and dense automata of 10^3 to
// 10^5 states. Generar runs on states that no earlier call placed (the
// placement is undone between iterations, outside the timing); Draw paints
// a laid-out automaton into the recording surface (kept between repaints)
// and into a fresh SVG writer.
// The counter "por_estado" is the time per state.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "plataforma/dc.h"
#include "visualaf/visualaf.h"

namespace {

enum Forma { cadena, arbol, denso };

CString Nombre(int i) {
  CString s;
  s.Format("e %d", i);
  return s;
}

// cadena: e0 -> e1 -> ... ; arbol: ei -> e(2i+1), e(2i+2); denso: the chain
// plus four random successors per state.
std::unique_ptr<CVisualAF> Construir(Forma forma, int n) {
  std::unique_ptr<CVisualAF> af(new CVisualAF());
  for (int i = 0; i < n; ++i) af->AddEstado(Nombre(i), i == 0, i == n - 1);
  std::mt19937 azar(7);
  std::uniform_int_distribution<int> estado(0, n - 1);
  for (int i = 0; i < n; ++i) {
    CString origen = Nombre(i);
    switch (forma) {
      case cadena:
        if (i + 1 < n) af->AddTransicion(origen, Nombre(i + 1), "a");
        break;
      case arbol:
        for (int h = 2 * i + 1; h <= 2 * i + 2 && h < n; ++h)
          af->AddTransicion(origen, Nombre(h), h % 2 ? "a" : "b");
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

void BM_Generar(benchmark::State& state, Forma forma) {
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

void BM_DrawRegistro(benchmark::State& state, Forma forma) {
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

void BM_DrawSvg(benchmark::State& state, Forma forma) {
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
