// Definitions of generated Turing machines: n states, 10n transitions, 1 to
// 3 tapes, and machines of many tapes. The time per transition (per tape)
// should not grow with the machine.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "comun/documentos.h"
#include "docs/docturing.h"
#include "procesadores/procesador.h"
#include "tramora.h"

namespace {

// A Turing file of n states and 10n transitions on t tapes; every tenth
// transition calls a submodule with two states.
std::string Maquina(int n, int t) {
  auto Estado = [](long long i) { return "q" + std::to_string(i); };
  int transiciones = 10 * n;
  std::string s = "Tipo: Maquina de Turing\nEstados: " + std::to_string(n) +
                  "\nTransiciones: " + std::to_string(transiciones) +
                  "\nAlfabeto: 2\nCintas: " + std::to_string(t) +
                  "\nEstados:\n";
  for (int i = 0; i < n; ++i) s += Estado(i) + "\n";
  s += "Cintas:\n";
  for (int i = 0; i < t; ++i) s += "C" + std::to_string(i) + "\n";
  s += "Transiciones:\nEncabezado\n";
  for (long long c = 0; c < transiciones; ++c) {
    s += std::to_string(c) + "\t" + Estado(c % n);
    for (int i = 0; i < t; ++i) s += c % 2 ? "\ta" : "\tb";
    for (int i = 0; i < t; ++i) s += c % 3 ? "\tb\tD" : "\ta\tI";
    long long destino = (c * 7 + 1) % n;
    if (c % 10 == 9) {
      s += "\t@M(" + Estado(destino) + "," + Estado(c % n) + ",(x))\n";
    } else {
      s += "\t" + Estado(destino) + "\n";
    }
  }
  s += "Alfabeto:\na\nb\nFinal: " + Estado(n - 1) + "\nModulos:\n0\n";
  return s;
}

// The machine written to a temporary file, removed at the end.
class ArchivoMaquina {
 public:
  ArchivoMaquina(int n, int t) {
    char plantilla[] = "/tmp/bench-turing-XXXXXX";
    int fd = ::mkstemp(plantilla);
    if (fd >= 0) ::close(fd);
    ruta_ = plantilla;
    std::ofstream(ruta_, std::ios::binary) << Maquina(n, t);
  }
  ~ArchivoMaquina() { ::unlink(ruta_.c_str()); }
  const std::string& Ruta() const { return ruta_; }

 private:
  std::string ruta_;
};

// The time per unit (transition, tape) of each round, as counter nombre.
void PorUnidad(benchmark::State& state, const char* nombre, double unidades) {
  state.counters[nombre] = benchmark::Counter(
      static_cast<double>(state.iterations()) * unidades,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PorTransicion(benchmark::State& state, int n) {
  PorUnidad(state, "por_transicion", 10.0 * n);
}

// Writing the definition of a loaded document; the table is touched before
// each build so that the state numbering is made again every time.
void BM_Definicion(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  int t = static_cast<int>(state.range(1));
  ArchivoMaquina archivo(n, t);
  std::unique_ptr<CDocTuring> cargado =
      prueba::CargarDocumento<CDocTuring>(archivo.Ruta());
  CDocTuring& doc = *cargado;
  for (auto _ : state) {
    doc.GetTabla().SetCelda(0, 0, "0");
    doc.GenerarDefinicion();
    benchmark::DoNotOptimize(doc.GetProcesador()->GetDefinicion().GetCount());
  }
  PorTransicion(state, n);
}

// The whole retrieval: probe, load, definition, hand-over.
void BM_RecuperaDefinicion(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  int t = static_cast<int>(state.range(1));
  ArchivoMaquina archivo(n, t);
  CStringList destino;
  for (auto _ : state) {
    RecuperaDefinicion(archivo.Ruta().c_str(), &destino);
    benchmark::DoNotOptimize(destino.GetCount());
  }
  PorTransicion(state, n);
}

// Many tapes: a one-state machine of ten transitions on 10^3 to 10^5 tapes,
// retrieved whole. Every tape adds five table rows and a field to every
// transition line, so the time per tape should not grow either.
void BM_Cintas(benchmark::State& state) {
  int t = static_cast<int>(state.range(0));
  ArchivoMaquina archivo(1, t);
  CStringList destino;
  for (auto _ : state) {
    RecuperaDefinicion(archivo.Ruta().c_str(), &destino);
    benchmark::DoNotOptimize(destino.GetCount());
  }
  PorUnidad(state, "por_cinta", t);
}

void Tamanos(benchmark::internal::Benchmark* b) {
  for (int t = 1; t <= 3; ++t)
    for (int n : {100, 1000, 10000}) b->Args({n, t});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Definicion)->Apply(Tamanos);
BENCHMARK(BM_RecuperaDefinicion)->Apply(Tamanos);
BENCHMARK(BM_Cintas)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
