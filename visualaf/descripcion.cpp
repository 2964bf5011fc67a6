// The visual automaton's textual description, its dump and its saving as a
// finite-automaton file, and the choice of that file's name. This file's
// external interface is CVisualAF::EscribirDescripcion, Mostrar, Grabar and
// the file-name dialogs declared in visualaf/visualaf.h.
#include <optional>
#include <string>
#include <utility>

#include "plataforma/archivo.h"
#include "plataforma/dialogo.h"
#include "plataforma/escritura.h"
#include "plataforma/traza.h"
#include "visualaf/visualaf.h"

namespace {

CString SiNo(int bandera) { return bandera ? "Si" : "No"; }

// Numbers as "%d" writes them, without going through printf: the
// description has a dozen of them per transition.
CString Numero(const char* rotulo, int n) {
  std::string r(rotulo);
  r += std::to_string(n);
  return CString(std::move(r));
}

CString Punto(const char* rotulo, CPoint p) {
  std::string r(rotulo);
  r += ": (";
  r += std::to_string(p.x);
  r += ", ";
  r += std::to_string(p.y);
  r += ')';
  return CString(std::move(r));
}

}  // namespace

void CVisualAF::EscribirDescripcion() { EscribirAutomataVisual(); }

void CVisualAF::EscribirAutomataVisual() {
  resultado.RemoveAll();
  EscribirEncabezado();
  EscribirEstados();
  EscribirTransiciones();
  EscribirAlfabeto();
}

void CVisualAF::EscribirEncabezado() {
  Add("Tipo: Finito");
  Add(Numero("Estados: ", estados.GetCount()));
  Add(Numero("Transiciones: ", transiciones.GetCount()));
  Add("Es traductor: No");
  Add(Numero("Tama\xF1o alfabeto: ", alfabeto.GetCount()));
  Add("Tama\xF1o alfabeto traducci\xF3n: 0");
}

void CVisualAF::EscribirEstados() {
  Add("Descripci\xF3n de estados:");
  for (void* p : estados) EscribirEstado(static_cast<CVisualEstado*>(p));
}

void CVisualAF::EscribirEstado(CVisualEstado* e) {
  Add(Numero("\tId: ", e->id));
  Add("\tNombre: " + e->nombre);
  Add("\tInicial: " + SiNo(e->esInicial));
  Add("\tFinal: " + SiNo(e->esFinal));
  Add("\tDescripci\xF3n visual:");
  Add(Punto("\t\tPosici\xF3n", e->posicion));
}

void CVisualAF::EscribirTransiciones() {
  Add("Descripci\xF3n de Transiciones:");
  for (void* p : transiciones)
    EscribirTransicion(static_cast<CVisualTransicion*>(p));
}

void CVisualAF::EscribirTransicion(CVisualTransicion* t) {
  Add(Numero("Transici\xF3n: ", t->id));
  Add(Numero("\tId.Origen: ", t->idOrigen));
  Add(Numero("\tId.Destino: ", t->idDestino));
  Add(Numero("\tEtiquetas: ", t->etiquetas.GetCount()));
  int i = 0;
  for (const CString& etiqueta : t->etiquetas)
    Add(Numero("\t\tEtiqueta ", i++) + ": " + etiqueta);
  Add("\tTraduccion: 0");
  Add(Punto("\t\tPosici\xF3n", t->posicionDescriptor));
  Add("\tDescripci\xF3n Visual:");
  Add(Punto("\t\tConector origen", t->conectorOrigen));
  Add(Punto("\t\tConector destino", t->conectorDestino));
  if (t->esDirecta) {
    Add("\t\tEs directa: Si");
    return;
  }
  Add("\t\tEs directa: No");
  Add(Punto("\t\tBezier Origen", t->bezierOrigen));
  Add(Punto("\t\tBezier Destino", t->bezierDestino));
}

void CVisualAF::EscribirAlfabeto() {
  Add("Alfabeto reconocido:");
  for (const CString& simbolo : alfabeto) Add(simbolo);
  Add("Alfabeto traducci\xF3n: ");
}

void CVisualAF::Mostrar() {
  for (const CString& linea : resultado) TrazaTexto(linea + "\n");
}

// The lines go to a fresh file beside the target, which replaces the target
// only once every line was written.
void CVisualAF::Grabar(CString ruta) {
  CEscrituraSegura escritura(ruta);
  Grabar(&escritura);
  escritura.Confirmar();
}

void CVisualAF::Grabar(CEscrituraSegura* escritura) {
  try {
    CArchive ar(escritura->Archivo(), CArchive::store, 4096);
    for (const CString& linea : resultado) {
      ar.WriteString(linea);
      ar.WriteString("\n");
    }
    ar.Close();
  } catch (CFileException* e) {
    e->m_strFileName = escritura->Destino();
    throw;
  }
}

CString CVisualAF::NombreArchivoDialogo(CString descripcion,
                                        CString extension) {
  CString filtro = descripcion;
  filtro += '\0';
  filtro += '*';
  filtro += extension;
  filtro += '\0';
  filtro += '\0';
  std::optional<CString> ruta = ElegirArchivo(filtro);
  if (!ruta) return CString();
  int n = extension.GetLength();
  if (ruta->GetLength() > n && ruta->Right(n) == extension) return *ruta;
  return *ruta + extension;
}

CString CVisualAF::NombreArchivoAutomataFinito() {
  return NombreArchivoDialogo("Automatas Finitos", ".QX");
}
