// The visual finite automaton: its model, drawable components, automatic
// layout, rendering, textual description and saving.
//
// CVisualAF owns its states and transitions and destroys them when it removes
// them or is destroyed; a transition owns its expression tree. Transitions
// name their states by id. Pointers returned by lookups are borrowed.
#ifndef TRAMORA_VISUALAF_VISUALAF_H_
#define TRAMORA_VISUALAF_VISUALAF_H_

#include <functional>
#include <memory>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/geometria.h"
#include "plataforma/listas.h"
#include "plataforma/reserva.h"

class CDC;
class CEscrituraSegura;
class PTreeToken;
struct AccesoPruebasVisual;

// A drawable part of an automaton. Holds no data.
class TRAMORA_API CVisualComponente : public CObject {
 public:
  CVisualComponente();
  ~CVisualComponente() override;
  TRAMORA_RESERVADA
  virtual int MinimoVertical() = 0;               // smallest y occupied
  virtual int MaximoVertical() = 0;               // largest y occupied
  virtual int MaximoHorizontal() = 0;             // largest x occupied
  virtual void DesplazarVertical(int delta) = 0;  // down by delta
  virtual void Draw(CDC* dc) = 0;
};

// A state: a circle of radius 15 centred at posicion (a second ring of
// radius 18 when final).
class TRAMORA_API CVisualEstado : public CVisualComponente {
 public:
  CVisualEstado();
  ~CVisualEstado() override;
  int MinimoVertical() override;
  int MaximoVertical() override;
  int MaximoHorizontal() override;
  void DesplazarVertical(int delta) override;
  void Draw(CDC* dc) override;

  int id;          // -1 until added
  CString nombre;  // a blank separates the drawn name from its subscript
  int esInicial;   // flag
  int esFinal;     // flag
  CPoint posicion;
  int ubicado;  // set once layout has placed the state; never cleared

 private:
  friend struct AccesoPruebasVisual;
  void DrawCuerpo(CDC* dc);
  void DrawTexto(CDC* dc);
  void DrawNombre(CDC* dc, CString texto);
  void DrawSubindice(CDC* dc, CString texto);
  void DrawFlecha(CDC* dc);
};

// A transition between two states, named by id, with its labels and route.
class TRAMORA_API CVisualTransicion : public CVisualComponente {
 public:
  CVisualTransicion();
  ~CVisualTransicion() override;
  int MinimoVertical() override;
  int MaximoVertical() override;
  int MaximoHorizontal() override;
  void DesplazarVertical(int delta) override;
  void Draw(CDC* dc) override;

  // Takes ownership of e and makes its text the only label. An expression
  // held before is not destroyed.
  void SetPTreeToken(PTreeToken* e);
  // The label as a tree, built from the labels (their alternation, each one
  // symbol) when there is none yet. Still owned by the transition.
  PTreeToken* GetPTreeToken();

  int id;
  int idOrigen;
  int idDestino;
  CStringList etiquetas;
  CPoint posicionDescriptor;  // top-left corner of the label text
  CPoint conectorOrigen;
  CPoint conectorDestino;  // the arrowhead's tip
  int esDirecta;           // flag: straight segment, else a Bezier curve
  CPoint bezierOrigen;
  CPoint bezierDestino;
  PTreeToken* expresion;  // owned; may be null

 protected:
  // The expression's text when there is one, else the labels joined by ", ".
  virtual CString GetTextoLabel();

 private:
  friend struct AccesoPruebasVisual;
  void DrawConectores(CDC* dc);
  void DrawCurva(CDC* dc);
  void DrawLineDirecta(CDC* dc);
  void DrawLineaCurva(CDC* dc);
  void DrawFlecha(CDC* dc);
  void DibujarFlecha(CDC* dc, CPoint desde, CPoint hasta);
  void DrawDescriptor(CDC* dc);
  double GetAlfa(CPoint desde, CPoint hasta);
  CPoint RotatePoint(CPoint p, double angulo);
  void RotateShape(CPoint* puntos, double angulo, CPoint origen, int cantidad);
};

class TRAMORA_API CVisualAF : public CObject {
 public:
  CVisualAF();
  CVisualAF(const CVisualAF&) = delete;
  CVisualAF& operator=(const CVisualAF&) = delete;
  ~CVisualAF() override;

  // Copy of the states (renumbered 0, 1, ...) and of the transitions' labels;
  // no alphabet, description, geometry or expression trees. Owned by the
  // caller.
  CVisualAF* Clonar();

  // Editing. Names are compared exactly; unknown names make edits do nothing.
  void AddEstado(CString nombre, int inicial, int final);
  void AddTransicion(CString origen, CString destino, CString etiqueta);
  // 1 done (the transition now owns e), 0 a state is missing (the caller
  // keeps e).
  int SetTransicion(CString origen, CString destino, PTreeToken* e);
  void AddCadena(CString simbolo);
  void EliminarEstado(CString nombre);
  void SetNormalizar();
  void AgregarAutomata(CVisualAF* otro);
  void AgregarAlfabeto(CVisualAF* otro);
  void AgregarEstados(CPtrList* estados);
  void AgregarTransiciones(CVisualAF* otro);

  // Queries: the first match in list order, or null / "".
  CVisualEstado* GetEstado(int id);
  CVisualEstado* GetEstado(CString nombre);
  CVisualEstado* GetEstadoInicial();
  CString GetNombreInicial();
  CString GetNombrePrimerFinal();
  CVisualTransicion* GetTransicion(CVisualEstado* origen,
                                   CVisualEstado* destino);
  CVisualTransicion* GetTransicion(CString origen, CString destino);
  void EstadosAnteriores(CVisualEstado* estado, CObList* lista);
  void EstadosPosteriores(CVisualEstado* estado, CObList* lista);
  CPtrList* GetEstados();       // live: CVisualEstado*
  CPtrList* GetTransiciones();  // live: CVisualTransicion*
  CStringList* GetAlfabeto();   // live
  CStringList* GetResultado();  // live: the last description's lines

