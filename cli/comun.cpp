// What the host's subcommands share: errors, the text boundary, JSON and
// whole-file writing. This file's external interface is cli/comun.h.
#include "cli/comun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "plataforma/archivo.h"
#include "plataforma/codificacion.h"

// Moves text between the library's Windows-1252 and UTF-8, builds and prints JSON, and reads and
// compares files, raising CErrorCli where a command cannot go on. A JSON value is a tree that
// SerializarEn walks recursively, appending to a single Destino. Serializar keeps the whole text
// there, while Escribir gives it a stream so that Vaciar can drain it during the walk. Deferred
// lists and texts run their callbacks inside that walk, so what they read must still exist at
// printing time.
std::string AUtf8(const CString& texto) { return Cp1252AUtf8(texto); }

CString AWindows1252(const std::string& utf8, const std::string& que) {
  CString r;
  size_t error = 0;
  // On failure, error is the byte offset of the offending sequence. The malformed case reports it
  // counted from one: a bad byte at offset 1 is named as byte 2.
  if (!Utf8ACp1252(utf8, &r, &error)) {
    // A well-formed sequence there is a character the code page lacks.
    size_t largo;
    const bool bien = DecodificarUtf8(utf8, error, &largo) >= 0;
    throw CErrorCli{
        kSalidaUso,
        que + (bien ? ": el carácter «" + utf8.substr(error, largo) +
                          "» no existe en Windows-1252"
                    : ": el byte " + std::to_string(error + 1) +
                          " no es UTF-8 válido"),
        ""};
  }
  return r;
}

std::string Utf8Saneado(const std::string& bytes) {
  std::string r;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t largo;
    if (DecodificarUtf8(bytes, i, &largo) >= 0)
      r.append(bytes, i, largo);
    else
      r += "\xEF\xBF\xBD";
    // The advance relies on largo being set, to at least 1, for a malformed sequence too;
    // otherwise the loop would not end.
    i += largo;
  }
  return r;
}

CJson CJson::Texto(const std::string& s) {
  CJson j(kTexto);
  j.texto_ = s;
  return j;
}

CJson CJson::Numero(long long n) {
  CJson j(kNumero);
  j.numero_ = n;
  return j;
}

CJson CJson::Booleano(bool b) {
  CJson j(kBooleano);
  j.booleano_ = b;
  return j;
}

CJson CJson::Lista() { return CJson(kLista); }
CJson CJson::Objeto() { return CJson(kObjeto); }

CJson CJson::ListaTextos(const std::vector<std::string>& textos) {
  CJson j(kLista);
  for (const std::string& t : textos) j.Agregar(Texto(t));
  return j;
}

// Keys are not compared with earlier ones, so the same key given twice is printed twice.
CJson& CJson::Con(const std::string& clave, CJson valor) {
  miembros_.emplace_back(clave, std::move(valor));
  return *this;
}

// Elements share miembros_ with object members under an empty key, which SerializarEn leaves out
// for a list.
CJson& CJson::Agregar(CJson valor) {
  miembros_.emplace_back(std::string(), std::move(valor));
  return *this;
}

namespace {

// The characters of a JSON string, without its quotes.
void EscaparEn(const std::string& s, std::string* salida) {
  // The unsigned type matters: as a signed char, the bytes of a multibyte character would be
  // negative and pass the c < 0x20 test below, and so be escaped as control characters.
  for (unsigned char c : Utf8Saneado(s)) {
    switch (c) {
      case '"':
        *salida += "\\\"";
        break;
      case '\\':
        *salida += "\\\\";
        break;
      case '\n':
        *salida += "\\n";
        break;
      case '\t':
        *salida += "\\t";
        break;
      case '\r':
        *salida += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char u[8];
          std::snprintf(u, sizeof u, "\\u%04x", c);
          *salida += u;
        } else {
          *salida += static_cast<char>(c);
        }
    }
  }
}

void EscaparJson(const std::string& s, std::string* salida) {
  *salida += '"';
  EscaparEn(s, salida);
  *salida += '"';
}

}  // namespace

// The text made so far; when it goes to a stream, it is handed over in
// blocks as lists grow, so a long list is never held as text.
struct CJson::Destino {
  std::string texto;
  std::FILE* archivo = nullptr;
  void Vaciar() {
    // Without a stream the text just accumulates, which is what Serializar needs. With one,
    // nothing is written until 65536 bytes are waiting.
    if (!archivo || texto.size() < (64u << 10)) return;
    std::fwrite(texto.data(), 1, texto.size(), archivo);
    texto.clear();
  }
};

// Elements added later with Agregar are printed after the generated ones, since SerializarEn runs
// generar_ before it goes through miembros_.
CJson CJson::ListaDiferida(Generador generar) {
  CJson j(kLista);
  j.generar_ = std::move(generar);
  return j;
}

CJson CJson::TextoDiferido(Partes partes) {
  CJson j(kTexto);
  j.partes_ = std::move(partes);
  return j;
}

