// Files, archives and their exceptions. This file's external interface is
// plataforma/archivo.h.
#include "plataforma/archivo.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "plataforma/codificacion.h"

// ---------------------------------------------------------------------------
// Exceptions

CException::~CException() = default;

// Ends with delete this, so the object must come from new, as every throw here does. The virtual
// destructor releases the derived exception too.
void CException::Delete() { delete this; }

CString CException::Mensaje() const { return CString(); }

// Works for each derived exception through the virtual Mensaje. Text that does not fit is cut and
// still ends in a zero byte: with tamano 8, a message of 20 bytes gives 7 bytes and the
// terminator. An empty message leaves an empty string in the buffer and returns FALSE.
BOOL CException::GetErrorMessage(char* buffer, UINT tamano, UINT* ayuda) const {
  if (ayuda) *ayuda = 0;
  CString m = Mensaje();
  if (!buffer || tamano == 0) return FALSE;
  size_t n = std::min<size_t>(static_cast<size_t>(m.GetLength()), tamano - 1);
  std::memcpy(buffer, m.GetString(), n);
  buffer[n] = '\0';
  return m.IsEmpty() ? FALSE : TRUE;
}

CFileException::CFileException(int causa, long errorSO,
                               const char* nombreArchivo)
    : m_cause(causa), m_lOsError(errorSO), m_strFileName(nombreArchivo) {}

CFileException::~CFileException() = default;

// Groups several system errors under one cause, for Open and LanzarArchivo. An errno without a
// case, such as EINVAL, becomes genericException; the original number survives in m_lOsError.
int CFileException::CausaDeErrno(int e) {
  switch (e) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return diskFull;
    default:
      return genericException;
  }
}

CString CFileException::Mensaje() const {
  // Indexed directly by m_cause, so the entries must keep the order of the enum in the header; a
  // new cause needs its text at the same position.
  static const char* const kCausas[] = {"sin error",
                                        "error de archivo",
                                        "no existe",
                                        "ruta no válida",
                                        "demasiados archivos abiertos",
                                        "acceso denegado",
                                        "archivo no válido",
                                        "no se puede quitar la carpeta actual",
                                        "carpeta llena",
                                        "posición no válida",
                                        "error de entrada/salida",
                                        "archivo compartido",
                                        "archivo bloqueado",
                                        "disco lleno",
                                        "fin de archivo"};
  // m_cause is a public field that can hold any int, hence the range test before indexing.
  CString causa = (m_cause >= 0 && m_cause <= endOfFile) ? kCausas[m_cause]
                                                         : "error de archivo";
  CString r;
  // The default errorSO of -1 means no system error is known, and the parenthesis is left out.
  // With ENOENT the text has the form "a.txt: no existe (...)", the system's own wording going
  // inside.
  if (m_lOsError > 0)
    r.Format("%s: %s (%s)", m_strFileName, causa,
             std::strerror(int(m_lOsError)));
  else
    r.Format("%s: %s", m_strFileName, causa);
  // The messages are Windows-1252 like every text of the library.
  CString salida;
  Utf8ACp1252(r.Std(), &salida);
  return salida;
}

CArchiveException::CArchiveException(int causa, const char* nombreArchivo)
    : m_cause(causa), m_strFileName(nombreArchivo) {}

CArchiveException::~CArchiveException() = default;

CString CArchiveException::Mensaje() const {
  // Same rule as the file causes: the position in the table is the value in the enum, from none to
  // bufferFull.
  static const char* const kCausas[] = {
      "sin error",       "error de archivo",          "archivo de solo lectura",
      "fin de archivo",  "archivo de solo escritura", "índice no válido",
      "clase no válida", "esquema no válido",         "búfer lleno"};
  CString causa = (m_cause >= 0 && m_cause <= bufferFull) ? kCausas[m_cause]
                                                          : "error de archivo";
  CString r;
  r.Format("%s: %s", m_strFileName, causa);
  CString salida;
  Utf8ACp1252(r.Std(), &salida);
  return salida;
}

