// The visual automaton's rendering on a device context: states, transitions
// and the size of the page that holds them. This file's external interface
// is CVisualAF::Draw, the components' Draw and TamanoDibujo, declared in
// visualaf/visualaf.h.
#include <algorithm>
#include <cmath>

#include "plataforma/dc.h"
#include "visualaf/medidas.h"
#include "visualaf/visualaf.h"

namespace {

const COLORREF kNegro = RGB(0, 0, 0);
const COLORREF kBlanco = RGB(255, 255, 255);
const COLORREF kAmarilloClaro = RGB(255, 255, 200);

// Blank space right of and below the drawing on a page.
const int kMargen = 10;

// TextOut in an Arial font of the given height, selected for this call only.
void TextoArial(CDC* dc, int alto, CPoint p, const CString& texto) {
  CFont fuente;
  fuente.CreateFont(alto, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  CFont* previa = dc->SelectObject(&fuente);
  dc->TextOut(p.x, p.y, texto);
  dc->SelectObject(previa);
  fuente.DeleteObject();
}

}  // namespace

void CVisualAF::Draw(CDC* dc) {
  DrawComponentes(dc, &estados);
  // Drawing trims the names of the states in place.
  InvalidarIndices();
  DrawComponentes(dc, &transiciones);
}

void CVisualAF::DrawComponentes(CDC* dc, CPtrList* componentes) {
  for (void* p : *componentes) static_cast<CVisualComponente*>(p)->Draw(dc);
}

// The extents count anchor points only; a drawing on a measuring surface
// also finds the outer rings, the curves' pen and the label texts. (Drawing
// trims the state names as any drawing does.)
CSize TamanoDibujo(CVisualAF* af) {
  int derecha = af->MaximoHorizontal(), abajo = af->MaximoVertical();
  CDCMedida medida;
  af->Draw(&medida);
  if (medida.AlgoDibujado()) {
    derecha = std::max(derecha, medida.Limites().right);
    abajo = std::max(abajo, medida.Limites().bottom);
  }
  return CSize(derecha + kMargen, abajo + kMargen);
}

// ---------------------------------------------------------------------------
// States

void CVisualEstado::Draw(CDC* dc) {
  CPen pluma;
  pluma.CreatePen(PS_SOLID, 1, kNegro);
  CPen* plumaPrevia = dc->SelectObject(&pluma);
  CBrush brocha;
  brocha.CreateSolidBrush(kAmarilloClaro);
  CBrush* brochaPrevia = dc->SelectObject(&brocha);
  dc->SetBkColor(kAmarilloClaro);
  DrawCuerpo(dc);
  DrawTexto(dc);
  DrawFlecha(dc);
  dc->SelectObject(brochaPrevia);
  brocha.DeleteObject();
  dc->SelectObject(plumaPrevia);
  pluma.DeleteObject();
}

void CVisualEstado::DrawCuerpo(CDC* dc) {
  const int x = posicion.x, y = posicion.y;
  if (esFinal)
    dc->Ellipse(x - kRadioFinal, y - kRadioFinal, x + kRadioFinal,
                y + kRadioFinal);
  dc->Ellipse(x - kRadio, y - kRadio, x + kRadio, y + kRadio);
}

// The first blank splits the name into the main text and a subscript; a
// name without one is trimmed in place.
void CVisualEstado::DrawTexto(CDC* dc) {
  CString principal, subindice;
  int blanco = nombre.Find(' ');
  if (blanco < 0) {
    nombre.Trim();
    principal = nombre;
  } else {
    principal = nombre.Left(blanco);
    subindice = nombre.Mid(blanco + 1);
  }
  DrawNombre(dc, principal);
  DrawSubindice(dc, subindice);
}

void CVisualEstado::DrawNombre(CDC* dc, CString texto) {
  TextoArial(dc, 15, CPoint(posicion.x - 8, posicion.y - 10), texto);
}

void CVisualEstado::DrawSubindice(CDC* dc, CString texto) {
  TextoArial(dc, 8, CPoint(posicion.x - 3, posicion.y + 3), texto);
}

// The initial state's entry arrow: a 45-degree line from the upper left onto
// the circle (or the ring) and a white head.
void CVisualEstado::DrawFlecha(CDC* dc) {
  const int x = posicion.x, y = posicion.y;
  CRect r(x - kRadio, y - kRadio, x + kRadio, y + kRadio);
  if (esFinal) r.InflateRect(kRadioFinal - kRadio);
  if (!esInicial) return;
  const int d = CVisualAF::Round((r.Width() / 2) / std::sqrt(2.0));
  const CPoint punta(x - (d - 1), y - (d - 1));
  dc->MoveTo(r.left - d, r.top - d);
  dc->LineTo(punta);
  POINT cabeza[3] = {
      {punta.x, punta.y}, {punta.x - 4, r.top - 4}, {punta.x - 9, r.top + 2}};
  dc->SelectStockObject(WHITE_BRUSH);
  dc->SelectStockObject(BLACK_PEN);
  dc->Polygon(cabeza, 3);
}

// ---------------------------------------------------------------------------
// Transitions

void CVisualTransicion::Draw(CDC* dc) {
  DrawConectores(dc);
  DrawCurva(dc);
  DrawDescriptor(dc);
}

// A 4 x 4 dot at each end; the black brush stays selected for the head.
void CVisualTransicion::DrawConectores(CDC* dc) {
  dc->SelectStockObject(BLACK_BRUSH);
  for (const CPoint& c : {conectorOrigen, conectorDestino})
    dc->Ellipse(c.x - 2, c.y - 1, c.x + 2, c.y + 3);
}

void CVisualTransicion::DrawCurva(CDC* dc) {
  if (esDirecta)
    DrawLineDirecta(dc);
  else
    DrawLineaCurva(dc);
  DrawFlecha(dc);
}

void CVisualTransicion::DrawLineDirecta(CDC* dc) {
  dc->MoveTo(conectorOrigen);
  dc->LineTo(conectorDestino);
}

void CVisualTransicion::DrawLineaCurva(CDC* dc) {
  POINT puntos[4] = {conectorOrigen, bezierOrigen, bezierDestino,
                     conectorDestino};
  dc->PolyBezier(puntos, 4);
}

void CVisualTransicion::DrawFlecha(CDC* dc) {
  DibujarFlecha(dc, esDirecta ? conectorOrigen : bezierDestino,
                conectorDestino);
}

// The head, 12 long and 6 wide, with its tip at hasta, turned along the
// direction from desde.
void CVisualTransicion::DibujarFlecha(CDC* dc, CPoint desde, CPoint hasta) {
  CPoint cabeza[3] = {CPoint(0, 0), CPoint(-12, -3), CPoint(-12, 3)};
  RotateShape(cabeza, GetAlfa(desde, hasta), hasta, 3);
  POINT puntos[3] = {cabeza[0], cabeza[1], cabeza[2]};
  dc->Polygon(puntos, 3);
}

void CVisualTransicion::DrawDescriptor(CDC* dc) {
  dc->SelectStockObject(NULL_BRUSH);
  dc->SetTextColor(kNegro);
  dc->SetBkColor(kBlanco);
  TextoArial(dc, 15, posicionDescriptor, GetTextoLabel());
}

// The direction from desde to hasta. The constant 3.1415 (not pi) turns the
// angles that point left; two equal points give no direction, taken as 0.
double CVisualTransicion::GetAlfa(CPoint desde, CPoint hasta) {
  if (desde == hasta) return 0;
  double ancho = double(hasta.x) - desde.x, alto = double(hasta.y) - desde.y;
  double pendiente = ancho != 0 ? alto / ancho : std::copysign(HUGE_VAL, alto);
  double a = std::atan(pendiente);
  if (hasta.x < desde.x) a -= 3.1415;
  return a;
}

CPoint CVisualTransicion::RotatePoint(CPoint p, double angulo) {
  const double c = std::cos(angulo), s = std::sin(angulo);
  return CPoint(CVisualAF::Round(c * p.x - s * p.y),
                CVisualAF::Round(c * p.y + s * p.x));
}

void CVisualTransicion::RotateShape(CPoint* puntos, double angulo,
                                    CPoint origen, int cantidad) {
  for (int i = 0; i < cantidad; ++i) {
    puntos[i] = RotatePoint(puntos[i], angulo);
    puntos[i].Offset(origen.x, origen.y);
  }
}
