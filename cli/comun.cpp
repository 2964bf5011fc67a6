// What the host's subcommands share: errors, the text boundary, JSON and
// whole-file writing. This file's external interface is cli/comun.h.
#include "cli/comun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
    const unsigned char b = static_cast<unsigned char>(utf8[error]);
    const size_t largo = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    const std::string secuencia = utf8.substr(error, largo);
    const bool bien = b >= 0xC2 && secuencia.size() == largo &&
                      Utf8Saneado(secuencia) == secuencia;
    throw CErrorCli{kSalidaUso,
                    que + (bien ? ": el carácter «" + secuencia +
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
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    size_t largo = b < 0x80             ? 1
                   : (b & 0xE0) == 0xC0 ? 2
                   : (b & 0xF0) == 0xE0 ? 3
                   : (b & 0xF8) == 0xF0 ? 4
                                        : 0;
    bool bien = largo > 0 && i + largo <= bytes.size();
    for (size_t k = 1; bien && k < largo; ++k)
      bien = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    if (bien) {
      r.append(bytes, i, largo);
      i += largo;
    } else {
      r += "\xEF\xBF\xBD";
      ++i;
    }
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

CJson& CJson::Con(const std::string& clave, CJson valor) {
  miembros_.emplace_back(clave, std::move(valor));
  return *this;
}

CJson& CJson::Agregar(CJson valor) {
  miembros_.emplace_back(std::string(), std::move(valor));
  return *this;
}

namespace {

void EscaparJson(const std::string& s, std::string* salida) {
  *salida += '"';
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
  *salida += '"';
}

}  // namespace

// The values are built by the host itself, a few levels deep, so plain
// recursion is bounded here.
void CJson::SerializarEn(std::string* salida, int nivel) const {
  const std::string sangria(static_cast<size_t>(2 * (nivel + 1)), ' ');
  const std::string cierre(static_cast<size_t>(2 * nivel), ' ');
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
    valor.SerializarEn(salida, nivel + 1);
  }
  *salida += '\n';
  *salida += cierre;
  *salida += objeto ? '}' : ']';
}

std::string CJson::Serializar() const {
  std::string r;
  SerializarEn(&r, 0);
  r += '\n';
  return r;
}

CArchivoNuevo::CArchivoNuevo(const std::string& destino) : destino_(destino) {
  std::string plantilla = destino + ".tmp-XXXXXX";
  std::vector<char> buffer(plantilla.begin(), plantilla.end());
  buffer.push_back('\0');
  int fd = mkstemp(buffer.data());
  if (fd < 0) Fallo(std::strerror(errno));
  // mkstemp makes the file private; give it the permissions a new file gets.
  mode_t mascara = umask(0);
  umask(mascara);
  fchmod(fd, 0666 & ~mascara);
  close(fd);
  temporal_ = buffer.data();
}

CArchivoNuevo::~CArchivoNuevo() {
  if (!confirmado_) std::remove(temporal_.c_str());
}

void CArchivoNuevo::Fallo(const std::string& por_que) const {
  throw CErrorCli{
      kSalidaArchivo,
      "no se puede escribir «" + Utf8Saneado(destino_) + "»: " + por_que, ""};
}

void CArchivoNuevo::Escribir(
    const std::function<void(const std::string&)>& escribir) {
  std::string fallo;
  try {
    escribir(temporal_);
  } catch (CException* e) {
    fallo = AUtf8(e->Mensaje());
    e->Delete();
  } catch (const CErrorCli& e) {
    fallo = e.mensaje;
  }
  if (!fallo.empty()) Fallo(fallo);
}

void CArchivoNuevo::Escribir(const std::string& bytes) {
  std::FILE* f = std::fopen(temporal_.c_str(), "wb");
  if (!f) Fallo(std::strerror(errno));
  const bool bien =
      std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int error = errno;
  if (std::fclose(f) != 0 || !bien) Fallo(std::strerror(bien ? errno : error));
}

void CArchivoNuevo::Confirmar() {
  if (std::rename(temporal_.c_str(), destino_.c_str()) != 0)
    Fallo(std::strerror(errno));
  confirmado_ = true;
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
