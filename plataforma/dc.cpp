#include "plataforma/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plataforma/codificacion.h"
#include "plataforma/escritura.h"

#if defined(TRAMORA_CON_CAIRO)
#include <cairo-pdf.h>
#include <cairo.h>
#endif

// ---------------------------------------------------------------------------
// Pens, brushes and fonts

CGdiObject::~CGdiObject() = default;

BOOL CGdiObject::DeleteObject() {
  if (stock_) return TRUE;
  BOOL habia = creado_;
  creado_ = FALSE;
  return habia;
}

CPen::~CPen() = default;

BOOL CPen::CreatePen(int estilo, int ancho, COLORREF color) {
  if (creado_ || estilo < PS_SOLID || estilo > PS_NULL) return FALSE;
  datos_ = CDatosPluma{estilo, ancho, color};
  creado_ = TRUE;
  return TRUE;
}

CBrush::~CBrush() = default;

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  if (creado_) return FALSE;
  datos_ = CDatosBrocha{FALSE, color};
  creado_ = TRUE;
  return TRUE;
}

BOOL CBrush::CrearNula() {
  if (creado_) return FALSE;
  datos_ = CDatosBrocha{TRUE, RGB(0, 0, 0)};
  creado_ = TRUE;
  return TRUE;
}

CFont::~CFont() = default;

BOOL CFont::CreateFont(int alto, int ancho, int escape, int orientacion,
                       int peso, BYTE cursiva, BYTE subrayado, BYTE tachado,
                       BYTE juegoCaracteres, BYTE precisionSalida,
                       BYTE precisionRecorte, BYTE calidad, BYTE pasoYFamilia,
                       LPCTSTR cara) {
  CDatosFuente d;
  d.alto = alto;
  d.ancho = ancho;
  d.escape = escape;
  d.orientacion = orientacion;
  d.peso = peso;
  d.cursiva = cursiva;
  d.subrayado = subrayado;
  d.tachado = tachado;
  d.juegoCaracteres = juegoCaracteres;
  d.precisionSalida = precisionSalida;
  d.precisionRecorte = precisionRecorte;
  d.calidad = calidad;
  d.pasoYFamilia = pasoYFamilia;
  d.cara = cara ? cara : "";
  return CrearFuente(d);
}

BOOL CFont::CrearFuente(const CDatosFuente& datos) {
  if (creado_) return FALSE;
  datos_ = datos;
  creado_ = TRUE;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Calls as text

namespace {

std::string Numeros(const std::vector<int>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) r += ", ";
    r += std::to_string(v[i]);
  }
  return r;
}

std::string Puntos(const std::vector<CPoint>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) r += ", ";
    r += "(" + std::to_string(v[i].x) + ", " + std::to_string(v[i].y) + ")";
  }
  return r;
}

std::string Color(COLORREF c) {
  return "RGB(" + std::to_string(GetRValue(c)) + ", " +
         std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c)) +
         ")";
}

const char* NombreStock(int indice) {
  switch (indice) {
    case WHITE_BRUSH:
      return "WHITE_BRUSH";
    case LTGRAY_BRUSH:
      return "LTGRAY_BRUSH";
    case GRAY_BRUSH:
      return "GRAY_BRUSH";
    case DKGRAY_BRUSH:
      return "DKGRAY_BRUSH";
    case BLACK_BRUSH:
      return "BLACK_BRUSH";
    case NULL_BRUSH:
      return "NULL_BRUSH";
    case WHITE_PEN:
      return "WHITE_PEN";
    case BLACK_PEN:
      return "BLACK_PEN";
    case NULL_PEN:
      return "NULL_PEN";
    case SYSTEM_FONT:
      return "SYSTEM_FONT";
    default:
      return nullptr;
  }
}

}  // namespace

