// The tests' own reference for languages, independent of the library's
// conversions: a reader of expression texts, a simulator of a CVisualAF read
// through its public lists.
#ifndef TRAMORA_TESTS_GENERADOR_ORACULO_H_
#define TRAMORA_TESTS_GENERADOR_ORACULO_H_

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"

namespace oraculo {

// A nondeterministic automaton with empty moves over one-character symbols.
class CAutomataPrueba {
 public:
  static constexpr int kVacio = -1;  // the symbol of an empty move

  int NuevoEstado();
  void Arco(int origen, int simbolo, int destino);

  int inicial = -1;  // -1: no initial state, the empty language
  std::vector<char> finales;
  // The words it accepts over the alphabet, up to the given length.
  std::set<std::string> Lenguaje(const std::string& alfabeto, int largo) const;

 private:
  struct Salida {
    int simbolo;
    int destino;
  };
  void Clausura(std::vector<int>* estados) const;
  std::vector<std::vector<Salida>> salidas_;
};

// Reads an expression text: one-character symbols, "+" for the sum,
// juxtaposition, a trailing "*", parentheses; an empty operand ("a+", "(+b)",
// "()") is the empty word, "\x80" alone the empty word and "" the empty
// language. False, with a reason, for a text that does not read.
bool LeerExpresion(const std::string& texto, CAutomataPrueba* a,
                   std::string* error);

// The automaton as its public lists show it: the first state flagged
// initial, every flagged final state, one move per label ("" an empty move),
// or the text of the label tree when a transition has one.
// A transition names its states by id, the first state with that id.
CAutomataPrueba DesdeVisual(CVisualAF* a);

// The language of a text (see LeerExpresion) up to the given length; a text
// that does not read fails the running test.
std::set<std::string> LenguajeDeTexto(const std::string& texto,
                                      const std::string& alfabeto, int largo);
std::set<std::string> LenguajeDeAutomata(CVisualAF* a,
                                         const std::string& alfabeto,
                                         int largo);

// A small automaton: states with their flags, then labels by state names.
struct DefEstado {
  const char* nombre;
  int esInicial;
  int esFinal;
};
struct DefArco {
  const char* origen;
  const char* destino;
  const char* etiqueta;  // "" an empty move
};
std::unique_ptr<CVisualAF> Construir(const std::vector<DefEstado>& estados,
                                     const std::vector<DefArco>& arcos);

// Fails a test that leaves expression trees alive.
class PruebaSinFugas : public ::testing::Test {
 protected:
  void SetUp() override { cantidad_ = PTreeToken::cantidad; }
  void TearDown() override {
    EXPECT_EQ(PTreeToken::cantidad, cantidad_) << "expression trees leaked";
  }

 private:
  int cantidad_ = 0;
};

// Every field of the model that the driver may not change, as text.
std::string Retrato(CVisualAF* a);

}  // namespace oraculo

#endif  // TRAMORA_TESTS_GENERADOR_ORACULO_H_
