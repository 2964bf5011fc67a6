// The single-byte string. This file's external interface is CString,
// declared in plataforma/cadena.h.
#include "plataforma/cadena.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The six ASCII white-space bytes; 0x85 and 0xA0 are ordinary characters.
bool EsBlanco(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// ASCII upper and lower case letters lie 32 apart, so 'a' (97) becomes 'A' (65). Accented
// Windows-1252 bytes such as 0xE9 fall outside both tests, whether char is signed or not, and come
// back unchanged.
char Mayuscula(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char Minuscula(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// The shared prefix decides first and the length only breaks a tie, so "ab" sorts before "abc" and
// "b" after both. The result is reduced to -1, 0 or 1.
int CompararBytes(const char* a, size_t na, const char* b, size_t nb) {
  size_t n = na < nb ? na : nb;
  int r = n ? std::memcmp(a, b, n) : 0;  // memcmp compares as unsigned char
  if (r != 0) return r < 0 ? -1 : 1;
  if (na == nb) return 0;
  return na < nb ? -1 : 1;
}

}  // namespace

CString::CString(const char* s) : texto_(s ? s : "") {}

// Copies exactly longitud bytes, NULs included, so s must point to at least that many. A null
// pointer or a count of zero or less gives empty text.
CString::CString(const char* s, int longitud)
    : texto_(s && longitud > 0 ? std::string(s, static_cast<size_t>(longitud))
                               : std::string()) {}

// A negative count must become 0 before it reaches std::string, since cast to size_t it would ask
// for an enormous text.
CString::CString(char c, int repeticiones)
    : texto_(repeticiones > 0 ? static_cast<size_t>(repeticiones) : 0, c) {}

CString& CString::operator=(const char* s) {
  texto_ = s ? s : "";
  return *this;
}

CString& CString::operator=(char c) {
  texto_.assign(1, c);
  return *this;
}

CString& CString::operator+=(const char* s) {
  // Null appends nothing, whereas assigning null empties the text.
  if (s) texto_ += s;
  return *this;
}

int CString::Find(char c, int inicio) const {
  if (inicio < 0) inicio = 0;
  if (static_cast<size_t>(inicio) >= texto_.size()) return -1;
  size_t p = texto_.find(c, static_cast<size_t>(inicio));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int inicio) const {
  if (!sub) return -1;
  if (inicio < 0) inicio = 0;
  // A start equal to the length is allowed here, unlike in the char search, because an empty sub
  // matches there: Find("", 3) on "abc" returns 3.
  if (static_cast<size_t>(inicio) > texto_.size()) return -1;
  size_t p = texto_.find(sub, static_cast<size_t>(inicio));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Matches the whole of sub by its stored length, so NUL bytes inside it take part, while the const
// char* form stops at the first one.
int CString::Find(const CString& sub, int inicio) const {
  if (inicio < 0) inicio = 0;
  if (static_cast<size_t>(inicio) > texto_.size()) return -1;
  size_t p = texto_.find(sub.texto_, static_cast<size_t>(inicio));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
  size_t p = texto_.rfind(c);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* caracteres) const {
  if (!caracteres) return -1;
  size_t p = texto_.find_first_of(caracteres);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString CString::Left(int n) const {
  if (n <= 0) return CString();
  return CString(texto_.substr(0, static_cast<size_t>(n)));
}

// The whole length serves as the count and substr cuts it to what is left: Mid(2) on "abcde" asks
// for 5 bytes and gets "cde".
CString CString::Mid(int inicio) const { return Mid(inicio, GetLength()); }

CString CString::Mid(int inicio, int n) const {
  // Moving a negative start to 0 does not shorten n: Mid(-2, 3) on "abcde" gives "abc".
  if (inicio < 0) inicio = 0;
  // substr throws when the start lies past the end, so that case has to return here.
  if (n <= 0 || static_cast<size_t>(inicio) >= texto_.size()) return CString();
  return CString(
      texto_.substr(static_cast<size_t>(inicio), static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
  if (n <= 0) return CString();
  if (static_cast<size_t>(n) >= texto_.size()) return *this;
  return CString(texto_.substr(texto_.size() - static_cast<size_t>(n)));
}

// Keeps the leading run made up of the given characters: "12ab" with "0123456789" gives "12". With
// a null or empty set the first byte already ends the run, so the result is empty.
CString CString::SpanIncluding(const char* caracteres) const {
  size_t p = texto_.find_first_not_of(caracteres ? caracteres : "");
  return p == std::string::npos ? *this : CString(texto_.substr(0, p));
}

// The reverse of SpanIncluding: a null or empty set stops nothing, so the whole text comes back.
CString CString::SpanExcluding(const char* caracteres) const {
  size_t p = texto_.find_first_of(caracteres ? caracteres : "");
  return p == std::string::npos ? *this : CString(texto_.substr(0, p));
}

// Cutting the tail first leaves TrimLeft fewer bytes to shift.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < texto_.size() && EsBlanco(texto_[i])) ++i;
  texto_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = texto_.size();
  while (n > 0 && EsBlanco(texto_[n - 1])) --n;
  texto_.resize(n);
  return *this;
}

CString& CString::Trim(char c) { return TrimRight(c).TrimLeft(c); }

CString& CString::TrimLeft(char c) {
  size_t i = 0;
  while (i < texto_.size() && texto_[i] == c) ++i;
  texto_.erase(0, i);
  return *this;
}

CString& CString::TrimRight(char c) {
  size_t n = texto_.size();
  while (n > 0 && texto_[n - 1] == c) --n;
  texto_.resize(n);
  return *this;
}

CString& CString::MakeUpper() {
  for (char& c : texto_) c = Mayuscula(c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : texto_) c = Minuscula(c);
  return *this;
}

CString& CString::MakeReverse() {
  // The standard defines this assign as building a temporary string from the range, so the text is
  // read in full before it is overwritten.
  texto_.assign(texto_.rbegin(), texto_.rend());
  return *this;
}

int CString::Replace(char viejo, char nuevo) {
  int n = 0;
  for (char& c : texto_) {
    if (c == viejo) {
      c = nuevo;
      ++n;
    }
  }
  return n;
}

int CString::Replace(const char* viejo, const char* nuevo) {
  // An empty search text would match at every position without moving i forward, and the loop
  // below would not end.
  if (!viejo || !*viejo) return 0;
  std::string v(viejo), w(nuevo ? nuevo : "");
  std::string r;
  int n = 0;
  size_t i = 0;
  // One pass from left to right, resuming after each match in the old text. Inserted text is not
  // searched again, so "a" can be replaced by "aa", and "aaa" with "aa" to "b" gives "ba" and a
  // count of 1.
  for (size_t p; (p = texto_.find(v, i)) != std::string::npos;
       i = p + v.size()) {
    r.append(texto_, i, p - i);
    r += w;
    ++n;
  }
  if (n == 0) return 0;
  r.append(texto_, i, std::string::npos);
  texto_.swap(r);
  return n;
}

int CString::Remove(char c) {
  size_t antes = texto_.size();
  std::string r;
  r.reserve(antes);
  for (char x : texto_)
    if (x != c) r += x;
  texto_.swap(r);
  return static_cast<int>(antes - texto_.size());
}

int CString::Insert(int indice, char c) {
  return Insert(indice, std::string(1, c).c_str());
}

int CString::Insert(int indice, const char* s) {
  if (indice < 0) indice = 0;
  if (static_cast<size_t>(indice) > texto_.size()) indice = GetLength();
  texto_.insert(static_cast<size_t>(indice), s ? s : "");
  return GetLength();
}

// Returns the resulting length whether or not anything was erased. erase cuts n to the bytes left,
// so Delete(2, 9) on "abcd" leaves "ab" and returns 2.
int CString::Delete(int indice, int n) {
  if (indice < 0) indice = 0;
  if (n > 0 && static_cast<size_t>(indice) < texto_.size())
    texto_.erase(static_cast<size_t>(indice), static_cast<size_t>(n));
  return GetLength();
}

void CString::FormatC(const char* formato, ...) {
  if (!formato) {
    texto_.clear();
    return;
  }
  va_list args;
  va_start(args, formato);
  va_list copia;
  va_copy(copia, args);
  // The first pass only measures. It runs on a copy because vsnprintf uses up the list it is
  // given, and the second pass needs args from the start.
  int n = std::vsnprintf(nullptr, 0, formato, copia);
  va_end(copia);
  if (n < 0) {
    texto_.clear();
  } else {
    // vsnprintf also writes a terminating NUL, hence the extra byte that resize then drops: "%d"
    // with 42 measures 2, uses 3 and ends at 2.
    std::string r(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&r[0], r.size(), formato, args);
    r.resize(static_cast<size_t>(n));
    // The text is replaced only after both passes, so an argument may point into this same string,
    // as in s.Format("%s!", s).
    texto_.swap(r);
  }
  va_end(args);
}

int CString::Compare(const char* otra) const {
  const char* b = otra ? otra : "";
  return CompararBytes(texto_.data(), texto_.size(), b, std::strlen(b));
}

int CString::Compare(const CString& otra) const {
  return CompararBytes(texto_.data(), texto_.size(), otra.texto_.data(),
                       otra.texto_.size());
}

// Lowers two copies, leaving both operands as they were. Only ASCII letters are folded, so
// accented letters that differ in case still compare as different.
int CString::CompareNoCase(const char* otra) const {
  CString a(*this), b(otra);
  return a.MakeLower().Compare(b.MakeLower());
}
