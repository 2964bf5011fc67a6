/*
 * Pins the behaviour of CString as a string of Windows-1252 bytes: cutting, searching, trimming,
 * comparing, formatting and editing. The last two tests take such strings to UTF-8 and back
 * through the conversion functions, including input that must be refused. Each test builds its own
 * strings, so their order does not matter.
 */
#include "plataforma/cadena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "plataforma/codificacion.h"

namespace {

TEST(CStringTest, PiecesAreClampedToTheText) {
  CString s("abcdef");
  EXPECT_EQ(s.Left(2), "ab");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(99), "abcdef");
  EXPECT_EQ(s.Mid(4), "ef");
  EXPECT_EQ(s.Mid(2, 3), "cde");
  EXPECT_EQ(s.Mid(9), "");
  // A negative start moves to 0 without using up the count, so two characters still come back.
  EXPECT_EQ(s.Mid(-3, 2), "ab");
  EXPECT_EQ(s.Right(2), "ef");
  EXPECT_EQ(s.Right(0), "");
  EXPECT_EQ(s.Right(40), "abcdef");
}

TEST(CStringTest, FindGivesPositionsOrMinusOne) {
  // The commas stand at 1, 3 and 4. A start past the end finds nothing, while an empty pattern is
  // found at 0.
  CString s("a,b,,c");
  EXPECT_EQ(s.Find(','), 1);
  EXPECT_EQ(s.Find(',', 2), 3);
  EXPECT_EQ(s.Find(",,"), 3);
  EXPECT_EQ(s.Find('x'), -1);
  EXPECT_EQ(s.Find(',', 99), -1);
  EXPECT_EQ(s.ReverseFind(','), 4);
  EXPECT_EQ(CString().Find('a'), -1);
  EXPECT_EQ(CString("abc").Find(""), 0);
}

TEST(CStringTest, TrimRemovesOnlyTheSixAsciiBlanks) {
  CString s(" \t\r\n\v\fa b\f\v\n\r\t ");
  s.Trim();
  EXPECT_EQ(s, "a b");
  // 0x85 and 0xA0 are ordinary characters of the code page.
  CString t("\xA0x\x85");
  t.Trim();
  EXPECT_EQ(t, "\xA0x\x85");
  CString u("  x  ");
  // Each trim works on a fresh copy, so the second check still starts from blanks on both sides.
  EXPECT_EQ(CString(u).TrimLeft(), "x  ");
  EXPECT_EQ(CString(u).TrimRight(), "  x");
}

TEST(CStringTest, UpperCasingTouchesAsciiLettersOnly) {
  CString s("cintas \xE1\xF1 z");
  s.MakeUpper();
  EXPECT_EQ(s, "CINTAS \xE1\xF1 Z");
}

// Bytes compare as unsigned values: 'z' is 0x7A and comes before 0xE1, which as a signed char
// would be negative and sort first.
TEST(CStringTest, ComparisonIsExactAndBytewise) {
  EXPECT_NE(CString("Pila"), CString("pila"));
  EXPECT_LT(CString("Z"), CString("a"));
  EXPECT_LT(CString("z"), CString("\xE1"));  // accented bytes sort after ASCII
  EXPECT_LT(CString("ab"), CString("abc"));
  std::vector<CString> v = {"\x80", "b", "B", "a"};
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v[0], "B");
  EXPECT_EQ(v[3], "\x80");
  // NUL bytes are held and compared.
  CString con_nul(std::string("a\0b", 3));
  EXPECT_EQ(con_nul.GetLength(), 3);
  EXPECT_NE(con_nul, CString("a"));
}

TEST(CStringTest, FormatTakesCStringArgumentsDirectly) {
  CString nombre("q\xF1"), r;
  r.Format("%s: %d %c%%", nombre, -7, 'x');
  EXPECT_EQ(r, "q\xF1: -7 x%");
  r.AppendFormat("(%d, %d)", 50, 70);
  EXPECT_EQ(r, "q\xF1: -7 x%(50, 70)");
  CString larga;
  // Long enough to show that the result is not cut at a small fixed buffer.
  larga.Format("%s", std::string(10000, 'a').c_str());
  EXPECT_EQ(larga.GetLength(), 10000);
}

TEST(CStringTest, EditsAndConcatenation) {
  CString s("a-b-c");
  // Inserted text is not searched again, or replacing "-" by "--" would never end. Both Replace
  // and Remove return how many matches they handled.
  EXPECT_EQ(s.Replace("-", "--"), 2);
  EXPECT_EQ(s, "a--b--c");
  EXPECT_EQ(s.Remove('-'), 4);
  EXPECT_EQ(s, "abc");
  s.Insert(1, "X");
  s.Delete(0);
  EXPECT_EQ(s, "Xbc");
  CString t = 'a' + CString("b") + "c" + 'd';
  EXPECT_EQ(t, "abcd");
  t += CString("e");
  EXPECT_EQ(t.ToStdString(), std::string("abcde"));
  EXPECT_EQ(t[4], 'e');
  EXPECT_TRUE(CString().IsEmpty());
}

TEST(Codificacion, RoundTripsEveryDefinedByte) {
  std::string todos;
  // Codes for which the table gives a negative value have no character and are left out, as they
  // could not make the round trip.
  for (int b = 1; b < 256; ++b)
    if (CodigoUnicodeDe1252(static_cast<unsigned char>(b)) >= 0)
      todos += char(b);
  CString original(todos);
  CString vuelta;
  ASSERT_TRUE(Utf8ACp1252(Cp1252AUtf8(original), &vuelta));
  EXPECT_EQ(vuelta, original);
  EXPECT_EQ(Cp1252AUtf8("\x80"), "\xE2\x82\xAC");  // the euro sign
  EXPECT_EQ(Cp1252AUtf8("\xF1"), "\xC3\xB1");
}

TEST(Codificacion, RejectsWhatTheCodePageCannotHold) {
  // posicion is the byte offset where the bad sequence starts, not where decoding stopped: "a\xC3"
  // gives 1, although the input ends at 2. The error variable starts at 99, so a position that was
  // never set would show.
  struct Caso {
    const char* utf8;
    size_t posicion;
  } casos[] = {
      {"ab\xCE\xB5", 2},     // Greek epsilon
      {"a\xFF", 1},          // not UTF-8
      {"a\xC3", 1},          // cut short
      {"\xC0\xAF", 0},       // overlong
      {"x\xED\xA0\x80", 1},  // surrogate
  };
  for (const Caso& c : casos) {
    CString s;
    size_t error = 99;
    EXPECT_FALSE(Utf8ACp1252(c.utf8, &s, &error)) << c.utf8;
    EXPECT_EQ(error, c.posicion) << c.utf8;
  }
}

}  // namespace