  // Rounds half toward zero: 2.5 -> 2, 2.51 -> 3, -2.5 -> -2.
  static int Round(double x);

  // Layout: places the states, routes the transitions, shifts the drawing
  // below y = 0 and rebuilds the description.
  void Generar();
  // A second layout, by Graphviz's dot engine in memory, into the same
  // fields (one cubic per transition, fitted to Graphviz's route) and the
  // description. etiquetas, when given, holds the size of each transition's
  // label as the caller will draw it, in list order; else the label text in
  // Arial 15 is measured. 1 done; 0 when this build has no Graphviz, the
  // automaton is larger than the limits below (Graphviz would take minutes)
  // or Graphviz fails, and nothing changed.
  int GenerarGrafo(const CSize* etiquetas = nullptr);
  static const int kMaximoEstadosGrafo = 5000;
  static const int kMaximoTransicionesGrafo = 20000;
  static int GrafoDisponible();
  // The two layouts without the description, for callers that only need the
  // positions: the same positions as Generar and GenerarGrafo, and the held
  // description is dropped (it would no longer match). DisponerGrafo returns
  // as GenerarGrafo does, and on 0 nothing changed. The description is then
  // made on demand: EscribirDescripcion, or GrabarDescripcion to save it.
  void Disponer();
  int DisponerGrafo(const CSize* etiquetas = nullptr);
  // Rebuilds the description from the automaton as it stands, without a
  // layout (one that was read with its drawing, to be saved again).
  void EscribirDescripcion();
  // The same lines, each handed to linea as it is made; none is held.
  void EscribirDescripcion(const std::function<void(const CString&)>& linea);
  int MinimoVertical();
  int MinimoVerticalEstados();
  int MinimoVerticalTransiciones();
  int MaximoVertical();
  int MaximoVerticalEstados();
  int MaximoVerticalTransiciones();
  int MaximoHorizontal();
  int MaximoHorizontalEstados();
  int MaximoHorizontalTransiciones();
  void DesplazarVertical(int delta);
  void DesplazarVerticalEstados(int delta);
  void DesplazarVerticalTransiciones(int delta);

  // Rendering: every state, then every transition.
  void Draw(CDC* dc);

  // Description and saving.
  void Mostrar();
  // Writes the description lines, each followed by a line feed. Raises
  // CFileException* when the file cannot be written; the previous file of
  // that name is then left as it was.
  void Grabar(CString ruta);
  // The same lines into a write that the caller confirms, with the other
  // outputs of its job (CEscrituraSegura::ConfirmarJuntas).
  void Grabar(CEscrituraSegura* escritura);
  // Grabar's file, with the description made as it is written (the automaton
  // as it stands, nothing held), whatever GetResultado holds.
  void GrabarDescripcion(CString ruta);
  void GrabarDescripcion(CEscrituraSegura* escritura);
  // Asks the installed file chooser for a path (empty: none chosen) and
  // makes it end with the extension.
  static CString NombreArchivoDialogo(CString descripcion, CString extension);
  static CString NombreArchivoAutomataFinito();

 protected:
  CVisualTransicion* TransicionYaExiste(int idOrigen, int idDestino);

 private:
  friend struct AccesoPruebasVisual;
  struct Indices;

  void ClonarEstados(CVisualAF* copia);
  void ClonarTransiciones(CVisualAF* copia);
  void Add(CString linea);
  void EliminarTransiciones(int id);
  CVisualEstado* GetPrimerEstadoFinal();
  void Adyacentes(int id, CPtrList* lista);
  // Marks the lookup indexes stale, for edits made behind their back (the
  // drawing trims names in place).
  void InvalidarIndices();
  // Finds or creates the transition between two states.
  CVisualTransicion* TransicionEntre(CVisualEstado* origen,
                                     CVisualEstado* destino);

  void RecorrerEstados();
  void UbicarEstado(int id, int x, int y);
  CVisualEstado* GetEstadoEnPosicion(CPoint p);
  void RecorrerTransiciones();
  void RecorrerTransicion(CVisualTransicion* t);
  void RecorrerTransicionCurva(CVisualTransicion* t);
  void RecorrerTransicionAutoCurva(CVisualTransicion* t);
  void CalcularPuntosConexion(CVisualTransicion* t, CPoint& origen,
                              CPoint& destino);
  CPoint CalcularPuntoConexionDesdeHasta(CVisualTransicion* t, CPoint desde,
                                         CPoint hasta);
  void CalcularBeziers(CPoint a, CPoint b, CPoint* c1, CPoint* c2);
  void AjusteVertical();

  void DrawComponentes(CDC* dc, CPtrList* componentes);

  void EscribirAutomataVisual();

 public:
  int origenX;         // 50
  int origenY;         // 70
  int pasoHorizontal;  // 100
  int pasoVertical;    // 100

 protected:
  CPtrList estados;       // CVisualEstado*, owned, in order of addition
  CPtrList transiciones;  // CVisualTransicion*, owned, in order of creation
  CStringList alfabeto;   // each symbol once
  CStringList resultado;  // the last description's lines

 private:
  // Lookup indexes over the lists (names, ids, state pairs, successors);
  // rebuilt once a list has changed since they were built.
  std::unique_ptr<Indices> indices_;
};

// The size of a page that holds the whole drawing: the extents plus a margin
// for what reaches beyond the anchor points (the rings of final states, the
// label texts).
TRAMORA_API CSize TamanoDibujo(CVisualAF* af);

#endif  // TRAMORA_VISUALAF_VISUALAF_H_