namespace {

// Callers pass errno as an argument, so its value is taken before the allocations here can change
// it. Being noreturn, it lets loops such as the one in CFile::Read end without a result after it.
[[noreturn]] void LanzarArchivo(int errorSO, const CString& nombre) {
  throw new CFileException(CFileException::CausaDeErrno(errorSO), errorSO,
                           nombre);
}

}  // namespace

// ---------------------------------------------------------------------------
// CFile

CFile::CFile() = default;

CFile::CFile(const char* nombre, UINT modo) {
  // Open fills this local object, which dies with the constructor; the raised one is a heap copy,
  // because catchers release it with Delete.
  CFileException e;
  if (!Open(nombre, modo, &e))
    throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::CFile(int descriptor, bool cerrarAlFinal)
    : descriptor_(descriptor), cerrarAlFinal_(cerrarAlFinal) {}

// Goes through Abort, so an error from closing is lost here. Code that must know whether the close
// succeeded has to call Close first.
CFile::~CFile() { Abort(); }

// Whatever was open before is dropped first, even if the new open then fails; in that case the
// object stays closed but keeps the new path. Only the access bits, modeCreate and modeNoTruncate
// influence the call; the sharing and type flags have no effect.
BOOL CFile::Open(const char* nombre, UINT modo, CFileException* e) {
  Abort();
  ruta_ = nombre;
  int banderas = O_CLOEXEC;
  switch (modo & 3) {
    case modeWrite:
      banderas |= O_WRONLY;
      break;
    case modeReadWrite:
      banderas |= O_RDWR;
      break;
    default:
      banderas |= O_RDONLY;
      break;
  }
  if (modo & modeCreate) {
    banderas |= O_CREAT;
    // Creating empties an existing file unless modeNoTruncate is given as well.
    if (!(modo & modeNoTruncate)) banderas |= O_TRUNC;
  }
  int fd;
  do {
    fd = ::open(nombre ? nombre : "", banderas, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, since the string assignment below may allocate and change errno.
    int err = errno;
    if (e) {
      e->m_cause = CFileException::CausaDeErrno(err);
      e->m_lOsError = err;
      e->m_strFileName = nombre;
    }
    return FALSE;
  }
  descriptor_ = fd;
  cerrarAlFinal_ = true;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT cantidad) {
  if (descriptor_ < 0)
    throw new CFileException(CFileException::invalidFile, EBADF, ruta_);
  // One read: a pipe delivers what it has, and the caller asks again.
  for (;;) {
    ssize_t n = ::read(descriptor_, buffer, cantidad);
    // Zero means end of file, and a count below cantidad is not an error. CArchive::Read is what
    // repeats until the request is met.
    if (n >= 0) return static_cast<UINT>(n);
    if (errno != EINTR) LanzarArchivo(errno, ruta_);
  }
}

void CFile::Write(const void* buffer, UINT cantidad) {
  if (descriptor_ < 0)
    throw new CFileException(CFileException::invalidFile, EBADF, ruta_);
  const char* p = static_cast<const char*>(buffer);
  size_t escritos = 0;
  // The system may accept part of the data, so the rest is offered again: if 4 of 10 bytes are
  // taken, the next call starts at p + 4 with 6. An interrupted call is repeated from the same
  // place.
  while (escritos < cantidad) {
    ssize_t n = ::write(descriptor_, p + escritos, cantidad - escritos);
    if (n < 0) {
      if (errno == EINTR) continue;
      LanzarArchivo(errno, ruta_);
    }
    escritos += static_cast<size_t>(n);
  }
}

void CFile::Flush() {
  if (descriptor_ < 0) return;
  struct stat st;
  // Only regular files are synchronised; pipes and terminals are passed over, and so is a file
  // system that answers EINVAL because it does not support the call.
  if (::fstat(descriptor_, &st) == 0 && S_ISREG(st.st_mode) &&
      ::fsync(descriptor_) != 0 && errno != EINVAL)
    LanzarArchivo(errno, ruta_);
}

void CFile::Close() {
  if (descriptor_ < 0) return;
  int fd = descriptor_;
  bool cerrar = cerrarAlFinal_;
  // Cleared before closing, so that if the close raises, the destructor does not close the same
  // number again, which by then may belong to another file.
  descriptor_ = -1;
  // EINTR is not reported or retried: on Linux the descriptor is already released at that point.
  if (cerrar && ::close(fd) != 0 && errno != EINTR) LanzarArchivo(errno, ruta_);
}

void CFile::Abort() {
  // A descriptor attached without cerrarAlFinal is merely forgotten and stays open for its owner.
  if (descriptor_ >= 0 && cerrarAlFinal_) ::close(descriptor_);
  descriptor_ = -1;
}

ULONGLONG CFile::Seek(LONGLONG desplazamiento, UINT desde) {
  // Any value other than current or end counts from the beginning. On a closed file the descriptor
  // is -1, so lseek fails with EBADF and the cause is invalidFile.
  int w = desde == current ? SEEK_CUR : desde == end ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(descriptor_, static_cast<off_t>(desplazamiento), w);
  if (r < 0) LanzarArchivo(errno, ruta_);
  return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (::fstat(descriptor_, &st) != 0) LanzarArchivo(errno, ruta_);
  return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const {
  // Moving by zero reports the position without changing it. A pipe has none, so this raises
  // badSeek there.
  off_t r = ::lseek(descriptor_, 0, SEEK_CUR);
  if (r < 0) LanzarArchivo(errno, ruta_);
  return static_cast<ULONGLONG>(r);
}

CString CFile::GetFileName() const {
  // For "/tmp/a.txt" the last slash is at 4 and the result is "a.txt"; a path without a slash is
  // returned whole.
  int p = ruta_.ReverseFind('/');
  return p < 0 ? ruta_ : ruta_.Mid(p + 1);
}

// The base keeps its descriptor at -1, so EstaAbierto is false for this object even though it can
// be read, and the inherited Flush and Close do nothing.
CArchivoEnMemoria::CArchivoEnMemoria(std::string bytes, const CString& nombre)
    : bytes_(std::move(bytes)) {
  SetFilePath(nombre);
}

UINT CArchivoEnMemoria::Read(void* buffer, UINT cantidad) {
  // The subtraction cannot wrap, because Read and Seek both keep posicion_ at or below the size.
  // At the end n is 0, the same signal CFile::Read gives.
  size_t n = std::min<size_t>(cantidad, bytes_.size() - posicion_);
  std::memcpy(buffer, bytes_.data() + posicion_, n);
  posicion_ += n;
  return static_cast<UINT>(n);
}

void CArchivoEnMemoria::Write(const void*, UINT) {
  throw new CFileException(CFileException::accessDenied, EBADF, GetFilePath());
}

ULONGLONG CArchivoEnMemoria::Seek(LONGLONG desplazamiento, UINT desde) {
  LONGLONG base = desde == current ? static_cast<LONGLONG>(posicion_)
                  : desde == end   ? static_cast<LONGLONG>(bytes_.size())
                                   : 0;
  LONGLONG p = base + desplazamiento;
  if (p < 0) LanzarArchivo(EINVAL, GetFilePath());
  // Unlike a file on disk, a position past the end is pulled back to the end. With 10 bytes,
  // Seek(20, begin) gives 10 and Seek(-3, end) gives 7.
  posicion_ = std::min<size_t>(static_cast<size_t>(p), bytes_.size());
  return posicion_;
}

// ---------------------------------------------------------------------------
// CArchive

CArchive::CArchive(CFile* archivo, UINT modo, int tamanoBuffer, void*)
    : archivo_(archivo),
      cargando_((modo & load) != 0),
      buffer_(static_cast<size_t>(tamanoBuffer > 0 ? tamanoBuffer : 4096)) {}

// Writes what is pending, so the CFile must still exist: destroy the archive before the file. The
// exception is caught because one leaving a destructor would end the program.
CArchive::~CArchive() {
  if (!cerrado_ && !cargando_ && fin_ > 0) {
    try {
      Flush();
    } catch (CException* e) {
      e->Delete();
    }
  }
}

void CArchive::FallaFinDeArchivo() const {
  throw new CArchiveException(CArchiveException::endOfFile,
                              archivo_ ? archivo_->GetFilePath() : CString());
}

void CArchive::ExigirCarga() const {
  if (!cargando_)
    throw new CArchiveException(CArchiveException::writeOnly,
                                archivo_ ? archivo_->GetFilePath() : CString());
}

void CArchive::ExigirAlmacenamiento() const {
  if (cargando_)
    throw new CArchiveException(CArchiveException::readOnly,
                                archivo_ ? archivo_->GetFilePath() : CString());
}

// Call it only when inicio_ equals fin_, since it overwrites the buffer. It makes a single read,
// so a pipe may fill just part of it; fin_ marks how much is valid.
bool CArchive::LlenarBuffer() {
  inicio_ = 0;
  fin_ = archivo_->Read(buffer_.data(), static_cast<UINT>(buffer_.size()));
  return fin_ > 0;
}

BOOL CArchive::ReadString(CString& linea) {
  ExigirCarga();
  // The line is gathered in a buffer kept between calls and copied into
  // linea, so that a caller reading into the same string allocates nothing
  // line after line. A very long line's buffer is not kept.
  std::string& r = linea_;
  r.clear();
  auto Entregar = [&]() {
    linea = r;
    if (r.capacity() > (1u << 16)) std::string().swap(r);
  };
  // Tells a last line without a line feed, which returns TRUE, from a call that starts at the end
  // of the file, which returns FALSE.
  bool alguno = false;
  for (;;) {
    if (inicio_ == fin_ && !LlenarBuffer()) {
      Entregar();
      return alguno ? TRUE : FALSE;
    }
    alguno = true;
    const char* desde = buffer_.data() + inicio_;
    const void* lf = std::memchr(desde, '\n', fin_ - inicio_);
    if (!lf) {
      r.append(desde, fin_ - inicio_);
      inicio_ = fin_;
      continue;
    }
    size_t n = static_cast<size_t>(static_cast<const char*>(lf) - desde);
    r.append(desde, n);
    inicio_ += n + 1;
    // Tested on the gathered line and not on the buffer, so a carriage return that ended one
    // buffer is still removed when its line feed opens the next. From "ab\r\n", n is 3 and the
    // line becomes "ab".
    if (!r.empty() && r.back() == '\r') r.pop_back();
    Entregar();
    return TRUE;
  }
}

void CArchive::WriteString(const char* texto) {
  if (texto) Write(texto, static_cast<UINT>(std::strlen(texto)));
}

void CArchive::WriteString(const CString& texto) {
  Write(texto.GetString(), static_cast<UINT>(texto.GetLength()));
}

UINT CArchive::Read(void* destino, UINT cantidad) {
  ExigirCarga();
  char* p = static_cast<char*>(destino);
  size_t hechos = 0;
  // Refills as often as needed, so a count below cantidad means the end of the file and not a
  // short delivery from a pipe.
  while (hechos < cantidad) {
    if (inicio_ == fin_ && !LlenarBuffer()) break;
    size_t n = std::min<size_t>(cantidad - hechos, fin_ - inicio_);
    std::memcpy(p + hechos, buffer_.data() + inicio_, n);
    inicio_ += n;
    hechos += n;
  }
  return static_cast<UINT>(hechos);
}

void CArchive::LeerExacto(void* destino, size_t cantidad) {
  if (Read(destino, static_cast<UINT>(cantidad)) != cantidad)
    FallaFinDeArchivo();
}

void CArchive::Write(const void* origen, UINT cantidad) {
  ExigirAlmacenamiento();
  const char* p = static_cast<const char*>(origen);
  // Pending bytes go out first to keep the order of the stream. With a buffer of 4096 and 4000
  // pending, 200 more bytes cause a flush and then wait alone; 5000 would go straight to the file.
  // Data that fills the buffer exactly stays pending.
  if (fin_ + cantidad > buffer_.size()) {
    Flush();
    if (cantidad >= buffer_.size()) {
      archivo_->Write(p, cantidad);
      return;
    }
  }
  std::memcpy(buffer_.data() + fin_, p, cantidad);
  fin_ += cantidad;
}

void CArchive::Flush() {
  if (cargando_ || fin_ == 0) return;
  size_t n = fin_;
  // Reset before writing, so that after a failed write the destructor does not send the same bytes
  // again; they are dropped. While loading, fin_ bounds unread data, hence the early return.
  fin_ = 0;
  archivo_->Write(buffer_.data(), static_cast<UINT>(n));
}

void CArchive::Close() {
  if (cerrado_) return;
  // Flushed before the archive is marked closed, and errors do reach the caller here, unlike in
  // the destructor. The CFile stays open.
  Flush();
  cerrado_ = true;
}

// Discards the pending bytes of a storing archive and marks it closed, so the destructor writes
// nothing. The CFile is not closed.
void CArchive::Abort() {
  fin_ = 0;
  cerrado_ = true;
}

namespace {

template <typename T>
void Escribir(CArchive* ar, T v) {
  unsigned char b[sizeof(T)];
  // Lowest byte first whatever the host's own order, as the >> operators expect: the DWORD
  // 0x01020304 goes out as 04 03 02 01.
  for (size_t i = 0; i < sizeof(T); ++i)
    b[i] = static_cast<unsigned char>(v >> (8 * i));
  ar->Write(b, sizeof(T));
}

}  // namespace

CArchive& CArchive::operator<<(BYTE v) {
  Escribir(this, v);
  return *this;
}
CArchive& CArchive::operator<<(WORD v) {
  Escribir(this, v);
  return *this;
}
CArchive& CArchive::operator<<(DWORD v) {
  Escribir(this, v);
  return *this;
}
CArchive& CArchive::operator<<(int v) {
  Escribir(this, static_cast<DWORD>(v));
  return *this;
}
CArchive& CArchive::operator<<(ULONGLONG v) {
  Escribir(this, v);
  return *this;
}

CArchive& CArchive::operator>>(BYTE& v) {
  unsigned char b[1];
  LeerExacto(b, 1);
  v = b[0];
  return *this;
}

CArchive& CArchive::operator>>(WORD& v) {
  unsigned char b[2];
  LeerExacto(b, 2);
  v = static_cast<WORD>(b[0] | (b[1] << 8));
  return *this;
}

CArchive& CArchive::operator>>(DWORD& v) {
  unsigned char b[4];
  LeerExacto(b, 4);
  // Each byte is widened before shifting; as an int, a top byte of 0x80 or more would be shifted
  // into the sign bit.
  v = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
      (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
  return *this;
}

CArchive& CArchive::operator>>(int& v) {
  DWORD d;
  *this >> d;
  v = static_cast<int>(d);
  return *this;
}

CArchive& CArchive::operator>>(ULONGLONG& v) {
  unsigned char b[8];
  LeerExacto(b, 8);
  v = 0;
  // Starts at the last byte, the most significant, so each pass pushes the earlier ones up by 8
  // bits.
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return *this;
}

// A field holding its maximum value announces a wider one, so that value itself must take the
// longer form: 5 is 05 00, while 65535 is FF FF followed by FF FF 00 00. ReadCount must mirror any
// change.
void CArchive::WriteCount(ULONGLONG n) {
  if (n < 0xFFFF) {
    *this << static_cast<WORD>(n);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (n < 0xFFFFFFFFull) {
    *this << static_cast<DWORD>(n);
    return;
  }
  *this << static_cast<DWORD>(0xFFFFFFFF);
  *this << n;
}

ULONGLONG CArchive::ReadCount() {
  WORD w;
  *this >> w;
  if (w != 0xFFFF) return w;
  DWORD d;
  *this >> d;
  if (d != 0xFFFFFFFF) return d;
  ULONGLONG q;
  *this >> q;
  return q;
}

void CArchive::WriteStringLength(ULONGLONG n) {
  if (n < 0xFF) {
    *this << static_cast<BYTE>(n);
    return;
  }
  *this << static_cast<BYTE>(0xFF);
  // The limit is one lower than in WriteCount because 0xFFFE is the UTF-16 marker when read back.
  // So 300 is FF 2C 01, but 65534 needs the DWORD: FF FF FF FE FF 00 00.
  if (n < 0xFFFE) {
    *this << static_cast<WORD>(n);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (n < 0xFFFFFFFFull) {
    *this << static_cast<DWORD>(n);
    return;
  }
  *this << static_cast<DWORD>(0xFFFFFFFF);
  *this << n;
}

// For a UTF-16 string the result counts 16-bit units, not bytes: FF FE FF 03 sets unicode and
// returns 3, with 6 bytes of text to follow.
ULONGLONG CArchive::ReadStringLength(bool& unicode) {
  unicode = false;
  BYTE b;
  *this >> b;
  if (b < 0xFF) return b;
  WORD w;
  *this >> w;
  if (w == 0xFFFE) {
    // Marker of a UTF-16 string; its length follows in the same encoding.
    unicode = true;
    *this >> b;
    if (b < 0xFF) return b;
    *this >> w;
  }
  if (w < 0xFFFF) return w;
  DWORD d;
  *this >> d;
  if (d < 0xFFFFFFFF) return d;
  ULONGLONG q;
  *this >> q;
  return q;
}

CArchive& CArchive::operator<<(const CString& s) {
  WriteStringLength(static_cast<ULONGLONG>(s.GetLength()));
  Write(s.GetString(), static_cast<UINT>(s.GetLength()));
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  bool unicode;
  ULONGLONG n = ReadStringLength(unicode);
  ULONGLONG bytes = unicode ? n * 2 : n;
  // Doubling a count above 2^63 - 1 wraps: 2^63 would give 0 bytes and pass for an empty string.
  // The wrapped value is not used, as this raises first.
  if (unicode && n > (~0ull) / 2) FallaFinDeArchivo();
  // Read in bounded pieces, so that a length that claims more than the
  // stream holds fails at the end of the stream instead of allocating it.
  std::string r;
  const size_t kPieza = 1 << 16;
  while (bytes > 0) {
    // A length of 150000 is read as 65536, 65536 and 18928 bytes.
    size_t pieza = static_cast<size_t>(std::min<ULONGLONG>(bytes, kPieza));
    size_t antes = r.size();
    r.resize(antes + pieza);
    LeerExacto(&r[antes], pieza);
    bytes -= pieza;
  }
  if (unicode) {
    // UTF-16LE into Windows-1252; characters it cannot hold become '?'.
    std::string u;
    u.reserve(r.size() / 2);
    // Each 16-bit unit is converted by itself and yields one byte, so surrogate pairs are not
    // joined.
    for (size_t i = 0; i + 1 < r.size(); i += 2) {
      int c = static_cast<unsigned char>(r[i]) |
              (static_cast<unsigned char>(r[i + 1]) << 8);
      int b = Byte1252DeUnicode(c);
      u += b < 0 ? '?' : char(b);
    }
    r.swap(u);
  }
  // Assigned last, so s keeps its old value if the stream ends early.
  s = CString(std::move(r));
  return *this;
}

// ---------------------------------------------------------------------------
// Lists

CObject::~CObject() = default;
CStringList::~CStringList() = default;
CPtrList::~CPtrList() = default;
CObList::~CObList() = default;

void CStringList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<ULONGLONG>(GetCount()));
    for (const CString& s : *this) ar << s;
  } else {
    // Loaded strings are added after those the list already holds. A count larger than the stream
    // can satisfy ends in the endOfFile exception, with the strings read until then left in the
    // list.
    ULONGLONG n = ar.ReadCount();
    for (ULONGLONG i = 0; i < n; ++i) {
      CString s;
      ar >> s;
      AddTail(s);
    }
  }
}
