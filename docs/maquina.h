// Parts of machine documents that are not elements: the rules of a pushdown
// label (and, further down, the tape set and the submodules of a Turing
// machine).
//
// Internal to the library.
#ifndef TRAMORA_DOCS_MAQUINA_H_
#define TRAMORA_DOCS_MAQUINA_H_

#include <map>
#include <memory>
#include <utility>

#include "docs/listascompactas.h"
#include "plataforma/archivo.h"
#include "plataforma/cadena.h"
#include "plataforma/listas.h"
#include "plataforma/reserva.h"

// One pushdown rule: read entrada with tope on the stack, pop it, push apilar
// (nothing when desapilar is set) and write salida. Owned by its label.
class CReglaPila : public CObject {
 public:
  CReglaPila();
  ~CReglaPila() override;
  CReglaPila(const CReglaPila&) = delete;
  CReglaPila& operator=(const CReglaPila&) = delete;
  TRAMORA_RESERVADA

  CString GetEntrada() const { return partes_.Primero(kEntrada); }
  void SetEntrada(const CString& s) { partes_.Fijar(kEntrada, s.Std()); }
  CString GetTope() const { return partes_.Primero(kTope); }
  void SetTope(const CString& s) { partes_.Fijar(kTope, s.Std()); }
  bool EsDesapilar() const { return desapilar != 0; }
  void SetDesapilar(bool v) { desapilar = v ? 1 : 0; }
  bool EsTraductor() const { return traductor != 0; }
  void SetTraductor(bool v) { traductor = v ? 1 : 0; }
  // The lists themselves (callers may read and change them in place).
  CStringList& GetApilar() { return partes_.Lista(kApilar); }
  const CStringList& GetApilar() const { return partes_.Lista(kApilar); }
  CStringList& GetSalida() { return partes_.Lista(kSalida); }
  const CStringList& GetSalida() const { return partes_.Lista(kSalida); }

  // The same read and written without building the lists.
  void AgregarApilar(const CString& s) { partes_.Agregar(kApilar, s.Std()); }
  void AgregarSalida(const CString& s) { partes_.Agregar(kSalida, s.Std()); }
  int CantidadApilar() const { return partes_.Cantidad(kApilar); }
  int CantidadSalida() const { return partes_.Cantidad(kSalida); }
  // f(string_view) for each symbol in order.
  template <class F>
  void ParaCadaApilar(F f) const {
    partes_.ParaCada(kApilar, f);
  }
  template <class F>
  void ParaCadaSalida(F f) const {
    partes_.ParaCada(kSalida, f);
  }

 protected:
  int desapilar = 0;  // pop only: apilar stays empty
  int traductor = 0;  // the document's translator flag when built
  // entrada and tope (one string each, none until set), apilar and salida.
  enum { kEntrada, kTope, kApilar, kSalida };
  CListasCompactas<4> partes_;
};

// ---------------------------------------------------------------------------
// Tapes and submodules of the Turing machine follow.

class CCinta;
typedef CListaEnlazada<CCinta*> CListaCintas;

// The tapes of a Turing machine, in the order they were added. Owns them.
class CMaquina {
 public:
  CMaquina();
  ~CMaquina();
  CMaquina(const CMaquina&) = delete;
  CMaquina& operator=(const CMaquina&) = delete;

  // Appends a new empty tape with its head on cell 0.
  void AgregarCinta(const CString& nombre);
  int CantidadCintas() const { return cintas.GetCount(); }
  // The tapes themselves (owned by the machine).
  CListaCintas& GetCintas() { return cintas; }
  const CListaCintas& GetCintas() const { return cintas; }
  // The first tape with exactly this name; null if none.
  CCinta* BuscarCinta(const CString& nombre) const;

 private:
  CListaCintas cintas;  // owned
};

class CLecturasSubmodulos;

// A machine file that a Turing machine calls. On construction it scans the
// file once and learns the machine's kind and tapes from its lines; nothing
// else of the file is kept.
//
// A path that cannot be opened, or that is not a regular file (a directory,
// a device, a pipe), leaves the submodule without a reading: kind 0, no
// tapes. Such paths are never read, so loading cannot block on them.
class CSubmodulo : public CObject {
 public:
  // What a submodule learns from its file. Submodules of one file share one
  // reading, so that a file named many times is read and held once.
  struct Lectura {
    int cantidadCintas = 0;
    CStringList cintas;
    int tipo = 0;
  };

  // Reads the file, within the bound of one machine.
  CSubmodulo(const CString& nombre, const CString& archivo);
  // Reads the file, or takes what an earlier submodule of the same machine
  // read of it; what is read counts against the machine's bound.
  CSubmodulo(const CString& nombre, const CString& archivo,
             CLecturasSubmodulos* lecturas);
  ~CSubmodulo() override;
  CSubmodulo(const CSubmodulo&) = delete;
  CSubmodulo& operator=(const CSubmodulo&) = delete;

  CString GetNombre() const { return nombre; }
  CString GetArchivo() const { return archivo; }
  // 0 Turing machine, 1 pushdown automaton, 2 finite automaton.
  int GetTipo() const { return lectura->tipo; }
  int GetCantidadCintas() const { return lectura->cantidadCintas; }
  const CStringList& GetCintas() const { return lectura->cintas; }
  const std::shared_ptr<const Lectura>& GetLectura() const { return lectura; }
  // "M\xE1quina de Turing", "A. de Pila", "A. finito"; "" for another kind.
  CString GetTipoTexto() const;

 private:
  std::shared_ptr<const Lectura> lectura;  // never null
  CString nombre;
  CString archivo;
};

// The readings of one machine's submodule files, by file identity (device
// and inode, so that every spelling of a path and every link of a file is
// read once), and what the machine may still make the library read.
//
// The scan reads a file's lines one at a time and keeps only the kind, the
// tape count and the tape names; it stops once it has them, and reads the
// file a second time only when the tape count comes after the tape names.
// All the files of one machine may make it read bytesPorMaquina bytes, a
// kept tape name counting kBytesPorCinta bytes more; a machine that asks for
// more raises CSubmodulosExcesivos*.
class CLecturasSubmodulos {
 public:
  static long long bytesPorMaquina;
  static constexpr int kBytesPorCinta = 64;

  CLecturasSubmodulos();
  CLecturasSubmodulos(const CLecturasSubmodulos&) = delete;
  CLecturasSubmodulos& operator=(const CLecturasSubmodulos&) = delete;

  // What the file at the path holds, read now or earlier.
  std::shared_ptr<const CSubmodulo::Lectura> Leer(const CString& archivo);
  long long Restantes() const { return restantes_; }

 private:
  std::map<std::pair<unsigned long long, unsigned long long>,
           std::shared_ptr<const CSubmodulo::Lectura>>
      leidas_;
  std::shared_ptr<const CSubmodulo::Lectura> vacia_;
  long long restantes_;
};

// Raised (as a pointer, like every archive exception) when a machine's
// submodule files would make the library read more than its bound.
class CSubmodulosExcesivos : public CArchiveException {
 public:
  CSubmodulosExcesivos(const CString& archivo, long long maximo);
  CString Mensaje() const override;

 private:
  long long maximo_;
};

typedef CListaEnlazada<CSubmodulo*> CListaSubmodulos;

#endif  // TRAMORA_DOCS_MAQUINA_H_
