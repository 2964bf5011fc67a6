#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "docs/listascompactas.h"

namespace {

using Listas = std::vector<std::vector<std::string>>;

template <int N>
Listas Contenido(const CListasCompactas<N>& c) {
  Listas r(N);
  for (int l = 0; l < N; ++l)
    c.ParaCada(l, [&](std::string_view s) { r[l].emplace_back(s); });
  return r;
}

template <int N>
void Comparar(const CListasCompactas<N>& c, const Listas& modelo) {
  ASSERT_EQ(Contenido(c), modelo);
  for (int l = 0; l < N; ++l) {
    EXPECT_EQ(c.Cantidad(l), static_cast<int>(modelo[l].size()));
    EXPECT_EQ(c.Primero(l).Std(), modelo[l].empty() ? "" : modelo[l][0]);
  }
}

// Random edits, packed and after unpacking, against plain vectors: appends
// to any list in any order, lists set to one string, strings from empty to
// longer than the packing holds (with NUL and high bytes), and edits made
// through the unpacked lists themselves.
template <int N>
void Probar(unsigned semilla) {
  std::mt19937 azar(semilla);
  const size_t largos[] = {0, 1, 1, 2, 5, 40, 130};
  CListasCompactas<N> c;
  Listas modelo(N);
  std::vector<CStringList*> tomadas(N, nullptr);
  for (int paso = 0; paso < 60; ++paso) {
    const int l = static_cast<int>(azar() % N);
    std::string s(largos[azar() % 7], '\0');
    for (char& b : s) b = "a\0\xFFz"[azar() % 4];
    switch (azar() % 8) {
      case 0:
        c.Fijar(l, s);
        modelo[l] = {s};
        break;
      case 1:
        // The list itself: it stays the same object from then on.
        if (!tomadas[l]) tomadas[l] = &c.Lista(l);
        EXPECT_EQ(tomadas[l], &c.Lista(l));
        tomadas[l]->AddTail(CString(s));
        modelo[l].push_back(s);
        if (azar() % 2 && !modelo[l].empty()) {
          tomadas[l]->RemoveHead();
          modelo[l].erase(modelo[l].begin());
        }
        break;
      default:
        c.Agregar(l, s);
        modelo[l].push_back(s);
    }
    Comparar(c, modelo);
    if (testing::Test::HasFatalFailure()) return;
  }
  for (int l = 0; l < N; ++l) {
    std::vector<std::string> lista;
    for (const CString& s : c.Lista(l)) lista.push_back(s.Std());
    EXPECT_EQ(lista, modelo[l]) << "list " << l;
  }
}

TEST(ListasCompactas, AgreeWithPlainListsUnderAnyEdits) {
  for (unsigned semilla = 1; semilla <= 40; ++semilla) {
    SCOPED_TRACE(semilla);
    Probar<1>(semilla);
    Probar<2>(semilla);
    Probar<4>(semilla);
  }
}

TEST(ListasCompactas, ManyShortStringsOutgrowThePackingInOrder) {
  // Far more strings than a count byte or the packing holds, added to the
  // first list after the second has some.
  CListasCompactas<2> c;
  c.Agregar(1, "x");
  std::vector<std::string> esperados;
  for (int i = 0; i < 1000; ++i) {
    esperados.push_back(std::to_string(i));
    c.Agregar(0, esperados.back());
  }
  EXPECT_EQ(c.Cantidad(0), 1000);
  EXPECT_EQ(Contenido(c), (Listas{esperados, {"x"}}));
}

}  // namespace
