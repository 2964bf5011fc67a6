// The unique-decodability test beside the literal candidate-enumeration
// procedure, and the greedy cut of long words.
//
// Families of alphabets, each named "familia:n/largo":
// - prefijo: n binary codewords of a random prefix code, none longer than
//   largo (decodable: no dangling suffix at all);
// - palabras: n random words over abcd of length 1 to largo;
// - sufijos: n binary codewords of a random suffix code (a prefix code read
//   backwards), decodable but rich in dangling suffixes that must all be
//   explored;
// - largo: a and a^n b, decodable, where every suffix a^k b of the long
//   symbol begins with the short one;
// - inicio: abc and abc followed by n random letters a and b, decodable, a
//   long symbol that begins with a short one;
// - repetido: a and a^n, ambiguous, whose shortest ambiguous word is a^n cut
//   into n symbols a;
// "+amb" marks the variant where the last symbol is replaced by the first
// two written together, which makes the alphabet ambiguous.
// Testigo/ times the search for a shortest ambiguous word on the ambiguous
// ones, with its cuts as strings (BuscarPalabraAmbigua) and, for repetido,
// as positions (Posiciones/).
// Counters: "ud" the verdict, "simbolos" and "total" the number of symbols
// and their total length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../tests/alfabeto/alfabetos.h"
#include "../tests/alfabeto/referencia.h"
#include "alfabeto/udalfabeto.h"

namespace {

typedef prueba::Simbolos Codigo;

Codigo Palabras(int n, int largo, unsigned semilla) {
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> letra(0, 3), longitud(1, largo);
  Codigo c;
  for (int i = 0; i < n; ++i) {
    std::string s;
    for (int j = longitud(azar); j > 0; --j)
      s += static_cast<char>('a' + letra(azar));
    c.push_back(s);
  }
  return c;
}

struct Caso {
  const char* familia;
  int n, largo;
  bool ambiguo;
  bool literal;  // the literal procedure finishes within a minute
};

Codigo Generar(const Caso& c) {
  std::string f = c.familia;
  if (f == "largo") return {"a", std::string(c.n, 'a') + "b"};
  if (f == "repetido") return {"a", std::string(c.n, 'a')};
  if (f == "inicio") {
    std::mt19937 azar(6);
    std::string s = "abc";
    for (int i = 0; i < c.n; ++i) s += static_cast<char>('a' + azar() % 2);
    return {s, "abc"};
  }
  Codigo r = f == "prefijo"   ? prueba::CodigoPrefijo(c.n, c.largo, 1)
             : f == "sufijos" ? prueba::CodigoSufijo(c.n, 2)
                              : Palabras(c.n, c.largo, 3);
  return c.ambiguo ? prueba::Ambiguo(r) : r;
}

std::string Nombre(const Caso& c) {
  std::string r = std::string(c.familia) + ":" + std::to_string(c.n);
  if (c.largo) r += "/" + std::to_string(c.largo);
  return c.ambiguo ? r + "+amb" : r;
}

int Rapido(CStringList* a) { return UDAlfabeto::Verificar(a); }
int Literal(CStringList* a) { return referencia::Verificar(a); }

void Verificar(benchmark::State& st, const Codigo& codigo,
               int (*metodo)(CStringList*)) {
  CStringList alfabeto;
  size_t total = 0;
  for (const std::string& s : codigo) {
    alfabeto.AddTail(CString(s));
    total += s.size();
  }
  int ud = 0;
  for (auto _ : st) {
    ud = metodo(&alfabeto);
    benchmark::DoNotOptimize(ud);
  }
  st.counters["ud"] = ud;
  st.counters["simbolos"] = static_cast<double>(codigo.size());
  st.counters["total"] = static_cast<double>(total);
}

void Testigo(benchmark::State& st, const Codigo& codigo, bool posiciones) {
  CStringList alfabeto;
  for (const std::string& s : codigo) alfabeto.AddTail(CString(s));
  int r = 0;
  size_t simbolos = 0;
  for (auto _ : st) {
    if (posiciones) {
      std::vector<int> uno, otro;
      r = CCortesAlfabeto::BuscarCortesAmbiguos(&alfabeto, &uno, &otro);
      simbolos = uno.size() + otro.size();
    } else {
      CString palabra;
      CStringList uno, otro;
      r = CCortesAlfabeto::BuscarPalabraAmbigua(&alfabeto, &palabra, &uno,
                                                &otro);
      simbolos = static_cast<size_t>(uno.GetCount() + otro.GetCount());
    }
    benchmark::DoNotOptimize(r);
  }
  if (r != 1) st.SkipWithError("no ambiguous word");
  st.counters["cortes"] = static_cast<double>(simbolos);
}

// A word of about n characters written with random codewords of a 256-symbol
// prefix code, cut back into them.
void GetSimbolos(benchmark::State& st) {
  Codigo codigo = prueba::CodigoPrefijo(256, 16, 4);
  CStringList alfabeto;
  for (const std::string& s : codigo) alfabeto.AddTail(CString(s));
  std::mt19937 azar(5);
  std::uniform_int_distribution<size_t> cual(0, codigo.size() - 1);
  std::string palabra;
  while (palabra.size() < static_cast<size_t>(st.range(0)))
    palabra += codigo[cual(azar)];
  CString w(palabra);
  for (auto _ : st) {
    CStringList simbolos;
    int r = UDAlfabeto::GetSimbolos(&alfabeto, w, &simbolos);
    if (r != 1) st.SkipWithError("the word was not cut");
    benchmark::DoNotOptimize(simbolos.GetCount());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) *
                       static_cast<int64_t>(palabra.size()));
}

}  // namespace

