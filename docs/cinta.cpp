// One tape of a Turing machine. This file's external interface is CCinta,
// declared in docs/cinta.h (internal).
#include "docs/cinta.h"

#include <climits>

#include "plataforma/traza.h"

// Models a tape as a list of symbol strings plus an integer head that moves independently of it.
// Leer and Escribir act at the head, and Paso chains a write and a move for one machine step.
// SetCeldas and Vaciar change the cells under an unmoved head, so it can end up past the last
// cell.
CCinta::CCinta(const CString& nombre) : nombre(nombre) {}

CCinta::~CCinta() = default;

CString CCinta::GetCelda(int i) const {
  POSITION pos = celdas.FindIndex(i);
  return pos ? celdas.GetAt(pos) : CString();
}

CString CCinta::Leer() const { return GetCelda(posicion); }

void CCinta::Escribir(const CString& simbolo) {
  int n = celdas.GetCount();
  // With 3 cells, head 3 appends cell 3, while head 5 finds no position and drops the symbol, so
  // no gap ever appears.
  if (posicion == n) {
    celdas.AddTail(simbolo);
  } else if (POSITION pos = celdas.FindIndex(posicion)) {
    celdas.SetAt(pos, simbolo);
  }
}

void CCinta::MoverDerecha() {
  if (posicion < INT_MAX) ++posicion;
}

void CCinta::MoverIzquierda() {
  if (posicion > 0) --posicion;
}

void CCinta::Paso(const CString& movimiento, const CString& simbolo) {
  Escribir(simbolo);
  if (movimiento == "D") {
    MoverDerecha();
  } else if (movimiento == "I") {
    MoverIzquierda();
  }
}

void CCinta::SetCeldas(const CStringList& lista) {
  celdas.RemoveAll();
  for (const CString& s : lista) celdas.AddTail(s);
}

void CCinta::Vaciar() { celdas.RemoveAll(); }

void CCinta::Reiniciar() {
  Vaciar();
  posicion = 0;
}

CCinta* CCinta::Clonar() const {
  CCinta* copia = new CCinta(nombre);
  copia->posicion = posicion;
  copia->SetCeldas(celdas);
  return copia;
}

CString CCinta::ToString() const {
  if (celdas.IsEmpty()) return CString("<<Vacio>>");
  CString texto;
  bool primera = true;
  for (const CString& s : celdas) {
    if (!primera) texto += ' ';
    texto += s;
    primera = false;
  }
  return texto;
}

void CCinta::Mostrar() const {
  if (!TrazaActiva()) return;
  CString texto = nombre + "\n";
  for (const CString& s : celdas) texto += s;
  texto += '\n';
  // One blank per position lines the caret up only while each cell prints as a single column.
  texto += CString(' ', posicion);
  texto += "^\n";
  TrazaTexto(texto);
}
