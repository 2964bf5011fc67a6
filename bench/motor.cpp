// The engine's speed. Finite automata: membership of a 10^6-symbol word in
// the automaton GetAutomata builds for each shape of the construction
// benchmark (1000 leaves, starred so that long words belong), on the lazy
// subset automaton, beside RE2's FullMatch on the same pattern and word.
// Pushdown: deterministic aⁿbⁿ from 10^3 to 10^6, and nondeterministic even
// palindromes of length 2000. Turing: binary increment repeated, 10^4 to
// 10^8 steps, beside a minimal table-driven loop of the same machine. The
// counters "por_simbolo" and "por_paso" are the time per symbol or step.
#include "motor/motor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/formas.h"
#include "expreg/ptreetoken.h"
#include "motor/maquinas.h"
#include "tramora.h"
#include "visualaf/visualaf.h"
#ifdef TRAMORA_CON_RE2
#include <re2/re2.h>
#endif

namespace {

using P = PTreeToken;
using bench::ConstruirForma;
using bench::Forma;
using bench::kNombres;

// A random word of the tree's language.
void Muestra(PTreeToken* t, std::mt19937& azar, std::string* w) {
  if (t->token && t->token->tipo == SIMBOLO) {
    *w += t->token->valor.Std();
    return;
  }
  // Collects the operands only: operators, parentheses and VACIO nodes are left out, and a child
  // without a token (tipo -1) counts as an operand. The flags then tell a sum, a star and a
  // concatenation apart.
  std::vector<PTreeToken*> hijos;
  bool suma = false, estrella = false;
  for (POSITION p = t->hijos.GetHeadPosition(); p;) {
    auto* h = static_cast<PTreeToken*>(t->hijos.GetNext(p));
    int tipo = h->token ? h->token->tipo : -1;
    if (tipo == SUMA)
      suma = true;
    else if (tipo == ASTERISCO)
      estrella = true;
    else if (tipo != LPAR && tipo != RPAR && tipo != VACIO)
      hijos.push_back(h);
  }
  // A node with no operands adds nothing to the word; returning here also keeps the modulo below
  // from dividing by zero.
  if (hijos.empty()) return;
  if (suma) {
    Muestra(hijos[azar() % hijos.size()], azar, w);
  } else if (estrella) {
    // Zero, one or two repetitions, each sampled anew, so one star can yield different words in a
    // row.
    for (int k = static_cast<int>(azar() % 3); k > 0; --k)
      Muestra(hijos[0], azar, w);
  } else {
    for (PTreeToken* h : hijos) Muestra(h, azar, w);
  }
}

constexpr size_t kLargo = 1000000;

// One shape prepared for both engines: maquina and palabra for CMotor, patron and texto for RE2.
// The fixed seed gives both the same word for the same shape.
struct CFinito {
  std::unique_ptr<PTreeToken> arbol;
  CMaquinaMotor maquina;
  std::vector<int> palabra;
  std::string texto, patron;
  explicit CFinito(int forma) {
    PTreeToken* p = ConstruirForma(static_cast<Forma>(forma), 1000);
    // Samples are joined until the text reaches kLargo. The last one may overshoot, so the
    // counters divide by the real size. The result belongs to the star of the expression, not
    // necessarily to the expression itself.
    std::mt19937 azar(1);
    while (texto.size() < kLargo) Muestra(p, azar, &texto);
    std::string re = p->ToString().Std();
    // The tree writes a sum with '+', which RE2 would read as "one or more"; its union sign is
    // '|'.
    for (char& c : re)
      if (c == '+') c = '|';
    // The parentheses make the star cover the whole expression and not just its last factor. The
    // tree gets its own star below, after the text of the plain expression has been taken.
    patron = "(" + re + ")*";
    arbol.reset(P::BuildUStart(p));
    int n = 0;
    std::unique_ptr<CVisualAF> a(arbol->GetAutomata(n));
    CStringList d;
    prueba::DefinicionDeAutomata(a.get(), &d);
    CString error;
    LeerDefinicion(d, &maquina, &error);
    // The symbol numbers come from the machine, so its definition has to be read first.
    palabra = prueba::Simbolos(&maquina, texto);
  }
};

// Google Benchmark multiplies n by the iterations, divides by the time and inverts the result,
// which leaves seconds per unit: 10^6 symbols in 5 ms per iteration show as 5 ns.
void PorUnidad(benchmark::State& s, const char* nombre, double n) {
  s.counters[nombre] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate |
                                benchmark::Counter::kInvert);
}

