/*
 * Runs the command-line tool in a child process and gives the tests independent means to judge its
 * results. Tramora launches the tool with its output sent to temporary files, waits for it and
 * returns exit code, peak memory and both texts. Image and document bytes are checked for
 * structure only. For languages, an expression is expanded into its words directly, while an
 * automaton's description is parsed into moves that are tried on every word; both yield sets of
 * UTF-8 words up to the same length, which can be compared.
 */
#include "apoyo_cli.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "comun/apoyo.h"
#include "plataforma/codificacion.h"

namespace prueba {

namespace {

// Length in bytes of the UTF-8 character that starts with b.
size_t LargoUtf8(unsigned char b) {
  // Valid only at the start of a character: a continuation byte would fall through to 4. For
  // example 0xE2 & 0xF0 is 0xE0, giving 3.
  return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
}

std::vector<std::string> Partir(const std::string& texto) {
  std::vector<std::string> r;
  for (size_t i = 0; i < texto.size();) {
    size_t n = LargoUtf8(static_cast<unsigned char>(texto[i]));
    r.push_back(texto.substr(i, n));
    i += n;
  }
  return r;
}

// Two spellings of the empty word: Factor turns either into {""}, and Caracteres leaves both out
// of the alphabet.
bool EsVacio(const std::string& c) {
  return c == "\xE2\x82\xAC" || c == "\xCE\xB5";
}

std::vector<std::string> Palabras(const std::vector<std::string>& caracteres,
                                  int largo) {
  std::vector<std::string> todas{""};
  // Only the words of the last length are extended, so no word is built twice. Two characters and
  // largo 3 give 1 + 2 + 4 + 8 = 15 words.
  std::vector<std::string> nivel{""};
  for (int l = 1; l <= largo; ++l) {
    std::vector<std::string> siguiente;
    for (const std::string& p : nivel)
      for (const std::string& c : caracteres) siguiente.push_back(p + c);
    todas.insert(todas.end(), siguiente.begin(), siguiente.end());
    nivel.swap(siguiente);
  }
  return todas;
}

}  // namespace

namespace {

// The environment of the host under test: no trace unless a test asks for
// it, and, under a leak checker, the font library's lifelong caches are not
// leaks of the host's.
void PrepararEntorno() {
  // Runs once per process, at the first launch; a trace variable set in this process after that,
  // or by preparar in the child, survives.
  static const bool hecho = [] {
    unsetenv("TRAMORA_TRAZA");
    std::string lsan = std::string("suppressions=") + TRAMORA_DIR_FUENTE +
                       "/tests/lsan.supp:print_suppressions=0";
    if (const char* antes = std::getenv("LSAN_OPTIONS"))
      lsan = std::string(antes) + ":" + lsan;
    return setenv("LSAN_OPTIONS", lsan.c_str(), 1) == 0;
  }();
  (void)hecho;
}

}  // namespace

// Returns without waiting: the caller must reap the child, and gets -1 if fork fails. The folder
// is entered before the files are opened, so relative output paths are resolved inside it.
pid_t LanzarTramora(const std::vector<std::string>& argumentos,
                    const std::string& carpeta, const std::string& salida,
                    const std::string& errores,
                    const std::function<void()>& preparar) {
  PrepararEntorno();
  pid_t pid = fork();
  if (pid == 0) {
    if (!carpeta.empty() && chdir(carpeta.c_str()) != 0) _exit(127);
    int nulo = open("/dev/null", O_RDONLY);
    int fo = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fe = open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With /dev/null as standard input, a read meets end of file instead of waiting on a terminal.
    dup2(nulo, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    // Last, so that it may also give the child another standard input.
    if (preparar) preparar();
    std::vector<char*> args;
    std::string herramienta = TRAMORA_HERRAMIENTA;
    args.push_back(herramienta.data());
    // execv wants writable pointers, hence the copy, which must outlive args.
    std::vector<std::string> copia = argumentos;
    for (std::string& a : copia) args.push_back(a.data());
    args.push_back(nullptr);
    execv(herramienta.c_str(), args.data());
    // Reached only if execv fails. _exit keeps the child from running the test process's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  return pid;
}

// AddressSanitizer keeps freed blocks in a quarantine that counts as resident memory; a small one
// brings the peak closer to what is really in use. The option goes last so that it overrides an
// earlier value.
void MedirMemoriaViva() {
  std::string asan = "quarantine_size_mb=16";
  if (const char* antes = std::getenv("ASAN_OPTIONS"))
    asan = std::string(antes) + ":" + asan;
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
}

CResultado Tramora(const std::vector<std::string>& argumentos,
                   const std::string& carpeta) {
  CarpetaTemporal salidas;
  const std::string out = salidas.Archivo("salida"),
                    err = salidas.Archivo("errores");
  pid_t pid = LanzarTramora(argumentos, carpeta, out, err);
  int estado = 0;
  struct rusage uso {};
  // wait4 reports the usage of this child alone, so earlier runs do not affect the peak.
  wait4(pid, &estado, 0, &uso);
  CResultado r;
  // A child ended by a signal has no exit status and gives -1.
  r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  r.memoriaKb = uso.ru_maxrss;
  r.salida = LeerArchivo(out);
  r.errores = LeerArchivo(err);
  return r;
}

int Sistema(const std::string& orden) {
  int estado = std::system(orden.c_str());
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

std::string Ejemplo(const std::string& nombre) {
  return std::string(TRAMORA_DIR_FUENTE) + "/ejemplos/" + nombre;
}

namespace {

uint32_t Crc32(const std::string& bytes, size_t desde, size_t largo) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = desde; i < desde + largo; ++i) {
    c ^= static_cast<unsigned char>(bytes[i]);
    // 0u - (c & 1u) is all ones when the low bit is 1 and zero otherwise, so the constant is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Most significant byte first: 00 00 01 02 gives 258. The caller makes sure that four bytes
// remain.
uint32_t Grande32(const std::string& bytes, size_t i) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k)
    v = (v << 8) | static_cast<unsigned char>(bytes[i + k]);
  return v;
}

}  // namespace

bool PngValido(const std::string& bytes) {
  if (bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return false;
  std::string primero, ultimo;
  for (size_t i = 8; i < bytes.size();) {
    // A chunk has 12 bytes besides its data: length, type and checksum, four each. This test comes
    // first because the subtraction in the next one would otherwise wrap around.
    if (bytes.size() - i < 12) return false;
    const uint32_t largo = Grande32(bytes, i);
    if (largo > bytes.size() - i - 12) return false;
    const std::string tipo = bytes.substr(i + 4, 4);
    // The checksum covers type and data but not the length field.
    if (Crc32(bytes, i + 4, 4 + largo) != Grande32(bytes, i + 8 + largo))
      return false;
    if (primero.empty()) primero = tipo;
    ultimo = tipo;
    i += 12 + largo;
  }
  return primero == "IHDR" && ultimo == "IEND";
}

bool PdfValido(const std::string& bytes) {
  if (bytes.compare(0, 5, "%PDF-") != 0) return false;
  const size_t fin = bytes.rfind("%%EOF");
  const size_t start = bytes.rfind("startxref");
  if (fin == std::string::npos || start == std::string::npos || start > fin ||
      bytes.find_first_not_of("\r\n", fin + 5) != std::string::npos)
    return false;
  // Skips the nine letters of startxref; strtoul passes over the line break before the number.
  // That offset must lead to the cross-reference table.
  const size_t xref = std::strtoul(bytes.c_str() + start + 9, nullptr, 10);
  return bytes.compare(xref, 4, "xref") == 0;
}

// Keeps the order of first appearance, without repeats: b(a+b)* gives b, a.
std::vector<std::string> Caracteres(const std::string& expresion) {
  std::vector<std::string> r;
  for (const std::string& c : Partir(expresion)) {
    if (c == "+" || c == "*" || c == "(" || c == ")" || c == " " || EsVacio(c))
      continue;
    if (std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
  }
  return r;
}

namespace {

// The words of an expression up to a length, as finite sets built by
// recursive descent: the slow, plain meaning of every operator. Characters
// are coded as one byte each (their index, from 1) while the sets are built.
class CConjuntos {
 public:
  using Conjunto = std::set<std::string>;
  CConjuntos(const std::vector<std::string>& texto,
             const std::vector<std::string>& caracteres, size_t largo)
      : texto_(texto), caracteres_(caracteres), largo_(largo) {}

  // Stops at the end or at a closing parenthesis, which Factor consumes when the call was nested.
  // At the outer level a stray one leaves Fin false, and Lenguaje reports it.
  Conjunto Expresion() {
    Conjunto r = Termino();
    while (Mirar() == "+") {
      ++i_;
      Conjunto t = Termino();
      r.insert(t.begin(), t.end());
    }
    return r;
  }
  bool Fin() const { return i_ == texto_.size(); }

 private:
  std::string Mirar() const { return Fin() ? std::string() : texto_[i_]; }

  Conjunto Termino() {
    // {""} is neutral for concatenation, so an empty term means the empty word: a+ gives a and "".
    Conjunto r{""};
    while (!Fin() && Mirar() != "+" && Mirar() != ")")
      r = Producto(r, Factor());
    return r;
  }

  Conjunto Factor() {
    const std::string c = texto_[i_++];
    Conjunto r;
    if (c == "(") {
      r = Expresion();
      EXPECT_EQ(Mirar(), ")");
      ++i_;
    } else if (EsVacio(c)) {
      r = {""};
    } else {
      // Codes start at 1, the first character being byte 1. A character outside the list leaves
      // the set empty, and so empties any product it takes part in.
      auto k = std::find(caracteres_.begin(), caracteres_.end(), c);
      if (k != caracteres_.end())
        r = {std::string(1, static_cast<char>(k - caracteres_.begin() + 1))};
    }
    while (Mirar() == "*") {
      ++i_;
      r = Estrella(r);
    }
    return r;
  }

  // Dropping long words loses nothing, since concatenation never shortens a word.
  Conjunto Producto(const Conjunto& a, const Conjunto& b) const {
    Conjunto r;
    for (const std::string& x : a)
      for (const std::string& y : b)
        if (x.size() + y.size() <= largo_) r.insert(x + y);
    return r;
  }

  Conjunto Estrella(const Conjunto& a) const {
    Conjunto r{""};
    // Repeats until no word is added, which the length limit guarantees will happen. With a = {x}
    // and largo_ 3 the size goes 1, 2, 3, 4 and then stays at 4.
    for (size_t antes = 0; antes != r.size();) {
      antes = r.size();
      Conjunto mas = Producto(r, a);
      r.insert(mas.begin(), mas.end());
    }
    return r;
  }

  // References, not copies: both vectors must outlive the object.
  const std::vector<std::string>& texto_;
  const std::vector<std::string>& caracteres_;
  size_t largo_;
  size_t i_ = 0;
};

}  // namespace

std::set<std::string> Lenguaje(const std::string& expresion,
                               const std::vector<std::string>& caracteres,
                               int largo) {
  std::vector<std::string> texto;
  for (const std::string& c : Partir(expresion))
    if (c != " ") texto.push_back(c);
  CConjuntos conjuntos(texto, caracteres, static_cast<size_t>(largo));
  std::set<std::string> codigos = conjuntos.Expresion();
  EXPECT_TRUE(conjuntos.Fin()) << expresion;
  std::set<std::string> r;
  for (const std::string& p : codigos) {
    std::string palabra;
    // Undoes the one-byte coding. Until here a word's size was its number of characters, so largo
    // counts characters even when they take several bytes.
    for (char k : p) palabra += caracteres[static_cast<size_t>(k) - 1];
    r.insert(palabra);
  }
  return r;
}

std::set<std::string> LenguajeDeMovimientos(
    const std::set<int>& iniciales, const std::set<int>& finales,
    const std::vector<CMovimiento>& movimientos,
    const std::vector<std::string>& caracteres, int largo) {
  std::set<std::string> r;
  for (const std::string& p : Palabras(caracteres, largo)) {
    // Pairs of state and byte position already explored. Without them a cycle of empty labels,
    // which match anywhere and consume nothing, would never end.
    std::set<std::pair<int, size_t>> vistos;
    std::deque<std::pair<int, size_t>> cola;
    for (int i : iniciales) cola.push_back({i, 0});
    bool acepta = false;
    while (!cola.empty() && !acepta) {
      auto c = cola.front();
      cola.pop_front();
      if (!vistos.insert(c).second) continue;
      // Accepts only with the whole word consumed; a final state reached earlier does not count.
      if (c.second == p.size() && finales.count(c.first)) acepta = true;
      for (const CMovimiento& m : movimientos)
        if (m.origen == c.first &&
            p.compare(c.second, m.etiqueta.size(), m.etiqueta) == 0)
          cola.push_back({m.destino, c.second + m.etiqueta.size()});
    }
    if (acepta) r.insert(p);
  }
  return r;
}

std::set<std::string> LenguajeDeAutomata(
    const std::string& descripcion, const std::vector<std::string>& caracteres,
    int largo) {
  std::set<int> iniciales, finales;
  std::vector<CMovimiento> movimientos;
  std::istringstream in(descripcion);
  std::string linea;
  // The latest Id read; the Inicial and Final lines that follow refer to it.
  int estado = -1;
  auto Valor = [](const std::string& l) {
    size_t p = l.find(": ");
    return p == std::string::npos ? std::string() : l.substr(p + 2);
  };
  // Both stay set until the next transition, so all the labels listed under one share its ends.
  // Labels are converted to UTF-8 to match caracteres.
  int origen = -1, destino = -1;
  while (std::getline(in, linea)) {
    if (linea.rfind("\tId: ", 0) == 0) estado = std::stoi(Valor(linea));
    if (linea == "\tInicial: Si") iniciales.insert(estado);
    if (linea == "\tFinal: Si") finales.insert(estado);
    if (linea.rfind("\tId.Origen: ", 0) == 0) origen = std::stoi(Valor(linea));
    if (linea.rfind("\tId.Destino: ", 0) == 0)
      destino = std::stoi(Valor(linea));
    // Each label of a transition is a move of its own.
    if (linea.rfind("\t\tEtiqueta ", 0) == 0)
      movimientos.push_back(
          {origen, destino, Cp1252AUtf8(CString(Valor(linea)))});
  }
  return LenguajeDeMovimientos(iniciales, finales, movimientos, caracteres,
                               largo);
}

}  // namespace prueba
