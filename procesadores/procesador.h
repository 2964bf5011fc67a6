// Machine processors: the writers of a machine's textual definition and the
// execution exchange with the host's engine.
//
// A processor is created by its document (CDocAutomata::CrearProcesador),
// bound to it for life and owned by it. The definition is a string list of
// entries, most of them one line ending in "\n", states numbered from 0.
//
// Internal to the library.
#ifndef TRAMORA_PROCESADORES_PROCESADOR_H_
#define TRAMORA_PROCESADORES_PROCESADOR_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "docs/docautomata.h"
#include "docs/tablaporid.h"
#include "plataforma/archivo.h"
#include "plataforma/cadena.h"
#include "plataforma/listas.h"

class CDocFinito;
class CDocPila;

class CProcesador {
 public:
  // documento: not owned; it must outlive the processor.
  explicit CProcesador(CDocAutomata* documento);
  virtual ~CProcesador();
  CProcesador(const CProcesador&) = delete;
  CProcesador& operator=(const CProcesador&) = delete;

  // Slots 0 to 12.
  // The output word of the last execution result.
  virtual CString GetSalida() = 0;
  // Header entries 2 to 16.
  virtual void EscribirEncabezado() = 0;
  // Alphabet, input tape, transitions, final states, translation alphabet.
  virtual void EscribirCuerpo();
  // "#FINALES:\n", then the index of each final state, ascending.
  virtual void EscribirFinales();
  // "#TRANSICIONES \n", then each transition in element order.
  virtual void EscribirTransiciones();
  virtual void EscribirTransicion(CTransicion* transicion) = 0;
  // The states in element order; the final ones through finales.
  virtual int ContarEstados(int& finales);
  // How many entries the transitions section will hold.
  virtual int ContarTransiciones() = 0;
  // indiceEstados[k] = id of the k-th state in element order.
  virtual void ArmarIndiceEstados();
  // Definition index of the first initial state, or -1.
  virtual int GetIndiceInicial();
  // Name of the state at a definition index; "" outside the table.
  virtual CString GetNombreEstado(int indice);
  // Reads the line after the result message (dropped) and the result list,
  // appended to the result list.
  virtual void ProcesarResultado();
  // Binds to a document: its lists (live) and its translator flag.
  virtual void Inicializar(CDocAutomata* doc);

  // Rebuilds the whole definition: "", the header, the sections.
  void ConstruirDefinicion();
  // While set (not owned), each entry goes to escritor as it is written
  // instead of into the definition, which then stays empty: a machine of
  // millions of transitions is written without holding its text. Null: back
  // to the list.
  using CEscritor = std::function<void(std::string_view)>;
  void SetEscritor(const CEscritor* escritor) { escritor_ = escritor; }
  CStringList& GetDefinicion() { return definicion; }
  CDocAutomata* GetDocumento() const { return documento; }

  // Execution exchange. A driver attaches the channels (not owned): entrada
  // a loading archive the engine's messages come from, salida a storing
  // archive towards the engine, resultado the list that receives results.
  // Null detaches. Without a channel the operations that need it do nothing.
  void SetCanales(CArchive* entrada, CArchive* salida, CStringList* resultado);
  CStringList* GetResultadoEjecucion() const { return resultadoEjecucion; }
  // Builds the definition, appends "EJECUTAR_MAQUINA\n" and sends the list
  // in the archive encoding of a string list. The argument has no effect.
  void Ejecutar(CString ignorado);
  // Reads one line; "RESULTADO_EJECUCION" hands over to ProcesarResultado,
  // anything else is ignored.
  void Recibir();
  // Each entry to the diagnostic trace ("%s").
  void VolcarDefinicion();

  // "%d" text of n.
  static CString EnteroATexto(int n);

