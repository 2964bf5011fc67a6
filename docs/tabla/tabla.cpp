// The Turing transition table's cells. This file's external interface is
// docs/tabla/tabla.h (internal).
#include "docs/tabla/tabla.h"

#include <algorithm>

#include "plataforma/traza.h"

// Stores text cells in rows, each a string list paired with a vector of list positions, so a cell
// is reached by index without walking the list. Code that adds or removes cells must change both
// together. Edits through a row bump a counter reached by pointer: the row's own at first, its
// table's once NuevaFila has redirected it.
CFila::CFila(int n) { AgregarCeldas(n); }

CFila::~CFila() = default;

void CFila::AgregarCelda() {
  celdas_.push_back(CStringList::AddTail(CString()));
  Modificado();
}

void CFila::AgregarCeldas(int n) {
  for (int i = 0; i < n; ++i) AgregarCelda();
}

namespace {
// Returned by reference for absent cells, so it must outlive every call.
const CString kVacia;
}  // namespace

const CString& CFila::Celda(int i) const {
  if (i < 0 || i >= CantidadCeldas()) return kVacia;
  return CStringList::GetAt(celdas_[static_cast<size_t>(i)]);
}

void CFila::SetCelda(int i, const CString& texto) {
  if (i < 0 || i >= CantidadCeldas()) return;
  CStringList::SetAt(celdas_[static_cast<size_t>(i)], texto);
  Modificado();
}

void CFila::Vaciar() {
  CStringList::RemoveAll();
  celdas_.clear();
  Modificado();
}

CTabla::CTabla() = default;

CTabla::~CTabla() { LiberarFilas(); }

void CTabla::LiberarFilas() {
  // Cells are made column by column (AgregarColumnas walks the rows for each
  // one); freeing them in the reverse order, rather than row by row, keeps
  // the release of a big table from jumping across the whole heap.
  int mas = 0;
  for (const auto& fila : filas_) mas = std::max(mas, fila->CantidadCeldas());
  for (int c = mas; c > 0; --c) {
    for (auto it = filas_.rbegin(); it != filas_.rend(); ++it) {
      CFila& fila = **it;
      // Rows can differ in length, since GetFila hands out rows that callers may change. With rows
      // of 3 and 1 cells, passes 3 and 2 skip the short one.
      if (fila.CantidadCeldas() < c) continue;
      fila.celdas_.pop_back();
      fila.CStringList::RemoveTail();
    }
  }
  filas_.clear();
}

std::unique_ptr<CFila> CTabla::NuevaFila() {
  auto fila = std::make_unique<CFila>(columnas_);
  // Redirected only after the cells exist: a row of 3 columns counts 3 changes on its own counter
  // and adds just 1 to the table's.
  fila->modificaciones_ = &modificaciones_;
  ++modificaciones_;
  return fila;
}

void CTabla::AgregarFila() { filas_.push_back(NuevaFila()); }

void CTabla::AgregarFilas(int n) {
  for (int i = 0; i < n; ++i) AgregarFila();
}

void CTabla::InsertarFila(int i) {
  // An index equal to the row count is valid and appends.
  if (i < 0 || i > CantidadFilas()) return;
  filas_.insert(filas_.begin() + i, NuevaFila());
}

void CTabla::AgregarColumna() { AgregarColumnas(1); }

void CTabla::AgregarColumnas(int n) {
  if (n <= 0) return;
  for (auto& fila : filas_) fila->AgregarCeldas(n);
  columnas_ += n;
  ++modificaciones_;
}

CFila* CTabla::GetFila(int i) const {
  if (i < 0 || i >= CantidadFilas()) return nullptr;
  return filas_[static_cast<size_t>(i)].get();
}

const CString& CTabla::Celda(int fila, int columna) const {
  CFila* f = GetFila(fila);
  return f ? f->Celda(columna) : kVacia;
}

void CTabla::SetCelda(int fila, int columna, const CString& texto) {
  if (CFila* f = GetFila(fila)) f->SetCelda(columna, texto);
}

void CTabla::Vaciar() {
  LiberarFilas();
  // Rows added later start without cells until columns are added again.
  columnas_ = 0;
  ++modificaciones_;
}

void CTabla::Mostrar() const {
  if (!TrazaActiva()) return;
  CString texto("Volcado tabla:\n");
  for (int c = 0; c < columnas_; ++c) {
    texto += '|';
    for (const auto& fila : filas_) {
      texto += fila->GetCelda(c);
      texto += "\t|";
    }
    texto += '\n';
  }
  TrazaTexto(texto);
}
