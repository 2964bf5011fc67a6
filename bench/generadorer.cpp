// The driver of the generator on random automata and on the automata built
// from random expressions, in list order, weight order and the better of the
// two (the default), and on chains, sums and concatenations of n symbols.
// Counters: "largo" is the mean length of the returned texts; for
// expressions, "hojas" is their number of leaves, "original" the mean length
// of their texts and "razon" largo / original; "por_simbolo" and "por_hoja"
// are the time per symbol or leaf of the input.
#include "expreg/generadorer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "comun/generadores.h"
#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"

namespace {

const int kMuestras = 5;  // automata per size

// A random expression of the given number of leaves, without empty words.
PTreeToken* ExpresionAleatoria(int hojas, unsigned semilla) {
  std::mt19937 azar(semilla);
  prueba::FormaAlAzar forma;
  forma.vacio = false;
  forma.juntar = 0.5;
  forma.estrella = 0.15;
  return prueba::ExpresionAlAzar(&azar, hojas, forma);
}

void PorUnidad(benchmark::State& state, const char* nombre, double unidades) {
  state.counters[nombre] = benchmark::Counter(
      unidades, benchmark::Counter::kIsIterationInvariantRate |
                    benchmark::Counter::kInvert);
}

// Returns the mean text length.
double Correr(benchmark::State& state,
              const std::vector<std::unique_ptr<CVisualAF>>& automatas) {
  const auto orden = static_cast<GeneradorER::OrdenEliminacion>(state.range(1));
  double largo = 0;
  for (auto _ : state) {
    largo = 0;
    for (const std::unique_ptr<CVisualAF>& a : automatas) {
      CString texto =
          GeneradorER::GetExpresionAutomata(a.get(), "S*U(T+VS*U)*", orden);
      largo += texto.GetLength();
      benchmark::DoNotOptimize(texto);
    }
  }
  state.counters["largo"] = largo / automatas.size();
  return largo / automatas.size();
}

void BM_Aleatorio(benchmark::State& state) {
  // In list order the texts of 40 states grow past any time and memory.
  if (state.range(0) >= 40 && state.range(1) == GeneradorER::ORDEN_LISTA) {
    state.SkipWithError("list order is out of reach at this size");
    return;
  }
  std::vector<std::unique_ptr<CVisualAF>> automatas;
  for (int m = 0; m < kMuestras; ++m)
    automatas.emplace_back(
        prueba::AutomataDeTamano(static_cast<int>(state.range(0)), 100 + m));
  Correr(state, automatas);
}

void BM_DesdeExpresion(benchmark::State& state) {
  std::vector<std::unique_ptr<CVisualAF>> automatas;
  double original = 0;
  for (int m = 0; m < kMuestras; ++m) {
    std::unique_ptr<PTreeToken> e(
        ExpresionAleatoria(static_cast<int>(state.range(0)), 200 + m));
    original += e->ToString().GetLength();
    int n = 0;
    automatas.emplace_back(e->GetAutomata(n));
  }
  const double largo = Correr(state, automatas);
  PorUnidad(state, "por_hoja", static_cast<double>(state.range(0)) * kMuestras);
  state.counters["hojas"] = static_cast<double>(state.range(0));
  state.counters["original"] = original / kMuestras;
  state.counters["razon"] = largo / (original / kMuestras);
}

// A chain of n + 1 states whose n labels are all a, as a saved automaton
// holds it: its expression is n a's.
void BM_Cadena(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto nombre = [](int x) { return CString("q") + CString(std::to_string(x)); };
  std::unique_ptr<CVisualAF> a(new CVisualAF());
  for (int x = 0; x <= n; ++x) a->AddEstado(nombre(x), x == 0, x == n);
  for (int x = 0; x < n; ++x) a->AddTransicion(nombre(x), nombre(x + 1), "a");
  for (auto _ : state) {
    CString texto = GeneradorER::GetExpresionAutomata(a.get(), "S*U(T+VS*U)*");
    benchmark::DoNotOptimize(texto);
    state.counters["largo"] = texto.GetLength();
  }
  PorUnidad(state, "por_simbolo", n);
}

// The automaton built from a sum (range(1) 0) or a concatenation (1) of n
// distinct symbols, nested to the left as the reader builds them.
void BM_SumaOConcatenacion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PTreeToken* e = new PTreeToken(CString("s0"));
  for (int x = 1; x < n; ++x) {
    PTreeToken* s = new PTreeToken(CString("s") + CString(std::to_string(x)));
    e = state.range(1) ? PTreeToken::BuildToken(e, s)
                       : PTreeToken::BuildExpresion(e, s);
  }
  std::unique_ptr<PTreeToken> arbol(e);
  const double original = arbol->ToString().GetLength();
  int siguiente = 0;
  std::unique_ptr<CVisualAF> a(arbol->GetAutomata(siguiente));
  for (auto _ : state) {
    CString texto = GeneradorER::GetExpresionAutomata(a.get(), "S*U(T+VS*U)*");
    benchmark::DoNotOptimize(texto);
    state.counters["razon"] = texto.GetLength() / original;
  }
  PorUnidad(state, "por_simbolo", n);
}

}  // namespace

BENCHMARK(BM_Cadena)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumaOConcatenacion)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aleatorio)
    ->ArgsProduct({{10, 20, 40},
                   {GeneradorER::ORDEN_LISTA, GeneradorER::ORDEN_PESO,
                    GeneradorER::ORDEN_MEJOR}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesdeExpresion)
    ->ArgsProduct({{100, 1000, 10000},
                   {GeneradorER::ORDEN_LISTA, GeneradorER::ORDEN_PESO,
                    GeneradorER::ORDEN_MEJOR}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
