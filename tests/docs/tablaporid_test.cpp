// The lookups held back by CColaAnticipada: every item reaches the resolver
// once, in the order put, whether it leaves when the queue is full or when it
// is emptied.
#include "docs/tablaporid.h"

#include <gtest/gtest.h>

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

}  // namespace
