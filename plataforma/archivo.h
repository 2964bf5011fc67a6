// Files, archives and the exceptions they raise.
//
// Errors are raised as the class library raises them: a pointer to a
// heap-allocated CFileException or CArchiveException, which the catcher
// releases with Delete():
//
//   try { CFile f(nombre, CFile::modeRead); ... }
//   catch (CFileException* e) { ...; e->Delete(); }
#ifndef TRAMORA_PLATAFORMA_ARCHIVO_H_
#define TRAMORA_PLATAFORMA_ARCHIVO_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"

class TRAMORA_API CException : public CObject {
 public:
  CException() = default;
  ~CException() override;
  // Releases an exception raised by pointer.
  virtual void Delete();
  // Copies a one-line description into the buffer; FALSE when there is none.
  virtual BOOL GetErrorMessage(char* buffer, UINT tamano,
                               UINT* ayuda = nullptr) const;
  virtual CString Mensaje() const;
};

class TRAMORA_API CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  explicit CFileException(int causa = none, long errorSO = -1,
                          const char* nombreArchivo = nullptr);
  ~CFileException() override;
  CString Mensaje() const override;
  // Cause from an errno value.
  static int CausaDeErrno(int errorSO);

  int m_cause;
  long m_lOsError;
  CString m_strFileName;
};

class TRAMORA_API CArchiveException : public CException {
 public:
  enum {
    none,
    genericException,
    readOnly,
    endOfFile,
    writeOnly,
    badIndex,
    badClass,
    badSchema,
    bufferFull
  };
  explicit CArchiveException(int causa = none,
                             const char* nombreArchivo = nullptr);
  ~CArchiveException() override;
  CString Mensaje() const override;

  int m_cause;
  CString m_strFileName;
};

// A file on a descriptor. Opened by name, or attached to a descriptor that
// the caller already has (a pipe end, say).
class TRAMORA_API CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  // Opens or raises CFileException*.
  CFile(const char* nombre, UINT modo);
  // Attaches to an open descriptor; the file closes it when it is closed
  // only if cerrarAlFinal is true.
  explicit CFile(int descriptor, bool cerrarAlFinal = false);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  ~CFile() override;

  // Opens; reports failure through the result (and e, when given).
  virtual BOOL Open(const char* nombre, UINT modo, CFileException* e = nullptr);
  virtual UINT Read(void* buffer, UINT cantidad);
  virtual void Write(const void* buffer, UINT cantidad);
  virtual void Flush();
  virtual void Close();
  // Closes without raising.
  virtual void Abort();
  virtual ULONGLONG Seek(LONGLONG desplazamiento, UINT desde);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  CString GetFilePath() const { return ruta_; }
  void SetFilePath(const CString& ruta) { ruta_ = ruta; }
  CString GetFileName() const;
  BOOL EstaAbierto() const { return descriptor_ >= 0; }
  int GetDescriptor() const { return descriptor_; }

 private:
  int descriptor_ = -1;
  bool cerrarAlFinal_ = false;
  CString ruta_;
};

// A file read from bytes held in memory, under a name for messages.
class TRAMORA_API CArchivoEnMemoria : public CFile {
 public:
  CArchivoEnMemoria(std::string bytes, const CString& nombre);
  UINT Read(void* buffer, UINT cantidad) override;
  void Write(const void* buffer, UINT cantidad) override;
  ULONGLONG Seek(LONGLONG desplazamiento, UINT desde) override;
  ULONGLONG GetLength() const override { return bytes_.size(); }
  ULONGLONG GetPosition() const override { return posicion_; }

 private:
  std::string bytes_;
  size_t posicion_ = 0;
};

// A buffered stream over a CFile, either loading (reading) or storing
// (writing). Reading past the end raises CArchiveException::endOfFile,
// except for ReadString, which reports the end through its result.
class TRAMORA_API CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* archivo, UINT modo, int tamanoBuffer = 4096,
           void* buffer = nullptr);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  // A storing archive still open is flushed (errors are swallowed here).
  ~CArchive();

  BOOL IsLoading() const { return cargando_; }
  BOOL IsStoring() const { return !cargando_; }
  CFile* GetFile() const { return archivo_; }

  // One text line: the bytes up to the next line feed, without it and
  // without a carriage return directly before it. FALSE (and an empty line)
  // at the end of the file; a last line without a line feed is still a line.
  BOOL ReadString(CString& linea);
  // Exactly the bytes given, nothing added.
  void WriteString(const char* texto);
  void WriteString(const CString& texto);

  UINT Read(void* buffer, UINT cantidad);
  void Write(const void* buffer, UINT cantidad);
  void Flush();
  void Close();
  void Abort();

  // Counts and string lengths in the class library's archive encoding.
  void WriteCount(ULONGLONG cantidad);
  ULONGLONG ReadCount();
  void WriteStringLength(ULONGLONG longitud);
  ULONGLONG ReadStringLength(bool& unicode);

  CArchive& operator<<(BYTE v);
  CArchive& operator<<(WORD v);
  CArchive& operator<<(DWORD v);
  CArchive& operator<<(int v);
  CArchive& operator<<(ULONGLONG v);
  CArchive& operator<<(const CString& s);
  CArchive& operator>>(BYTE& v);
  CArchive& operator>>(WORD& v);
  CArchive& operator>>(DWORD& v);
  CArchive& operator>>(int& v);
  CArchive& operator>>(ULONGLONG& v);
  CArchive& operator>>(CString& s);

 private:
  bool LlenarBuffer();  // false at end of file
  void LeerExacto(void* destino, size_t cantidad);
  void FallaFinDeArchivo() const;
  void ExigirCarga() const;
  void ExigirAlmacenamiento() const;

  CFile* archivo_;
  bool cargando_;
  bool cerrado_ = false;
  std::vector<char> buffer_;
  size_t inicio_ = 0;  // next unread byte (loading)
  size_t fin_ = 0;     // end of valid bytes (loading) / of pending (storing)
  // The line ReadString gathers, kept so that its buffer serves line after
  // line.
  std::string linea_;
};

#endif  // TRAMORA_PLATAFORMA_ARCHIVO_H_