std::string CLlamadaDC::Texto() const {
  const CEstadoDC& e = estado;
  switch (tipo) {
    case seleccionarPluma:
      if (fallida) return "SelectObject(NULL)";
      return "SelectObject(CPen(" + std::to_string(e.pluma.estilo) + ", " +
             std::to_string(e.pluma.ancho) + ", " + Color(e.pluma.color) + "))";
    case seleccionarBrocha:
      if (fallida) return "SelectObject(NULL)";
      return std::string("SelectObject(CBrush(") +
             (e.brocha.nula ? std::string("NULL") : Color(e.brocha.color)) +
             "))";
    case seleccionarFuente:
      if (fallida) return "SelectObject(NULL)";
      return "SelectObject(CFont(\"" + e.fuente.cara.Std() + "\", " +
             std::to_string(e.fuente.alto) + "))";
    case seleccionarStock: {
      const char* n = NombreStock(valores.empty() ? -1 : valores[0]);
      return std::string("SelectStockObject(") +
             (n ? std::string(n) : Numeros(valores)) + ")";
    }
    case fijarColorFondo:
      return "SetBkColor(" + Color(static_cast<COLORREF>(valores[0])) + ")";
    case fijarColorTexto:
      return "SetTextColor(" + Color(static_cast<COLORREF>(valores[0])) + ")";
    case fijarModoFondo:
      return std::string("SetBkMode(") +
             (valores[0] == OPAQUE        ? std::string("OPAQUE")
              : valores[0] == TRANSPARENT ? std::string("TRANSPARENT")
                                          : Numeros(valores)) +
             ")";
    case moverA:
      return "MoveTo(" + std::to_string(puntos[0].x) + ", " +
             std::to_string(puntos[0].y) + ")";
    case lineaA:
      return "LineTo(" + std::to_string(puntos[1].x) + ", " +
             std::to_string(puntos[1].y) + ")";
    case elipse:
      return "Ellipse(" +
             Numeros({puntos[0].x, puntos[0].y, puntos[1].x, puntos[1].y}) +
             ")";
    case polyBezier:
      return "PolyBezier(" + Puntos(puntos) + ")";
    case poligono:
      return "Polygon(" + Puntos(puntos) + ")";
    case textoEn:
      return "TextOut(" + std::to_string(puntos[0].x) + ", " +
             std::to_string(puntos[0].y) + ", \"" + texto.Std() + "\")";
  }
  return std::string();
}

// ---------------------------------------------------------------------------
// CDC

CDC::CDC() {
  plumaBlanca_.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  plumaNegra_.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  plumaNula_.CreatePen(PS_NULL, 1, RGB(0, 0, 0));
  brochaBlanca_.CreateSolidBrush(RGB(255, 255, 255));
  brochaGrisClara_.CreateSolidBrush(RGB(192, 192, 192));
  brochaGris_.CreateSolidBrush(RGB(128, 128, 128));
  brochaGrisOscura_.CreateSolidBrush(RGB(64, 64, 64));
  brochaNegra_.CreateSolidBrush(RGB(0, 0, 0));
  brochaNula_.CrearNula();
  fuenteSistema_.CrearFuente(CDatosFuente());
  for (int i = 0; i <= SYSTEM_FONT; ++i)
    if (CGdiObject* o = Stock(i)) o->stock_ = TRUE;
  pluma_ = &plumaNegra_;
  brocha_ = &brochaBlanca_;
  fuente_ = &fuenteSistema_;
  estado_.pluma = pluma_->Datos();
  estado_.brocha = brocha_->Datos();
  estado_.fuente = fuente_->Datos();
}

CDC::~CDC() = default;

CGdiObject* CDC::Stock(int indice) {
  switch (indice) {
    case WHITE_BRUSH:
      return &brochaBlanca_;
    case LTGRAY_BRUSH:
      return &brochaGrisClara_;
    case GRAY_BRUSH:
      return &brochaGris_;
    case DKGRAY_BRUSH:
      return &brochaGrisOscura_;
    case BLACK_BRUSH:
      return &brochaNegra_;
    case NULL_BRUSH:
      return &brochaNula_;
    case WHITE_PEN:
      return &plumaBlanca_;
    case BLACK_PEN:
      return &plumaNegra_;
    case NULL_PEN:
      return &plumaNula_;
    case SYSTEM_FONT:
      return &fuenteSistema_;
    default:
      return nullptr;
  }
}

