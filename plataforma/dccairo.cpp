// The cairo surface: each call is painted on a PNG image or a PDF page.
// Without cairo the surface exists and draws nothing. This file's external
// interface is CDCCairo, declared in plataforma/dc.h.
#include <algorithm>
#include <string>

#include "plataforma/codificacion.h"
#include "plataforma/dc.h"
#include "plataforma/escritura.h"
#include "plataforma/trazado.h"

#if defined(TRAMORA_CON_CAIRO)
#include <cairo-pdf.h>
#include <cairo.h>
#endif

using trazado::AltoCelda;
using trazado::AnchoTrazo;
using trazado::Centro;
using trazado::Elipse;
using trazado::ElipseDe;
using trazado::Guiones;
using trazado::Trazo;

#if defined(TRAMORA_CON_CAIRO)

// Holds the drawing context, its surface and the output bytes. Both pointers stay null for a page
// refused as too large, so the methods that use them test them first. The first Documento() sets
// terminado, and from then on bytes no longer changes.
struct CDCCairo::Impl {
  Formato formato;
  cairo_surface_t* superficie = nullptr;
  cairo_t* cr = nullptr;
  std::string bytes;
  bool terminado = false;

  // Destroying a PDF surface that was never finished can still write through Anotar. That works
  // here because bytes is destroyed only after this body has run.
  ~Impl() {
    if (cr) cairo_destroy(cr);
    if (superficie) cairo_surface_destroy(superficie);
  }

  // Cairo delivers the output in pieces, so each one is appended. The PDF surface keeps the
  // address of bytes from the constructor on, so Impl must stay at one place on the heap.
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

// Leaves the path empty either way: cairo_stroke consumes it, and without a stroke it is dropped
// by hand. It must therefore run after Relleno, which needs the same path.
void Contorno(cairo_t* cr, const CDatosPluma& p) {
  if (!Trazo(p)) {
    cairo_new_path(cr);
    return;
  }
  Color(cr, p.color);
  cairo_set_line_width(cr, AnchoTrazo(p));
  std::vector<double> g = Guiones(p);
  // Set on every stroke, because the context remembers dashes. An empty list turns them off, so a
  // solid line after a dashed one comes out solid.
  cairo_set_dash(cr, g.data(), static_cast<int>(g.size()), 0);
  cairo_stroke(cr);
}

void Relleno(cairo_t* cr, const CDatosBrocha& b) {
  if (b.nula) return;
  Color(cr, b.color);
  // The preserving fill keeps the path for the outline that follows.
  cairo_fill_preserve(cr);
}

}  // namespace

CDCCairo::CDCCairo(Formato formato, int ancho, int alto) : impl_(new Impl) {
  impl_->formato = formato;
  ancho = std::max(1, ancho);
  alto = std::max(1, alto);
  if (formato == png) {
    // The product is taken in double because two large ints could overflow. 8192 x 8192 equals the
    // limit and is drawn; 10000 x 10000 is refused, leaving an empty document and making Guardar
    // throw.
    if (double(ancho) * alto > kMaximoPixeles) return;
    impl_->superficie =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, ancho, alto);
  } else {
    impl_->superficie = cairo_pdf_surface_create_for_stream(
        &Impl::Anotar, &impl_->bytes, ancho, alto);
  }
  // If the surface could not be created, cairo still returns an object in an error state and
  // ignores the drawing. Documento finds the failure through the surface's status.
  impl_->cr = cairo_create(impl_->superficie);
  // A new RGB24 image is all zeros, which is black, so the white page has to be painted.
  cairo_set_source_rgb(impl_->cr, 1, 1, 1);
  cairo_paint(impl_->cr);
}

CDCCairo::~CDCCairo() = default;

bool CDCCairo::Disponible() { return true; }

void CDCCairo::Realizar(const CLlamadaDC& l) {
  cairo_t* cr = impl_->cr;
  // Failed calls must stop here, since they may carry fewer points than the cases below index.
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
      // Scaling by zero would give a matrix that cannot be inverted. Cairo would then put the
      // context in a lasting error state and lose all later drawing too.
      if (el.rx <= 0 || el.ry <= 0) return;
      cairo_save(cr);
      cairo_translate(cr, el.cx, el.cy);
      // A unit circle is scaled to the radii. The path survives cairo_restore but the scaling does
      // not, so the pen keeps an even width around the ellipse.
      cairo_scale(cr, el.rx, el.ry);
      cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
      cairo_restore(cr);
      Relleno(cr, e.brocha);
      Contorno(cr, e.pluma);
      return;
    }
    case CLlamadaDC::polyBezier:
      cairo_move_to(cr, Centro(l.puntos[0].x), Centro(l.puntos[0].y));
      // Each piece starts where the last one ended and takes three more points. With 7 points, i
      // is 1 and then 4; an incomplete group at the end is left out.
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
      // Where the outline crosses itself, areas enclosed twice stay empty, such as the middle of a
      // five-pointed star drawn in one stroke.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      Relleno(cr, e.brocha);
      Contorno(cr, e.pluma);
      return;
    case CLlamadaDC::textoEn: {
      std::string utf8 = trazado::Utf8De(l);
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
      // Measures at a trial size, then corrects in proportion. If a cell of 16 measures 18 at size
      // 16, the final size is 16 * 16 / 18, about 14.2. The extents are read again afterwards
      // because the box and the baseline depend on the final size.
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
        // The advance, unlike the ink width, counts trailing spaces, so the background covers them
        // as well.
        cairo_rectangle(cr, x, y, te.x_advance, fe.ascent + fe.descent);
        cairo_fill(cr);
      }
      Color(cr, e.colorTexto);
      // Cairo places text by its baseline, while the call gives the top of the cell.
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
    // Stops Realizar from drawing and keeps the destructor from destroying the context twice.
    impl_->cr = nullptr;
    if (impl_->formato == png) {
      // An error while drawing or writing discards the partial bytes, so callers see either a
      // whole image or an empty string.
      if (cairo_surface_status(impl_->superficie) != CAIRO_STATUS_SUCCESS ||
          cairo_surface_write_to_png_stream(impl_->superficie, &Impl::Anotar,
                                            &impl_->bytes) !=
              CAIRO_STATUS_SUCCESS)
        impl_->bytes.clear();
    } else {
      // Finishing writes the rest of the PDF into bytes, so both the status check and the return
      // must come after it.
      cairo_surface_finish(impl_->superficie);
      if (cairo_surface_status(impl_->superficie) != CAIRO_STATUS_SUCCESS)
        impl_->bytes.clear();
    }
  }
  return impl_->bytes;
}

#else  // without cairo

struct CDCCairo::Impl {};

// impl_ stays null in this build, and no method here uses it.
CDCCairo::CDCCairo(Formato, int, int) {}
CDCCairo::~CDCCairo() = default;
bool CDCCairo::Disponible() { return false; }
void CDCCairo::Realizar(const CLlamadaDC&) {}
std::string CDCCairo::Documento() { return std::string(); }

#endif

void CDCCairo::Guardar(const CString& ruta) {
  // Saving also ends the page: whatever is drawn afterwards is ignored, though saving again writes
  // the same bytes.
  std::string bytes = Documento();
  // An empty document means that the page could not be drawn.
  if (bytes.empty())
    throw new CFileException(CFileException::genericException, -1, ruta);
  CEscrituraSegura::Escribir(ruta, bytes);
}
