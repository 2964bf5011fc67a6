// The transition table of a Turing machine: text cells in rows and columns.
//
// One column per transition, one row per field of a transition. Rows and
// columns count from 0; an absent row or cell reads as the empty string.
// Internal to the library.
#ifndef TRAMORA_DOCS_TABLA_TABLA_H_
#define TRAMORA_DOCS_TABLA_TABLA_H_

#include <memory>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/listas.h"

// One row: a string list whose items are its cells, column 0 first.
//
// Cells are changed only through CFila's own operations: they keep an index
// for constant-time access to any cell and bump the modification count of
// the table the row belongs to. The list's own editing operations are hidden
// for that reason, and its element accessors give read-only references.
class CFila : public CStringList {
 public:
  explicit CFila(int n = 0);
  ~CFila() override;

  void AgregarCelda();
  // None when n is 0 or negative.
  void AgregarCeldas(int n);
  // A copy of cell i; "" when there is no cell i.
  CString GetCelda(int i) const { return Celda(i); }
  // Cell i in place (valid until the row changes); "" when there is none.
  const CString& Celda(int i) const;
  // Replaces cell i; nothing happens when there is no cell i.
  void SetCelda(int i, const CString& texto);
  void Vaciar();

  int CantidadCeldas() const { return static_cast<int>(celdas_.size()); }
  // Grows by one with every change to this row (or, for a row of a table,
  // to that table).
  unsigned long long GetModificaciones() const { return *modificaciones_; }

  // Read-only walking of the cells.
  const CString& GetAt(POSITION pos) const { return CStringList::GetAt(pos); }
  const CString& GetNext(POSITION& pos) const {
    return CStringList::GetNext(pos);
  }
  const CString& GetPrev(POSITION& pos) const {
    return CStringList::GetPrev(pos);
  }
  const CString& GetHead() const { return CStringList::GetHead(); }
  const CString& GetTail() const { return CStringList::GetTail(); }
  const_iterator begin() const { return CStringList::begin(); }
  const_iterator end() const { return CStringList::end(); }

 private:
  friend class CTabla;
  using CStringList::AddHead;
  using CStringList::AddTail;
  using CStringList::InsertAfter;
  using CStringList::InsertBefore;
  using CStringList::RemoveAll;
  using CStringList::RemoveAt;
  using CStringList::RemoveHead;
  using CStringList::RemoveTail;
  using CStringList::Serialize;
  using CStringList::SetAt;

  void Modificado() { ++*modificaciones_; }

  std::vector<POSITION> celdas_;  // position of each cell, in order
  unsigned long long propias_ = 0;
  // The count this row bumps: its own, or its table's once it is in one.
  unsigned long long* modificaciones_ = &propias_;
};

// The table. Invariant: every row holds CantidadColumnas() cells.
class CTabla {
 public:
  CTabla();
  ~CTabla();
  CTabla(const CTabla&) = delete;
  CTabla& operator=(const CTabla&) = delete;

  void AgregarFila();
  void AgregarFilas(int n);
  // A new row becomes row i (0 <= i <= CantidadFilas(); otherwise nothing).
  void InsertarFila(int i);
  void AgregarColumna();
  void AgregarColumnas(int n);
  // Row i, owned by the table; null when there is no row i.
  CFila* GetFila(int i) const;
  CString GetCelda(int fila, int columna) const { return Celda(fila, columna); }
  // The cell in place (valid until the table changes); "" when there is none.
  const CString& Celda(int fila, int columna) const;
  // Nothing happens when the row or the cell does not exist.
  void SetCelda(int fila, int columna, const CString& texto);
  int CantidadFilas() const { return static_cast<int>(filas_.size()); }
  int CantidadColumnas() const { return columnas_; }
  void Vaciar();

  // Grows by one with every change to the table, its rows or its cells
  // (through the table or through a row it holds), and never goes back.
  unsigned long long GetModificaciones() const { return modificaciones_; }

  // Trace dump, transposed: one line per column.
  void Mostrar() const;

 private:
  std::unique_ptr<CFila> NuevaFila();
  // Destroys every row.
  void LiberarFilas();

  std::vector<std::unique_ptr<CFila>> filas_;  // row 0 first
  int columnas_ = 0;
  unsigned long long modificaciones_ = 0;
};

#endif  // TRAMORA_DOCS_TABLA_TABLA_H_