int main(int argc, char** argv) {
  static const Caso kCasos[] = {
      {"prefijo", 16, 6, false, true},
      {"prefijo", 32, 8, false, true},
      {"prefijo", 64, 10, false, true},
      {"prefijo", 128, 12, false, true},
      {"prefijo", 256, 16, false, false},
      {"prefijo", 16, 6, true, true},
      {"prefijo", 32, 8, true, true},
      {"prefijo", 64, 10, true, true},
      {"prefijo", 128, 12, true, true},
      {"prefijo", 256, 16, true, false},
      {"palabras", 10, 4, false, true},
      {"palabras", 30, 6, false, true},
      {"palabras", 100, 8, false, true},
      {"palabras", 1000, 10, false, false},
      {"palabras", 10, 4, true, true},
      {"palabras", 30, 6, true, true},
      {"palabras", 100, 8, true, true},
      {"palabras", 1000, 10, true, false},
      {"sufijos", 20, 0, false, true},
      {"sufijos", 50, 0, false, true},
      {"sufijos", 100, 0, false, true},
      {"sufijos", 1000, 0, false, false},
      {"sufijos", 10000, 0, false, false},
      {"largo", 1000, 0, false, false},
      {"largo", 10000, 0, false, false},
      {"largo", 100000, 0, false, false},
      {"largo", 1000000, 0, false, false},
      {"inicio", 1000000, 0, false, false},
      {"repetido", 100000, 0, false, false},
      {"repetido", 1000000, 0, false, false},
  };
  for (const Caso& c : kCasos) {
    Codigo codigo = Generar(c);
    benchmark::RegisterBenchmark(
        ("Verificar/" + Nombre(c)).c_str(),
        [codigo](benchmark::State& st) { Verificar(st, codigo, Rapido); })
        ->Unit(benchmark::kMicrosecond);
    if (c.literal)
      benchmark::RegisterBenchmark(
          ("Literal/" + Nombre(c)).c_str(),
          [codigo](benchmark::State& st) { Verificar(st, codigo, Literal); })
          ->Unit(benchmark::kMicrosecond);
    const bool repetido = std::string(c.familia) == "repetido";
    if (c.ambiguo || repetido)
      benchmark::RegisterBenchmark(
          ("Testigo/" + Nombre(c)).c_str(),
          [codigo](benchmark::State& st) { Testigo(st, codigo, false); })
          ->Unit(benchmark::kMicrosecond);
    if (repetido)
      benchmark::RegisterBenchmark(
          ("Testigo/Posiciones/" + Nombre(c)).c_str(),
          [codigo](benchmark::State& st) { Testigo(st, codigo, true); })
          ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("GetSimbolos", GetSimbolos)
      ->RangeMultiplier(10)
      ->Range(1000, 1000000)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
