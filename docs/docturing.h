// The Turing-machine document: a transition table with one column per
// transition, named tapes, a final state and the submodules the machine
// calls. Internal to the library.
#ifndef TRAMORA_DOCS_DOCTURING_H_
#define TRAMORA_DOCS_DOCTURING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "docs/docautomata.h"
#include "docs/maquina.h"
#include "docs/tabla/tabla.h"
#include "plataforma/cadena.h"
#include "plataforma/listas.h"

// Positions of names in a vector of strings, found by hashing: an open
// addressing table of positions, so that a lookup touches one slot and the
// name itself. The vector is not owned; names are indexed by position and
// the vector may grow, but indexed names must not change.
class CIndiceNombres {
 public:
  explicit CIndiceNombres(const std::vector<CString>* nombres)
      : nombres_(nombres) {}
  CIndiceNombres(const CIndiceNombres&) = delete;
  CIndiceNombres& operator=(const CIndiceNombres&) = delete;

  // Position of the first indexed name equal to nombre, -1 when none.
  int Buscar(const CString& nombre) const;
  // Indexes the name at posicion unless an equal one is indexed already;
  // true when it was indexed.
  bool Indexar(int posicion);
  void Vaciar();

 private:
  // Eight bytes, so that big indexes stay in the cache: the hash's low half
  // tells most names apart before they are compared.
  struct Ranura {
    uint32_t hash = 0;
    int32_t posicion = -1;  // -1: free
  };
  // The slot of nombre, or the free slot where it would go.
  size_t Lugar(const CString& nombre, uint32_t hash) const;
  static uint32_t Hash(const CString& nombre) {
    return static_cast<uint32_t>(CStringHash()(nombre));
  }
  void Crecer();

  const std::vector<CString>* nombres_;
  std::vector<Ranura> ranuras_;  // size 0 or a power of two
  size_t usadas_ = 0;
};

// Raised (as a pointer, like every archive exception) by a Turing document
// whose file asks for a larger table than it allows.
class CTablaExcesiva : public CArchiveException {
 public:
  CTablaExcesiva(const CString& archivo, long long maximo);
  CString Mensaje() const override;

 private:
  long long maximo_;
};

// Table rows for T tapes: 0 the transition number (the column's index once
// loaded), 1 the current state, 2 .. T+1 one cell per tape, T+2 .. 3T+1 two
// cells per tape, 3T+2 the next state or a submodule reference ("@..."),
// 3T+3 .. 5T+3 further cells, kept as loaded.
class CDocTuring : public CDocAutomata {
 public:
  // The starting table: 8 rows, 1 column, "1" in row 0 and "e0" in row 1.
  CDocTuring();
  ~CDocTuring() override;

  // The distinct state names of the table (RecolectarEstados).
  int CantidadEstados() override;
  // The table's columns.
  int CantidadTransiciones() override;
  // One tab-separated transition line into a new column; fields past the
  // last row are dropped. Raises CTablaExcesiva* (an archive exception,
  // badSchema) instead when the table would pass its limit (see below).
  void CargarTransicion(CLectorLineas& lector) override;
  CProcesador* CrearProcesador() override;
  void CargarEncabezado(CLectorLineas& lector) override;
  void CargarCuerpo(CLectorLineas& lector) override;
  // Drops one line.
  void CargarEstado(CLectorLineas& lector) override;
  // n transition lines without a heading, as far as the file holds them.
  void CargarTransiciones(CLectorLineas& lector, int n) override;

  // The table has 5T+4 rows for T tapes and a column per transition, so a
  // file of a few kilobytes with thousands of both would ask for gigabytes.
  // A loaded table may hold celdasLibres cells, and past that
  // kCeldasPorByte cells for every byte read so far: memory stays in
  // proportion to the file. A real transition line has a field, and so at
  // least a byte, for each of its cells, so no true machine comes near.
  static long long celdasLibres;
  static constexpr int kCeldasPorByte = 8;

  CTabla& GetTabla() { return tabla; }
  CMaquina& GetMaquina() { return maquina; }
  CListaSubmodulos& GetSubmodulos() { return submodulos; }
  int CantidadCintas() const { return maquina.CantidadCintas(); }
  int CantidadColumnas() const { return tabla.CantidadColumnas(); }
  CString GetCelda(int fila, int columna) const {
    return tabla.GetCelda(fila, columna);
  }
  // The current state of the first transition.
  CString GetNombreEstadoInicial() const { return tabla.GetCelda(1, 0); }
  CString GetEstadoFinal() const { return estadoFinal; }
  void SetEstadoFinal(const CString& nombre) { estadoFinal = nombre; }
  // Appends a tape and inserts its three empty table rows.
  void AgregarCinta(const CString& nombre);
  // Appends a submodule, which reads its file now unless an earlier one read
  // the same file. Raises CSubmodulosExcesivos* past the machine's bound.
  void AgregarSubmodulo(const CString& nombre, const CString& archivo);
  // Appends the distinct trimmed names of rows 1 and 3T+2 to lista (none
  // that is empty or already there), drops the references ("@..."), and
  // sorts the whole list byte-wise ascending.
  void RecolectarEstados(CStringList& lista);
  // The comma split of a submodule call's state list, with the results of
  // RecuperarEstadosSubmodulos.
  int DividirReferencia(const CString& texto, CString& primero,
                        CString& segundo, CString& tercero);

  // The state numbering, as RecolectarEstados gives it, kept between calls
  // while the table and the number of tapes stay the same.
  // Position of the name in the list (exact match), -1 when absent.
  int PosicionDeEstado(const CString& nombre);
  // Name at a 0-based position; "" outside the list.
  CString NombreDeEstado(int posicion);

 private:
  struct Numeracion {
    bool valida = false;
    unsigned long long modificaciones = 0;
    int cintas = 0;
    std::vector<CString> nombres;
    CIndiceNombres posiciones{&nombres};
  };
  const Numeracion& Estados();
  // RecolectarEstados on a vector.
  void Recolectar(std::vector<CString>& nombres);

  int cantidadCintas = -1;
  CTabla tabla;
  CString estadoFinal;
  CMaquina maquina;
  CListaSubmodulos submodulos;  // owned
  // What each submodule file held when it was first read, and what the
  // machine may still make the library read.
  CLecturasSubmodulos lecturas;
  Numeracion numeracion_;
};

#endif  // TRAMORA_DOCS_DOCTURING_H_
