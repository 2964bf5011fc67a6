// The safe file writer: fresh files beside their targets, renamed over them
// alone or together, and the list of fresh files a signal handler removes.
// This file's external interface is plataforma/escritura.h.
#include "plataforma/escritura.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

[[noreturn]] void Fallar(int error, const CString& destino) {
  throw new CFileException(CFileException::CausaDeErrno(error), error, destino);
}

// A target that exists and is not a regular file.
[[noreturn]] void NoEsArchivo(const struct stat& st, const CString& destino) {
  if (S_ISDIR(st.st_mode)) Fallar(EISDIR, destino);
  throw new CFileException(CFileException::invalidFile, -1, destino);
}

// The paths of the fresh files of the writes in progress, for
// QuitarTemporales. The strings belong to their writers, which take them
// out before they free them.
constexpr int kRegistros = 64;
std::atomic<const char*> registrados[kRegistros];

int Registrar(const CString& ruta) {
  for (int i = 0; i < kRegistros; ++i) {
    const char* libre = nullptr;
    if (registrados[i].compare_exchange_strong(libre, ruta.GetString()))
      return i;
  }
  return -1;  // too many at once: this one is not removed on a signal
}

void Desregistrar(int* registro) {
  if (*registro >= 0) registrados[*registro].store(nullptr);
  *registro = -1;
}

// Holds back the termination signals while it lives, so that a handler
// that removes the registered files never sees a file that exists but is
// not registered yet, or a group of outputs half renamed.
class CSenalesRetenidas {
 public:
  CSenalesRetenidas() {
    sigset_t retenidas;
    sigemptyset(&retenidas);
    for (int senal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&retenidas, senal);
    pthread_sigmask(SIG_BLOCK, &retenidas, &antes_);
  }
  ~CSenalesRetenidas() { pthread_sigmask(SIG_SETMASK, &antes_, nullptr); }
  CSenalesRetenidas(const CSenalesRetenidas&) = delete;
  CSenalesRetenidas& operator=(const CSenalesRetenidas&) = delete;

 private:
  sigset_t antes_;
};