void CDC::Llamar(CLlamadaDC::Tipo tipo, std::vector<int> valores,
                 std::vector<CPoint> puntos, CString texto, BOOL fallida,
                 BOOL utf8) {
  CLlamadaDC llamada;
  llamada.tipo = tipo;
  llamada.valores = std::move(valores);
  llamada.puntos = std::move(puntos);
  llamada.texto = std::move(texto);
  llamada.estado = estado_;
  llamada.fallida = fallida;
  llamada.utf8 = utf8;
  Realizar(llamada);
}

CPen* CDC::SelectObject(CPen* pluma) {
  if (!pluma || !pluma->EstaCreado()) {
    Llamar(CLlamadaDC::seleccionarPluma, {}, {}, CString(), TRUE);
    return nullptr;
  }
  CPen* previa = pluma_;
  pluma_ = pluma;
  estado_.pluma = pluma->Datos();
  Llamar(CLlamadaDC::seleccionarPluma, {}, {}, CString(), FALSE);
  return previa;
}

CBrush* CDC::SelectObject(CBrush* brocha) {
  if (!brocha || !brocha->EstaCreado()) {
    Llamar(CLlamadaDC::seleccionarBrocha, {}, {}, CString(), TRUE);
    return nullptr;
  }
  CBrush* previa = brocha_;
  brocha_ = brocha;
  estado_.brocha = brocha->Datos();
  Llamar(CLlamadaDC::seleccionarBrocha, {}, {}, CString(), FALSE);
  return previa;
}

CFont* CDC::SelectObject(CFont* fuente) {
  if (!fuente || !fuente->EstaCreado()) {
    Llamar(CLlamadaDC::seleccionarFuente, {}, {}, CString(), TRUE);
    return nullptr;
  }
  CFont* previa = fuente_;
  fuente_ = fuente;
  estado_.fuente = fuente->Datos();
  Llamar(CLlamadaDC::seleccionarFuente, {}, {}, CString(), FALSE);
  return previa;
}

CGdiObject* CDC::SelectStockObject(int indice) {
  CGdiObject* previo = nullptr;
  CGdiObject* o = Stock(indice);
  if (indice <= NULL_BRUSH && o) {
    previo = brocha_;
    brocha_ = static_cast<CBrush*>(o);
    estado_.brocha = brocha_->Datos();
  } else if (indice <= NULL_PEN && o) {
    previo = pluma_;
    pluma_ = static_cast<CPen*>(o);
    estado_.pluma = pluma_->Datos();
  } else if (o) {
    previo = fuente_;
    fuente_ = static_cast<CFont*>(o);
    estado_.fuente = fuente_->Datos();
  }
  Llamar(CLlamadaDC::seleccionarStock, {indice}, {}, CString(),
         o ? FALSE : TRUE);
  return previo;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  COLORREF previo = estado_.colorFondo;
  estado_.colorFondo = color;
  Llamar(CLlamadaDC::fijarColorFondo, {static_cast<int>(color)}, {}, CString(),
         FALSE);
  return previo;
}

COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF previo = estado_.colorTexto;
  estado_.colorTexto = color;
  Llamar(CLlamadaDC::fijarColorTexto, {static_cast<int>(color)}, {}, CString(),
         FALSE);
  return previo;
}

int CDC::SetBkMode(int modo) {
  if (modo != OPAQUE && modo != TRANSPARENT) {
    Llamar(CLlamadaDC::fijarModoFondo, {modo}, {}, CString(), TRUE);
    return 0;
  }
  int previo = estado_.modoFondo;
  estado_.modoFondo = modo;
  Llamar(CLlamadaDC::fijarModoFondo, {modo}, {}, CString(), FALSE);
  return previo;
}

CPoint CDC::MoveTo(int x, int y) {
  CPoint previa = estado_.posicion;
  estado_.posicion = CPoint(x, y);
  Llamar(CLlamadaDC::moverA, {}, {CPoint(x, y)}, CString(), FALSE);
  return previa;
}

