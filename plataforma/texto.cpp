// Lenient reading of line-oriented text. This file's external interface is
// plataforma/texto.h (internal).
#include "plataforma/texto.h"

#include <climits>
#include <string_view>
#include <utility>

namespace {

// Cuts lines into labels, values and fields, converts numbers leniently, and reads lines from an
// archive or a list through a single line of lookahead. Each read that consumes a line goes
// through Tomar, which has QuedanLineas fetch it; the value, flag and number reads then parse a
// view of that buffered line.
bool EsBlancoC(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

}  // namespace

std::string_view Recortada(std::string_view l) {
  while (!l.empty() && EsBlancoC(l.front())) l.remove_prefix(1);
  while (!l.empty() && EsBlancoC(l.back())) l.remove_suffix(1);
  return l;
}

std::string_view VistaDelValor(std::string_view l) {
  // Only the first ':' splits: "a: b:c" yields "b:c".
  const size_t p = l.find(':');
  return Recortada(p == std::string_view::npos ? l : l.substr(p + 1));
}

std::string_view VistaDeEtiqueta(std::string_view l) {
  const size_t p = l.find(':');
  return p == std::string_view::npos ? std::string_view()
                                     : Recortada(l.substr(0, p));
}

CString ValorDeLinea(const CString& linea) {
  return CString(std::string(VistaDelValor(linea.Std())));
}

CString EtiquetaDeLinea(const CString& linea) {
  return CString(std::string(VistaDeEtiqueta(linea.Std())));
}

int EnteroDeVista(std::string_view s, int* usados) {
  size_t i = 0;
  while (i < s.size() && EsBlancoC(s[i])) ++i;
  bool negativo = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
  // Accumulate as a magnitude up to one past INT_MAX, then clamp.
  const long long tope = static_cast<long long>(INT_MAX) + 1;
  long long v = 0;
  size_t inicio = i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Clamping at each digit keeps v * 10 + 9 within long long, while the loop still runs to the
    // last digit for usados.
    if (v > tope) v = tope;
  }
  // The length includes blanks and sign: " -12x" gives 4, a lone "+" gives -1.
  if (usados) *usados = i > inicio ? static_cast<int>(i) : -1;
  if (negativo) return static_cast<int>(-v);  // -tope is INT_MIN
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

int EnteroDeTexto(const CString& texto, int* usados) {
  return EnteroDeVista(texto.Std(), usados);
}

// ---------------------------------------------------------------------------
// CLectorLineas

CLectorLineas::CLectorLineas(CArchive* archivo) : archivo_(archivo) {}

// The list is dereferenced here, so it must not be null; a non-null lineas_ later selects the list
// over the archive.
CLectorLineas::CLectorLineas(const CStringList* lineas)
    : lineas_(lineas), pos_(lineas->GetHeadPosition()) {}

// Repeated calls fetch nothing more while a line is pending, and once agotado_ is set the source
// is not asked again.
bool CLectorLineas::QuedanLineas() {
  if (!adelantada_ && !agotado_) {
    if (lineas_ ? pos_ != nullptr : archivo_->ReadString(siguiente_)) {
      if (lineas_) siguiente_ = lineas_->GetAt(pos_);
      adelantada_ = true;
      // Counted at the fetch, so a line merely looked at is already in bytes_ but not yet in
      // leidas_.
      bytes_ += siguiente_.GetLength() + 1;
    } else {
      agotado_ = true;
    }
  }
  return adelantada_;
}

// The reference is to siguiente_, so its text lasts only until the next fetch.
const CString& CLectorLineas::Tomar() {
  if (!QuedanLineas()) {
    siguiente_.Empty();
    return siguiente_;
  }
  adelantada_ = false;
  ++leidas_;
  // The position advances only here, so after a look ahead Posicion still gives the pending line.
  if (lineas_) lineas_->GetNext(pos_);
  return siguiente_;
}

CString CLectorLineas::LeerCruda() {
  Tomar();
  CString r = std::move(siguiente_);
  // Leaves the moved-from buffer in a known state.
  siguiente_.Empty();
  return r;
}

CString CLectorLineas::Mirar() {
  return QuedanLineas() ? siguiente_ : CString();
}

// The line read stays in siguiente_ (its buffer serves the next line).
void CLectorLineas::Ignorar() { Tomar(); }

CString CLectorLineas::LeerValor() {
  return CString(std::string(VistaDelValor(Tomar().Std())));
}

int CLectorLineas::LeerNumero() {
  return EnteroDeVista(VistaDelValor(Tomar().Std()), nullptr);
}

bool CLectorLineas::LeerBandera() {
  // The comparison is case-sensitive: "si" reads as false.
  return VistaDelValor(Tomar().Std()) == "Si";
}

CString CLectorLineas::LeerRecortada() {
  CString r = Tomar();
  r.Trim();
  return r;
}

CString CLectorLineas::NombreArchivo() const {
  CFile* f = archivo_ ? archivo_->GetFile() : nullptr;
  return f ? f->GetFilePath() : CString();
}

// ---------------------------------------------------------------------------
// Fields

bool CTokensTab::Siguiente(CString* token) {
  const std::string& s = texto_;
  while (i_ < s.size() && s[i_] == '\t') ++i_;
  size_t inicio = i_;
  while (i_ < s.size() && s[i_] != '\t') ++i_;
  *token = CString(s.substr(inicio, i_ - inicio));
  // Tabs were skipped first, so an empty run can only mean the end of the text.
  return i_ > inicio;
}

std::vector<CString> TokensTab(const CString& texto) {
  std::vector<CString> r;
  CTokensTab tokens(texto);
  CString t;
  while (tokens.Siguiente(&t)) r.push_back(std::move(t));
  return r;
}

std::vector<CString> CamposTab(const CString& texto) {
  std::vector<CString> r;
  int inicio = 0;
  for (int tab; (tab = texto.Find('\t', inicio)) >= 0; inicio = tab + 1)
    r.push_back(texto.Mid(inicio, tab - inicio));
  // The text after the last tab is a field too, so an empty text gives one empty field.
  r.push_back(texto.Mid(inicio));
  return r;
}

int SepararTresCampos(const CString& texto, CString& primero, CString& segundo,
                      CString& tercero) {
  int p = texto.Find(',');
  // Covers both a missing comma (-1) and an empty field (0).
  if (p <= 0) return 8;
  primero = texto.Left(p);
  CString resto = texto.Mid(p + 1);
  p = resto.Find(',');
  if (p <= 0) return 8;
  segundo = resto.Left(p);
  resto = resto.Mid(p + 1);
  p = resto.Find(',');
  // The third field needs its closing comma: "a,b,c" leaves tercero empty and still returns 0.
  tercero = p > 0 ? resto.Left(p) : CString();
  return 0;
}
