// Helpers for the expression tests: compact tree building, deep chains, a
// thread with a small stack, and a fixture that checks that every node a test
// makes is destroyed by its end.
#ifndef TRAMORA_TESTS_EXPREG_ARBOLES_H_
#define TRAMORA_TESTS_EXPREG_ARBOLES_H_

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "expreg/ptreetoken.h"

namespace prueba {

inline PTreeToken* Sim(const char* s) { return new PTreeToken(CString(s)); }
inline PTreeToken* Hoja(int tipo) {
  return new PTreeToken(new Token(tipo, ""));
}
// A node of the given kind with the children, in order (taken over).
inline PTreeToken* Nodo(int tipo, std::initializer_list<PTreeToken*> hijos) {
  PTreeToken* t = Hoja(tipo);
  for (PTreeToken* h : hijos) t->AgregarHijo(h);
  return t;
}
inline PTreeToken* Suma(PTreeToken* a, PTreeToken* b) {
  return Nodo(EXPRESION, {a, Hoja(SUMA), b});
}
inline PTreeToken* Estrella(PTreeToken* a) {
  return Nodo(FACTOR, {a, Hoja(ASTERISCO)});
}

// Chains nested one level per operator, built with the builders from the
// symbol a: a star of a star of ..., sums or concatenations with a new symbol
// b on the right (Izq: the chain grows to the left) or on the left, and the
// five operators in turn.
enum Cadena {
  kEstrellas,
  kSumasIzq,
  kSumasDer,
  kConcatIzq,
  kConcatDer,
  kMezcla
};
// niveles - 1 operators over niveles - 1 b's (or none, for the stars).
PTreeToken* Encadenar(Cadena c, int niveles);
// The chain's text.
std::string TextoDeCadena(Cadena c, int niveles);
const char* NombreDeCadena(Cadena c);
// Every chain, as test parameters, and the test name of each.
const std::vector<Cadena>& TodasLasCadenas();
std::string NombreDeParametro(const ::testing::TestParamInfo<Cadena>& i);

// A random tree, up to profundidad levels: sums, terms, factors and starts
// with the usual child counts and some odd ones, symbol and empty-word
// leaves, operator leaves and nodes without token, some built with the
// builders.
PTreeToken* ArbolAlAzar(unsigned semilla, int profundidad);

// Runs f on a thread with a 256 KiB stack: a walk that recursed once per
// level of the deep trees of these tests would overflow it.
void EnPilaPequena(const std::function<void()>& f);

// Every test of a suite built on it must leave the live-node count as it
// found it.
class ConteoDeNodos : public ::testing::Test {
 protected:
  void SetUp() override { antes_ = PTreeToken::cantidad; }
  void TearDown() override { EXPECT_EQ(PTreeToken::cantidad, antes_); }

 private:
  int antes_ = 0;
};

}  // namespace prueba

#endif  // TRAMORA_TESTS_EXPREG_ARBOLES_H_
