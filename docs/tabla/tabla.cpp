#include "docs/tabla/tabla.h"

#include "plataforma/traza.h"

CFila::CFila(int n) { AgregarCeldas(n); }

CFila::~CFila() = default;

void CFila::AgregarCelda() {
  celdas_.push_back(CStringList::AddTail(CString()));
  Modificado();
}

void CFila::AgregarCeldas(int n) {
  for (int i = 0; i < n; ++i) AgregarCelda();
}

CString CFila::GetCelda(int i) const {
  if (i < 0 || i >= CantidadCeldas()) return CString();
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

CTabla::~CTabla() = default;

std::unique_ptr<CFila> CTabla::NuevaFila() {
  auto fila = std::make_unique<CFila>(columnas_);
  fila->modificaciones_ = &modificaciones_;
  ++modificaciones_;
  return fila;
}

void CTabla::AgregarFila() { filas_.push_back(NuevaFila()); }

void CTabla::AgregarFilas(int n) {
  for (int i = 0; i < n; ++i) AgregarFila();
}

void CTabla::InsertarFila(int i) {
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

CString CTabla::GetCelda(int fila, int columna) const {
  CFila* f = GetFila(fila);
  return f ? f->GetCelda(columna) : CString();
}

void CTabla::SetCelda(int fila, int columna, const CString& texto) {
  if (CFila* f = GetFila(fila)) f->SetCelda(columna, texto);
}

void CTabla::Vaciar() {
  filas_.clear();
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
