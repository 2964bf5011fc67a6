// Machine documents: the in-memory form of the host's machine files.
//
// A finite or pushdown automaton is held as a flat list of elements (states,
// then transitions; each transition owns its label). The documents read a
// machine file line by line through a chain of virtual loading steps and
// create the processor that writes the machine's textual definition.
//
// Internal to the library: nothing here is exported. Callers reach it through
// RecuperaDefinicion (tramora.h).
#ifndef TRAMORA_DOCS_DOCAUTOMATA_H_
#define TRAMORA_DOCS_DOCAUTOMATA_H_

#include "docs/listascompactas.h"
#include "docs/tablaporid.h"
#include "plataforma/archivo.h"
#include "plataforma/cadena.h"
#include "plataforma/listas.h"
#include "plataforma/reserva.h"
#include "plataforma/texto.h"

class CDocAutomata;
class CProcesador;
class CReglaPila;
class CComponente;
class CEstado;

// The empty-word mark, the single byte 0x80.
extern const char kPalabraVacia[];

// Document elements and pushdown rules, in the lists that hold them.
typedef CListaEnlazada<CComponente*> CListaComponentes;
typedef CListaEnlazada<CReglaPila*> CListaReglas;

// ---------------------------------------------------------------------------
// Shared string operations.

// The items joined in order with the separator between consecutive ones;
// "" for an empty list.
CString Unir(const CStringList& lista, const CString& separador);

// ---------------------------------------------------------------------------
// Elements. Told apart only by the virtual Es* queries.

// Base of states, transitions and labels. Every element takes its id from
// one counter shared by all documents, never reset; a loaded state gets the
// file's id instead.
class CComponente : public CObject {
 public:
  CComponente();
  ~CComponente() override;
  CComponente(const CComponente&) = delete;
  CComponente& operator=(const CComponente&) = delete;
  TRAMORA_RESERVADA

  int GetId() const { return id; }
  void SetId(int nuevo) { id = nuevo; }
  CDocAutomata* GetDocumento() const { return documento; }

  // The document the element belongs to (not owned).
  virtual void SetDocumento(CDocAutomata* doc);
  virtual bool EsEstado() const;
  virtual bool EsTransicion() const;
  virtual bool EsEtiqueta() const;

  // The id the next element will take.
  static int ProximoId();

 protected:
  int id;
  CDocAutomata* documento = nullptr;
};

class CEstado : public CComponente {
 public:
  CEstado();
  ~CEstado() override;
  bool EsEstado() const override;

  CString GetNombre() const { return nombre; }
  void SetNombre(const CString& n) { nombre = n; }
  bool EsInicial() const { return esInicial != 0; }
  void SetInicial(bool v) { esInicial = v ? 1 : 0; }
  bool EsFinal() const { return esFinal != 0; }
  void SetFinal(bool v) { esFinal = v ? 1 : 0; }

 protected:
  CString nombre;
  int esInicial = 0;
  int esFinal = 0;
};

class CEtiqueta;

// One arc. The states are referenced, the label owned.
class CTransicion : public CComponente {
 public:
  CTransicion();
  ~CTransicion() override;
  // Stores the document and passes it on to the label.
  void SetDocumento(CDocAutomata* doc) override;
  bool EsTransicion() const override;

  CEstado* GetOrigen() const { return origen; }
  void SetOrigen(CEstado* e) { origen = e; }
  CEstado* GetDestino() const { return destino; }
  void SetDestino(CEstado* e) { destino = e; }
  CEtiqueta* GetEtiqueta() const { return etiqueta; }
  // Takes ownership of e; a different label held before is destroyed. The
  // label joins the transition's document.
  void SetEtiqueta(CEtiqueta* e);

 protected:
  CEstado* origen = nullptr;   // null: the file names no loaded state
  CEstado* destino = nullptr;  // null: the file names no loaded state
  CEtiqueta* etiqueta = nullptr;
};

class CEtiqueta : public CComponente {
 public:
  CEtiqueta();
  ~CEtiqueta() override;
  bool EsEtiqueta() const override;
  virtual bool EsMultiple() const;
  // The label as the host shows it; "" here.
  virtual CString GetTexto() const;

