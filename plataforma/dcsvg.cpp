// The SVG surface: each call becomes an SVG 1.1 element. This file's
// external interface is CDCSvg, declared in plataforma/dc.h.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "plataforma/codificacion.h"
#include "plataforma/dc.h"
#include "plataforma/escritura.h"
#include "plataforma/trazado.h"

using trazado::AltoCelda;
using trazado::AnchoEstimado;
using trazado::AnchoTrazo;
using trazado::Centro;
using trazado::Elipse;
using trazado::ElipseDe;
using trazado::Guiones;
using trazado::Trazo;
using trazado::Utf8De;

namespace {

// The family asked for, with the fonts that stand in for it.
std::string Familia(const CString& cara) {
  // The result goes inside a double-quoted attribute, which is why the names with spaces carry
  // single quotes.
  if (cara.IsEmpty() || cara == "System") return "sans-serif";
  if (cara == "Arial")
    return "Arial, Helvetica, 'Liberation Sans', 'DejaVu Sans', sans-serif";
  return cara.Std();
}

// Text that XML accepts: UTF-8, markup characters escaped, control
// characters (which XML 1.0 cannot hold) dropped.
std::string TextoXml(const std::string& utf8) {
  std::string r;
  r.reserve(utf8.size());
  // Going byte by byte is enough: in UTF-8 the bytes of a multibyte character are all 0x80 or
  // above and never match a markup character.
  for (char c : utf8) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&apos;";
        break;
      default:
        // Without the cast, a signed char would make the bytes of "ε" negative and drop them. Tab
        // is kept, while line breaks are dropped.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') r += c;
    }
  }
  return r;
}

// A number with at most three decimals and no trailing zeros. Coordinates
// take the integer path; snprintf only serves values beyond it.
std::string Num(double v) {
  // Works in whole thousandths: 12.3456 becomes 12346 and gives "12.346". The bound below keeps
  // the cast within long long, and NaN fails the comparison and goes to snprintf.
  double milesimas = std::round(v * 1000);
  if (std::fabs(milesimas) < 1e15) {
    long long m = static_cast<long long>(milesimas);
    bool negativo = m < 0;
    // The sign is kept apart because the whole part can be zero: -0.5 is -500 thousandths, and 500
    // / 1000 alone would lose the minus.
    if (negativo) m = -m;
    std::string s = negativo ? "-" : "";
    s += std::to_string(m / 1000);
    int resto = static_cast<int>(m % 1000);
    if (resto) {
      // The three digits keep their leading zeros, so a remainder of 50 is "050" and is trimmed to
      // "05", as in 1.05. A remainder that isn't zero always leaves at least one digit.
      char d[4] = {char('0' + resto / 100), char('0' + resto / 10 % 10),
                   char('0' + resto % 10), 0};
      for (int i = 2; i >= 0 && d[i] == '0'; --i) d[i] = 0;
      s += '.';
      s += d;
    }
    return s == "-0" ? "0" : s;
  }
  char b[64];
  std::snprintf(b, sizeof b, "%.3f", v);
  std::string s(b);
  // "%.3f" always writes decimals, so the trimming stops at the decimal point at the latest and
  // cannot eat zeros of the whole part.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string ColorSvg(COLORREF c) {
  // Room for "#", six digits and the terminating null. The channels are printed one by one because
  // COLORREF holds red in its lowest byte: RGB(255, 128, 0) gives #FF8000.
  char b[8];
  std::snprintf(b, sizeof b, "#%02X%02X%02X", GetRValue(c), GetGValue(c),
                GetBValue(c));
  return b;
}

// The attributes start with a space, so callers can append them straight after the previous one.
std::string TrazoSvg(const CDatosPluma& p) {
  if (!Trazo(p)) return " stroke=\"none\"";
  std::string r = " stroke=\"" + ColorSvg(p.color) + "\" stroke-width=\"" +
                  Num(AnchoTrazo(p)) + "\"";
  std::vector<double> g = Guiones(p);
  if (!g.empty()) {
    r += " stroke-dasharray=\"";
    for (size_t i = 0; i < g.size(); ++i) r += (i ? "," : "") + Num(g[i]);
    r += "\"";
  }
  return r;
}

std::string RellenoSvg(const CDatosBrocha& b) {
  // The "none" must be written out, since SVG fills shapes with black when no fill is given.
  return b.nula ? " fill=\"none\"" : " fill=\"" + ColorSvg(b.color) + "\"";
}

// Writes pairs as "x,y x,y", a form that both the points attribute and path data accept.
std::string PuntosSvg(const std::vector<CPoint>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) r += ' ';
    r += Num(Centro(v[i].x)) + "," + Num(Centro(v[i].y));
  }
  return r;
}

}  // namespace

// Sizes below 1 become 1, because a viewBox with zero width or height turns off rendering.
CDCSvg::CDCSvg(int ancho, int alto)
    : ancho_(std::max(1, ancho)), alto_(std::max(1, alto)) {}

CDCSvg::~CDCSvg() = default;

