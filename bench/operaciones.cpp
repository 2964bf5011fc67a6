// The operations on finite automata. Counters: "por_celda" is the time per
// state x symbol of the automaton the operation reads (minimisation) or
// builds (subset construction); "estados" the states of the result.
//
// Minimisation runs on random complete automata over 2 and 26 symbols, and
// on the chain whose refinement splits one state at a time (the worst case
// of Moore's round-by-round refinement). It is timed on the dense form, from
// the input's table to the minimal automaton's: neither automaton is read
// from or written to a visual one. The subset construction runs on
// the automata of (a+b)*a(a+b)^n, whose deterministic automata have
// 2^(n+1) + 1 states. Equivalence runs on two expressions of 10^4 symbols
// each: dictionaries of a thousand words.
#include "operaciones/operaciones.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "expreg/ptreetoken.h"
#include "operaciones/denso.h"
#include "visualaf/visualaf.h"

namespace {

using operaciones::CDenso;

std::vector<CString> Simbolos(int k) {
  std::vector<CString> r;
  for (int a = 0; a < k; ++a) {
    r.push_back(CString(a < 10 ? "s0" : "s") + CString(std::to_string(a)));
  }
  return r;
}

// n states, each symbol to a random state, half of them final.
CDenso Aleatorio(int n, int k, unsigned semilla) {
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> estado(0, n - 1);
  CDenso d;
  d.simbolos = Simbolos(k);
  d.inicial = 0;
  for (int q = 0; q < n; ++q) {
    d.AgregarEstado(azar() & 1);
    for (int a = 0; a < k; ++a) {
      d.AgregarDestino(estado(azar));
      d.CerrarCelda();
    }
    d.CerrarCelda();
  }
  return d;
}

// 0 -a-> 1 -a-> ... -a-> n-1 (final), every b back to 0: Moore's refinement
// needs n rounds, one state split off at each.
CDenso Cadena(int n) {
  CDenso d;
  d.simbolos = Simbolos(2);
  d.inicial = 0;
  for (int q = 0; q < n; ++q) {
    d.AgregarEstado(q == n - 1);
    d.AgregarDestino(q + 1 < n ? q + 1 : q);
    d.CerrarCelda();
    d.AgregarDestino(0);
    d.CerrarCelda();
    d.CerrarCelda();
  }
  return d;
}

void Minimizar(benchmark::State& state, const CDenso& d) {
  // One untimed round first, so that the timed ones find the heap grown.
  int estados = operaciones::Minimizar(d).Estados();
  for (auto _ : state) {
    CDenso m = operaciones::Minimizar(d);
    estados = m.Estados();
    benchmark::DoNotOptimize(m.destinos.data());
  }
  const double celdas = double(d.Estados()) * d.Simbolos();
  state.counters["por_celda"] = benchmark::Counter(
      celdas * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["estados"] = estados;
}

void BM_MinimizarAleatorio(benchmark::State& state) {
  const CDenso d = Aleatorio(int(state.range(0)), int(state.range(1)), 17);
  Minimizar(state, d);
}
BENCHMARK(BM_MinimizarAleatorio)
    ->ArgsProduct({{10000, 100000, 1000000}, {2, 26}})
    ->Unit(benchmark::kMillisecond);

void BM_MinimizarCadena(benchmark::State& state) {
  const CDenso d = Cadena(int(state.range(0)));
  Minimizar(state, d);
}
BENCHMARK(BM_MinimizarCadena)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// (a+b)*a(a+b)^n as a tree.
PTreeToken* Penultima(int n) {
  auto ab = [] {
    return PTreeToken::BuildFactor(PTreeToken::BuildExpresion(
        new PTreeToken(CString("a")), new PTreeToken(CString("b"))));
  };
  PTreeToken* e = PTreeToken::BuildToken(PTreeToken::BuildUStart(ab()),
                                         new PTreeToken(CString("a")));
  for (int i = 0; i < n; ++i) e = PTreeToken::BuildToken(e, ab());
  return e;
}

CDenso DensoDe(PTreeToken* arbol) {
  int n = 0;
  std::unique_ptr<CVisualAF> a(arbol->GetAutomata(n));
  CDenso d;
  int estado;
  operaciones::DesdeVisual(a.get(), nullptr, &d, &estado);
  return d;
}

void BM_Subconjuntos(benchmark::State& state) {
  std::unique_ptr<PTreeToken> arbol(Penultima(int(state.range(0))));
  const CDenso d = DensoDe(arbol.get());
  int estados = 0;
  for (auto _ : state) {
    CDenso r;
    operaciones::Determinizar(d, COpcionesAF::kLimite, false, &r);
    estados = r.Estados();
    benchmark::DoNotOptimize(r.destinos.data());
  }
  state.counters["por_celda"] = benchmark::Counter(
      double(estados) * 2 * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["estados"] = estados;
}
BENCHMARK(BM_Subconjuntos)
    ->Arg(9)
    ->Arg(13)
    ->Arg(16)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

// A dictionary: the sum of `palabras` random words of 10 symbols over a to d
// (10^4 symbols for 1000 words). With `barajada` the same words summed in
// another order; `cambiar` >= 0 changes that word's first symbol.
PTreeToken* Diccionario(int palabras, bool barajada, int cambiar = -1) {
  std::mt19937 azar(5);
  std::uniform_int_distribution<int> letra(0, 3);
  std::vector<std::string> w(palabras);
  for (std::string& x : w)
    for (int i = 0; i < 10; ++i) x += char('a' + letra(azar));
  if (cambiar >= 0) w[cambiar][0] = w[cambiar][0] == 'a' ? 'b' : 'a';
  if (barajada) std::shuffle(w.begin(), w.end(), azar);
  PTreeToken* suma = nullptr;
  for (const std::string& x : w) {
    PTreeToken* t = new PTreeToken(CString(x.substr(0, 1)));
    for (size_t i = 1; i < x.size(); ++i)
      t = PTreeToken::BuildToken(t, new PTreeToken(CString(x.substr(i, 1))));
    suma = suma ? PTreeToken::BuildExpresion(suma, t) : t;
  }
  return suma;
}

// Range 0: 1 for two writings of one language (the whole product is
// walked), 0 for a changed word (the walk stops at the first difference).
// Timed from the trees: automaton construction, reading, the product walk.
void BM_EquivalenciaDeExpresiones(benchmark::State& state) {
  const bool iguales = state.range(0) == 1;
  std::unique_ptr<PTreeToken> x(Diccionario(1000, false));
  std::unique_ptr<PTreeToken> y(Diccionario(1000, true, iguales ? -1 : 500));
  int resultado = -2;
  for (auto _ : state) {
    int n = 0;
    std::unique_ptr<CVisualAF> a(x->GetAutomata(n));
    std::unique_ptr<CVisualAF> b(y->GetAutomata(n));
    CPalabraAF w;
    resultado = OperacionesAF::Equivalentes(a.get(), b.get(), &w);
    benchmark::DoNotOptimize(w.data());
  }
  state.counters["iguales"] = resultado;
}
BENCHMARK(BM_EquivalenciaDeExpresiones)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Large blocks come from the heap and go back to it, as small ones do: every
// size then runs on recycled memory rather than the large ones paying
// first-touch page faults every round.
int main(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_MMAP_THRESHOLD, std::numeric_limits<int>::max() / 2 + 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