BOOL CDC::LineTo(int x, int y) {
  Llamar(CLlamadaDC::lineaA, {}, {estado_.posicion, CPoint(x, y)}, CString(),
         FALSE);
  estado_.posicion = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Ellipse(int izquierda, int arriba, int derecha, int abajo) {
  Llamar(CLlamadaDC::elipse, {},
         {CPoint(izquierda, arriba), CPoint(derecha, abajo)}, CString(), FALSE);
  return TRUE;
}

BOOL CDC::Ellipse(LPCRECT r) {
  if (!r) return FALSE;
  return Ellipse(r->left, r->top, r->right, r->bottom);
}

BOOL CDC::PolyBezier(const POINT* puntos, int cantidad) {
  bool valida = puntos && cantidad >= 4 && (cantidad - 1) % 3 == 0;
  std::vector<CPoint> v;
  if (valida) v.assign(puntos, puntos + cantidad);
  Llamar(CLlamadaDC::polyBezier, {}, std::move(v), CString(),
         valida ? FALSE : TRUE);
  return valida ? TRUE : FALSE;
}

BOOL CDC::Polygon(const POINT* puntos, int cantidad) {
  bool valida = puntos && cantidad >= 2;
  std::vector<CPoint> v;
  if (valida) v.assign(puntos, puntos + cantidad);
  Llamar(CLlamadaDC::poligono, {}, std::move(v), CString(),
         valida ? FALSE : TRUE);
  return valida ? TRUE : FALSE;
}

BOOL CDC::TextOut(int x, int y, const CString& texto) {
  Llamar(CLlamadaDC::textoEn, {}, {CPoint(x, y)}, texto, FALSE);
  return TRUE;
}

BOOL CDC::TextOutUtf8(int x, int y, const std::string& utf8) {
  Llamar(CLlamadaDC::textoEn, {}, {CPoint(x, y)}, CString(utf8), FALSE, TRUE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Recording surface

CDCRegistro::CDCRegistro() = default;
CDCRegistro::~CDCRegistro() = default;

void CDCRegistro::Realizar(const CLlamadaDC& llamada) {
  llamadas_.push_back(llamada);
}

std::vector<std::string> CDCRegistro::Textos() const {
  std::vector<std::string> r;
  r.reserve(llamadas_.size());
  for (const CLlamadaDC& l : llamadas_) r.push_back(l.Texto());
  return r;
}

// ---------------------------------------------------------------------------
// Geometry shared by the SVG and cairo surfaces. A device-context coordinate
// names a pixel; its centre lies half a unit further on, which keeps lines of
// width 1 sharp. An ellipse's outline stays inside its box, as GDI draws it.

namespace {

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

struct Elipse {
  double cx, cy, rx, ry;
};

Elipse ElipseDe(CPoint a, CPoint b) {
  double izquierda = std::min(a.x, b.x), derecha = std::max(a.x, b.x);
  double arriba = std::min(a.y, b.y), abajo = std::max(a.y, b.y);
  return Elipse{(izquierda + derecha) / 2, (arriba + abajo) / 2,
                std::max(0.0, (derecha - izquierda) / 2 - 0.5),
                std::max(0.0, (abajo - arriba) / 2 - 0.5)};
}

double Centro(int c) { return c + 0.5; }

// Height of the character cell of a font.
double AltoCelda(const CDatosFuente& f) {
  // Arial's ascent and descent add up to 1.1172 em.
  if (f.alto > 0) return f.alto;
  if (f.alto < 0) return -f.alto * 1.1172;
  return 16;
}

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

// A text call's text as UTF-8.
std::string Utf8De(const CLlamadaDC& l) {
  return l.utf8 ? l.texto.Std() : Cp1252AUtf8(l.texto);
}

// Of UTF-8 text: one width per character (the lead byte of a sequence).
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

// The family asked for, with the fonts that stand in for it.
std::string Familia(const CString& cara) {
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
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') r += c;
    }
  }
  return r;
}

// A number with at most three decimals and no trailing zeros. Coordinates
// take the integer path; snprintf only serves values beyond it.
std::string Num(double v) {
  double milesimas = std::round(v * 1000);
  if (std::fabs(milesimas) < 1e15) {
    long long m = static_cast<long long>(milesimas);
    bool negativo = m < 0;
    if (negativo) m = -m;
    std::string s = negativo ? "-" : "";
    s += std::to_string(m / 1000);
    int resto = static_cast<int>(m % 1000);
    if (resto) {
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
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string ColorSvg(COLORREF c) {
  char b[8];
  std::snprintf(b, sizeof b, "#%02X%02X%02X", GetRValue(c), GetGValue(c),
                GetBValue(c));
  return b;
}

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
  return b.nula ? " fill=\"none\"" : " fill=\"" + ColorSvg(b.color) + "\"";
}

std::string PuntosSvg(const std::vector<CPoint>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) r += ' ';
    r += Num(Centro(v[i].x)) + "," + Num(Centro(v[i].y));
  }
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Measuring surface

CDCMedida::CDCMedida() = default;
CDCMedida::~CDCMedida() = default;

void CDCMedida::Incluir(double izquierda, double arriba, double derecha,
                        double abajo) {
  CRect r(static_cast<int>(std::floor(izquierda)),
          static_cast<int>(std::floor(arriba)),
          static_cast<int>(std::ceil(derecha)),
          static_cast<int>(std::ceil(abajo)));
  if (!dibujado_) {
    limites_ = r;
    dibujado_ = TRUE;
    return;
  }
  limites_.left = std::min(limites_.left, r.left);
  limites_.top = std::min(limites_.top, r.top);
  limites_.right = std::max(limites_.right, r.right);
  limites_.bottom = std::max(limites_.bottom, r.bottom);
}

void CDCMedida::Realizar(const CLlamadaDC& l) {
  if (l.fallida) return;
  const CEstadoDC& e = l.estado;
  switch (l.tipo) {
    case CLlamadaDC::lineaA:
    case CLlamadaDC::polyBezier:
    case CLlamadaDC::poligono: {
      if (l.tipo != CLlamadaDC::poligono && !Trazo(e.pluma)) return;
      // A pixel's centre lies half a unit on; the pen reaches half its
      // width beyond.
      double medio = Trazo(e.pluma) ? AnchoTrazo(e.pluma) / 2 : 0;
      for (const CPoint& p : l.puntos)
        Incluir(Centro(p.x) - medio, Centro(p.y) - medio, Centro(p.x) + medio,
                Centro(p.y) + medio);
      return;
    }
    case CLlamadaDC::elipse:
      Incluir(std::min(l.puntos[0].x, l.puntos[1].x),
              std::min(l.puntos[0].y, l.puntos[1].y),
              std::max(l.puntos[0].x, l.puntos[1].x),
              std::max(l.puntos[0].y, l.puntos[1].y));
      return;
    case CLlamadaDC::textoEn: {
      if (l.texto.IsEmpty()) return;
      double celda = AltoCelda(e.fuente);
      double x = l.puntos[0].x, y = l.puntos[0].y;
      // The faces that stand in for Arial where it is missing run up to
      // about an eighth wider.
      Incluir(x, y, x + 1.15 * AnchoEstimado(Utf8De(l), celda / 1.1172),
              y + celda);
      return;
    }
    default:
      return;
  }
}

// ---------------------------------------------------------------------------
// SVG surface

CDCSvg::CDCSvg(int ancho, int alto)
    : ancho_(std::max(1, ancho)), alto_(std::max(1, alto)) {}

CDCSvg::~CDCSvg() = default;

void CDCSvg::Realizar(const CLlamadaDC& l) {
  if (l.fallida) return;
  const CEstadoDC& e = l.estado;
  switch (l.tipo) {
    case CLlamadaDC::lineaA:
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
      std::string d = "M" + PuntosSvg({l.puntos[0]});
      for (size_t i = 1; i + 2 < l.puntos.size(); i += 3)
        d += " C" + PuntosSvg({l.puntos[i], l.puntos[i + 1], l.puntos[i + 2]});
      cuerpo_ +=
          "<path d=\"" + d + "\" fill=\"none\"" + TrazoSvg(e.pluma) + "/>\n";
      return;
    }
    case CLlamadaDC::poligono:
      cuerpo_ += "<polygon points=\"" + PuntosSvg(l.puntos) + "\"" +
                 RellenoSvg(e.brocha) + " fill-rule=\"evenodd\"" +
                 TrazoSvg(e.pluma) + "/>\n";
      return;
    case CLlamadaDC::textoEn: {
      if (l.texto.IsEmpty()) return;
      double celda = AltoCelda(e.fuente);
      double em = celda / 1.1172;
      double x = l.puntos[0].x, y = l.puntos[0].y;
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
      cuerpo_ += " fill=\"" + ColorSvg(e.colorTexto) +
                 "\" xml:space=\"preserve\">" + TextoXml(Utf8De(l)) +
                 "</text>\n";
      return;
    }
    default:
      return;  // state changes only
  }
}

std::string CDCSvg::Documento() const {
  std::string w = std::to_string(ancho_), h = std::to_string(alto_);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\">\n<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
         "\" fill=\"#FFFFFF\"/>\n" + cuerpo_ + "</svg>\n";
}

void CDCSvg::Guardar(const CString& ruta) const {
  CEscrituraSegura::Escribir(ruta, Documento());
}

// ---------------------------------------------------------------------------
// Cairo surface

#if defined(TRAMORA_CON_CAIRO)

struct CDCCairo::Impl {
  Formato formato;
  cairo_surface_t* superficie = nullptr;
  cairo_t* cr = nullptr;
  std::string bytes;
  bool terminado = false;

  ~Impl() {
    if (cr) cairo_destroy(cr);
    if (superficie) cairo_surface_destroy(superficie);
  }

  static cairo_status_t Anotar(void* destino, const unsigned char* datos,
                               unsigned int cantidad) {
    static_cast<std::string*>(destino)->append(
        reinterpret_cast<const char*>(datos), cantidad);
    return CAIRO_STATUS_SUCCESS;
  }
};

namespace {

// Pages larger than this are not drawn (a PNG of 4 bytes per pixel).
const double kMaximoPixeles = 64.0 * 1024 * 1024;

void Color(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0,
                       GetBValue(c) / 255.0);
}

void Contorno(cairo_t* cr, const CDatosPluma& p) {
  if (!Trazo(p)) {
    cairo_new_path(cr);
    return;
  }
  Color(cr, p.color);
  cairo_set_line_width(cr, AnchoTrazo(p));
  std::vector<double> g = Guiones(p);
  cairo_set_dash(cr, g.data(), static_cast<int>(g.size()), 0);
  cairo_stroke(cr);
}

void Relleno(cairo_t* cr, const CDatosBrocha& b) {
  if (b.nula) return;
  Color(cr, b.color);
  cairo_fill_preserve(cr);
}

}  // namespace

CDCCairo::CDCCairo(Formato formato, int ancho, int alto) : impl_(new Impl) {
  impl_->formato = formato;
  ancho = std::max(1, ancho);
  alto = std::max(1, alto);
  if (formato == png) {
    if (double(ancho) * alto > kMaximoPixeles) return;
    impl_->superficie =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, ancho, alto);
  } else {
    impl_->superficie = cairo_pdf_surface_create_for_stream(
        &Impl::Anotar, &impl_->bytes, ancho, alto);
  }
  impl_->cr = cairo_create(impl_->superficie);
  cairo_set_source_rgb(impl_->cr, 1, 1, 1);
  cairo_paint(impl_->cr);
}

