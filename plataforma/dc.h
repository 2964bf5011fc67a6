// Device contexts: the drawing surface that components paint on, with the
// class library's names (pens, brushes, fonts, stock objects, colours and the
// drawing operations).
//
// CDC keeps the drawing state (selected pen, brush and font, colours,
// background mode, current position) and hands every call, with its
// arguments and the state in effect, to one virtual hook. Four surfaces
// implement it: CDCRegistro keeps the calls, CDCMedida measures what is
// drawn, CDCSvg writes an SVG 1.1 document, CDCCairo writes PNG or PDF
// through cairo (when the library was built with it).
//
// A fresh device context has the stock black pen (width 1), the stock white
// brush, the stock system font, black text on a white background, opaque
// background mode and the current position (0, 0).
//
// Selection copies the object's attributes into the device context: drawing
// goes on with them even after the object was deleted. The pointer returned
// by SelectObject is the object selected before; it stays valid as long as
// that object lives (stock objects live with their device context).
#ifndef TRAMORA_PLATAFORMA_DC_H_
#define TRAMORA_PLATAFORMA_DC_H_

#include <memory>
#include <string>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/geometria.h"
#include "plataforma/listas.h"

typedef const RECT* LPCRECT;
typedef const POINT* LPPOINT;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) |
                               ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

// Pen styles.
enum {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5
};

// Background modes.
enum { TRANSPARENT = 1, OPAQUE = 2 };

// Stock objects.
enum {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = NULL_BRUSH,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  SYSTEM_FONT = 13
};

// Font attributes (CreateFont).
enum {
  FW_DONTCARE = 0,
  FW_NORMAL = 400,
  FW_BOLD = 700,
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  OUT_DEFAULT_PRECIS = 0,
  CLIP_DEFAULT_PRECIS = 0,
  DEFAULT_QUALITY = 0,
  DEFAULT_PITCH = 0,
  FF_DONTCARE = 0
};

struct CDatosPluma {
  int estilo = PS_SOLID;
  int ancho = 1;  // 0 draws as 1
  COLORREF color = RGB(0, 0, 0);
};

struct CDatosBrocha {
  BOOL nula = FALSE;  // a null brush fills nothing
  COLORREF color = RGB(255, 255, 255);
};

// The 14 arguments of CreateFont. A positive alto is the character cell's
// height, a negative one the character height (the cell without its internal
// leading), 0 a default height.
struct CDatosFuente {
  int alto = 16;
  int ancho = 0;
  int escape = 0;
  int orientacion = 0;
  int peso = FW_DONTCARE;
  BYTE cursiva = 0;
  BYTE subrayado = 0;
  BYTE tachado = 0;
  BYTE juegoCaracteres = ANSI_CHARSET;
  BYTE precisionSalida = OUT_DEFAULT_PRECIS;
  BYTE precisionRecorte = CLIP_DEFAULT_PRECIS;
  BYTE calidad = DEFAULT_QUALITY;
  BYTE pasoYFamilia = DEFAULT_PITCH;
  CString cara = "System";
};

// A pen, brush or font. Empty until created; DeleteObject empties it again.
// Not copyable.
class TRAMORA_API CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  ~CGdiObject() override;
  // TRUE when there was something to delete. Stock objects stay as they
  // are.
  BOOL DeleteObject();
  BOOL EstaCreado() const { return creado_; }

 protected:
  friend class CDC;
  BOOL creado_ = FALSE;
  BOOL stock_ = FALSE;  // stock objects cannot be deleted
};

class TRAMORA_API CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int estilo, int ancho, COLORREF color) {
    CreatePen(estilo, ancho, color);
  }
  ~CPen() override;
  BOOL CreatePen(int estilo, int ancho, COLORREF color);
  const CDatosPluma& Datos() const { return datos_; }

 private:
  CDatosPluma datos_;
};

class TRAMORA_API CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  ~CBrush() override;
  BOOL CreateSolidBrush(COLORREF color);
  // The null brush of the stock objects.
  BOOL CrearNula();
  const CDatosBrocha& Datos() const { return datos_; }

 private:
  CDatosBrocha datos_;
};

