// RecuperaDefinicion on generated finite and pushdown automata of growing
// size: one state per four transitions, ids that are not 0..n-1, random
// arcs. The "por_transicion" counter is the time per transition. The
// Comando rows run the host's whole `definicion` (file check, reading,
// definition, output written to /dev/null) in this process, also on files
// whose transitions name the states in order; the Proceso rows run the
// `tramora` program itself, as a user does. Also a tiny file whose header
// counts are huge.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "comun/generadores.h"
#include "tramora.h"
#ifdef TRAMORA_CON_ANFITRION
#include "cli/comandos.h"
#endif

namespace {

std::string Carpeta() {
  static const std::string ruta = [] {
    std::string plantilla = "/tmp/tramora-bench-XXXXXX";
    if (!mkdtemp(&plantilla[0])) abort();
    return plantilla;
  }();
  return ruta;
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

std::string Generado(bool pila, int t, bool enOrden = false) {
  return Archivo(
      (pila ? "pila-" : "finito-") + std::to_string(t) + (enOrden ? "-o" : ""),
      [&] { return prueba::MaquinaDeTransiciones(pila, t, enOrden); });
}

void PorTransicion(benchmark::State& estado, int t) {
  estado.counters["por_transicion"] = benchmark::Counter(
      static_cast<double>(t), benchmark::Counter::kIsIterationInvariantRate |
                                  benchmark::Counter::kInvert);
}

void Recuperar(benchmark::State& estado, bool pila) {
  int t = static_cast<int>(estado.range(0));
  Medir(estado, Generado(pila, t));
  PorTransicion(estado, t);
}

void BM_DefinicionFinito(benchmark::State& estado) { Recuperar(estado, false); }
void BM_DefinicionPila(benchmark::State& estado) { Recuperar(estado, true); }

BENCHMARK(BM_DefinicionFinito)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefinicionPila)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

#ifdef TRAMORA_CON_ANFITRION
double Segundos(const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; }

// The command as the host runs it, standard output sent to /dev/null for
// the loop. Besides the time, the thread's processor time per transition
// split into its own work ("usuario") and the kernel's ("sistema"): a run
// of 10^4 reuses the memory the runs before it freed, while each run of
// 10^6 maps its large buffers afresh and the kernel clears their pages.
void Comando(benchmark::State& estado, bool pila, bool enOrden = false) {
  int t = static_cast<int>(estado.range(0));
  COpcionesDefinicion opciones;
  opciones.archivo = Generado(pila, t, enOrden);
  std::fflush(stdout);
  const int guardada = dup(1);
  const int nula = open("/dev/null", O_WRONLY);
  dup2(nula, 1);
  close(nula);
  rusage antes{}, despues{};
  getrusage(RUSAGE_THREAD, &antes);
  for (auto _ : estado) {
    CSalida salida;
    ComandoDefinicion(opciones, &salida);
    std::fflush(stdout);
  }
  getrusage(RUSAGE_THREAD, &despues);
  dup2(guardada, 1);
  close(guardada);
  PorTransicion(estado, t);
  const double n = static_cast<double>(estado.iterations()) * t;
  estado.counters["usuario"] =
      (Segundos(despues.ru_utime) - Segundos(antes.ru_utime)) / n;
  estado.counters["sistema"] =
      (Segundos(despues.ru_stime) - Segundos(antes.ru_stime)) / n;
}

void BM_ComandoFinito(benchmark::State& estado) { Comando(estado, false); }
void BM_ComandoPila(benchmark::State& estado) { Comando(estado, true); }

// The command's sizes: 10^4 to 10^6 transitions.
void DelComando(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ComandoFinito)->Apply(DelComando);
BENCHMARK(BM_ComandoPila)->Apply(DelComando);

// The same files with the states named in file order: what is left of the
// growth with size once no lookup is random.
void BM_ComandoFinitoEnOrden(benchmark::State& estado) {
  Comando(estado, false, true);
}
void BM_ComandoPilaEnOrden(benchmark::State& estado) {
  Comando(estado, true, true);
}
BENCHMARK(BM_ComandoFinitoEnOrden)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComandoPilaEnOrden)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

#ifdef TRAMORA_BINARIO
// Seconds a fresh `tramora definicion ruta` takes, output to /dev/null; -1
// when it cannot be started or does not exit 0.
double Ejecutar(const std::string& ruta) {
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
  std::string programa = TRAMORA_BINARIO, orden = "definicion", archivo = ruta;
  char* argumentos[] = {&programa[0], &orden[0], &archivo[0], nullptr};
  const auto inicio = std::chrono::steady_clock::now();
  pid_t hijo;
  int estado = -1;
  const bool bien = posix_spawn(&hijo, programa.c_str(), &acciones, nullptr,
                                argumentos, environ) == 0 &&
                    waitpid(hijo, &estado, 0) == hijo && estado == 0;
  const std::chrono::duration<double> tardo =
      std::chrono::steady_clock::now() - inicio;
  posix_spawn_file_actions_destroy(&acciones);
  return bien ? tardo.count() : -1;
}

// The program run afresh on each iteration, as from a shell; the time of a
// run on a four-transition file, taken just before, is subtracted, so what
// is left is the time the transitions cost, their memory's first touch
// included at every size.
void Proceso(benchmark::State& estado, bool pila) {
  int t = static_cast<int>(estado.range(0));
  const std::string archivo = Generado(pila, t);
  const std::string minimo = Generado(pila, 4);
  for (auto _ : estado) {
    const double grande = Ejecutar(archivo), chico = Ejecutar(minimo);
    if (grande < 0 || chico < 0) {
      estado.SkipWithError("tramora definicion failed");
      break;
    }
    estado.SetIterationTime(grande - chico);
  }
  PorTransicion(estado, t);
}

void BM_ProcesoFinito(benchmark::State& estado) { Proceso(estado, false); }
void BM_ProcesoPila(benchmark::State& estado) { Proceso(estado, true); }

BENCHMARK(BM_ProcesoFinito)->Apply(DelComando)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_ProcesoPila)->Apply(DelComando)->UseManualTime()->MinTime(2.0);
#endif
#endif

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
