// Buffers from CReservaGrande keep their contents as they grow past the size
// that maps them on their own, and shrink and free without error.
#include "plataforma/paginasgrandes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

TEST(ReservaGrande, ContentsSurviveGrowthAcrossTheMappedSize) {
  // Grown one element at a time from a few bytes to 24 MB: every move
  // between a small and a mapped block, and between mapped ones.
  std::vector<size_t, CReservaGrande<size_t>> v;
  const size_t n = 3u << 20;
  for (size_t i = 0; i < n; ++i) v.push_back(i * 7);
  for (size_t i = 0; i < n; i += 4099) ASSERT_EQ(v[i], i * 7);
  EXPECT_EQ(v.back(), (n - 1) * 7);
  v.resize(10);
  v.shrink_to_fit();
  EXPECT_EQ(v[9], 63u);

  std::basic_string<char, std::char_traits<char>, CReservaGrande<char>> s;
  s.resize(5u << 20, 'x');
  s += "fin";
  EXPECT_EQ(s.size(), (5u << 20) + 3);
  EXPECT_EQ(s.substr(s.size() - 4), "xfin");
}

}  // namespace
