// Parts of machine documents that are not elements: the rules of a pushdown
// label (and, further down, the tape set and the submodules of a Turing
// machine).
//
// Internal to the library.
#ifndef TRAMORA_DOCS_MAQUINA_H_
#define TRAMORA_DOCS_MAQUINA_H_

#include <memory>

#include "plataforma/cadena.h"
#include "plataforma/listas.h"

// One pushdown rule: read entrada with tope on the stack, pop it, push apilar
// (nothing when desapilar is set) and write salida. Owned by its label.
class CReglaPila : public CObject {
 public:
  CReglaPila();
  ~CReglaPila() override;
  CReglaPila(const CReglaPila&) = delete;
  CReglaPila& operator=(const CReglaPila&) = delete;

  CString GetEntrada() const { return entrada; }
  void SetEntrada(const CString& s) { entrada = s; }
  CString GetTope() const { return tope; }
  void SetTope(const CString& s) { tope = s; }
  bool EsDesapilar() const { return desapilar != 0; }
  void SetDesapilar(bool v) { desapilar = v ? 1 : 0; }
  bool EsTraductor() const { return traductor != 0; }
  void SetTraductor(bool v) { traductor = v ? 1 : 0; }
  CStringList& GetApilar() { return apilar; }
  const CStringList& GetApilar() const { return apilar; }
  CStringList& GetSalida() { return salida; }
  const CStringList& GetSalida() const { return salida; }

 protected:
  CString entrada;
  CString tope;
  int desapilar = 0;  // pop only: apilar stays empty
  int traductor = 0;  // the document's translator flag when built
  CStringList apilar;
  CStringList salida;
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

// A machine file that a Turing machine calls. On construction it reads the
// file once and learns the machine's kind and tapes from its lines.
//
// A path that cannot be opened, or that is not a regular file (a directory,
// a device, a pipe), leaves the submodule with no lines: kind 0, no tapes.
// Such paths are never read, so loading cannot block on them.
class CSubmodulo : public CObject {
 public:
  // What a submodule learns from its file. Submodules of one path may share
  // one reading, so that a file named many times is held once.
  struct Lectura {
    int cantidadCintas = 0;
    CStringList cintas;
    CStringList lineas;  // every line of the file, as read
    int tipo = 0;
  };

  // Reads the file.
  CSubmodulo(const CString& nombre, const CString& archivo);
  // Takes what another submodule read from the same path.
  CSubmodulo(const CString& nombre, const CString& archivo,
             std::shared_ptr<const Lectura> leida);
  ~CSubmodulo() override;
  CSubmodulo(const CSubmodulo&) = delete;
  CSubmodulo& operator=(const CSubmodulo&) = delete;

  CString GetNombre() const { return nombre; }
  CString GetArchivo() const { return archivo; }
  // 0 Turing machine, 1 pushdown automaton, 2 finite automaton.
  int GetTipo() const { return lectura->tipo; }
  int GetCantidadCintas() const { return lectura->cantidadCintas; }
  const CStringList& GetCintas() const { return lectura->cintas; }
  const CStringList& GetLineas() const { return lectura->lineas; }
  const std::shared_ptr<const Lectura>& GetLectura() const { return lectura; }
  // "M\xE1quina de Turing", "A. de Pila", "A. finito"; "" for another kind.
  CString GetTipoTexto() const;

 private:
  static std::shared_ptr<const Lectura> Leer(const CString& archivo);

  std::shared_ptr<const Lectura> lectura;  // never null
  CString nombre;
  CString archivo;
};

typedef CListaEnlazada<CSubmodulo*> CListaSubmodulos;

#endif  // TRAMORA_DOCS_MAQUINA_H_
