// The blocks behind the small objects' new and delete.
// clang-format off
// The pool's internals, ahead of the public header (which then keeps them).
#include "plataforma/bloques.h"
#include "plataforma/reserva.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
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

// Blocks set apart come from pages of their own: never on a page of
// ordinary blocks, and carved in order too.
TEST(Reserva, BlocksSetApartLieOnPagesOfTheirOwn) {
  if (kGeneral) GTEST_SKIP() << "sanitized build: the general allocator";
  constexpr int kCantidad = 5000;  // several pages of each
  std::vector<void*> cerca(kCantidad), aparte(kCantidad);
  for (int i = 0; i < kCantidad; ++i) {
    cerca[i] = ReservaTomar(40);
    aparte[i] = ReservaTomarAparte(40);
  }
  auto pagina = [](void* p) {
    return reinterpret_cast<std::uintptr_t>(p) / bloques::kPagina;
  };
  std::vector<std::uintptr_t> paginas;
  for (void* p : cerca) paginas.push_back(pagina(p));
  std::sort(paginas.begin(), paginas.end());
  int crecientes = 0;
  for (int i = 0; i < kCantidad; ++i) {
    ASSERT_FALSE(
        std::binary_search(paginas.begin(), paginas.end(), pagina(aparte[i])))
        << i;
    if (i > 0) crecientes += aparte[i] > aparte[i - 1] ? 1 : 0;
  }
  EXPECT_GT(crecientes, kCantidad - kCantidad / 50);
  for (int i = 0; i < kCantidad; ++i) {
    ReservaDevolver(aparte[i], 40);
    ReservaDevolver(cerca[i], 40);
  }
}

// Threads take and free blocks of several sizes at once, ordinary and set
// apart, about half of them freed by another thread than the one that took
// them: every block keeps its bytes until it is freed (and the sanitized
// build sees no fault on the general allocator's side either).
TEST(Reserva, ThreadsTakeAndFreeBlocksAtOnce) {
  constexpr int kHilos = 6, kVueltas = 40, kPorVuelta = 400;
  constexpr size_t kTams[] = {16, 24, 40, 96, 256};
  struct Bloque {
    unsigned char* p;
    size_t tam;
    int de;  // the thread that took and filled it
  };
  std::mutex cerrojo;
  std::vector<Bloque> compartidos;  // left by one thread for any other
  std::atomic<int> fallos{0};
  auto soltar = [&](const Bloque& b) {
    for (size_t j = 0; j < b.tam; ++j)
      if (b.p[j] != b.de) {
        ++fallos;
        break;
      }
    ReservaDevolver(b.p, b.tam);
  };
  auto correr = [&](int yo) {
    std::mt19937 azar(yo);
    for (int v = 0; v < kVueltas; ++v) {
      std::vector<Bloque> mios;
      for (int i = 0; i < kPorVuelta; ++i) {
        size_t tam = kTams[azar() % 5];
        void* p = i % 3 ? ReservaTomar(tam) : ReservaTomarAparte(tam);
        std::memset(p, yo, tam);
        mios.push_back({static_cast<unsigned char*>(p), tam, yo});
      }
      std::vector<Bloque> ajenos;
      {
        std::lock_guard<std::mutex> l(cerrojo);
        ajenos.swap(compartidos);
        compartidos.assign(mios.begin() + kPorVuelta / 2, mios.end());
      }
      for (int i = 0; i < kPorVuelta / 2; ++i) soltar(mios[i]);
      for (const Bloque& b : ajenos) soltar(b);
    }
  };
  std::vector<std::thread> hilos;
  for (int i = 0; i < kHilos; ++i) hilos.emplace_back(correr, i);
  for (std::thread& h : hilos) h.join();
  for (const Bloque& b : compartidos) soltar(b);
  EXPECT_EQ(fallos.load(), 0);
}

#ifndef TRAMORA_RESERVA_GENERAL
// A thread's table of pages goes back at its exit and the next thread
// takes it whole: no new table, and the blocks the first thread left (freed
// since by another thread) are the ones the next one gets.
TEST(Reserva, AThreadsPagesGoBackAtItsExit) {
  constexpr size_t kTam = 248;  // a size no other object has
  constexpr int kCantidad = 500;
  std::vector<void*> dejados(kCantidad);
  std::thread([&] {
    for (void*& p : dejados) p = ReservaTomar(kTam);
  }).join();
  const bloques::Hilos antes = bloques::CuentaDeHilos();
  EXPECT_GE(antes.libres, 1u);
  for (void* p : dejados) ReservaDevolver(p, kTam);  // another thread's
  std::vector<void*> nuevos(kCantidad);
  std::thread([&] {
    EXPECT_EQ(bloques::CuentaDeHilos().libres, antes.libres);  // none yet
    for (void*& p : nuevos) p = ReservaTomar(kTam);
    EXPECT_EQ(bloques::CuentaDeHilos().libres, antes.libres - 1);
  }).join();
  const bloques::Hilos despues = bloques::CuentaDeHilos();
  EXPECT_EQ(despues.hechos, antes.hechos);
  EXPECT_EQ(despues.libres, antes.libres);
  std::sort(dejados.begin(), dejados.end());
  std::sort(nuevos.begin(), nuevos.end());
  EXPECT_EQ(nuevos, dejados);
  for (void* p : nuevos) ReservaDevolver(p, kTam);
}
#endif

}  // namespace
