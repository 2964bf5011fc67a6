// Helpers for the expression tests: compact tree building, and a fixture that
// checks that every node a test makes is destroyed by its end.
#ifndef TRAMORA_TESTS_EXPREG_ARBOLES_H_
#define TRAMORA_TESTS_EXPREG_ARBOLES_H_

#include <gtest/gtest.h>

#include <initializer_list>

#include "expreg/ptreetoken.h"

namespace prueba {

inline PTreeToken* Sim(const char* s) { return new PTreeToken(CString(s)); }
inline PTreeToken* Hoja(int tipo) { return new PTreeToken(new Token(tipo, "")); }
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
