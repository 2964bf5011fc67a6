// The store of large spans: spans given back are handed out again, cut and
// joined on huge-page boundaries, with their new contents kept; past the cap
// they are unmapped; threads share it safely; and the buffers that grow with
// the input and the pool's regions take what it holds before mapping more.
#include "plataforma/mapeos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "plataforma/paginasgrandes.h"
#include "plataforma/reserva.h"

namespace {

constexpr std::size_t H = kPaginaGrande;

char* Tomar(std::size_t largo) {
  return static_cast<char*>(mapeos::Tomar(largo));
}

TEST(Mapeos, SpansGivenBackAreCutAndJoinedForTheNextRequests) {
  mapeos::Soltar();
  char* p = Tomar(4 * H);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % H, 0u);
  const std::size_t mapeados = mapeos::Mapeados();
  mapeos::Devolver(p, 4 * H);
  EXPECT_EQ(mapeos::Guardados(), 4 * H);

  // The smallest span that serves, cut from its start.
  char* q = Tomar(H);
  char* r = Tomar(3 * H);
  EXPECT_EQ(q, p);
  EXPECT_EQ(r, p + H);
  EXPECT_EQ(mapeos::Guardados(), 0u);
  // What the new owner writes stays.
  std::memset(q, 0x5a, H);
  std::memset(r, 0xa5, 3 * H);
  EXPECT_EQ(q[H - 1], 0x5a);
  EXPECT_EQ(static_cast<unsigned char>(r[0]), 0xa5);
  EXPECT_EQ(static_cast<unsigned char>(r[3 * H - 1]), 0xa5);

  // Given back in either order, the pieces join again.
  mapeos::Devolver(r, 3 * H);
  mapeos::Devolver(q, H);
  EXPECT_EQ(Tomar(4 * H), p);
  EXPECT_EQ(mapeos::Mapeados(), mapeados);
  mapeos::Devolver(p, 4 * H);

  // A request no span serves is mapped anew.
  char* s = Tomar(5 * H);
  EXPECT_EQ(mapeos::Mapeados(), mapeados + 1);
  mapeos::Devolver(s, 5 * H);
  mapeos::Soltar();
  EXPECT_EQ(mapeos::Guardados(), 0u);
}

TEST(Mapeos, WhatWouldPassTheCapIsUnmappedAndBadSizesAreRefused) {
  mapeos::Soltar();
  // Never touched, so it costs only address space.
  const std::size_t largo = mapeos::kMaximoGuardado + H;
  mapeos::Devolver(Tomar(largo), largo);
  EXPECT_EQ(mapeos::Guardados(), 0u);
  for (std::size_t malo : {std::size_t{0}, H + 1, H / 2, SIZE_MAX})
    EXPECT_THROW(mapeos::Tomar(malo), std::bad_alloc) << malo;
  mapeos::Devolver(nullptr, H);
  EXPECT_EQ(mapeos::Guardados(), 0u);
}

TEST(Mapeos, ThreadsTakeAndGiveBackAtOnce) {
  std::vector<std::thread> hilos;
  std::vector<int> errores(6, 0);
  for (int k = 0; k < 6; ++k)
    hilos.emplace_back([k, &errores] {
      for (int i = 0; i < 150; ++i) {
        const std::size_t largo = (1 + (i + k) % 3) * H;
        char* p = Tomar(largo);
        std::memset(p, k + 1, 4096);
        p[largo - 1] = static_cast<char>(k + 1);
        std::this_thread::yield();
        if (p[0] != k + 1 || p[4095] != k + 1 || p[largo - 1] != k + 1)
          ++errores[k];
        mapeos::Devolver(p, largo);
      }
    });
  for (auto& h : hilos) h.join();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(errores[k], 0) << "thread " << k;
}

#ifndef TRAMORA_RESERVA_GENERAL
TEST(Mapeos, LargeBuffersAndThePoolsRegionsTakeTheSpansKept) {
  // A buffer freed, then another as large: the same span, nothing mapped.
  mapeos::Soltar();
  const void* primero;
  {
    std::vector<char, CReservaGrande<char>> v(10 * H, 'x');
    primero = v.data();
  }
  const std::size_t mapeados = mapeos::Mapeados();
  {
    std::vector<char, CReservaGrande<char>> v(10 * H, 'y');
    EXPECT_EQ(static_cast<const void*>(v.data()), primero);
    EXPECT_EQ(v[10 * H - 1], 'y');
  }
  EXPECT_EQ(mapeos::Mapeados(), mapeados);

  // In a new thread, blocks of a size no other test uses, 8 MiB of them:
  // the pool needs new regions, and cuts them from the span kept.
  const std::size_t kept = mapeos::Guardados();
  ASSERT_GE(kept, 10 * H);
  std::size_t dentro = 0, total = 0;
  std::thread([&] {
    std::vector<void*> bloques;
    for (std::size_t n = 0; n < 4 * H; n += 248) {
      void* b = ReservaTomar(248);
      std::memset(b, 1, 248);
      bloques.push_back(b);
      const char* c = static_cast<const char*>(b);
      const char* inicio = static_cast<const char*>(primero);
      dentro += c >= inicio && c < inicio + 10 * H;
    }
    total = bloques.size();
    for (void* b : bloques) ReservaDevolver(b, 248);
  }).join();
  EXPECT_EQ(mapeos::Mapeados(), mapeados);
  EXPECT_GT(dentro, total / 2);
  EXPECT_LE(mapeos::Guardados(), kept - 2 * H);
}
#endif

}  // namespace
