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

std::string AUtf8(const CString& texto) { return Cp1252AUtf8(texto); }

CString AWindows1252(const std::string& utf8, const std::string& que) {
  CString r;
  size_t error = 0;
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

CJson CJson::TextoEnPartes(std::function<void(const Parte& parte)> partes) {
  CJson j(kTextoEnPartes);
  j.partes_ = std::move(partes);
  return j;
}

CJson CJson::ListaGenerada(size_t n, std::function<std::string(size_t)> texto) {
  CJson j(kListaGenerada);
  j.generados_ = n;
  j.generado_ = std::move(texto);
  return j;
}

CJson& CJson::Con(const std::string& clave, CJson valor) {
  miembros_.emplace_back(clave, std::move(valor));
  return *this;
}

CJson& CJson::Agregar(CJson valor) {
  miembros_.emplace_back(std::string(), std::move(valor));
  return *this;
}

namespace {

// The characters of a JSON string, without its quotes.
void EscaparEn(const std::string& s, std::string* salida) {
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

constexpr size_t kTrozoJson = 64 * 1024;

}  // namespace

// The values are built by the host itself, a few levels deep, so plain
// recursion is bounded here.
void CJson::SerializarEn(
    std::string* salida, int nivel,
    const std::function<void(std::string*)>* vaciar) const {
  const std::string sangria(static_cast<size_t>(2 * (nivel + 1)), ' ');
  const std::string cierre(static_cast<size_t>(2 * nivel), ' ');
  auto Vaciar = [&] {
    if (vaciar && salida->size() >= kTrozoJson) (*vaciar)(salida);
  };
  switch (tipo_) {
    case kNulo:
      *salida += "null";
      return;
    case kTexto:
      EscaparJson(texto_, salida);
      return;
    case kNumero:
      *salida += std::to_string(numero_);
      return;
    case kBooleano:
      *salida += booleano_ ? "true" : "false";
      return;
    case kTextoEnPartes:
      *salida += '"';
      partes_([&](const std::string& parte) {
        EscaparEn(parte, salida);
        Vaciar();
      });
      *salida += '"';
      return;
    case kListaGenerada:
      if (generados_ == 0) {
        *salida += "[]";
        return;
      }
      *salida += '[';
      for (size_t i = 0; i < generados_; ++i) {
        *salida += i ? ",\n" : "\n";
        *salida += sangria;
        EscaparJson(generado_(i), salida);
        Vaciar();
      }
      *salida += '\n';
      *salida += cierre;
      *salida += ']';
      return;
    case kLista:
    case kObjeto:
      break;
  }
  const bool objeto = tipo_ == kObjeto;
  *salida += objeto ? '{' : '[';
  if (miembros_.empty()) {
    *salida += objeto ? '}' : ']';
    return;
  }
  bool primero = true;
  for (const auto& [clave, valor] : miembros_) {
    *salida += primero ? "\n" : ",\n";
    primero = false;
    *salida += sangria;
    if (objeto) {
      EscaparJson(clave, salida);
      *salida += ": ";
    }
    valor.SerializarEn(salida, nivel + 1, vaciar);
    Vaciar();
  }
  *salida += '\n';
  *salida += cierre;
  *salida += objeto ? '}' : ']';
}

std::string CJson::Serializar() const {
  std::string r;
  SerializarEn(&r, 0, nullptr);
  r += '\n';
  return r;
}

void CJson::Escribir(const Parte& escribir) const {
  std::string trozo;
  const std::function<void(std::string*)> vaciar = [&](std::string* s) {
    escribir(*s);
    s->clear();
  };
  SerializarEn(&trozo, 0, &vaciar);
  trozo += '\n';
  escribir(trozo);
}

void Escribiendo(const std::function<void()>& escribir) {
  try {
    escribir();
  } catch (CException* e) {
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
  const std::string carpeta = barra == std::string::npos ? "."
                              : barra == 0               ? "/"
                                           : ruta.substr(0, barra);
  const std::string nombre =
      barra == std::string::npos ? ruta : ruta.substr(barra + 1);
  char* real = realpath(carpeta.c_str(), nullptr);
  if (!real) return "";
  std::string r = std::string(real) + "/" + nombre;
  std::free(real);
  return r;
}

}  // namespace

bool MismoArchivo(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat ea, eb;
  if (stat(a.c_str(), &ea) == 0 && stat(b.c_str(), &eb) == 0)
    return ea.st_dev == eb.st_dev && ea.st_ino == eb.st_ino;
  const std::string ra = RutaResuelta(a);
  return !ra.empty() && ra == RutaResuelta(b);
}

std::string LeerArchivoEntero(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  struct stat info;
  if (!f || (stat(ruta.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
    throw CErrorCli{kSalidaArchivo,
                    "no se puede leer «" + Utf8Saneado(ruta) +
                        "»: " + (f ? "es una carpeta" : std::strerror(errno)),
                    ""};
  }
  std::ostringstream s;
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
