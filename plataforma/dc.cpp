// The device context: pens, brushes and fonts, the drawing state and its
// calls, and the two surfaces that keep no document (the recording and the
// measuring ones). This file's external interface is plataforma/dc.h, less
// CDCSvg (dcsvg.cpp) and CDCCairo (dccairo.cpp).
#include "plataforma/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plataforma/trazado.h"

using trazado::AltoCelda;
using trazado::AnchoEstimado;
using trazado::AnchoTrazo;
using trazado::Centro;
using trazado::Trazo;

// ---------------------------------------------------------------------------
// Pens, brushes and fonts

CGdiObject::~CGdiObject() = default;

// Only the created flag is cleared; the data stays. A second call therefore returns FALSE, and the
// object can be created again. A stock object reports success and stays created, so it can still
// be selected afterwards.
BOOL CGdiObject::DeleteObject() {
  if (stock_) return TRUE;
  BOOL habia = creado_;
  creado_ = FALSE;
  return habia;
}

CPen::~CPen() = default;

BOOL CPen::CreatePen(int estilo, int ancho, COLORREF color) {
  // An object that is already created is refused rather than overwritten; DeleteObject has to come
  // first. The style test relies on the styles running from PS_SOLID to PS_NULL.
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
  // The flag is what makes the brush null. Readers test it before the colour, as CLlamadaDC::Texto
  // does, so the black here is not shown.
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

// Both ways of making a font end here, so the refusal to overwrite a created one also reaches
// CreateFont's caller.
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

// Returns null for an index without a name, and the caller then prints the number.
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

// Selections are described from the state stored with the call, not from the device context as it
// is now, so the text stays right after later selections. Entries of valores and puntos are read
// by position, in the layout that the matching CDC method passes to Llamar.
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
      // The -1 stands in for a missing value and names no stock object, so an empty list is not
      // indexed.
      const char* n = NombreStock(valores.empty() ? -1 : valores[0]);
      return std::string("SelectStockObject(") +
             (n ? std::string(n) : Numeros(valores)) + ")";
    }
    case fijarColorFondo:
      // Undoes the cast to int that SetBkColor makes to store the colour in valores.
      return "SetBkColor(" + Color(static_cast<COLORREF>(valores[0])) + ")";
    case fijarColorTexto:
      return "SetTextColor(" + Color(static_cast<COLORREF>(valores[0])) + ")";
    case fijarModoFondo:
      // A mode that SetBkMode refused is recorded too, and shows as its plain number.
      return std::string("SetBkMode(") +
             (valores[0] == OPAQUE        ? std::string("OPAQUE")
              : valores[0] == TRANSPARENT ? std::string("TRANSPARENT")
                                          : Numeros(valores)) +
             ")";
    case moverA:
      return "MoveTo(" + std::to_string(puntos[0].x) + ", " +
             std::to_string(puntos[0].y) + ")";
    case lineaA:
      // The end of the line is the second point; LineTo stores the starting position first.
      return "LineTo(" + std::to_string(puntos[1].x) + ", " +
             std::to_string(puntos[1].y) + ")";
    case elipse:
      return "Ellipse(" +
             Numeros({puntos[0].x, puntos[0].y, puntos[1].x, puntos[1].y}) +
             ")";
    case polyBezier:
      // A refused curve is stored without points, so it reads "PolyBezier()". Polygon behaves
      // alike.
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
  // Stock returns null for indexes in the range that have no object, hence the test. The mark is
  // set after creation and keeps DeleteObject from clearing objects that this context goes on
  // using.
  for (int i = 0; i <= SYSTEM_FONT; ++i)
    if (CGdiObject* o = Stock(i)) o->stock_ = TRUE;
  // The defaults are set directly rather than through SelectObject, which would call Realizar
  // while the derived surface is not yet constructed.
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

// Every drawing and state method passes through here. The call takes a copy of estado_ as it
// stands now, so a caller must change the state before calling if the surface is to see the new
// value, and after if it needs the old one.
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

// A null or uncreated pen leaves the selection alone but still reaches the surface as a failed
// call. Otherwise the previous pen is returned so that the caller can put it back. The context
// keeps the bare pointer and does not own the pen.
CPen* CDC::SelectObject(CPen* pluma) {
  if (!pluma || !pluma->EstaCreado()) {
    Llamar(CLlamadaDC::seleccionarPluma, {}, {}, CString(), TRUE);
    return nullptr;
  }
  CPen* previa = pluma_;
  pluma_ = pluma;
  // The state holds a copy of the pen's data, taken at selection. Deleting or recreating the pen
  // later does not change what is drawn until it is selected again.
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
  // As with the pen, the state is updated before Llamar so that the recorded call describes the
  // new brush.
  estado_.brocha = brocha->Datos();
  Llamar(CLlamadaDC::seleccionarBrocha, {}, {}, CString(), FALSE);
  return previa;
}

CFont* CDC::SelectObject(CFont* fuente) {
  // Null and deleted fonts are refused alike, since DeleteObject clears the flag tested here.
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
  // The kind of object follows from the order of the indexes: brushes up to NULL_BRUSH, then pens
  // up to NULL_PEN, then the font. The casts depend on Stock keeping to that order. BLACK_PEN lies
  // above NULL_BRUSH but not above NULL_PEN, so it replaces the pen.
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
  // An unknown index changes nothing and returns null, yet it is still passed on, marked as
  // failed.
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
    // 0 tells the caller that the mode was refused. The state keeps its old mode, but the attempt
    // still reaches the surface.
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
  // Set before the call, so the recorded state already holds the new position.
  estado_.posicion = CPoint(x, y);
  Llamar(CLlamadaDC::moverA, {}, {CPoint(x, y)}, CString(), FALSE);
  return previa;
}