void BM_FinitoPerezoso(benchmark::State& s, int forma) {
  CFinito f(forma);
  CMotor motor(&f.maquina);
  motor.SetRecorrido(false);
  // An untimed run checks the verdict first; after SkipWithError the timed loop does not run its
  // body.
  if (motor.Ejecutar(&f.palabra).veredicto != kAceptada)
    s.SkipWithError("la palabra no es del lenguaje");
  for (auto _ : s) benchmark::DoNotOptimize(motor.Ejecutar(&f.palabra));
  PorUnidad(s, "por_simbolo", static_cast<double>(f.palabra.size()));
}

#ifdef TRAMORA_CON_RE2
void BM_RE2(benchmark::State& s, int forma) {
  CFinito f(forma);
  RE2::Options o;
  // 256 MB in place of RE2's much smaller default, because a DFA that exhausts its budget makes
  // RE2 fall back to slower matching.
  o.set_max_mem(256 << 20);
  RE2 re(f.patron, o);
  if (!RE2::FullMatch(f.texto, re)) s.SkipWithError("RE2 no la reconoce");
  for (auto _ : s) benchmark::DoNotOptimize(RE2::FullMatch(f.texto, re));
  PorUnidad(s, "por_simbolo", static_cast<double>(f.texto.size()));
}
#endif

// On aabb the stack goes Z, AZ, AAZ while state 0 reads a's, then AZ and Z as the b's pop it in
// state 1; with Z on top again the last rule enters final state 2.
const char kAnBn[] =
    "\nTIPO\t\t1 \nESTADOS\t\t3\nALFABETO\t2\nTRANSICIONES\t5\nFINALES\t\t1\n"
    "TOPE_PILA\t\tZ\nINICIAL\t\t0\n#ALFABETO:\na\nb\n#CINTA ENTRADA \n0\n"
    "#TRANSICIONES \n0\ta\tZ\t0\t2\tA\tZ\t0\t\n0\ta\tA\t0\t2\tA\tA\t0\t\n"
    "0\tb\tA\t1\t0\t\t0\t\n1\tb\tA\t1\t0\t\t0\t\n1\t\x80\tZ\t2\t1\tZ\t0\t\n"
    "#FINALES:\n2\n#TRADUCCION ";

// State 0 pushes a letter for each one read and may at any point guess the middle and pass to
// state 1, which pops a matching letter for each one read.
const char kPalindromos[] =
    "\nTIPO\t\t1 \nESTADOS\t\t3\nALFABETO\t2\nTRANSICIONES\t6\nFINALES\t\t1\n"
    "TOPE_PILA\t\tZ\nINICIAL\t\t0\n#ALFABETO:\na\nb\n#CINTA ENTRADA \n0\n"
    "#TRANSICIONES \n0\ta\t\x80\t0\t1\tA\t0\t\n0\tb\t\x80\t0\t1\tB\t0\t\n"
    "0\t\x80\t\x80\t1\t0\t\t0\t\n1\ta\tA\t1\t0\t\t0\t\n1\tb\tB\t1\t0\t\t0\t\n"
    "1\t\x80\tZ\t2\t1\tZ\t0\t\n#FINALES:\n2\n#TRADUCCION ";

void BM_PilaAnBn(benchmark::State& s) {
  const size_t n = static_cast<size_t>(s.range(0));
  CMaquinaMotor m;
  prueba::LeerTexto(kAnBn, &m);
  std::vector<int> w =
      prueba::Simbolos(&m, std::string(n, 'a') + std::string(n, 'b'));
  CMotor motor(&m);
  motor.SetRecorrido(false);
  for (auto _ : s) benchmark::DoNotOptimize(motor.Ejecutar(&w));
  PorUnidad(s, "por_simbolo", static_cast<double>(w.size()));
}

void BM_PilaPalindromos(benchmark::State& s) {
  CMaquinaMotor m;
  prueba::LeerTexto(kPalindromos, &m);
  std::mt19937 azar(5);
  std::string mitad;
  for (int i = 0; i < 1000; ++i) mitad += azar() % 2 ? 'a' : 'b';
  // Mostly a's: many guesses of the middle match for long.
  for (size_t i = 0; i < mitad.size(); ++i)
    if (i % 10) mitad[i] = 'a';
  // Only every tenth letter kept its random value, so at least 900 of the 1000 are a's. Mirroring
  // the half gives the 2000 symbols in the benchmark's name.
  std::string w = mitad + std::string(mitad.rbegin(), mitad.rend());
  std::vector<int> x = prueba::Simbolos(&m, w);
  CMotor motor(&m);
  motor.SetRecorrido(false);
  if (motor.Ejecutar(&x).veredicto != kAceptada) s.SkipWithError("rechazada");
  for (auto _ : s) benchmark::DoNotOptimize(motor.Ejecutar(&x));
}

