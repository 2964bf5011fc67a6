// Parts of machine documents that are not elements: the rules of a pushdown
// label (and, further down, the tape set and the submodules of a Turing
// machine).
//
// Internal to the library.
#ifndef TRAMORA_DOCS_MAQUINA_H_
#define TRAMORA_DOCS_MAQUINA_H_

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

#endif  // TRAMORA_DOCS_MAQUINA_H_
