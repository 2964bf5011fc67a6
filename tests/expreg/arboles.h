// Helpers for the expression tests: compact tree building (the chains and
// random trees are in comun/generadores.h), a thread with a small stack, and a
// fixture that checks that every node a test makes is destroyed by its end.
#ifndef TRAMORA_TESTS_EXPREG_ARBOLES_H_
#define TRAMORA_TESTS_EXPREG_ARBOLES_H_

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "comun/generadores.h"
#include "expreg/ptreetoken.h"

namespace prueba {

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

// The test name of each chain, as a test parameter.
std::string NombreDeParametro(const ::testing::TestParamInfo<Cadena>& i);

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