// Binary increment for ever: 0 to the right end, 1 adds one with carry
// going left, 2 walks back to the left end.
const char kContador[] =
    "\nTIPO\t\t2 \nESTADOS\t\t4\nALFABETO\t2\nTRANSICIONES\t9\nCINTAS\t\t1\n"
    "INICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\n0\n1\n#CINTAS:\nC\t1\n0\n"
    "#TRANSICIONES \n0\t0\t0\t0\tD\t\n0\t0\t1\t1\tD\t\n0\t1\t\x80\t\x80\tI\t\n"
    "1\t1\t1\t0\tI\t\n1\t2\t0\t1\tI\t\n1\t2\t\x80\t1\tI\t\n"
    "2\t2\t0\t0\tI\t\n2\t2\t1\t1\tI\t\n2\t0\t\x80\t\x80\tD\t\n"
    "#FINALES:\n3\n#TRADUCCION \n#MODULOS";

void BM_TuringContador(benchmark::State& s) {
  CMaquinaMotor m;
  prueba::LeerTexto(kContador, &m);
  CMotor motor(&m);
  motor.SetRecorrido(false);
  CLimitesMotor l;
  // No transition leads to final state 3 and states 0 to 2 have one for every symbol, so the
  // machine never halts: this limit ends each run and fixes the steps counted.
  l.pasos = s.range(0);
  motor.SetLimites(l);
  for (auto _ : s) benchmark::DoNotOptimize(motor.Ejecutar());
  PorUnidad(s, "por_paso", static_cast<double>(s.range(0)));
}

// The yardstick: the same machine as a table of (write, move, next) and a
// tape growing both ways, in the plainest loop.
void BM_TuringTabla(benchmark::State& s) {
  struct F {
    int escribe, mueve, siguiente;
  };
  // Symbols: 0 blank, 1 '0', 2 '1'.
  const F t[3][3] = {{{0, -1, 1}, {1, 1, 0}, {2, 1, 0}},
                     {{2, -1, 2}, {2, -1, 2}, {1, -1, 1}},
                     {{0, 1, 0}, {1, -1, 2}, {2, -1, 2}}};
  const long long pasos = s.range(0);
  for (auto _ : s) {
    std::vector<int> cinta{1};
    // Cell x of the tape is cinta[origen + x]; origen grows when cells are added on the left, so
    // cabeza never needs correcting.
    long long origen = 0, cabeza = 0;
    int q = 0;
    for (long long i = 0; i < pasos; ++i) {
      int& c = cinta[static_cast<size_t>(origen + cabeza)];
      const F& f = t[q][c];
      // Written before the tape can grow: insert and resize may move the cells and leave c
      // dangling.
      c = f.escribe;
      q = f.siguiente;
      cabeza += f.mueve;
      // The head moves one cell a step, so one doubling is enough. With 2 cells and the head at
      // -1, two blanks go in front, origen becomes 2 and the head is at index 1.
      if (origen + cabeza < 0) {
        size_t mas = cinta.size();
        cinta.insert(cinta.begin(), mas, 0);
        origen += static_cast<long long>(mas);
      } else if (origen + cabeza >= static_cast<long long>(cinta.size())) {
        cinta.resize(cinta.size() * 2, 0);
      }
    }
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(cinta.data());
  }
  PorUnidad(s, "por_paso", static_cast<double>(pasos));
}

// Initialising this constant registers the benchmarks before main runs them.
const bool kRegistrados = [] {
  for (int f = 0; f < 6; ++f) {
    // The lambda captures f by value because it is called long after this loop has ended.
    benchmark::RegisterBenchmark(
        (std::string("FinitoPerezoso/") + kNombres[f]).c_str(),
        [f](benchmark::State& s) { BM_FinitoPerezoso(s, f); })
        ->Unit(benchmark::kMillisecond);
#ifdef TRAMORA_CON_RE2
    benchmark::RegisterBenchmark(
        (std::string("RE2_FullMatch/") + kNombres[f]).c_str(),
        [f](benchmark::State& s) { BM_RE2(s, f); })
        ->Unit(benchmark::kMillisecond);
#endif
  }
  benchmark::RegisterBenchmark("PilaAnBn", BM_PilaAnBn)
      ->RangeMultiplier(10)
      ->Range(1000, 1000000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PilaPalindromos/2000", BM_PilaPalindromos)
      ->Unit(benchmark::kMillisecond);
  // Both get the same step counts, 10^4, 10^6 and 10^8, so their times per step compare directly.
  for (auto* b :
       {benchmark::RegisterBenchmark("TuringContador", BM_TuringContador),
        benchmark::RegisterBenchmark("TuringTabla", BM_TuringTabla)})
    b->RangeMultiplier(100)
        ->Range(10000, 100000000)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  bench::ReciclarMemoria();
  // Initialize takes the flags it knows out of argv; whatever is left is reported and ends the
  // program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
