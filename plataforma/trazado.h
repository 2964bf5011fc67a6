// Geometry and font metrics shared by the drawing surfaces. A device-context
// coordinate names a pixel; its centre lies half a unit further on, which
// keeps lines of width 1 sharp. An ellipse's outline stays inside its box,
// as GDI draws it. This header is internal to plataforma/ and is not
// installed.
#ifndef TRAMORA_PLATAFORMA_TRAZADO_H_
#define TRAMORA_PLATAFORMA_TRAZADO_H_

#include <string>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/dc.h"

namespace trazado {

// The pen's width, at least 1.
double AnchoTrazo(const CDatosPluma& p);
// Whether the pen draws at all.
bool Trazo(const CDatosPluma& p);
// The dash pattern of the pen's style, in units of its width; empty when
// solid.
std::vector<double> Guiones(const CDatosPluma& p);

struct Elipse {
  double cx, cy, rx, ry;
};
// The ellipse inscribed in the box with corners a and b.
Elipse ElipseDe(CPoint a, CPoint b);

// The centre of the pixel at coordinate c.
inline double Centro(int c) { return c + 0.5; }

// Height of the character cell of a font.
double AltoCelda(const CDatosFuente& f);
// A text call's text as UTF-8.
std::string Utf8De(const CLlamadaDC& l);
// Width of UTF-8 text in Arial at the given em size.
double AnchoEstimado(const std::string& utf8, double em);

}  // namespace trazado

#endif  // TRAMORA_PLATAFORMA_TRAZADO_H_