 protected:
  // True when the owning document writes output (false without one).
  bool DocumentoEsTraductor() const;
};

// Label of a finite-automaton transition.
class CEtiquetaFinito : public CEtiqueta {
 public:
  CEtiquetaFinito();
  ~CEtiquetaFinito() override;
  // The symbols joined by ","; "€" for none. In a translator, then " | " and
  // the translation symbols concatenated and trimmed ("€" if that is empty).
  CString GetTexto() const override;

  void AgregarSimbolo(const CString& s) { listas_.Agregar(kSimbolos, s.Std()); }
  void AgregarTraduccion(const CString& s) {
    listas_.Agregar(kTraduccion, s.Std());
  }
  // The lists themselves (callers may read and change them in place).
  CStringList& GetSimbolos() { return listas_.Lista(kSimbolos); }
  CStringList& GetTraduccion() { return listas_.Lista(kTraduccion); }
  const CStringList& GetSimbolos() const { return listas_.Lista(kSimbolos); }
  const CStringList& GetTraduccion() const {
    return listas_.Lista(kTraduccion);
  }

  // The same read without building the lists: counts, and f(string_view)
  // for each symbol in order.
  int CantidadSimbolos() const { return listas_.Cantidad(kSimbolos); }
  int CantidadTraduccion() const { return listas_.Cantidad(kTraduccion); }
  template <class F>
  void ParaCadaSimbolo(F f) const {
    listas_.ParaCada(kSimbolos, f);
  }
  template <class F>
  void ParaCadaTraduccion(F f) const {
    listas_.ParaCada(kTraduccion, f);
  }

 protected:
  // The input symbols (none: the empty word) and the output symbols.
  enum { kSimbolos, kTraduccion };
  CListasCompactas<2> listas_;
};

// Label of a pushdown transition: its rules, owned.
class CEtiquetaPila : public CEtiqueta {
 public:
  CEtiquetaPila();
  ~CEtiquetaPila() override;
  bool EsMultiple() const override;  // more than one rule
  // One line per rule, joined by "\n": "entrada, tope | " then "€" for a
  // pop or the pushed symbols; in a translator " , " and the output ("€"
  // for none).
  CString GetTexto() const override;

  CListaReglas& GetReglas() { return reglas; }
  const CListaReglas& GetReglas() const { return reglas; }

 protected:
  CListaReglas reglas;
};

// ---------------------------------------------------------------------------
// Documents.

// The abstract document. Owns its elements and its processor. Loading runs
// Cargar: CargarEncabezado, then CargarCuerpo, which call the record steps;
// every step is virtual so that each machine kind reads its own layout.
class CDocAutomata {
 public:
  CDocAutomata();
  virtual ~CDocAutomata();
  CDocAutomata(const CDocAutomata&) = delete;
  CDocAutomata& operator=(const CDocAutomata&) = delete;

  // Loading steps, in this order of slots.
  virtual int CantidadEstados();
  virtual int CantidadTransiciones();
  virtual void CargarTransicion(CLectorLineas& lector);
  virtual void Cargar(CLectorLineas& lector);
  // A new processor bound to this document; the caller owns it.
  virtual CProcesador* CrearProcesador() = 0;
  virtual void CargarEncabezado(CLectorLineas& lector);
  virtual void CargarCuerpo(CLectorLineas& lector);
  virtual void CargarEstado(CLectorLineas& lector);
  virtual void CargarTransiciones(CLectorLineas& lector, int n);
  // Reads the label of a transition record, links the transition to its
  // states and label, appends it to the elements and returns the label
  // (still owned by the transition). Here: reads nothing, returns null.
  virtual CEtiqueta* CargarEtiqueta(int idOrigen, int idDestino, int cantidad,
                                    CTransicion* transicion,
                                    CLectorLineas& lector);

  // Replaces the processor by a new one and builds its definition.
  void GenerarDefinicion();
  CProcesador* GetProcesador() const { return procesador; }