 protected:
  // Shared writers and lookups.
  void Agregar(const CString& entrada) { AgregarTexto(entrada.Std()); }
  void AgregarTexto(std::string_view entrada);
  // prefijo + decimal(n) + "\n".
  void EscribirCuenta(const char* prefijo, int n);
  // "NO_TRADUCIR", "TOPE_PILA" with the given value, "DESAPILAR", "BLANCO".
  void EscribirMarcas(const CString& topePila);
  // Entries 2 to 16 of the finite and pushdown header.
  void EscribirEncabezadoAutomata(const char* tipo, const CString& topePila);
  void EscribirInicial();
  void EscribirAlfabeto();
  void EscribirCintaEntrada();
  void EscribirTraduccion();
  // First element (state or transition) with this id, or null. Indexed by
  // id; the index is rebuilt at each header and whenever the element list
  // has changed since, so removed elements are not handed out.
  CComponente* BuscarElemento(int id);
  // Smallest i < cantidadEstados with indiceEstados[i] == id, or -1.
  int IndiceDeEstado(int id);
  // Definition index of a state, -1 when there is none.
  int IndiceDe(const CEstado* estado);
  // Brings IndiceDe's table up to date with the element list.
  void IndexarEstados();
  // "€" for none; else the entries concatenated, then one blank.
  static CString ConcatenarSimbolos(const CStringList& lista);
  // Sizes indiceEstados to cantidadEstados (zeros) and drops the lookup
  // indexes, which are rebuilt on their next use.
  void PrepararIndiceEstados();
  // State of a definition index, or null.
  CEstado* EstadoEn(int indice);
  // Starts fetching what EstadoEn(indice) will look up.
  void AnticiparEstadoEn(int indice);
  // Empties the result list into a vector, in arrival order.
  std::vector<CString> ExtraerResultado();
  // Appends the lines to the result list, last line first.
  void DevolverInvertido(const std::vector<CString>& lineas);
  // The output word of the result lines: each line's field (as campo takes
  // it) put in front of the word, lines whose field is "€" skipped.
  CString PalabraDeSalida(CString (*campo)(const CString&));
  // The sum over the transitions, in element order, of their entries.
  int SumarTransiciones(int (*entradas)(CTransicion*));
  // The state name for a received index field (its leading digits).
  CString NombreDeCampo(const CString& campo);

  CArchive* archivoEntrada = nullptr;  // not owned
  CArchive* archivoSalida = nullptr;   // not owned
  CStringList definicion;
  CStringList* resultadoEjecucion = nullptr;  // not owned
  CDocAutomata* documento = nullptr;          // not owned
  CListaComponentes* elementos = nullptr;     // the document's, live
  CStringList* alfabeto = nullptr;            // the document's, live
  CStringList* alfabetoTraduccion = nullptr;  // the document's, live
  CStringList* cintaEntrada = nullptr;        // the document's, live
  int esTraductor = 0;
  std::vector<int> indiceEstados;  // definition index -> state id
  int cantidadEstados = 0;
  // The transition entry being built: kept from one to the next, so that
  // its buffer is allocated once.
  std::string entrada_;

 private:
  const CEscritor* escritor_ = nullptr;
  void IndexarElementos();
  // Builds IndiceDeEstado's table unless it is up to date.
  void IndexarIds();
  // How many states the element list holds: counted by the last
  // ContarEstados here when the list has not changed since, so that walks
  // over the states can stop at the last one.
  int EstadosEnLista();
  int estadosContados_ = 0;
  unsigned long long cambiosContados_ = kSinIndexar;
  // For each id of indiceEstados, the first element (state or transition)
  // that has it: the only ids looked up while writing. Others are searched
  // for in the list.
  CTablaPorId<CComponente*> elementoPorId_;
  // The element list's change count when indexed; kSinIndexar not yet.
  static constexpr unsigned long long kSinIndexar = ~0ULL;
  unsigned long long elementosIndexados_ = kSinIndexar;
  CTablaPorId<int> indicePorId_;
  bool indicesIndexados_ = false;
  // IndiceDeEstado of each state's id, by the state itself: a transition's
  // states are numbered without reading them. Built from indicePorId_ (then
  // released) over the element list of that change count; kSinIndexar
  // after each header.
  CTablaPorId<int, const CEstado*> indicePorEstado_;
  unsigned long long estadosIndexados_ = kSinIndexar;
};

class CProcesadorFinito : public CProcesador {
 public:
  explicit CProcesadorFinito(CDocFinito* documento);
  ~CProcesadorFinito() override;
  // The fourth fields of the result lines, in arrival order ("€" skipped).
  CString GetSalida() override;
  void EscribirEncabezado() override;
  // One entry per input symbol ("€" for none).
  void EscribirTransicion(CTransicion* transicion) override;
  int ContarTransiciones() override;
  // Rewrites each result line with state names, in reverse arrival order.
  void ProcesarResultado() override;

  // The four tab-separated fields of a result line, trimmed.
  static void SepararCampos(const CString& linea, CString campos[4]);
};

class CProcesadorPila : public CProcesador {
 public:
  explicit CProcesadorPila(CDocPila* documento);
  ~CProcesadorPila() override;
  // The sixth tokens of the result lines, in arrival order ("€" skipped).
  CString GetSalida() override;
  void EscribirEncabezado() override;
  // One entry per rule.
  void EscribirTransicion(CTransicion* transicion) override;
  int ContarTransiciones() override;
  // As the finite one, then the initial state's name as the last line.
  void ProcesarResultado() override;

  // The first six tokens of a result line (runs of tabs separate), trimmed.
  static void SepararCamposPila(const CString& linea, CString campos[6]);
};

#endif  // TRAMORA_PROCESADORES_PROCESADOR_H_
