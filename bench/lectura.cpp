// Reading hostile-shaped inputs that used to cost their square or their
// spellings: a saved automaton of n states that share one id and no name
// (each takes the next free name q<id>_k), and a Turing machine naming one
// submodule file of many short lines under n spellings of its path. The
// "por_estado" and "por_linea" counters are the time per state and per
// submodule line.
#include "visualaf/lectura.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "docs/docturing.h"
#include "plataforma/archivo.h"
#include "visualaf/visualaf.h"

namespace {

void EstadosSinNombre(benchmark::State& estado) {
  const int n = static_cast<int>(estado.range(0));
  CStringList lineas;
  for (const char* l :
       {"Tipo: Finito", "", "Transiciones: 0", "Es traductor: No",
        "Tama\xF1o alfabeto: 0", "Tama\xF1o alfabeto traducci\xF3n: 0",
        "Descripci\xF3n de estados:"})
    lineas.AddTail(l);
  lineas.GetAt(lineas.FindIndex(1)).Format("Estados: %d", n);
  for (int i = 0; i < n; ++i)
    for (const char* l :
         {"\tId: 7", "\tNombre:", "\tInicial: No", "\tFinal: No", "", ""})
      lineas.AddTail(l);
  for (auto _ : estado) {
    std::unique_ptr<CVisualAF> a(LeerAutomataFinito(&lineas));
    benchmark::DoNotOptimize(a.get());
  }
  estado.counters["por_estado"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate |
                                benchmark::Counter::kInvert);
}
BENCHMARK(EstadosSinNombre)->RangeMultiplier(4)->Range(1 << 10, 1 << 16);

std::string Escribir(const std::string& nombre, const std::string& bytes) {
  static const std::string carpeta = [] {
    std::string plantilla = "/tmp/tramora-bench-XXXXXX";
    if (!mkdtemp(&plantilla[0])) abort();
    return plantilla;
  }();
  const std::string ruta = carpeta + "/" + nombre;
  FILE* f = std::fopen(ruta.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    abort();
  std::fclose(f);
  return ruta;
}

void SubmoduloConMuchosNombres(benchmark::State& estado) {
  const int n = static_cast<int>(estado.range(0));
  std::string sub;
  for (int i = 0; i < 100000; ++i) sub += "linea\n";
  std::string ruta = Escribir("sub.mt", sub);
  std::string maquina =
      "Tipo: Maquina de Turing\nEstados: 0\nTransiciones: 0\nAlfabeto: 0\n"
      "Cintas: 0\nEstados:\nCintas:\nTransiciones:\n\nAlfabeto:\nFinal:\n"
      "Submodulos:\n" +
      std::to_string(n) + "\n";
  for (int i = 0; i < n; ++i) {
    maquina += "S\t" + ruta + "\n";
    ruta.insert(ruta.rfind('/'), "/.");
  }
  const std::string archivo = Escribir("m.mt", maquina);
  for (auto _ : estado) {
    CDocTuring doc;
    CFile f(archivo.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load, 4096);
    CLectorLineas lector(&ar);
    doc.Cargar(lector);
    benchmark::DoNotOptimize(doc.GetSubmodulos().GetCount());
  }
  estado.counters["por_linea"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate |
                                benchmark::Counter::kInvert);
}
BENCHMARK(SubmoduloConMuchosNombres)->RangeMultiplier(4)->Range(4, 256);

}  // namespace

BENCHMARK_MAIN();
