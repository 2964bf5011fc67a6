// CString: the single-byte text type used across the whole interface.
//
// Text is Windows-1252 bytes, held and compared as they are: no conversion,
// exact case-sensitive equality, byte-wise (unsigned) ordering. A CString may
// hold NUL bytes; the const char* view then ends at the first one.
#ifndef TRAMORA_PLATAFORMA_CADENA_H_
#define TRAMORA_PLATAFORMA_CADENA_H_

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "plataforma/exportar.h"

class TRAMORA_API CString {
 public:
  CString() = default;
  CString(const char* s);  // NOLINT: implicit like the class library's
  CString(const char* s, int longitud);
  CString(char c, int repeticiones = 1);
  CString(const std::string& s) : texto_(s) {}        // NOLINT
  CString(std::string&& s) : texto_(std::move(s)) {}  // NOLINT
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* s);
  CString& operator=(char c);
  CString& operator=(const std::string& s) {
    texto_ = s;
    return *this;
  }

  // Size and access.
  int GetLength() const { return static_cast<int>(texto_.size()); }
  BOOL IsEmpty() const { return texto_.empty(); }
  void Empty() { texto_.clear(); }
  char GetAt(int i) const { return texto_[static_cast<size_t>(i)]; }
  void SetAt(int i, char c) { texto_[static_cast<size_t>(i)] = c; }
  char operator[](int i) const { return GetAt(i); }
  operator const char*() const { return texto_.c_str(); }  // NOLINT
  const char* GetString() const { return texto_.c_str(); }
  std::string ToStdString() const { return texto_; }
  const std::string& Std() const { return texto_; }

  // Searching: positions from 0, -1 when absent.
  int Find(char c, int inicio = 0) const;
  int Find(const char* sub, int inicio = 0) const;
  int Find(const CString& sub, int inicio = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* caracteres) const;

  // Pieces; counts are clamped to the text like the class library does.
  CString Left(int n) const;
  CString Mid(int inicio) const;
  CString Mid(int inicio, int n) const;
  CString Right(int n) const;
  CString SpanIncluding(const char* caracteres) const;
  CString SpanExcluding(const char* caracteres) const;

  // In-place edits; each returns *this.
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim(char c);
  CString& TrimLeft(char c);
  CString& TrimRight(char c);
  CString& MakeUpper();  // ASCII letters only
  CString& MakeLower();  // ASCII letters only
  CString& MakeReverse();
  int Replace(char viejo, char nuevo);
  int Replace(const char* viejo, const char* nuevo);
  int Remove(char c);
  int Insert(int indice, char c);
  int Insert(int indice, const char* s);
  int Delete(int indice, int n = 1);

  // printf-style formatting (%d, %s, %c and the rest of printf). CString
  // arguments may be passed directly: they are handed over as const char*.
  template <typename... Args>
  void Format(const char* formato, const Args&... args) {
    FormatC(formato, Pasar(args)...);
  }
  template <typename... Args>
  void AppendFormat(const char* formato, const Args&... args) {
    CString extra;
    extra.FormatC(formato, Pasar(args)...);
    texto_ += extra.texto_;
  }

  // Comparison: exact bytes, ordered as unsigned values.
  int Compare(const char* otra) const;
  int Compare(const CString& otra) const;
  int CompareNoCase(const char* otra) const;

  CString& operator+=(const CString& s) {
    texto_ += s.texto_;
    return *this;
  }
  CString& operator+=(const char* s);
  CString& operator+=(char c) {
    texto_ += c;
    return *this;
  }

  friend bool operator==(const CString& a, const CString& b) {
    return a.texto_ == b.texto_;
  }
  friend bool operator!=(const CString& a, const CString& b) {
    return a.texto_ != b.texto_;
  }
  friend bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
  }
  friend bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
  }
  friend bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
  }
  friend bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
  }
  friend bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
  }
  friend bool operator==(const char* a, const CString& b) {
    return b.Compare(a) == 0;
  }
  friend bool operator!=(const CString& a, const char* b) {
    return a.Compare(b) != 0;
  }
  friend bool operator!=(const char* a, const CString& b) {
    return b.Compare(a) != 0;
  }

  friend CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
  }

 private:
  template <typename T>
  static decltype(auto) Pasar(const T& v) {
    if constexpr (std::is_same_v<T, CString>) {
      return v.GetString();
    } else if constexpr (std::is_same_v<T, std::string>) {
      return v.c_str();
    } else {
      return (v);
    }
  }
  void FormatC(const char* formato, ...);

  std::string texto_;
};

// Hash for unordered containers keyed by CString.
struct TRAMORA_API CStringHash {
  size_t operator()(const CString& s) const noexcept {
    return std::hash<std::string>()(s.Std());
  }
};

#endif  // TRAMORA_PLATAFORMA_CADENA_H_
