// Replacing a file only once its new contents are complete.
//
// CEscrituraSegura creates a fresh file beside the target; the caller writes
// through Archivo() and then calls Confirmar(), which renames it over the
// target. Until then the target is untouched; a write that is abandoned (an
// exception, no Confirmar) removes the fresh file. Failures raise
// CFileException* naming the target; so does an existing target that is not
// writable. A target that is a symbolic link is written through: the file it
// names is replaced. Internal to the library.
#ifndef TRAMORA_PLATAFORMA_ESCRITURA_H_
#define TRAMORA_PLATAFORMA_ESCRITURA_H_

#include <memory>
#include <string>

#include "plataforma/archivo.h"
#include "plataforma/cadena.h"

class CEscrituraSegura {
 public:
  explicit CEscrituraSegura(const CString& destino);
  CEscrituraSegura(const CEscrituraSegura&) = delete;
  CEscrituraSegura& operator=(const CEscrituraSegura&) = delete;
  // Removes the fresh file unless it was confirmed.
  ~CEscrituraSegura();

  CFile* Archivo() { return archivo_.get(); }
  // Flushes and closes the fresh file and renames it over the target.
  void Confirmar();

  // The whole job for bytes already at hand.
  static void Escribir(const CString& destino, const std::string& bytes);

 private:
  // The file that is replaced: the target, or the file its link names.
  const CString& Real() const { return real_.IsEmpty() ? destino_ : real_; }

  CString destino_;
  CString real_;
  CString temporal_;
  std::unique_ptr<CFile> archivo_;
  bool confirmado_ = false;
};

#endif  // TRAMORA_PLATAFORMA_ESCRITURA_H_
