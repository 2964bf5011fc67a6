// Replacing files only once their new contents are complete: the one safe
// file writer of the library and of its hosts.
//
// CEscrituraSegura creates a fresh file beside the target; the caller writes
// through Archivo() and then calls Confirmar(), which renames it over the
// target. Until then the target is untouched; a write that is abandoned (an
// exception, no Confirmar) removes the fresh file.
//
// Only a regular file is replaced (or a new one created): a target that is a
// folder, a device, a pipe or a socket is refused, so that writing never
// turns /dev/null or a FIFO into a plain file. A replaced file keeps its
// permission bits and, where the process may set them, its owner and group;
// the fresh file is private until then. A target that is a symbolic link is
// written through: the file it names is replaced, the link stays.
//
// Failures raise CFileException* naming the target (as given): a target
// that cannot be replaced when the write begins, a full disk or a file-size
// limit while writing, a failed rename.
#ifndef TRAMORA_PLATAFORMA_ESCRITURA_H_
#define TRAMORA_PLATAFORMA_ESCRITURA_H_

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "plataforma/archivo.h"
#include "plataforma/cadena.h"
#include "plataforma/exportar.h"

class TRAMORA_API CEscrituraSegura {
 public:
  explicit CEscrituraSegura(const CString& destino);
  CEscrituraSegura(const CEscrituraSegura&) = delete;
  CEscrituraSegura& operator=(const CEscrituraSegura&) = delete;
  // Removes the fresh file unless it was confirmed.
  ~CEscrituraSegura();

  CFile* Archivo() { return archivo_.get(); }
  // Writes the bytes to the fresh file.
  void Agregar(const std::string& bytes);
  const CString& Destino() const { return destino_; }
  // Flushes and closes the fresh file and renames it over the target.
  void Confirmar();

  // The outputs of one job, committed together or not at all: every fresh
  // file is flushed and every target checked before the first rename, and
  // when a later rename still fails the targets already renamed get their
  // previous contents back (or are removed when they did not exist).
  static void ConfirmarJuntas(const std::vector<CEscrituraSegura*>& escrituras);

  // The whole job for bytes already at hand.
  static void Escribir(const CString& destino, const std::string& bytes);

  // Removes the fresh files of every write in progress. Safe to call from a
  // signal handler: a host that ends on SIGTERM, SIGINT or SIGHUP calls it
  // there, so that no temporary file outlives the process.
  static void QuitarTemporales();

 private:
  // The file that is replaced: the target, or the file its link names.
  const CString& Real() const { return real_.IsEmpty() ? destino_ : real_; }
  // Flushes and closes the fresh file and gives it the target's mode and
  // owner; raises when the target can no longer be replaced.
  void Preparar();

  CString destino_;
  CString real_;
  CString temporal_;
  std::unique_ptr<CFile> archivo_;
  bool existia_ = false;  // the target was a regular file when checked
  mode_t modo_ = 0;       // the fresh file's final permission bits
  uid_t dueno_ = 0;
  gid_t grupo_ = 0;
  int registro_ = -1;  // slot of temporal_ among the writes in progress
  bool confirmado_ = false;
};

#endif  // TRAMORA_PLATAFORMA_ESCRITURA_H_
