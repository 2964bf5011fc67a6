// RecuperaDefinicion on generated finite and pushdown automata of growing
// size: one state per four transitions, ids that are not 0..n-1, random
// arcs. The "por_transicion" counter is the time per transition. Also a tiny
// file whose header counts are huge.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "tramora.h"

namespace {

std::string Carpeta() {
  static const std::string ruta = [] {
    std::string plantilla = "/tmp/tramora-bench-XXXXXX";
    if (!mkdtemp(&plantilla[0])) abort();
    return plantilla;
  }();
  return ruta;
}

// A machine file of the kind ("Finito" or "Pila") with t transitions.
std::string Generar(bool pila, int t) {
  std::mt19937 azar(42);
  int n = t / 4 < 2 ? 2 : t / 4;
  auto id = [](int i) { return 3 * i + 7; };
  std::string s;
  char linea[256];
  auto agregar = [&](const char* formato, auto... args) {
    std::snprintf(linea, sizeof linea, formato, args...);
    s += linea;
    s += "\r\n";
  };
  agregar("Tipo: %s", pila ? "Pila" : "Finito");
  agregar("Estados: %d", n);
  agregar("Transiciones: %d", t);
  agregar("Es traductor: %s", pila ? "Si" : "No");
  agregar("Tama\xF1o alfabeto: %d", 3);
  agregar("Tama\xF1o alfabeto traducci\xF3n: %d", 1);
  if (pila) {
    agregar("Tama\xF1o alfabeto pila: %d", 2);
    agregar("S\xEDmbolo inicial: Z");
  }
  agregar("Descripci\xF3n de estados:");
  for (int i = 0; i < n; ++i) {
    agregar("\tId: %d", id(i));
    agregar("\tNombre: e%d", i);
    agregar("\tInicial: %s", i == 0 ? "Si" : "No");
    agregar("\tFinal: %s", i % 5 == 0 ? "Si" : "No");
    agregar("\tDescripci\xF3n visual:");
    agregar("\t\tPosici\xF3n: (%d, %d)", 50 * i, 50);
  }
  agregar("Descripci\xF3n de Transiciones:");
  for (int k = 0; k < t; ++k) {
    agregar("Transici\xF3n: %d", k);
    agregar("\tId.Origen: %d", id(static_cast<int>(azar() % n)));
    agregar("\tId.Destino: %d", id(static_cast<int>(azar() % n)));
    agregar("\tEtiquetas: 1");
    if (pila) {
      agregar("\t\tRegla 0: a Z APILAR 2 A Z SALIDA 1 x");
    } else {
      agregar("\t\tEtiqueta 0: %c", "abc"[azar() % 3]);
      agregar("\tTraduccion: 1");
      agregar("x");
    }
  }
  agregar("Alfabeto reconocido:");
  agregar("a");
  agregar("b");
  agregar("c");
  agregar("Alfabeto traducci\xF3n: ");
  agregar("x");
  if (pila) {
    agregar("Alfabeto pila:");
    agregar("Z");
    agregar("A");
  }
  return s;
}

// The generated files, by name.
std::map<std::string, std::string>& Hechos() {
  static std::map<std::string, std::string> hechos;
  return hechos;
}

// The path of the file with this name, written once with texto().
template <class Texto>
std::string Archivo(const std::string& nombre, Texto texto) {
  auto& ruta = Hechos()[nombre];
  if (ruta.empty()) {
    ruta = Carpeta() + "/" + nombre;
    std::string bytes = texto();
    FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return ruta;
}

void Medir(benchmark::State& estado, const std::string& ruta) {
  CStringList destino;
  for (auto _ : estado) {
    RecuperaDefinicion(ruta.c_str(), &destino);
    benchmark::DoNotOptimize(destino.GetCount());
  }
}

void Recuperar(benchmark::State& estado, bool pila) {
  int t = static_cast<int>(estado.range(0));
  Medir(estado, Archivo((pila ? "pila-" : "finito-") + std::to_string(t),
                        [&] { return Generar(pila, t); }));
  estado.counters["por_transicion"] = benchmark::Counter(
      static_cast<double>(t), benchmark::Counter::kIsIterationInvariantRate |
                                  benchmark::Counter::kInvert);
}

void BM_DefinicionFinito(benchmark::State& estado) { Recuperar(estado, false); }
void BM_DefinicionPila(benchmark::State& estado) { Recuperar(estado, true); }

BENCHMARK(BM_DefinicionFinito)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefinicionPila)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A ten-line pushdown file whose header claims 2,000,000,000 of everything:
// loading stops creating records where the file ends.
void BM_CabeceraInflada(benchmark::State& estado) {
  Medir(estado, Archivo("inflada", [] {
          return std::string(
              "Tipo: Pila\nEstados: 2000000000\nTransiciones: 2000000000\n"
              "Es traductor: Si\nA: 2000000000\nB: 2000000000\n"
              "P: 2000000000\nI: Z\nEstados:\nId: 1\n");
        }));
}
BENCHMARK(BM_CabeceraInflada)->Unit(benchmark::kMicrosecond);

}  // namespace

// The generated files and their folder are removed at the end.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!Hechos().empty()) {
    for (const auto& h : Hechos()) std::remove(h.second.c_str());
    rmdir(Carpeta().c_str());
  }
  return 0;
}
