// Pushdown-automaton and Turing-machine files read into visual automata,
// with their labels written out in the usual notation.
// This file's external interface is docs/vista.h.
#include "docs/vista.h"

#include <memory>

#include "docs/docautomata.h"
#include "docs/docturing.h"
#include "docs/maquina.h"
#include "modulo.h"
#include "plataforma/archivo.h"
#include "visualaf/visualaf.h"

namespace {

// Symbols one after another; separated by blanks when one of them has
// several characters, so that the symbols stay apart.
CString Pegar(const CStringList& simbolos) {
  bool largos = false;
  for (const CString& s : simbolos) largos = largos || s.GetLength() > 1;
  return simbolos.IsEmpty() ? CString(kPalabraVacia)
                            : Unir(simbolos, largos ? " " : "");
}

CString ReglaPila(const CReglaPila& r) {
  CString texto = r.GetEntrada() + ", " + r.GetTope() + " / ";
  texto += r.EsDesapilar() ? CString(kPalabraVacia) : Pegar(r.GetApilar());
  if (r.EsTraductor()) texto += " ; " + Pegar(r.GetSalida());
  return texto;
}

void CargarPila(CDocPila& doc, CVisualAF* af) {
  for (CComponente* c : doc.GetElementos())
    if (c->EsEstado()) {
      CEstado* e = static_cast<CEstado*>(c);
      af->AddEstado(e->GetNombre(), e->EsInicial(), e->EsFinal());
    }
  for (CComponente* c : doc.GetElementos()) {
    if (!c->EsTransicion()) continue;
    CTransicion* t = static_cast<CTransicion*>(c);
    if (!t->GetOrigen() || !t->GetDestino() || !t->GetEtiqueta()) continue;
    // Every label of a pushdown document is a pushdown label.
    CEtiquetaPila* etiqueta = static_cast<CEtiquetaPila*>(t->GetEtiqueta());
    for (const CReglaPila* r : etiqueta->GetReglas())
      af->AddTransicion(t->GetOrigen()->GetNombre(),
                        t->GetDestino()->GetNombre(), ReglaPila(*r));
  }
}

// A cell of the table as shown: trimmed, "€" when empty.
CString Celda(CDocTuring& doc, int fila, int columna) {
  CString s = doc.GetCelda(fila, columna);
  s.Trim();
  return s.IsEmpty() ? CString(kPalabraVacia) : s;
}

void CargarTuring(CDocTuring& doc, CVisualAF* af) {
  CStringList nombres;
  doc.RecolectarEstados(nombres);
  CString inicial = doc.GetNombreEstadoInicial();
  inicial.Trim();
  CString final = doc.GetEstadoFinal();
  for (const CString& n : nombres) af->AddEstado(n, n == inicial, n == final);
  const int cintas = doc.CantidadCintas();
  for (int c = 0; c < doc.CantidadColumnas(); ++c) {
    CString origen = doc.GetCelda(1, c);
    origen.Trim();
    if (origen.IsEmpty()) continue;
    CString etiqueta;
    for (int k = 0; k < cintas; ++k) {
      if (k > 0) etiqueta += " | ";
      etiqueta += Celda(doc, 2 + k, c) + "/" +
                  Celda(doc, cintas + 2 + 2 * k, c) + ", " +
                  Celda(doc, cintas + 3 + 2 * k, c);
    }
    CString destino = doc.GetCelda(3 * cintas + 2, c);
    destino.Trim();
    if (!destino.IsEmpty() && destino[0] == '@') {
      // "@name(q1,q2,q3,(tapes))": on to the first state named.
      etiqueta += " \xBB " + destino;
      CString lista = destino.Mid(destino.Find('(') + 1);
      if (lista.Find('(') >= 0) lista = lista.Left(lista.Find('('));
      CString a, b, d;
      doc.DividirReferencia(lista, a, b, d);
      a.Trim();
      destino = af->GetEstado(a) ? a : origen;
    }
    af->AddTransicion(origen, destino, etiqueta);
  }
}

}  // namespace

CVisualAF* LeerMaquinaVisual(CString ruta, int* tipo) {
  *tipo = TipoDeMaquina(ruta);
  std::unique_ptr<CDocAutomata> doc;
  if (*tipo == 2) doc.reset(new CDocPila());
  if (*tipo == 3) doc.reset(new CDocTuring());
  if (!doc) return nullptr;
  CFile archivo(ruta, CFile::modeRead);
  CArchive ar(&archivo, CArchive::load, 4096);
  CLectorLineas lector(&ar);
  doc->Cargar(lector);
  std::unique_ptr<CVisualAF> af(new CVisualAF());
  if (*tipo == 2)
    CargarPila(*static_cast<CDocPila*>(doc.get()), af.get());
  else
    CargarTuring(*static_cast<CDocTuring*>(doc.get()), af.get());
  return af.release();
}