class TRAMORA_API CFont : public CGdiObject {
 public:
  CFont() = default;
  ~CFont() override;
  BOOL CreateFont(int alto, int ancho, int escape, int orientacion, int peso,
                  BYTE cursiva, BYTE subrayado, BYTE tachado,
                  BYTE juegoCaracteres, BYTE precisionSalida,
                  BYTE precisionRecorte, BYTE calidad, BYTE pasoYFamilia,
                  LPCTSTR cara);
  BOOL CrearFuente(const CDatosFuente& datos);
  const CDatosFuente& Datos() const { return datos_; }

 private:
  CDatosFuente datos_;
};

// The drawing state of a device context.
struct CEstadoDC {
  CDatosPluma pluma;
  CDatosBrocha brocha;
  CDatosFuente fuente;
  COLORREF colorFondo = RGB(255, 255, 255);
  COLORREF colorTexto = RGB(0, 0, 0);
  int modoFondo = OPAQUE;
  CPoint posicion;
};

// One call made on a device context.
struct TRAMORA_API CLlamadaDC {
  enum Tipo {
    seleccionarPluma,   // SelectObject(CPen*)
    seleccionarBrocha,  // SelectObject(CBrush*)
    seleccionarFuente,  // SelectObject(CFont*)
    seleccionarStock,   // SelectStockObject: valores[0] the index
    fijarColorFondo,    // valores[0] the colour
    fijarColorTexto,    // valores[0] the colour
    fijarModoFondo,     // valores[0] the mode
    moverA,             // puntos[0]
    lineaA,             // puntos[0] the start, puntos[1] the end
    elipse,             // puntos[0], puntos[1]: the bounding box's corners
    polyBezier,         // puntos
    poligono,           // puntos
    textoEn             // puntos[0] the top-left corner, texto
  };
  Tipo tipo;
  std::vector<int> valores;
  std::vector<CPoint> puntos;
  CString texto;
  // The state in effect for a drawing call; after the change for the rest.
  // A failed call (a null or empty object, an unknown stock index or mode,
  // too few points) changes and draws nothing and is recorded with fallida
  // set.
  CEstadoDC estado;
  BOOL fallida = FALSE;
  // For textoEn: texto holds UTF-8 instead of Windows-1252 (TextOutUtf8).
  BOOL utf8 = FALSE;

  // The call as one line, e.g. "Ellipse(35, 55, 65, 85)",
  // "SelectObject(CPen(0, 1, RGB(0, 0, 0)))", "TextOut(42, 60, \"e0\")".
  std::string Texto() const;
};

class TRAMORA_API CDC : public CObject {
 public:
  CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  ~CDC() override;

  // Each returns the object selected before, or NULL when nothing was
  // selected (a null or empty object).
  CPen* SelectObject(CPen* pluma);
  CBrush* SelectObject(CBrush* brocha);
  CFont* SelectObject(CFont* fuente);
  // WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, the grey brushes, WHITE_PEN,
  // BLACK_PEN, NULL_PEN, SYSTEM_FONT; NULL otherwise.
  CGdiObject* SelectStockObject(int indice);

  COLORREF SetBkColor(COLORREF color);  // each returns the previous value
  COLORREF SetTextColor(COLORREF color);
  int SetBkMode(int modo);
  COLORREF GetBkColor() const { return estado_.colorFondo; }
  COLORREF GetTextColor() const { return estado_.colorTexto; }
  int GetBkMode() const { return estado_.modoFondo; }

