// The geometry and the font metrics that the drawing surfaces share. This
// file's external interface is plataforma/trazado.h (internal).
#include "plataforma/trazado.h"

#include <algorithm>

#include "plataforma/codificacion.h"

namespace trazado {

double AnchoTrazo(const CDatosPluma& p) { return p.ancho > 0 ? p.ancho : 1; }

bool Trazo(const CDatosPluma& p) { return p.estilo != PS_NULL; }

std::vector<double> Guiones(const CDatosPluma& p) {
  double w = AnchoTrazo(p);
  switch (p.estilo) {
    case PS_DASH:
      return {6 * w, 2 * w};
    case PS_DOT:
      return {w, w};
    case PS_DASHDOT:
      return {6 * w, 2 * w, w, 2 * w};
    case PS_DASHDOTDOT:
      return {6 * w, 2 * w, w, 2 * w, w, 2 * w};
    default:
      return {};
  }
}

Elipse ElipseDe(CPoint a, CPoint b) {
  double izquierda = std::min(a.x, b.x), derecha = std::max(a.x, b.x);
  double arriba = std::min(a.y, b.y), abajo = std::max(a.y, b.y);
  return Elipse{(izquierda + derecha) / 2, (arriba + abajo) / 2,
                std::max(0.0, (derecha - izquierda) / 2 - 0.5),
                std::max(0.0, (abajo - arriba) / 2 - 0.5)};
}

double AltoCelda(const CDatosFuente& f) {
  // Arial's ascent and descent add up to 1.1172 em.
  if (f.alto > 0) return f.alto;
  if (f.alto < 0) return -f.alto * 1.1172;
  return 16;
}

namespace {

// Advance widths of Arial's printable ASCII characters, in thousandths of
// an em; letters beyond ASCII are taken as 556.
const short kAnchosArial[95] = {
    278, 278, 355, 556, 556,  889, 667, 191, 333, 333, 389, 584, 278, 333,
    278, 278, 556, 556, 556,  556, 556, 556, 556, 556, 556, 556, 278, 278,
    584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, 722, 278,
    500, 667, 556, 833, 722,  778, 667, 778, 722, 667, 611, 722, 667, 944,
    667, 667, 611, 278, 278,  278, 469, 556, 333, 556, 556, 500, 556, 556,
    278, 556, 556, 222, 222,  500, 222, 833, 556, 556, 556, 556, 333, 500,
    278, 556, 500, 722, 500,  500, 500, 334, 260, 334, 584};

}  // namespace

std::string Utf8De(const CLlamadaDC& l) {
  return l.utf8 ? l.texto.Std() : Cp1252AUtf8(l.texto);
}

// One width per character: the lead byte of each sequence.
double AnchoEstimado(const std::string& utf8, double em) {
  double milesimas = 0;
  for (unsigned char c : utf8) {
    if (c >= 0x20 && c < 0x7F)
      milesimas += kAnchosArial[c - 0x20];
    else if (c >= 0xC0)
      milesimas += 556;
  }
  return milesimas * em / 1000;
}

}  // namespace trazado