void CDCSvg::Realizar(const CLlamadaDC& l) {
  if (l.fallida) return;
  const CEstadoDC& e = l.estado;
  switch (l.tipo) {
    case CLlamadaDC::lineaA:
      // Without a stroke a line shows nothing, so no element is written. Ellipses and polygons are
      // written even then, as their fill may still show.
      if (!Trazo(e.pluma)) return;
      cuerpo_ += "<line x1=\"" + Num(Centro(l.puntos[0].x)) + "\" y1=\"" +
                 Num(Centro(l.puntos[0].y)) + "\" x2=\"" +
                 Num(Centro(l.puntos[1].x)) + "\" y2=\"" +
                 Num(Centro(l.puntos[1].y)) + "\"" + TrazoSvg(e.pluma) + "/>\n";
      return;
    case CLlamadaDC::elipse: {
      Elipse el = ElipseDe(l.puntos[0], l.puntos[1]);
      cuerpo_ += "<ellipse cx=\"" + Num(el.cx) + "\" cy=\"" + Num(el.cy) +
                 "\" rx=\"" + Num(el.rx) + "\" ry=\"" + Num(el.ry) + "\"" +
                 RellenoSvg(e.brocha) + TrazoSvg(e.pluma) + "/>\n";
      return;
    }
    case CLlamadaDC::polyBezier: {
      if (!Trazo(e.pluma)) return;
      // One "M" with the first point, then a "C" with three points for each piece: 7 points give
      // one M and two C commands.
      std::string d = "M" + PuntosSvg({l.puntos[0]});
      for (size_t i = 1; i + 2 < l.puntos.size(); i += 3)
        d += " C" + PuntosSvg({l.puntos[i], l.puntos[i + 1], l.puntos[i + 2]});
      cuerpo_ +=
          "<path d=\"" + d + "\" fill=\"none\"" + TrazoSvg(e.pluma) + "/>\n";
      return;
    }
    case CLlamadaDC::poligono:
      // Each element carries its own colours and pen, taken from the state in the call, so no
      // drawing state has to be kept between calls.
      cuerpo_ += "<polygon points=\"" + PuntosSvg(l.puntos) + "\"" +
                 RellenoSvg(e.brocha) + " fill-rule=\"evenodd\"" +
                 TrazoSvg(e.pluma) + "/>\n";
      return;
    case CLlamadaDC::textoEn: {
      // Empty text draws nothing, not even its background box.
      if (l.texto.IsEmpty()) return;
      double celda = AltoCelda(e.fuente);
      // The font size and baseline follow from the cell height in fixed proportions. A cell of 16
      // gives a font size of 14.322 and a baseline 12.965 below y.
      double em = celda / 1.1172;
      double x = l.puntos[0].x, y = l.puntos[0].y;
      // SVG paints in document order, so the box has to be written before the text it lies under.
      if (e.modoFondo == OPAQUE)
        cuerpo_ += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" +
                   Num(AnchoEstimado(Utf8De(l), em)) + "\" height=\"" +
                   Num(celda) + "\" fill=\"" + ColorSvg(e.colorFondo) +
                   "\"/>\n";
      cuerpo_ += "<text x=\"" + Num(x) + "\" y=\"" + Num(y + 0.9053 * em) +
                 "\" font-family=\"" + Familia(e.fuente.cara) +
                 "\" font-size=\"" + Num(em) + "\"";
      if (e.fuente.peso >= 600) cuerpo_ += " font-weight=\"bold\"";
      if (e.fuente.cursiva) cuerpo_ += " font-style=\"italic\"";
      if (e.fuente.subrayado) cuerpo_ += " text-decoration=\"underline\"";
      // Without xml:space, runs of spaces would collapse and leading ones vanish, and the text
      // would no longer fit its background box.
      cuerpo_ += " fill=\"" + ColorSvg(e.colorTexto) +
                 "\" xml:space=\"preserve\">" + TextoXml(Utf8De(l)) +
                 "</text>\n";
      return;
    }
    default:
      return;  // state changes only
  }
}

// The document is made at its final size at once: a picture of millions of
// elements is hundreds of megabytes, and growing it would hold it twice more.
std::string CDCSvg::Documento() const {
  std::string w = std::to_string(ancho_), h = std::to_string(alto_);
  // The viewBox equals the size, so one drawing unit is one unit of the page. The white rectangle
  // comes first and lies under everything drawn, as an SVG has no background of its own.
  const std::string cabecera =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
      "\">\n<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
      "\" fill=\"#FFFFFF\"/>\n";
  // An array rather than a pointer, so that sizeof gives its length; the 1 taken off below is the
  // terminating null.
  const char pie[] = "</svg>\n";
  std::string r;
  r.reserve(cabecera.size() + cuerpo_.size() + sizeof pie - 1);
  r += cabecera;
  r += cuerpo_;
  r += pie;
  return r;
}

// The body is only read, so drawing can go on after saving and a later save includes the
// additions.
void CDCSvg::Guardar(const CString& ruta) const {
  CEscrituraSegura::Escribir(ruta, Documento());
}