BOOL CDC::LineTo(int x, int y) {
  // The position moves only after the call, because the old one is the line's first point.
  // MoveTo(10, 10) and LineTo(50, 10) pass on (10, 10) and (50, 10), and the next LineTo starts at
  // (50, 10).
  Llamar(CLlamadaDC::lineaA, {}, {estado_.posicion, CPoint(x, y)}, CString(),
         FALSE);
  estado_.posicion = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Ellipse(int izquierda, int arriba, int derecha, int abajo) {
  // The corners go through as given, not sorted, so a surface must cope with left greater than
  // right, as CDCMedida does.
  Llamar(CLlamadaDC::elipse, {},
         {CPoint(izquierda, arriba), CPoint(derecha, abajo)}, CString(), FALSE);
  return TRUE;
}

BOOL CDC::Ellipse(LPCRECT r) {
  // Unlike the other refusals, a null rectangle returns without any call reaching the surface.
  if (!r) return FALSE;
  return Ellipse(r->left, r->top, r->right, r->bottom);
}

BOOL CDC::PolyBezier(const POINT* puntos, int cantidad) {
  // A curve takes one starting point and three more for each segment, so 4, 7 or 10 points pass,
  // while 6 fail because 5 is not a multiple of 3.
  bool valida = puntos && cantidad >= 4 && (cantidad - 1) % 3 == 0;
  std::vector<CPoint> v;
  // The array is read only once the count has been accepted. A refused call goes on with no points
  // and is marked failed, so a surface must test fallida before it uses them.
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
  // The bytes travel unconverted inside a CString, and the last argument marks them as UTF-8. A
  // surface has to look at that mark before treating the text as Windows-1252.
  Llamar(CLlamadaDC::textoEn, {}, {CPoint(x, y)}, CString(utf8), FALSE, TRUE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Recording surface

CDCRegistro::CDCRegistro() = default;
CDCRegistro::~CDCRegistro() = default;

void CDCRegistro::Realizar(const CLlamadaDC& llamada) {
  // Keeps a copy of each call in order, failed ones included, so the record shows what was
  // attempted as well as what was drawn.
  llamadas_.push_back(llamada);
}

std::vector<std::string> CDCRegistro::Textos() const {
  std::vector<std::string> r;
  r.reserve(llamadas_.size());
  for (const CLlamadaDC& l : llamadas_) r.push_back(l.Texto());
  return r;
}

// ---------------------------------------------------------------------------
// Measuring surface

CDCMedida::CDCMedida() = default;
CDCMedida::~CDCMedida() = default;

void CDCMedida::Incluir(double izquierda, double arriba, double derecha,
                        double abajo) {
  // Rounds outwards so that a partly covered unit counts whole: 9.5 to 12.2 becomes 9 to 13.
  CRect r(static_cast<int>(std::floor(izquierda)),
          static_cast<int>(std::floor(arriba)),
          static_cast<int>(std::ceil(derecha)),
          static_cast<int>(std::ceil(abajo)));
  // The first box is taken as it is. Merging it with a rectangle that nothing has set yet would
  // stretch the limits to cover that one too.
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
  // Must come first: failed calls may carry no points, and they draw nothing to measure.
  if (l.fallida) return;
  const CEstadoDC& e = l.estado;
  switch (l.tipo) {
    case CLlamadaDC::lineaA:
    case CLlamadaDC::polyBezier:
    case CLlamadaDC::poligono: {
      // Without a stroke, a line or curve leaves no mark. A polygon still counts, with a margin of
      // 0.
      if (l.tipo != CLlamadaDC::poligono && !Trazo(e.pluma)) return;
      // A pixel's centre lies half a unit on; the pen reaches half its
      // width beyond.
      double medio = Trazo(e.pluma) ? AnchoTrazo(e.pluma) / 2 : 0;
      // For a curve this includes the control points. A Bézier curve stays within the hull of its
      // control points, so the box covers it, though it may be larger. With a stroke 3 wide, a
      // point at x = 10 spans 10.5 - 1.5 = 9 to 12.
      for (const CPoint& p : l.puntos)
        Incluir(Centro(p.x) - medio, Centro(p.y) - medio, Centro(p.x) + medio,
                Centro(p.y) + medio);
      return;
    }
    case CLlamadaDC::elipse:
      // Sorts the corners, which Ellipse passes on in whatever order it received them.
      Incluir(std::min(l.puntos[0].x, l.puntos[1].x),
              std::min(l.puntos[0].y, l.puntos[1].y),
              std::max(l.puntos[0].x, l.puntos[1].x),
              std::max(l.puntos[0].y, l.puntos[1].y));
      return;
    case CLlamadaDC::textoEn: {
      // Empty text would otherwise still add a box one cell high to the limits.
      if (l.texto.IsEmpty()) return;
      double celda = AltoCelda(e.fuente);
      // The point is the top left corner of the text box, which grows right and down: at y = 100
      // with a cell of 20 it spans 100 to 120.
      double x = l.puntos[0].x, y = l.puntos[0].y;
      // The faces that stand in for Arial where it is missing run up to
      // about an eighth wider.
      Incluir(x, y,
              x + 1.15 * AnchoEstimado(trazado::Utf8De(l), celda / 1.1172),
              y + celda);
      return;
    }
    default:
      // Selections, colours, modes and MoveTo leave no mark. Their effect arrives in the state
      // copied into later calls.
      return;
  }
}
