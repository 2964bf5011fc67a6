// One tape of a Turing machine: a name, written cells and a head.
// Internal to the library.
#ifndef TRAMORA_DOCS_CINTA_H_
#define TRAMORA_DOCS_CINTA_H_

#include "plataforma/cadena.h"
#include "plataforma/listas.h"

// Cells exist up to the last one written; the tape grows only at its end,
// one cell at a time. The head is never negative and may stand past the
// last cell.
class CCinta : public CObject {
 public:
  explicit CCinta(const CString& nombre);
  ~CCinta() override;
  CCinta(const CCinta&) = delete;
  CCinta& operator=(const CCinta&) = delete;

  CString GetNombre() const { return nombre; }
  void SetNombre(const CString& n) { nombre = n; }
  // The cells themselves, cell 0 first.
  CStringList& GetCeldas() { return celdas; }
  const CStringList& GetCeldas() const { return celdas; }
  int GetPosicion() const { return posicion; }
  // A negative position puts the head on cell 0.
  void SetPosicion(int p) { posicion = p < 0 ? 0 : p; }
  int CantidadCeldas() const { return celdas.GetCount(); }
  // A copy of cell i; "" when there is no cell i.
  CString GetCelda(int i) const;
  // The symbol under the head; "" past the last cell.
  CString Leer() const;
  // Replaces the cell under the head, or appends the symbol when the head
  // stands just past the last cell; farther out nothing is written.
  void Escribir(const CString& simbolo);
  void MoverDerecha();
  // The head stays on cell 0.
  void MoverIzquierda();
  // Writes, then moves: "D" right, "I" left, anything else stays.
  void Paso(const CString& movimiento, const CString& simbolo);
  // Copies of the strings of lista; the head does not move.
  void SetCeldas(const CStringList& lista);
  // Removes the cells; the head does not move.
  void Vaciar();
  // No cells, head on cell 0.
  void Reiniciar();
  // A new tape with the same name, head and cells; the caller owns it.
  CCinta* Clonar() const;
  // "<<Vacio>>" without cells; otherwise the cells joined by single blanks.
  CString ToString() const;
  // Trace dump: name, cells, and a caret under the head.
  void Mostrar() const;

 private:
  int posicion = 0;
  CStringList celdas;
  CString nombre;
};

#endif  // TRAMORA_DOCS_CINTA_H_
