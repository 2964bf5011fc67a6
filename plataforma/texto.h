// Lenient reading of the library's line-oriented text: the value and the
// number of a line, a line reader over a file or a list of lines, and the
// scanners of tab- and comma-separated fields. Internal to the library.
#ifndef TRAMORA_PLATAFORMA_TEXTO_H_
#define TRAMORA_PLATAFORMA_TEXTO_H_

#include <string>
#include <string_view>
#include <vector>

#include "plataforma/archivo.h"
#include "plataforma/cadena.h"
#include "plataforma/listas.h"

// The value of a line: the text after its first ':' (the whole line without
// one), trimmed of white space at both ends.
CString ValorDeLinea(const CString& linea);
// The label of a line: the text before its first ':' ("" without one),
// trimmed.
CString EtiquetaDeLinea(const CString& linea);
// The same as views into the line, without copies; and a text trimmed of
// white space at both ends (the blanks CString::Trim takes off).
std::string_view VistaDelValor(std::string_view linea);
std::string_view VistaDeEtiqueta(std::string_view linea);
std::string_view Recortada(std::string_view texto);

// Decimal conversion of a number line or field: leading white space, an
// optional sign, then the digits up to the first non-digit; 0 without
// digits. Values beyond 32 bits are clamped to INT_MIN or INT_MAX. *usados
// (when given) receives the length read up to the last digit, or -1 when
// there is no digit.
int EnteroDeTexto(const CString& texto, int* usados = nullptr);
int EnteroDeVista(std::string_view texto, int* usados = nullptr);

// Reads text line by line, in the line kinds of the library's files:
// ignored, value, number, flag, raw and trimmed. Past the end every line
// reads as empty. QuedanLineas tells whether a line remains, so that a count
// read from the text never makes a loader create records the text does not
// have.
class CLectorLineas {
 public:
  // archivo: a loading archive, not owned; it must outlive the reader.
  explicit CLectorLineas(CArchive* archivo);
  // lineas: not owned; it must outlive the reader and stay unchanged while
  // it reads.
  explicit CLectorLineas(const CStringList* lineas);
  CLectorLineas(const CLectorLineas&) = delete;
  CLectorLineas& operator=(const CLectorLineas&) = delete;

  CString LeerCruda();      // raw: the line as read
  void Ignorar();           // ignored
  CString LeerValor();      // value: ValorDeLinea
  int LeerNumero();         // number: EnteroDeTexto of the value
  bool LeerBandera();       // flag: the value is exactly "Si"
  CString LeerRecortada();  // trimmed: the whole line, trimmed
  // The next line, left to be read ("" at the end).
  CString Mirar();
  // True while at least one more line remains to be read.
  bool QuedanLineas();
  // Reading a list: the position of the next line, null at the end. Null
  // when reading a file.
  POSITION Posicion() const { return pos_; }
  // The path of the file read, "" when there is none.
  CString NombreArchivo() const;
  // The bytes of the lines read so far, a line feed counted for each.
  long long BytesLeidos() const { return bytes_; }
  // The lines read so far (a line looked at is not read yet): the number,
  // from 0, of the next line to be read.
  long long LineasLeidas() const { return leidas_; }

 private:
  // Reads the next line into siguiente_ and returns it ("" at the end).
  const CString& Tomar();

  CArchive* archivo_ = nullptr;
  const CStringList* lineas_ = nullptr;
  POSITION pos_ = nullptr;
  CString siguiente_;  // a line read ahead by QuedanLineas
  bool adelantada_ = false;
  bool agotado_ = false;
  long long bytes_ = 0;
  long long leidas_ = 0;
};

// The tokens of a text one at a time: maximal runs of non-tab bytes; runs of
// tabs separate them and leading or trailing tabs make none.
class CTokensTab {
 public:
  // texto: not owned; it must outlive the scanner.
  explicit CTokensTab(const CString& texto) : texto_(texto.Std()) {}
  // The next token into *token; false (and *token empty) when none is left.
  bool Siguiente(CString* token);

 private:
  const std::string& texto_;
  size_t i_ = 0;
};

// Every token of the text, in order.
std::vector<CString> TokensTab(const CString& texto);

// The fields of a text that every tab ends, empty ones included: one more
// than the tabs ("a\t\tb" has three).
std::vector<CString> CamposTab(const CString& texto);

// Splits "a,b,c," into its three comma-terminated fields. 0 when done; 8 when
// the first or second comma is missing or at the start of its field (the
// results reached before that are set, the rest untouched). A missing third
// comma gives an empty third field.
int SepararTresCampos(const CString& texto, CString& primero, CString& segundo,
                      CString& tercero);

#endif  // TRAMORA_PLATAFORMA_TEXTO_H_
