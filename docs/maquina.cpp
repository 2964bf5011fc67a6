// The parts of machine documents that are not elements: pushdown rules,
// the tape set and the submodules. This file's external interface is
// docs/maquina.h (internal).
#include "docs/maquina.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "docs/cinta.h"
#include "docs/docautomata.h"
#include "plataforma/archivo.h"
#include "plataforma/codificacion.h"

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

// A submodule file whose reads count against the machine's bound.
class CArchivoAcotado : public CFile {
 public:
  CArchivoAcotado(int descriptor, const CString& nombre, long long* restantes)
      : CFile(descriptor, true), restantes_(restantes) {
    SetFilePath(nombre);
  }
  UINT Read(void* buffer, UINT cantidad) override {
    UINT n = CFile::Read(buffer, cantidad);
    Cobrar(n);
    return n;
  }
  void Cobrar(long long bytes) {
    *restantes_ -= bytes;
    if (*restantes_ < 0)
      throw new CSubmodulosExcesivos(GetFilePath(),
                                     CLecturasSubmodulos::bytesPorMaquina);
  }

 private:
  long long* restantes_;
};

// The kind and tapes of a submodule file, by a scan that keeps no line it
// does not need.
void Escanear(CArchivoAcotado* archivo, CSubmodulo::Lectura* r) {
  bool tipoVisto = false, cantidadVista = false, encabezado = false;
  bool tomando = false;  // the names after the heading are being taken
  bool tomadas = false;  // and all of them are
  long long lineaEncabezado = -1;
  int tomar = 0;
  auto Tomar = [&](const CString& nombre) {
    archivo->Cobrar(CLecturasSubmodulos::kBytesPorCinta);
    r->cintas.AddTail(nombre);
  };
  {
    CArchive ar(archivo, CArchive::load, 4096);
    CString linea;
    for (long long n = 0;
         !(tipoVisto && (r->tipo != 0 || (cantidadVista && tomadas))) &&
         ar.ReadString(linea);
         ++n) {
      if (tomar > 0) {
        Tomar(linea);
        tomadas = --tomar == 0;
      }
      if (!tipoVisto && EmpiezaCon(linea, "TIPO", 4, 5)) {
        tipoVisto = true;
        CString valor = ValorDeLinea(linea);
        r->tipo = valor == "Pila" ? 1 : valor == "Finito" ? 2 : 0;
      }
      if (!cantidadVista && EmpiezaCon(linea, "CANTIDAD DE CINTAS", 18, 19)) {
        cantidadVista = true;
        r->cantidadCintas = EnteroDeTexto(ValorDeLinea(linea));
      }
      if (!encabezado && EmpiezaCon(linea, "CINTAS", 6, 6)) {
        encabezado = true;
        lineaEncabezado = n;
        tomando = cantidadVista;
        tomar = tomando ? r->cantidadCintas : 0;
        tomadas = tomando && tomar <= 0;
      }
    }
  }
  if (r->tipo != 0) {
    r->cintas.RemoveAll();
    r->cantidadCintas = 1;
    r->cintas.AddTail("C-Entrada");
    return;
  }
  if (!encabezado || tomando || !cantidadVista || r->cantidadCintas <= 0)
    return;
  // The count came after the heading: the names are read again.
  archivo->SeekToBegin();
  CArchive ar(archivo, CArchive::load, 4096);
  CString linea;
  for (long long n = 0; n <= lineaEncabezado && ar.ReadString(linea); ++n) {
  }
  for (int i = 0; i < r->cantidadCintas && ar.ReadString(linea); ++i)
    Tomar(linea);
}

}  // namespace

long long CLecturasSubmodulos::bytesPorMaquina = 64LL << 20;

CLecturasSubmodulos::CLecturasSubmodulos()
    : vacia_(std::make_shared<const CSubmodulo::Lectura>()),
      restantes_(bytesPorMaquina) {}

std::shared_ptr<const CSubmodulo::Lectura> CLecturasSubmodulos::Leer(
    const CString& archivo) {
  // Only a regular file is read. The path is checked before it is opened (so
  // that no device is opened at all) and the descriptor again after it (the
  // path may have changed in between); opening does not block, so a pipe
  // with no writer cannot hold the load up.
  struct stat datos;
  if (::stat(archivo.GetString(), &datos) != 0 || !S_ISREG(datos.st_mode))
    return vacia_;
  int fd = ::open(archivo.GetString(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return vacia_;
  if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
    ::close(fd);
    return vacia_;
  }
  CArchivoAcotado abierto(fd, archivo, &restantes_);
  auto& leida = leidas_[{static_cast<unsigned long long>(datos.st_dev),
                         static_cast<unsigned long long>(datos.st_ino)}];
  if (leida) return leida;
  auto r = std::make_shared<CSubmodulo::Lectura>();
  try {
    Escanear(&abierto, r.get());
  } catch (CSubmodulosExcesivos*) {
    throw;
  } catch (CException* e) {
    // A file that cannot be read to its end counts as unreadable.
    e->Delete();
    return leida = vacia_;
  }
  return leida = r;
}

CSubmodulosExcesivos::CSubmodulosExcesivos(const CString& archivo,
                                           long long maximo)
    : CArchiveException(badSchema, archivo), maximo_(maximo) {}

CString CSubmodulosExcesivos::Mensaje() const {
  // Written like the platform's own messages: UTF-8 in, Windows-1252 out.
  CString r;
  r.Format("%s: los submódulos de la máquina piden leer más de %s bytes",
           m_strFileName, std::to_string(maximo_).c_str());
  CString salida;
  Utf8ACp1252(r.Std(), &salida);
  return salida;
}

CSubmodulo::CSubmodulo(const CString& nombre, const CString& archivo)
    : nombre(nombre), archivo(archivo) {
  CLecturasSubmodulos lecturas;
  lectura = lecturas.Leer(archivo);
}

CSubmodulo::CSubmodulo(const CString& nombre, const CString& archivo,
                       CLecturasSubmodulos* lecturas)
    : lectura(lecturas->Leer(archivo)), nombre(nombre), archivo(archivo) {}

CSubmodulo::~CSubmodulo() = default;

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