CDCCairo::~CDCCairo() = default;

bool CDCCairo::Disponible() { return true; }

void CDCCairo::Realizar(const CLlamadaDC& l) {
  cairo_t* cr = impl_->cr;
  if (l.fallida || !cr || impl_->terminado) return;
  const CEstadoDC& e = l.estado;
  cairo_new_path(cr);
  switch (l.tipo) {
    case CLlamadaDC::lineaA:
      cairo_move_to(cr, Centro(l.puntos[0].x), Centro(l.puntos[0].y));
      cairo_line_to(cr, Centro(l.puntos[1].x), Centro(l.puntos[1].y));
      Contorno(cr, e.pluma);
      return;
    case CLlamadaDC::elipse: {
      Elipse el = ElipseDe(l.puntos[0], l.puntos[1]);
      if (el.rx <= 0 || el.ry <= 0) return;
      cairo_save(cr);
      cairo_translate(cr, el.cx, el.cy);
      cairo_scale(cr, el.rx, el.ry);
      cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
      cairo_restore(cr);
      Relleno(cr, e.brocha);
      Contorno(cr, e.pluma);
      return;
    }
    case CLlamadaDC::polyBezier:
      cairo_move_to(cr, Centro(l.puntos[0].x), Centro(l.puntos[0].y));
      for (size_t i = 1; i + 2 < l.puntos.size(); i += 3)
        cairo_curve_to(cr, Centro(l.puntos[i].x), Centro(l.puntos[i].y),
                       Centro(l.puntos[i + 1].x), Centro(l.puntos[i + 1].y),
                       Centro(l.puntos[i + 2].x), Centro(l.puntos[i + 2].y));
      Contorno(cr, e.pluma);
      return;
    case CLlamadaDC::poligono:
      cairo_move_to(cr, Centro(l.puntos[0].x), Centro(l.puntos[0].y));
      for (size_t i = 1; i < l.puntos.size(); ++i)
        cairo_line_to(cr, Centro(l.puntos[i].x), Centro(l.puntos[i].y));
      cairo_close_path(cr);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      Relleno(cr, e.brocha);
      Contorno(cr, e.pluma);
      return;
    case CLlamadaDC::textoEn: {
      std::string utf8 = Utf8De(l);
      if (utf8.empty()) return;
      std::string familia = e.fuente.cara == "System" || e.fuente.cara.IsEmpty()
                                ? std::string("sans-serif")
                                : e.fuente.cara.Std();
      cairo_select_font_face(
          cr, familia.c_str(),
          e.fuente.cursiva ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
          e.fuente.peso >= 600 ? CAIRO_FONT_WEIGHT_BOLD
                               : CAIRO_FONT_WEIGHT_NORMAL);
      // The size whose ascent and descent fill the character cell.
      double celda = AltoCelda(e.fuente);
      cairo_set_font_size(cr, celda);
      cairo_font_extents_t fe;
      cairo_font_extents(cr, &fe);
      if (fe.ascent + fe.descent > 0)
        cairo_set_font_size(cr, celda * celda / (fe.ascent + fe.descent));
      cairo_font_extents(cr, &fe);
      cairo_text_extents_t te;
      cairo_text_extents(cr, utf8.c_str(), &te);
      double x = l.puntos[0].x, y = l.puntos[0].y;
      if (e.modoFondo == OPAQUE) {
        Color(cr, e.colorFondo);
        cairo_rectangle(cr, x, y, te.x_advance, fe.ascent + fe.descent);
        cairo_fill(cr);
      }
      Color(cr, e.colorTexto);
      cairo_move_to(cr, x, y + fe.ascent);
      cairo_show_text(cr, utf8.c_str());
      cairo_new_path(cr);
      return;
    }
    default:
      return;
  }
}

