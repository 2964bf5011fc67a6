// The lookups held back by CColaAnticipada: every item reaches the resolver
// once, in the order put, whether it leaves when the queue is full or when it
// is emptied. A table keyed by hashes keeps every value of an id, across
// growth, and hands back the one its caller's test accepts.
#include "docs/tablaporid.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(ColaAnticipada, EachItemOnceInOrderAcrossWrapsAndEmptying) {
  CColaAnticipada<int, 4> cola;
  std::vector<int> vistos;
  auto resolver = [&](int x) { vistos.push_back(x); };
  // Rounds shorter than, equal to and far past the queue's length; the
  // queue is reused after each emptying.
  int siguiente = 0;
  for (int ronda : {1, 4, 5, 11, 0, 9}) {
    const size_t antes = vistos.size();
    for (int i = 0; i < ronda; ++i) {
      cola.Poner(siguiente++, resolver);
      // Only what is more than 4 items back has left.
      EXPECT_EQ(vistos.size() - antes, static_cast<size_t>(i < 4 ? 0 : i - 3));
    }
    cola.Vaciar(resolver);
    EXPECT_TRUE(cola.Vacia());
    EXPECT_EQ(vistos.size() - antes, static_cast<size_t>(ronda));
  }
  std::vector<int> esperados(static_cast<size_t>(siguiente));
  for (int i = 0; i < siguiente; ++i) esperados[static_cast<size_t>(i)] = i;
  EXPECT_EQ(vistos, esperados);
}

// Names keyed by a hash of few values, so that most ids are shared: the
// first index of each name comes back, and a name not seen yet is kept,
// also for entries that growth has moved.
TEST(TablaPorId, ValuesOfEqualIdsToldApartByTheCaller) {
  std::mt19937 azar(5);
  std::vector<std::string> nombres;
  std::map<std::string, long> primero;
  CTablaPorId<long, uint32_t> tabla;  // grows from empty
  for (long i = 0; i < 3000; ++i) {
    std::string n = "q" + std::to_string(azar() % 900);
    nombres.push_back(n);
    const uint32_t clave =
        static_cast<uint32_t>(std::hash<std::string>()(n) % 7);
    const long* otro = tabla.Poner(
        clave, i, [&](long k) { return nombres[static_cast<size_t>(k)] == n; });
    auto visto = primero.find(n);
    if (visto == primero.end()) {
      EXPECT_EQ(otro, nullptr) << n;
      primero[n] = i;
    } else {
      ASSERT_NE(otro, nullptr) << n;
      EXPECT_EQ(*otro, visto->second) << n;
    }
  }
  // Plain ids keep their first value.
  CTablaPorId<long> ids;
  ids.Insertar(4, 1);
  ids.Insertar(4, 2);
  ASSERT_NE(ids.Buscar(4), nullptr);
  EXPECT_EQ(*ids.Buscar(4), 1);
}

}  // namespace
