// The writer of a Turing machine's textual definition. Internal to the
// library.
#ifndef TRAMORA_PROCESADORES_PROCESADORTURING_H_
#define TRAMORA_PROCESADORES_PROCESADORTURING_H_

#include "docs/docturing.h"
#include "procesadores/procesador.h"

class CCinta;

// States are numbered by their position in the document's sorted list of
// state names; transitions come from the table's columns, and submodule
// calls in a target cell are rewritten with state numbers.
class CProcesadorTuring : public CProcesador {
 public:
  // documento: not owned; it must outlive the processor.
  explicit CProcesadorTuring(CDocTuring* documento);
  ~CProcesadorTuring() override;

  // Always "".
  CString GetSalida() override;
  void EscribirEncabezado() override;
  // Alphabet, tapes, transitions, final state, translation, submodules.
  void EscribirCuerpo() override;
  // "#FINALES:\n", then the final state's index (-1 when it is no state).
  void EscribirFinales() override;
  // One entry per table column.
  void EscribirTransiciones() override;
  // Nothing: the transitions come from the table.
  void EscribirTransicion(CTransicion* transicion) override;
  // The state names; finales is 1 when there is a final state's name.
  int ContarEstados(int& finales) override;
  int ContarTransiciones() override;
  // indiceEstados[i] = i.
  void ArmarIndiceEstados() override;
  int GetIndiceInicial() override;
  // The n-th state name counting from 1; "" for n outside 1 .. states.
  CString GetNombreEstado(int n) override;
  // The base steps, then every result line rewritten, in reverse order.
  void ProcesarResultado() override;
  // The base binding, then the document's submodules. doc must be the
  // CDocTuring this processor was built for.
  void Inicializar(CDocAutomata* doc) override;

  // Position of the name among the state names, -1 when absent.
  int IndiceDeNombre(const CString& nombre);
  // The target field of column c's entry, then "\t": a rewritten call for
  // a cell beginning with "@", else the index of the state in row filas-1
  // ("" when it is no state).
  CString TraducirDestino(int c, int filas, const CString& texto);
  // "@M(a,b,c,(x))" with the names replaced by their indices; a cell
  // without both opening parentheses comes back unchanged.
  CString TraducirLlamada(const CString& texto);
  void EscribirCintas();
  void EscribirCinta(const CCinta* cinta);
  // "#MODULOS\n", then name "\t" path per submodule, without line feeds.
  void EscribirModulos();
  // "first\tmiddle\tlast" with the indices at both ends made names, or the
  // final-state line; a line without a tab comes back unchanged.
  CString TraducirLineaResultado(const CString& linea);

 private:
  CDocTuring* turing = nullptr;         // the bound document, not owned
  CListaSubmodulos* modulos = nullptr;  // the document's, not owned
};

#endif  // TRAMORA_PROCESADORES_PROCESADORTURING_H_
