// The driver's label normal form: shared nodes, the identities on labels of
// every length, and texts that keep their language.
#include "expreg/formanormal.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "comun/generadores.h"
#include "oraculo.h"

namespace {

class FormaNormal : public oraculo::PruebaSinFugas {};

std::string Texto(const CFormaNormal& f, int x,
                  const CFormaNormal::Escritura& e = {}) {
  CString t;
  EXPECT_TRUE(f.Texto(x, e, 1LL << 40, &t));
  return t.Std();
}

// A product of n distinct-looking factors: long enough that nothing below
// it is flattened any more.
int Largo(CFormaNormal* f, int n, const char* s) {
  int x = f->Vacia();
  for (int i = 0; i < n; ++i)
    x = f->Producto(x, f->Simbolo(CString(s) + CString(std::to_string(i))));
  return x;
}

TEST_F(FormaNormal, LongLabelsKeepTheIdentities) {
  CFormaNormal f;
  const int x = Largo(&f, 300, "x");
  const int y = Largo(&f, 300, "y");
  ASSERT_GT(f.Largo(x), CFormaNormal::kLargoPlano);
  const int a = f.Simbolo("a");
  // However the factors nest, one product.
  EXPECT_EQ(f.Producto(f.Producto(x, a), y), f.Producto(x, f.Producto(a, y)));
  const int xe = f.Estrella(x);
  EXPECT_EQ(f.Suma(f.Vacia(), f.Producto(x, xe)), xe);  // e + x x*
  EXPECT_EQ(f.Suma(f.Producto(xe, x), f.Vacia()), xe);  // x* x + e
  EXPECT_EQ(f.Estrella(f.Producto(x, xe)), xe);         // (x x*)*
  EXPECT_EQ(f.Estrella(xe), xe);                        // (x*)*
  EXPECT_EQ(f.Producto(xe, xe), xe);                    // x* x*
  EXPECT_EQ(f.Suma(x, x), x);                           // x + x
  EXPECT_EQ(f.Suma(x, xe), xe);                         // x + x*
  EXPECT_EQ(f.Estrella(f.Suma(f.Vacia(), x)), xe);      // (e + x)*
  EXPECT_EQ(f.Estrella(f.Suma(xe, y)), f.Estrella(f.Suma(x, y)));
  // e + w w* where the star simplified w: (x+a*)* is (x+a)*, and the
  // elimination of a star's states gives e + (x+a*)(x+a)*.
  const int w = f.Suma(x, f.Estrella(a));
  const int we = f.Estrella(w);
  ASSERT_EQ(we, f.Estrella(f.Suma(x, a)));
  EXPECT_EQ(f.Suma(f.Vacia(), f.Producto(w, we)), we);
  EXPECT_EQ(f.Suma(f.Producto(we, w), f.Vacia()), we);
  EXPECT_EQ(f.Estrella(f.Producto(w, we)), we);
  // y + x* y is x* y, with y long and after other factors.
  const int ay = f.Producto(a, y);
  EXPECT_EQ(f.Suma(ay, f.Producto(xe, ay)), f.Producto(xe, ay));
  // b lies within (a*b)*: the other factor holds the empty word.
  const int b = f.Simbolo("b");
  const int asb = f.Estrella(f.Producto(f.Estrella(a), b));
  EXPECT_EQ(f.Suma(b, asb), asb);
  EXPECT_NE(f.Suma(b, f.Estrella(f.Producto(a, b))),
            f.Estrella(f.Producto(a, b)));
  EXPECT_EQ(f.Producto(CFormaNormal::kNada, x), CFormaNormal::kNada);
  EXPECT_EQ(f.Suma(CFormaNormal::kNada, x), x);
}

TEST_F(FormaNormal, TextsByTheirWriting) {
  CFormaNormal f;
  const int a = f.Simbolo("a"), ab = f.Simbolo("ab"), c = f.Simbolo("c");
  struct Caso {
    int x;
    CFormaNormal::Escritura e;
    std::string texto;
  } casos[] = {
      {f.Suma(a, f.Vacia()), {}, "a+"},
      {f.Suma(a, f.Vacia()), {"\x80", ""}, "a+\x80"},
      {f.Producto(f.Suma(a, f.Vacia()), c), {}, "(a+)c"},
      {f.Vacia(), {}, "\x80"},
      {f.Vacia(), {"e", ""}, "e"},
      {CFormaNormal::kNada, {}, ""},
      // A symbol of several characters goes in parentheses under a star.
      {f.Estrella(ab), {}, "(ab)*"},
      {f.Producto(f.Producto(ab, c), f.Estrella(c)), {"", " "}, "ab c c*"},
      {f.Producto(f.Estrella(ab), c), {"", " "}, "(ab)*c"},
      {f.Producto(f.Suma(ab, c), ab), {"", " "}, "(ab+c)ab"},
  };
  for (const Caso& k : casos) EXPECT_EQ(Texto(f, k.x, k.e), k.texto);
  CString t = "sin tocar";
  EXPECT_FALSE(f.Texto(f.Producto(ab, c), {}, 2, &t));
  EXPECT_EQ(t, "sin tocar");
  EXPECT_TRUE(f.Texto(f.Producto(ab, c), {}, 3, &t));
  EXPECT_EQ(t, "abc");
}

// Random trees of every size, short and long, read into the normal form:
// the text still denotes the tree's language.
TEST_F(FormaNormal, TextsKeepTheLanguage) {
  std::mt19937 azar(1224);
  for (int caso = 0; caso < 120; ++caso) {
    const int hojas = caso < 80 ? 1 + caso % 20 : 100 + 40 * (caso - 80);
    std::unique_ptr<PTreeToken> arbol(prueba::ExpresionAlAzar(&azar, hojas));
    std::string original = arbol->ToString().Std();
    if (original.empty()) original = "\x80";
    CFormaNormal f;
    const std::string texto = Texto(f, f.Leer(arbol.get()));
    EXPECT_EQ(oraculo::LenguajeDeTexto(texto, "ab", 6),
              oraculo::LenguajeDeTexto(original, "ab", 6))
        << original << " gave " << texto;
    EXPECT_LE(texto.size(), original.size()) << original << " gave " << texto;
    if (HasFailure()) return;
  }
}

}  // namespace