std::string CDCCairo::Documento() {
  if (!impl_->terminado && impl_->superficie) {
    impl_->terminado = true;
    cairo_destroy(impl_->cr);
    impl_->cr = nullptr;
    if (impl_->formato == png) {
      if (cairo_surface_status(impl_->superficie) != CAIRO_STATUS_SUCCESS ||
          cairo_surface_write_to_png_stream(impl_->superficie, &Impl::Anotar,
                                            &impl_->bytes) !=
              CAIRO_STATUS_SUCCESS)
        impl_->bytes.clear();
    } else {
      cairo_surface_finish(impl_->superficie);
      if (cairo_surface_status(impl_->superficie) != CAIRO_STATUS_SUCCESS)
        impl_->bytes.clear();
    }
  }
  return impl_->bytes;
}

#else  // without cairo

struct CDCCairo::Impl {};

CDCCairo::CDCCairo(Formato, int, int) {}
CDCCairo::~CDCCairo() = default;
bool CDCCairo::Disponible() { return false; }
void CDCCairo::Realizar(const CLlamadaDC&) {}
std::string CDCCairo::Documento() { return std::string(); }

#endif

void CDCCairo::Guardar(const CString& ruta) {
  std::string bytes = Documento();
  // An empty document means that the page could not be drawn.
  if (bytes.empty())
    throw new CFileException(CFileException::genericException, -1, ruta);
  CEscrituraSegura::Escribir(ruta, bytes);
}
