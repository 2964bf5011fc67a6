// The parts of machine documents that are not elements: pushdown rules,
// the tape set and the submodules. This file's external interface is
// docs/maquina.h (internal).
#include "docs/maquina.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "docs/cinta.h"
#include "docs/docautomata.h"
#include "plataforma/archivo.h"

CReglaPila::CReglaPila() = default;
CReglaPila::~CReglaPila() = default;

// ---------------------------------------------------------------------------
// Tapes.

CMaquina::CMaquina() = default;

CMaquina::~CMaquina() {
  for (CCinta* c : cintas) delete c;
}

void CMaquina::AgregarCinta(const CString& nombre) {
  cintas.AddTail(new CCinta(nombre));
}

CCinta* CMaquina::BuscarCinta(const CString& nombre) const {
  for (CCinta* c : cintas)
    if (c->GetNombre() == nombre) return c;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Submodules.

namespace {

// The line's first n bytes, ASCII upper-cased, equal clave; the line holds
// at least minimo bytes.
bool EmpiezaCon(const CString& linea, const char* clave, int n, int minimo) {
  if (linea.GetLength() < minimo) return false;
  CString inicio = linea.Left(n);
  inicio.MakeUpper();
  return inicio == clave;
}

}  // namespace

CSubmodulo::CSubmodulo(const CString& nombre, const CString& archivo)
    : CSubmodulo(nombre, archivo, Leer(archivo)) {}

CSubmodulo::CSubmodulo(const CString& nombre, const CString& archivo,
                       std::shared_ptr<const Lectura> leida)
    : lectura(leida ? std::move(leida) : std::make_shared<const Lectura>()),
      nombre(nombre),
      archivo(archivo) {}

CSubmodulo::~CSubmodulo() = default;

std::shared_ptr<const CSubmodulo::Lectura> CSubmodulo::Leer(
    const CString& archivo) {
  auto r = std::make_shared<Lectura>();
  CStringList& lineas = r->lineas;
  // Only a regular file is read. The path is checked before it is opened (so
  // that no device is opened at all) and the descriptor again after it (the
  // path may have changed in between); opening does not block, so a pipe
  // with no writer cannot hold the load up.
  struct stat datos;
  if (::stat(archivo.GetString(), &datos) != 0 || !S_ISREG(datos.st_mode))
    return r;
  int fd = ::open(archivo.GetString(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return r;
  if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
    ::close(fd);
    return r;
  }
  CFile archivoAbierto(fd, true);
  try {
    CArchive ar(&archivoAbierto, CArchive::load, 4096);
    CString linea;
    while (ar.ReadString(linea)) lineas.AddTail(linea);
  } catch (CException* e) {
    // A file that cannot be read to its end counts as unreadable.
    e->Delete();
    lineas.RemoveAll();
  }

  for (const CString& linea : lineas) {
    if (EmpiezaCon(linea, "TIPO", 4, 5)) {
      CString valor = ValorDeLinea(linea);
      if (valor == "Pila") {
        r->tipo = 1;
      } else if (valor == "Finito") {
        r->tipo = 2;
      }
      break;
    }
  }
  if (r->tipo != 0) {
    r->cantidadCintas = 1;
    r->cintas.AddTail("C-Entrada");
    return r;
  }
  for (const CString& linea : lineas) {
    if (EmpiezaCon(linea, "CANTIDAD DE CINTAS", 18, 19)) {
      r->cantidadCintas = EnteroDeTexto(ValorDeLinea(linea));
      break;
    }
  }
  for (POSITION pos = lineas.GetHeadPosition(); pos;) {
    if (!EmpiezaCon(lineas.GetNext(pos), "CINTAS", 6, 6)) continue;
    for (int i = 0; i < r->cantidadCintas && pos; ++i)
      r->cintas.AddTail(lineas.GetNext(pos));
    break;
  }
  return r;
}

CString CSubmodulo::GetTipoTexto() const {
  switch (lectura->tipo) {
    case 0:
      return CString("M\xE1quina de Turing");
    case 1:
      return CString("A. de Pila");
    case 2:
      return CString("A. finito");
    default:
      return CString();
  }
}
