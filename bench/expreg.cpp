// The expression tree's conversions on large trees: GetAutomata and ToString
// on 10^3 to 10^6 leaves in six shapes. The counter "por_hoja" is the time
// per leaf; both conversions should keep it flat as the trees grow. ToString
// on one small tree runs from the cache; ToStringFrio converts as many trees
// as make 10^6 leaves, so every size is read from memory alike.
//
// Par/...: the whole construction of an expression's automaton (the tree
// built with the builders, GetAutomata, both deleted) beside RE2's
// constructor with never_capture on the same pattern, RE2 object destroyed:
// random expressions of 10 to 30,000 characters and a union of 200 words.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/formas.h"
#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"
#ifdef TRAMORA_CON_RE2
#include <re2/re2.h>
#endif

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

// An expression as a postfix program of builder calls, so that each round
// builds its tree anew: a letter index, or one of the operators below.
constexpr int kSuma = -1, kConcat = -2, kEstrella = -3;
using Programa = std::vector<int>;

PTreeToken* Ejecutar(const Programa& prog) {
  std::vector<PTreeToken*> pila;
  for (int op : prog) {
    if (op >= 0) {
      pila.push_back(new PTreeToken(CString(static_cast<char>('a' + op))));
    } else if (op == kEstrella) {
      pila.back() = PTreeToken::BuildUStart(pila.back());
    } else {
      PTreeToken* b = pila.back();
      pila.pop_back();
      pila.back() = op == kSuma ? PTreeToken::BuildExpresion(pila.back(), b)
                                : PTreeToken::BuildToken(pila.back(), b);
    }
  }
  return pila[0];
}

// A random expression of the given number of leaves, shaped like the mixed
// shape above.
Programa Aleatorio(int hojas, unsigned semilla) {
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> dado(0, 9);
  Programa prog;
  int pila = 0;
  for (int i = 0; i < hojas; ++i) {
    prog.push_back(static_cast<int>(azar() % 26));
    ++pila;
    while (pila > 1 && dado(azar) < 5) {
      prog.push_back(dado(azar) < 5 ? kSuma : kConcat);
      --pila;
      if (dado(azar) < 2) prog.push_back(kEstrella);
    }
  }
  for (; pila > 1; --pila) prog.push_back(kConcat);
  return prog;
}

// w1+w2+...: 200 words of 3 to 10 letters.
Programa Palabras() {
  std::mt19937 azar(777);
  Programa prog;
  for (int w = 0; w < 200; ++w) {
    int largo = 3 + static_cast<int>(azar() % 8);
    for (int i = 0; i < largo; ++i) {
      prog.push_back(static_cast<int>(azar() % 26));
      if (i > 0) prog.push_back(kConcat);
    }
    if (w > 0) prog.push_back(kSuma);
  }
  return prog;
}

struct Patron {
  Programa prog;
  std::string texto;  // the tree's text with "|" for the sum: RE2's syntax
};

Patron Preparar(Programa prog) {
  PTreeToken* t = Ejecutar(prog);
  std::string texto = t->ToString().Std();
  delete t;
  for (char& c : texto)
    if (c == '+') c = '|';
  return {std::move(prog), std::move(texto)};
}

// A random expression of about the wanted number of characters: the number
// of leaves is fitted to the text's length a few times over.
Patron Caracteres(int largo) {
  int hojas = std::max(1, largo / 3);
  Patron p = Preparar(Aleatorio(hojas, 99));
  for (int i = 0; i < 8 && p.texto.size() != static_cast<size_t>(largo); ++i) {
    hojas = std::max(1, static_cast<int>(static_cast<long long>(hojas) * largo /
                                         p.texto.size()));
    p = Preparar(Aleatorio(hojas, 99));
  }
  return p;
}

void Caracteres(benchmark::State& state, const Patron& p) {
  state.counters["caracteres"] = static_cast<double>(p.texto.size());
}

void BM_ParTramora(benchmark::State& state, const Patron& p) {
  for (auto _ : state) {
    PTreeToken* t = Ejecutar(p.prog);
    int n = 0;
    CVisualAF* a = t->GetAutomata(n);
    benchmark::DoNotOptimize(a);
    delete a;
    delete t;
  }
  Caracteres(state, p);
}

#ifdef TRAMORA_CON_RE2
void BM_ParRE2(benchmark::State& state, const Patron& p) {
  RE2::Options o;
  o.set_never_capture(true);
  o.set_log_errors(false);
  o.set_max_mem(int64_t{1} << 30);
  {
    RE2 prueba(p.texto, o);
    if (!prueba.ok()) state.SkipWithError(prueba.error().c_str());
  }
  for (auto _ : state) {
    RE2 re(p.texto, o);
    benchmark::DoNotOptimize(re.ok());
  }
  Caracteres(state, p);
}
#endif

void RegistrarPares() {
  static std::vector<std::pair<std::string, Patron>> patrones;
  for (int largo : {10, 100, 1000, 10000, 30000})
    patrones.emplace_back(std::to_string(largo), Caracteres(largo));
  patrones.emplace_back("Palabras200", Preparar(Palabras()));
  for (auto& [nombre, patron] : patrones) {
    const Patron* p = &patron;
    benchmark::RegisterBenchmark(
        ("Par/Tramora/" + nombre).c_str(),
        [p](benchmark::State& s) { BM_ParTramora(s, *p); })
        ->Unit(benchmark::kMicrosecond);
#ifdef TRAMORA_CON_RE2
    benchmark::RegisterBenchmark(("Par/RE2/" + nombre).c_str(),
                                 [p](benchmark::State& s) { BM_ParRE2(s, *p); })
        ->Unit(benchmark::kMicrosecond);
#endif
  }
}

const bool kRegistrados = [] {
  RegistrarPares();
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