// The values are built by the host itself, a few levels deep, so plain
// recursion is bounded here.
void CJson::SerializarEn(Destino* destino, int nivel) const {
  std::string* salida = &destino->texto;
  switch (tipo_) {
    case kNulo:
      *salida += "null";
      return;
    case kTexto:
      if (!partes_) {
        EscaparJson(texto_, salida);
        return;
      }
      *salida += '"';
      // Each part is sanitised and escaped by itself, so parts must break between characters: the
      // halves of a split one would each come out as U+FFFD.
      partes_([&](const std::string& parte) {
        EscaparEn(parte, salida);
        destino->Vaciar();
      });
      *salida += '"';
      return;
    case kNumero:
      *salida += std::to_string(numero_);
      return;
    case kBooleano:
      *salida += booleano_ ? "true" : "false";
      return;
    case kLista:
    case kObjeto:
      break;
  }
  const std::string sangria(static_cast<size_t>(2 * (nivel + 1)), ' ');
  const bool objeto = tipo_ == kObjeto;
  bool primero = true;
  // Writes the opening bracket together with the first member, because whether a generator yields
  // anything is known only once it has run. If primero is still true afterwards, the value is
  // printed as {} or [].
  auto miembro = [&](const std::string* clave, const CJson& valor) {
    *salida += primero ? (objeto ? "{\n" : "[\n") : ",\n";
    primero = false;
    *salida += sangria;
    if (clave) {
      EscaparJson(*clave, salida);
      *salida += ": ";
    }
    valor.SerializarEn(destino, nivel + 1);
    // Draining after each member keeps the buffer near 64 KiB however many members follow.
    destino->Vaciar();
  };
  if (generar_) generar_([&](const CJson& valor) { miembro(nullptr, valor); });
  for (const auto& [clave, valor] : miembros_)
    miembro(objeto ? &clave : nullptr, valor);
  if (primero) {
    *salida += objeto ? "{}" : "[]";
    return;
  }
  *salida += '\n';
  salida->append(static_cast<size_t>(2 * nivel), ' ');
  *salida += objeto ? '}' : ']';
}

std::string CJson::Serializar() const {
  Destino d;
  SerializarEn(&d, 0);
  d.texto += '\n';
  // The move is needed because texto is a member of d, not a local variable, and would otherwise
  // be copied.
  return std::move(d.texto);
}

void CJson::Escribir(std::FILE* archivo) const {
  Destino d;
  d.archivo = archivo;
  SerializarEn(&d, 0);
  d.texto += '\n';
  // Writes the tail, which may be under Vaciar's threshold. The stream is neither flushed nor
  // closed here.
  std::fwrite(d.texto.data(), 1, d.texto.size(), archivo);
}

void Escribiendo(const std::function<void()>& escribir) {
  try {
    escribir();
  } catch (CException* e) {
    // The message is taken before Delete, after which e must not be used. A CErrorCli thrown by
    // escribir is not caught here and passes through unchanged.
    std::string m = AUtf8(e->Mensaje());
    e->Delete();
    throw CErrorCli{kSalidaArchivo, "no se puede escribir " + m, ""};
  }
}

namespace {

// The path with its folder resolved (links and dots), for files that need
// not exist yet; "" when the folder cannot be resolved.
std::string RutaResuelta(const std::string& ruta) {
  const size_t barra = ruta.rfind('/');
  // "a.svg" gives ".", "/a.svg" gives "/" and "x/a.svg" gives "x".
  const std::string carpeta = barra == std::string::npos ? "."
                              : barra == 0               ? "/"
                                           : ruta.substr(0, barra);
  const std::string nombre =
      barra == std::string::npos ? ruta : ruta.substr(barra + 1);
  // With a null second argument realpath allocates the result, hence the free below.
  char* real = realpath(carpeta.c_str(), nullptr);
  if (!real) return "";
  std::string r = std::string(real) + "/" + nombre;
  std::free(real);
  return r;
}

}  // namespace

// When both files exist, device and inode decide, which covers symbolic and hard links. If either
// is missing, the resolved folder plus the name is compared instead.
bool MismoArchivo(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat ea, eb;
  if (stat(a.c_str(), &ea) == 0 && stat(b.c_str(), &eb) == 0)
    return ea.st_dev == eb.st_dev && ea.st_ino == eb.st_ino;
  const std::string ra = RutaResuelta(a);
  // The emptiness test keeps two paths with unresolvable folders from counting as equal.
  return !ra.empty() && ra == RutaResuelta(b);
}

std::string LeerArchivoEntero(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  struct stat info;
  // Opening a folder as a stream can succeed, so it is looked for explicitly.
  if (!f || (stat(ruta.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
    throw CErrorCli{kSalidaArchivo,
                    "no se puede leer «" + Utf8Saneado(ruta) +
                        "»: " + (f ? "es una carpeta" : std::strerror(errno)),
                    ""};
  }
  std::ostringstream s;
  // An empty file sets the failure bit of s, but s.str() still returns the right, empty, text.
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> LineasUtf8(const CStringList& lista) {
  std::vector<std::string> r;
  for (const CString& linea : lista) r.push_back(AUtf8(linea));
  return r;
}

std::vector<CString> Elementos(const CStringList& lista) {
  return std::vector<CString>(lista.begin(), lista.end());
}