  CListaComponentes& GetElementos() { return elementos; }
  CStringList& GetAlfabeto() { return alfabeto; }
  CStringList& GetAlfabetoTraduccion() { return alfabetoTraduccion; }
  CStringList& GetCintaEntrada() { return cintaEntrada; }
  bool EsTraductor() const { return esTraductor != 0; }
  void SetTraductor(bool v) { esTraductor = v ? 1 : 0; }

  // The first state flagged initial, in element order; null if none.
  CEstado* GetEstadoInicial();
  // The first state with this id, in element order; null if none.
  CEstado* GetEstado(int id);
  // Appends an element (taking ownership) and makes this its document.
  void AgregarElemento(CComponente* e);
  // How many states the element list holds while AgregarElemento is all
  // that has changed it; -1 once anything else has.
  int EstadosAgregados() const;

 protected:
  // Reads cantidad raw lines into lista, as far as the file holds them.
  void LeerLista(CLectorLineas& lector, int cantidad, CStringList* lista,
                 bool sinRepetir);
  // Links a transition to its label and keeps it; its states are linked a
  // few transitions later (at the latest when CargarTransiciones or Cargar
  // returns), their lookups fetched ahead meanwhile.
  void AgregarTransicion(CTransicion* t, int idOrigen, int idDestino,
                         CEtiqueta* etiqueta);
  // Links every transition still waiting for its states.
  void EnlazarPendientes();

  int cantidadEstados = -1;
  int cantidadTransiciones = -1;
  int tamanoAlfabeto = -1;
  int tamanoAlfabetoTraduccion = -1;
  int tamanoAlfabetoPila = -1;
  CListaComponentes elementos;  // owned
  CStringList alfabeto;
  CStringList alfabetoTraduccion;
  CStringList cintaEntrada;  // no file line fills it
  int esTraductor = 0;
  CProcesador* procesador = nullptr;  // owned

 private:
  // First state of each id, for GetEstado. Covers the first indexados_
  // elements; rebuilt when the list's length differs, and dropped once the
  // file is loaded.
  void ActualizarIndice();
  CTablaPorId<CEstado*> estadoPorId_;
  int indexados_ = 0;
  // The states AgregarElemento has appended, and the list's change count
  // after the last one it appended.
  int estadosAgregados_ = 0;
  unsigned long long cambiosAgregados_ = 0;
  struct CEnlacePendiente {
    CTransicion* transicion;
    int idOrigen, idDestino;
  };
  void Enlazar(const CEnlacePendiente& e);
  CColaAnticipada<CEnlacePendiente> enlacesPendientes_;
};

class CDocFinito : public CDocAutomata {
 public:
  CDocFinito();
  ~CDocFinito() override;
  CProcesador* CrearProcesador() override;
  // cantidad symbol lines, then the translation count and lines.
  CEtiqueta* CargarEtiqueta(int idOrigen, int idDestino, int cantidad,
                            CTransicion* transicion,
                            CLectorLineas& lector) override;
};

class CDocPila : public CDocAutomata {
 public:
  CDocPila();
  ~CDocPila() override;
  CProcesador* CrearProcesador() override;
  // The base header, then the stack-alphabet size and the initial symbol.
  void CargarEncabezado(CLectorLineas& lector) override;
  // The base body, then the stack alphabet without repetitions.
  void CargarCuerpo(CLectorLineas& lector) override;
  // cantidad rule lines.
  CEtiqueta* CargarEtiqueta(int idOrigen, int idDestino, int cantidad,
                            CTransicion* transicion,
                            CLectorLineas& lector) override;

  CStringList& GetAlfabetoPila() { return alfabetoPila; }
  CString GetSimboloInicialPila() const { return simboloInicialPila; }
  // When s is not in the stack alphabet yet, it replaces the current initial
  // symbol there (at the tail) and becomes the initial symbol. A symbol
  // already in the stack alphabet changes nothing.
  void SetSimboloInicialPila(const CString& s);
  // A new rule from a rule text; the caller owns it.
  CReglaPila* ParsearRegla(const CString& texto);

 protected:
  CStringList alfabetoPila;
  CString simboloInicialPila;
};

#endif  // TRAMORA_DOCS_DOCAUTOMATA_H_
