// Files replaced only once complete. This file's external interface is
// CEscrituraSegura, declared in plataforma/escritura.h (internal).
#include "plataforma/escritura.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

[[noreturn]] void Fallar(int error, const CString& destino) {
  throw new CFileException(CFileException::CausaDeErrno(error), error, destino);
}

}  // namespace

CEscrituraSegura::CEscrituraSegura(const CString& destino) : destino_(destino) {
  if (destino.IsEmpty()) Fallar(ENOENT, destino);
  // A file that a plain creation could not truncate is not replaced either.
  if (::faccessat(AT_FDCWD, destino, F_OK, AT_EACCESS) == 0 &&
      ::faccessat(AT_FDCWD, destino, W_OK, AT_EACCESS) != 0)
    Fallar(errno, destino);
  // A link is written through: the file it names is replaced, the link
  // stays.
  struct stat st;
  if (::lstat(destino, &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(destino, nullptr)) {
      real_ = real;
      ::free(real);
    }
  }
  const CString& lugar = Real();
  // A name of its own beside the target, so that the rename stays within
  // one file system. The mode is the one a plain creation would give.
  for (int intento = 0;; ++intento) {
    CString nombre;
    nombre.Format("%s.%ld.%d.tmp", lugar.GetString(),
                  static_cast<long>(::getpid()), intento);
    int fd = ::open(nombre, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporal_ = nombre;
      archivo_.reset(new CFile(fd, true));
      return;
    }
    if (errno != EEXIST || intento >= 1000) Fallar(errno, destino);
  }
}

CEscrituraSegura::~CEscrituraSegura() {
  if (confirmado_) return;
  archivo_->Abort();
  if (!temporal_.IsEmpty()) ::unlink(temporal_);
}

void CEscrituraSegura::Confirmar() {
  try {
    archivo_->Flush();
    archivo_->Close();
  } catch (CFileException* e) {
    e->m_strFileName = destino_;
    throw;
  }
  // Keep the permissions of a file that is being replaced.
  struct stat st;
  if (::stat(Real(), &st) == 0 && S_ISREG(st.st_mode))
    ::chmod(temporal_, st.st_mode & 07777);
  if (::rename(temporal_, Real()) != 0) Fallar(errno, destino_);
  confirmado_ = true;
}

void CEscrituraSegura::Escribir(const CString& destino,
                                const std::string& bytes) {
  CEscrituraSegura escritura(destino);
  try {
    size_t hecho = 0;
    while (hecho < bytes.size()) {
      size_t trozo = std::min<size_t>(bytes.size() - hecho, 1u << 30);
      escritura.Archivo()->Write(bytes.data() + hecho,
                                 static_cast<UINT>(trozo));
      hecho += trozo;
    }
  } catch (CFileException* e) {
    e->m_strFileName = destino;
    throw;
  }
  escritura.Confirmar();
}
