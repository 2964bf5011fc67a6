// The expression tree's conversions on large trees: GetAutomata and ToString
// on 10^3 to 10^6 leaves in six shapes. The counter "por_hoja" is the time
// per leaf; both conversions should keep it flat as the trees grow. ToString
// on one small tree runs from the cache; ToStringFrio converts as many trees
// as make 10^6 leaves, so every size is read from memory alike.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "bench/formas.h"
#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"

namespace {

using bench::Forma;
using bench::kBalanceado;
using bench::kMezcla;
using bench::kNombres;

// A tree of the shape with the given number of symbol leaves, built in a
// heap whose free memory was first merged back into whole blocks: where the
// nodes land then does not depend on what the benchmarks before left behind.
PTreeToken* Construir(Forma forma, int hojas) {
  malloc_trim(0);
  return bench::ConstruirForma(forma, hojas);
}

constexpr int kHojasFrio = 1000000;

void PorHoja(benchmark::State& state, int hojas) {
  state.counters["por_hoja"] =
      benchmark::Counter(hojas, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

// One untimed conversion first: the allocator's clean-up after the previous
// benchmark's millions of frees lands there, not in the first timed round.
void BM_GetAutomata(benchmark::State& state, Forma forma) {
  int hojas = static_cast<int>(state.range(0));
  PTreeToken* t = Construir(forma, hojas);
  int n = 0;
  delete t->GetAutomata(n);
  for (auto _ : state) {
    n = 0;
    CVisualAF* a = t->GetAutomata(n);
    benchmark::DoNotOptimize(a);
    state.PauseTiming();
    delete a;
    state.ResumeTiming();
  }
  PorHoja(state, hojas);
  delete t;
}

void BM_ToString(benchmark::State& state, Forma forma) {
  int hojas = static_cast<int>(state.range(0));
  PTreeToken* t = Construir(forma, hojas);
  benchmark::DoNotOptimize(t->ToString());
  for (auto _ : state) {
    CString s = t->ToString();
    benchmark::DoNotOptimize(s);
  }
  PorHoja(state, hojas);
  delete t;
}

// The same conversion with the cache cold at every size: as many trees as
// make 10^6 leaves in all, each converted once per round. At 10^6 it is
// BM_ToString; at 10^3 it shows what a small tree costs when it is not the
// only thing the program has touched, so that the sizes differ only in the
// walk, not in where the nodes happen to sit.
void BM_ToStringFrio(benchmark::State& state, Forma forma) {
  int hojas = static_cast<int>(state.range(0));
  std::vector<PTreeToken*> arboles(kHojasFrio / hojas);
  for (PTreeToken*& t : arboles) t = Construir(forma, hojas);
  for (auto _ : state) {
    for (PTreeToken* t : arboles) {
      CString s = t->ToString();
      benchmark::DoNotOptimize(s);
    }
  }
  PorHoja(state, kHojasFrio);
  for (PTreeToken* t : arboles) delete t;
}

const bool kRegistrados = [] {
  for (int f = kBalanceado; f <= kMezcla; ++f) {
    Forma forma = static_cast<Forma>(f);
    for (auto [nombre, funcion] :
         {std::pair{"GetAutomata/", BM_GetAutomata},
          std::pair{"ToString/", BM_ToString},
          std::pair{"ToStringFrio/", BM_ToStringFrio}}) {
      benchmark::RegisterBenchmark(
          (std::string(nombre) + kNombres[f]).c_str(),
          [funcion = funcion, forma](benchmark::State& s) {
            funcion(s, forma);
          })
          ->RangeMultiplier(10)
          ->Range(1000, 1000000)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  bench::ReciclarMemoria();
  // Freed blocks are merged as they are freed, in the untimed deletions,
  // rather than in bulk at a later large request inside a timed round.
  mallopt(M_MXFAST, 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
