// Peak memory of verificar and simbolos when the answer runs to hundreds of
// thousands of symbols: the host keeps the alphabet once, holds cuts as
// symbol positions or ends, and writes text and JSON as they are made, so
// the peak stays within 20 bytes per input byte beyond a fixed base.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"

namespace prueba {
namespace {

constexpr long long kBytesPorByte = 20;

class MemoriaAlfabeto : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
    if (kConSanitizador) GTEST_SKIP() << "sanitized build";
    CResultado base = Tramora({"verificar", "a", "b"});
    ASSERT_EQ(base.codigo, 0);
    baseKb_ = base.memoriaKb;
  }
  // Runs the command, which must stay within the bound for an input of the
  // given size and print esperado(). A child's peak counts the memory of
  // this process when it forked, so the expected text is made only after.
  void Medir(const std::vector<std::string>& orden, long long entrada,
             int codigo, const std::function<std::string()>& esperado) {
    SCOPED_TRACE(orden[0] + " " + orden[1]);
    CResultado r = Tramora(orden);
    ASSERT_EQ(r.codigo, codigo) << r.errores;
    const std::string texto = esperado();
    EXPECT_TRUE(r.salida == texto)
        << r.salida.size() << " bytes against " << texto.size();
    EXPECT_LE(r.memoriaKb, baseKb_ + kBytesPorByte * entrada / 1024)
        << "base " << baseKb_ << " KB, input " << entrada << " bytes";
  }
  CarpetaTemporal carpeta_;
  long long baseKb_ = 0;
};

std::string Repetido(const std::string& s, int n, const std::string& entre) {
  std::string r;
  for (int i = 0; i < n; ++i) r += (i ? entre : "") + s;
  return r;
}

// a and a^n: the shortest ambiguous word is a^n, cut into n symbols a.
TEST_F(MemoriaAlfabeto, VerificarWritesAWitnessOfAMillionSymbols) {
  const int n = 1000000;
  const std::string largo(n, 'a');
  const std::string ruta = carpeta_.Escribir("alfabeto", "a\n" + largo + "\n");
  const long long entrada = n + 3;
  Medir({"verificar", "--archivo", ruta}, entrada, 3, [&] {
    return "El alfabeto {a, " + largo +
           "} no es unívocamente decodificable.\n"
           "Palabra ambigua más corta: " +
           largo + "\n  un corte:   " + Repetido("a", n, " \xC2\xB7 ") +
           "\n  otro corte: " + largo + "\n";
  });
  Medir({"verificar", "--json", "--archivo", ruta}, entrada, 3, [&] {
    return "{\n  \"alfabeto\": [\n    \"a\",\n    \"" + largo +
           "\"\n  ],\n  \"univocamente_decodificable\": false,\n"
           "  \"palabra_ambigua\": \"" +
           largo + "\",\n  \"cortes\": [\n    [\n" +
           Repetido("      \"a\"", n, ",\n") + "\n    ],\n    [\n      \"" +
           largo + "\"\n    ]\n  ],\n  \"avisos\": []\n}\n";
  });
}

// A word of one argument's size cut greedily into 60 000 symbols.
TEST_F(MemoriaAlfabeto, SimbolosWritesALongCut) {
  const int n = 60000;
  const std::string palabra(2 * n, 'a');
  const long long entrada = 2 * n + 4;
  Medir({"simbolos", "--alfabeto", "a,aa", palabra}, entrada, 0, [&] {
    return "Corte voraz: " + Repetido("aa", n, " \xC2\xB7 ") + "\n";
  });
  Medir({"simbolos", "--json", "--alfabeto", "a,aa", palabra}, entrada, 0, [&] {
    return std::string(
               "{\n  \"alfabeto\": [\n    \"a\",\n    \"aa\"\n  ],\n"
               "  \"palabra\": \"") +
           palabra +
           "\",\n  \"corta\": true,\n  \"voraz_corta\": true,\n"
           "  \"corte_voraz\": [\n" +
           Repetido("    \"aa\"", n, ",\n") +
           "\n  ],\n  \"otro_corte\": null,\n  \"sin_corte\": null,\n"
           "  \"avisos\": []\n}\n";
  });
}

}  // namespace
}  // namespace prueba
