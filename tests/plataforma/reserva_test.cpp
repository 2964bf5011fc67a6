// The blocks behind the small objects' new and delete.
#include "plataforma/reserva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "comun/apoyo.h"

namespace {

// Sanitized builds hand every block to the general allocator.
constexpr bool kGeneral = prueba::kConSanitizador;

// Blocks of every size keep their bytes apart and can be written whole; the
// large ones come from the general allocator and go back there. Every block
// is aligned to 8 bytes, and to 16 when an object of its size may need it
// (its size a multiple of 16).
TEST(Reserva, BlocksOfEverySizeHoldTheirBytes) {
  std::vector<std::pair<unsigned char*, size_t>> bloques;
  for (size_t tam : {1, 8, 16, 17, 24, 40, 48, 100, 120, 255, 256, 257, 4000})
    for (int i = 0; i < 300; ++i) {
      auto* p = static_cast<unsigned char*>(ReservaTomar(tam));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % (tam % 16 == 0 ? 16 : 8),
                0u)
          << tam;
      std::memset(p, static_cast<int>(bloques.size() & 0xFF), tam);
      bloques.emplace_back(p, tam);
    }
  for (size_t i = 0; i < bloques.size(); ++i)
    for (size_t j = 0; j < bloques[i].second; ++j)
      ASSERT_EQ(bloques[i].first[j], i & 0xFF) << i << " " << j;
  for (auto [p, tam] : bloques) ReservaDevolver(p, tam);
}

// A structure freed in any order and built again lands in the order it is
// built, as the first time: walks in construction order stay sequential.
TEST(Reserva, ABuildAfterAFullReleaseIsCarvedInOrder) {
  if (kGeneral) GTEST_SKIP() << "sanitized build: the general allocator";
  constexpr int kCantidad = 20000;  // several pages
  std::vector<void*> bloques(kCantidad);
  std::mt19937 azar(3);
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    for (void*& p : bloques) p = ReservaTomar(40);
    int crecientes = 0;
    for (int i = 1; i < kCantidad; ++i)
      crecientes += bloques[i] > bloques[i - 1] ? 1 : 0;
    EXPECT_GT(crecientes, kCantidad - kCantidad / 50) << "round " << vuelta;
    std::shuffle(bloques.begin(), bloques.end(), azar);
    for (void* p : bloques) ReservaDevolver(p, 40);
  }
}

// Across pages too: whatever order a structure of a dozen pages is freed
// in, the next one starts on the lowest page and climbs through the pages
// by address, every block above the one before. (A size no other object
// has, so that no page holds blocks of other tests.)
TEST(Reserva, PagesAreReusedLowestFirst) {
  if (kGeneral) GTEST_SKIP() << "sanitized build: the general allocator";
  constexpr size_t kTam = 232;
  constexpr int kCantidad = 3000;  // about a dozen pages
  std::vector<void*> bloques(kCantidad);
  for (void*& p : bloques) p = ReservaTomar(kTam);
  std::mt19937 azar(5);
  for (int orden = 0; orden < 4; ++orden) {
    switch (orden) {
      case 0:  // as built
        break;
      case 1:
        std::reverse(bloques.begin(), bloques.end());
        break;
      default:
        std::shuffle(bloques.begin(), bloques.end(), azar);
        break;
    }
    for (void* p : bloques) ReservaDevolver(p, kTam);
    for (void*& p : bloques) p = ReservaTomar(kTam);
    for (int i = 1; i < kCantidad; ++i)
      ASSERT_LT(bloques[i - 1], bloques[i]) << "order " << orden << " at " << i;
  }
  for (void* p : bloques) ReservaDevolver(p, kTam);
}

// Blocks freed by another thread than the one that took them are reused,
// not lost, and never handed out twice.
TEST(Reserva, BlocksFreedOnAnotherThreadComeBack) {
  if (kGeneral) GTEST_SKIP() << "sanitized build: the general allocator";
  constexpr int kCantidad = 3000;  // within one page of 16-byte blocks
  std::vector<void*> bloques(kCantidad);
  for (void*& p : bloques) p = ReservaTomar(16);
  std::thread([&] {
    for (void* p : bloques) ReservaDevolver(p, 16);
  }).join();
  std::vector<void*> otra(kCantidad);
  for (void*& p : otra) p = ReservaTomar(16);
  std::sort(bloques.begin(), bloques.end());
  std::sort(otra.begin(), otra.end());
  EXPECT_EQ(std::adjacent_find(otra.begin(), otra.end()), otra.end());
  int reusados = 0;
  for (void* p : otra)
    reusados += std::binary_search(bloques.begin(), bloques.end(), p) ? 1 : 0;
  EXPECT_GT(reusados, 0);
  for (void* p : otra) ReservaDevolver(p, 16);
}

}  // namespace