  CPoint MoveTo(int x, int y);  // returns the previous position
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return estado_.posicion; }
  // A line from the current position, which then moves to its end.
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  // The ellipse inscribed in the box, outlined with the pen and filled with
  // the brush.
  BOOL Ellipse(int izquierda, int arriba, int derecha, int abajo);
  BOOL Ellipse(LPCRECT r);
  // Cubic Bezier pieces through 1 + 3k points, outlined with the pen; the
  // current position is neither used nor moved.
  BOOL PolyBezier(const POINT* puntos, int cantidad);
  // A closed polygon, outlined and filled.
  BOOL Polygon(const POINT* puntos, int cantidad);
  // The text with its top-left corner at (x, y), in the selected font and
  // the text colour; in opaque mode its box is filled with the background
  // colour first.
  BOOL TextOut(int x, int y, const CString& texto);
  // The same for UTF-8 text, which may hold what Windows-1252 cannot (the
  // host's own labels: "ε").
  BOOL TextOutUtf8(int x, int y, const std::string& utf8);

  CPen* GetCurrentPen() const { return pluma_; }
  CBrush* GetCurrentBrush() const { return brocha_; }
  CFont* GetCurrentFont() const { return fuente_; }
  const CEstadoDC& Estado() const { return estado_; }

 protected:
  // Receives every call, after the state was updated.
  virtual void Realizar(const CLlamadaDC& llamada) = 0;

 private:
  CGdiObject* Stock(int indice);
  void Llamar(CLlamadaDC::Tipo tipo, std::vector<int> valores,
              std::vector<CPoint> puntos, CString texto, BOOL fallida,
              BOOL utf8 = FALSE);

  CEstadoDC estado_;
  CPen* pluma_;
  CBrush* brocha_;
  CFont* fuente_;
  // Stock objects, owned.
  CPen plumaBlanca_, plumaNegra_, plumaNula_;
  CBrush brochaBlanca_, brochaGrisClara_, brochaGris_, brochaGrisOscura_,
      brochaNegra_, brochaNula_;
  CFont fuenteSistema_;
};

// Keeps every call, in order, for tests and for hosts that render the
// drawing themselves.
class TRAMORA_API CDCRegistro : public CDC {
 public:
  CDCRegistro();
  ~CDCRegistro() override;
  const std::vector<CLlamadaDC>& Llamadas() const { return llamadas_; }
  // Texto() of every call.
  std::vector<std::string> Textos() const;
  void Limpiar() { llamadas_.clear(); }

 protected:
  void Realizar(const CLlamadaDC& llamada) override;

 private:
  std::vector<CLlamadaDC> llamadas_;
};

// Draws nothing and keeps the box that holds everything drawn: outlines
// with the pen's width, Bezier pieces with their control points, texts
// with the width estimated from Arial's metrics, widened for the faces that
// may stand in for it.
class TRAMORA_API CDCMedida : public CDC {
 public:
  CDCMedida();
  ~CDCMedida() override;
  // Nothing drawn: FALSE, and the box is empty.
  BOOL AlgoDibujado() const { return dibujado_; }
  // Left and top inclusive, right and bottom exclusive, in whole units.
  CRect Limites() const { return limites_; }

 protected:
  void Realizar(const CLlamadaDC& llamada) override;

 private:
  void Incluir(double izquierda, double arriba, double derecha, double abajo);

  BOOL dibujado_ = FALSE;
  CRect limites_;
};

// Writes a standalone SVG 1.1 document of the given size (a white page with
// its origin at the top left). Text is converted from Windows-1252 to UTF-8;
// the width of a text's background box is estimated from Arial's metrics.
class TRAMORA_API CDCSvg : public CDC {
 public:
  CDCSvg(int ancho, int alto);
  ~CDCSvg() override;
  // The whole document as UTF-8.
  std::string Documento() const;
  // Writes the document; raises CFileException* when the file cannot be
  // written (a previous file of that name is then left as it was).
  void Guardar(const CString& ruta) const;

 protected:
  void Realizar(const CLlamadaDC& llamada) override;

 private:
  int ancho_;
  int alto_;
  std::string cuerpo_;
};

// Draws through cairo on a white page of the given size (pixels for PNG,
// points for PDF), with the fonts that fontconfig finds for the requested
// faces. Without cairo in the build, Disponible() is false, drawing does
// nothing and Documento() is empty.
class TRAMORA_API CDCCairo : public CDC {
 public:
  enum Formato { png, pdf };
  CDCCairo(Formato formato, int ancho, int alto);
  ~CDCCairo() override;
  static bool Disponible();
  // Finishes the page and returns the file's bytes; drawing after the first
  // call does nothing.
  std::string Documento();
  // Writes Documento(); raises CFileException* when the file cannot be
  // written (a previous file of that name is then left as it was).
  void Guardar(const CString& ruta);

 protected:
  void Realizar(const CLlamadaDC& llamada) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

#endif  // TRAMORA_PLATAFORMA_DC_H_