// A name of its own beside the target, so that the rename stays within one
// file system; the file is created private and registered at once (in
// *registro, when given).
int CrearFresco(const CString& lugar, const char* tipo, CString* nombre,
                int* registro) {
  CSenalesRetenidas retenidas;
  static unsigned contador = 0;
  for (int intento = 0; intento < 1000; ++intento) {
    struct timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    unsigned azar = static_cast<unsigned>(::getpid()) * 2654435761u ^
                    static_cast<unsigned>(t.tv_nsec) ^ (++contador * 40503u);
    nombre->Format("%s.%s-%06x", lugar.GetString(), tipo, azar & 0xFFFFFF);
    int fd = ::open(*nombre, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 && registro) *registro = Registrar(*nombre);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The permission bits a plain creation gives a new file.
mode_t ModoNuevo() {
  mode_t mascara = ::umask(0);
  ::umask(mascara);
  return 0666 & ~mascara;
}

}  // namespace

CEscrituraSegura::CEscrituraSegura(const CString& destino) : destino_(destino) {
  if (destino.IsEmpty()) Fallar(ENOENT, destino);
  // A link is written through: the file it names is replaced, the link
  // stays.
  struct stat st;
  if (::lstat(destino, &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(destino, nullptr)) {
      real_ = real;
      ::free(real);
    }
  }
  if (::stat(Real(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) NoEsArchivo(st, destino);
    // A file that a plain creation could not truncate is not replaced
    // either.
    if (::faccessat(AT_FDCWD, Real(), W_OK, AT_EACCESS) != 0)
      Fallar(errno, destino);
  }
  int fd = CrearFresco(Real(), "tmp", &temporal_, &registro_);
  if (fd < 0) Fallar(errno, destino);
  archivo_.reset(new CFile(fd, true));
}

CEscrituraSegura::~CEscrituraSegura() {
  if (confirmado_) return;
  archivo_->Abort();
  ::unlink(temporal_);
  Desregistrar(&registro_);
}

void CEscrituraSegura::Preparar() {
  struct stat st;
  existia_ = ::stat(Real(), &st) == 0;
  if (existia_ && !S_ISREG(st.st_mode)) NoEsArchivo(st, destino_);
  modo_ = existia_ ? (st.st_mode & 07777) : ModoNuevo();
  dueno_ = existia_ ? st.st_uid : ::geteuid();
  grupo_ = existia_ ? st.st_gid : ::getegid();
  try {
    archivo_->Flush();
    const int fd = archivo_->GetDescriptor();
    // The owner where the process may set it (a change of owner clears the
    // set-id bits, so the mode comes after).
    if (existia_ && fd >= 0 && (dueno_ != ::geteuid() || grupo_ != ::getegid()))
      (void)::fchown(fd, dueno_, grupo_);
    if (fd >= 0 && ::fchmod(fd, modo_) != 0) Fallar(errno, destino_);
    archivo_->Close();
  } catch (CFileException* e) {
    e->m_strFileName = destino_;
    throw;
  }
}

void CEscrituraSegura::Confirmar() { ConfirmarJuntas({this}); }

void CEscrituraSegura::ConfirmarJuntas(
    const std::vector<CEscrituraSegura*>& escrituras) {
  for (CEscrituraSegura* e : escrituras) e->Preparar();
  // A termination signal waits until every target is in its final state.
  CSenalesRetenidas retenidas;
  // What each target held before, kept under a second name while later
  // targets are renamed; only needed when there is a later one.
  std::vector<CString> previos(escrituras.size());
  auto Soltar = [&](bool restaurar, size_t hechos) {
    for (size_t i = hechos; i-- > 0;) {
      CEscrituraSegura* e = escrituras[i];
      if (restaurar) {
        if (!previos[i].IsEmpty())
          ::rename(previos[i], e->Real());
        else
          ::unlink(e->Real());
      } else if (!previos[i].IsEmpty()) {
        ::unlink(previos[i]);
      }
    }
  };
  const bool varias = escrituras.size() > 1;
  for (size_t i = 0; i < escrituras.size(); ++i) {
    CEscrituraSegura* e = escrituras[i];
    int error = 0;
    if (varias && e->existia_) {
      // A second link to the old file, which the rename leaves in place; on
      // a file system without links the old file moves aside instead.
      CString& previo = previos[i];
      int fd = CrearFresco(e->Real(), "previo", &previo, nullptr);
      if (fd < 0 || ::close(fd) != 0 || ::unlink(previo) != 0 ||
          (::link(e->Real(), previo) != 0 && ::rename(e->Real(), previo) != 0))
        error = errno;
      if (error) previo.Empty();
    }
    if (!error && ::rename(e->temporal_, e->Real()) != 0) error = errno;
    if (error) {
      // This target still holds its old file, by one name or the other.
      if (!previos[i].IsEmpty()) {
        if (::link(previos[i], e->Real()) != 0 && errno != EEXIST)
          ::rename(previos[i], e->Real());
        ::unlink(previos[i]);
      }
      Soltar(true, i);
      Fallar(error, e->destino_);
    }
    e->confirmado_ = true;
    Desregistrar(&e->registro_);
  }
  Soltar(false, escrituras.size());
}

void CEscrituraSegura::Agregar(const std::string& bytes) {
  try {
    size_t hecho = 0;
    while (hecho < bytes.size()) {
      size_t trozo = std::min<size_t>(bytes.size() - hecho, 1u << 30);
      archivo_->Write(bytes.data() + hecho, static_cast<UINT>(trozo));
      hecho += trozo;
    }
  } catch (CFileException* e) {
    e->m_strFileName = destino_;
    throw;
  }
}

void CEscrituraSegura::Escribir(const CString& destino,
                                const std::string& bytes) {
  CEscrituraSegura escritura(destino);
  escritura.Agregar(bytes);
  escritura.Confirmar();
}

void CEscrituraSegura::QuitarTemporales() {
  for (std::atomic<const char*>& r : registrados)
    if (const char* ruta = r.load()) ::unlink(ruta);
}
