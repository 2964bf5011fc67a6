// Rendering through the recording surface, and the worked example written
// as SVG, PNG and PDF.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/apoyo.h"
#include "expreg/ptreetoken.h"
#include "plataforma/dc_apoyo.h"
#include "visualaf/apoyo_visual.h"

#if defined(TRAMORA_CON_CAIRO)
#include <cairo.h>
#endif

namespace {

::testing::Environment* const kCaches =
    ::testing::AddGlobalTestEnvironment(new prueba::LiberarCachesCairo);

using prueba::Automata;
using prueba::Estado;
using prueba::Transicion;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

const COLORREF kAmarillo = RGB(255, 255, 200);

// The calls of one kind, as text.
std::vector<std::string> DeTipo(const CDCRegistro& dc, CLlamadaDC::Tipo tipo) {
  std::vector<std::string> r;
  for (const CLlamadaDC& l : dc.Llamadas())
    if (l.tipo == tipo) r.push_back(l.Texto());
  return r;
}

// The whole worked example, call by call: states with their pens, brushes,
// fonts and entry arrow, then the transition with its dots, curve, head and
// label. Every object the drawing creates is deselected again.
TEST(Draw, WorkedExampleCallByCall) {
  auto af = prueba::EjemploDos();
  af->Generar();
  CDCRegistro dc;
  af->Draw(&dc);
  EXPECT_THAT(
      dc.Textos(),
      ElementsAre(
          // e0 at (50, 70), initial.
          "SelectObject(CPen(0, 1, RGB(0, 0, 0)))",
          "SelectObject(CBrush(RGB(255, 255, 200)))",
          "SetBkColor(RGB(255, 255, 200))", "Ellipse(35, 55, 65, 85)",
          "SelectObject(CFont(\"Arial\", 15))", "TextOut(42, 60, \"e0\")",
          "SelectObject(CFont(\"System\", 16))",
          "SelectObject(CFont(\"Arial\", 8))", "TextOut(47, 73, \"\")",
          "SelectObject(CFont(\"System\", 16))", "MoveTo(24, 44)",
          "LineTo(40, 60)", "SelectStockObject(WHITE_BRUSH)",
          "SelectStockObject(BLACK_PEN)",
          "Polygon((40, 60), (36, 51), (31, 57))",
          "SelectObject(CBrush(RGB(255, 255, 255)))",
          "SelectObject(CPen(0, 1, RGB(0, 0, 0)))",
          // e1 at (150, 70), final: the ring under the circle.
          "SelectObject(CPen(0, 1, RGB(0, 0, 0)))",
          "SelectObject(CBrush(RGB(255, 255, 200)))",
          "SetBkColor(RGB(255, 255, 200))", "Ellipse(132, 52, 168, 88)",
          "Ellipse(135, 55, 165, 85)", "SelectObject(CFont(\"Arial\", 15))",
          "TextOut(142, 60, \"e1\")", "SelectObject(CFont(\"System\", 16))",
          "SelectObject(CFont(\"Arial\", 8))", "TextOut(147, 73, \"\")",
          "SelectObject(CFont(\"System\", 16))",
          "SelectObject(CBrush(RGB(255, 255, 255)))",
          "SelectObject(CPen(0, 1, RGB(0, 0, 0)))",
          // e0 -> e1: dots, the curve, a head pointing from (100, 59) to
          // (135, 70), the label at (100, 59).
          "SelectStockObject(BLACK_BRUSH)", "Ellipse(63, 69, 67, 73)",
          "Ellipse(133, 69, 137, 73)",
          "PolyBezier((65, 70), (100, 59), (100, 59), (135, 70))",
          "Polygon((135, 70), (124, 64), (123, 69))",
          "SelectStockObject(NULL_BRUSH)", "SetTextColor(RGB(0, 0, 0))",
          "SetBkColor(RGB(255, 255, 255))",
          "SelectObject(CFont(\"Arial\", 15))", "TextOut(100, 59, \"a\")",
          "SelectObject(CFont(\"System\", 16))"));

  // The state in effect where it matters.
  const std::vector<CLlamadaDC>& l = dc.Llamadas();
  EXPECT_EQ(l[3].estado.brocha.color, kAmarillo);  // the circle's fill
  EXPECT_EQ(l[3].estado.pluma.color, RGB(0, 0, 0));
  EXPECT_EQ(l[5].estado.colorFondo, kAmarillo);  // the name's text box
  EXPECT_EQ(l[14].estado.brocha.color, RGB(255, 255, 255));  // entry head
  EXPECT_EQ(l[34].estado.brocha.color, RGB(0, 0, 0));        // transition head
  EXPECT_EQ(l[39].estado.colorFondo, RGB(255, 255, 255));    // the label
  EXPECT_EQ(l[39].estado.colorTexto, RGB(0, 0, 0));
  EXPECT_EQ(l[39].estado.fuente.alto, 15);
  EXPECT_EQ(l[39].estado.fuente.cara, "Arial");
  // What the last transition left selected stays.
  EXPECT_TRUE(dc.Estado().brocha.nula);
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
}

// The rings and the entry arrow for each combination of the flags, for a
// state at (50, 70).
TEST(Draw, RingsAndEntryArrowByFlags) {
  struct Caso {
    int inicial, final;
    std::vector<std::string> elipses;
    std::vector<std::string> flecha;  // MoveTo, LineTo, Polygon
  } casos[] = {
      {0, 0, {"Ellipse(35, 55, 65, 85)"}, {}},
      {0, 1, {"Ellipse(32, 52, 68, 88)", "Ellipse(35, 55, 65, 85)"}, {}},
      {1,
       0,
       {"Ellipse(35, 55, 65, 85)"},
       {"MoveTo(24, 44)", "LineTo(40, 60)",
        "Polygon((40, 60), (36, 51), (31, 57))"}},
      {1,
       1,
       {"Ellipse(32, 52, 68, 88)", "Ellipse(35, 55, 65, 85)"},
       {"MoveTo(19, 39)", "LineTo(38, 58)",
        "Polygon((38, 58), (34, 48), (29, 54))"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.inicial << c.final);
    CVisualEstado e;
    e.nombre = "e0";
    e.esInicial = c.inicial;
    e.esFinal = c.final;
    e.posicion = CPoint(50, 70);
    CDCRegistro dc;
    e.Draw(&dc);
    EXPECT_THAT(DeTipo(dc, CLlamadaDC::elipse), ElementsAreArray(c.elipses));
    std::vector<std::string> flecha = DeTipo(dc, CLlamadaDC::moverA);
    for (auto tipo : {CLlamadaDC::lineaA, CLlamadaDC::poligono})
      for (const std::string& s : DeTipo(dc, tipo)) flecha.push_back(s);
    EXPECT_THAT(flecha, ElementsAreArray(c.flecha));
    EXPECT_THAT(
        DeTipo(dc, CLlamadaDC::textoEn),
        ElementsAre("TextOut(42, 60, \"e0\")", "TextOut(47, 73, \"\")"));
  }
}

// The first blank splits the name into the text and its subscript; a name
// without one is trimmed in place.
TEST(Draw, NameAndSubscript) {
  struct {
    const char* nombre;
    const char* principal;
    const char* subindice;
    const char* guardado;
  } casos[] = {
      {"q 12", "q", "12", "q 12"},    {"q", "q", "", "q"},
      {"q 1 2", "q", "1 2", "q 1 2"}, {" q", "", "q", " q"},
      {"\tq\r\n", "q", "", "q"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    CVisualAF af;
    af.AddEstado(c.nombre, 0, 0);
    CVisualEstado* e = af.GetEstado(0);
    e->posicion = CPoint(100, 170);
    CDCRegistro dc;
    af.Draw(&dc);
    std::vector<const CLlamadaDC*> textos;
    for (const CLlamadaDC& l : dc.Llamadas())
      if (l.tipo == CLlamadaDC::textoEn) textos.push_back(&l);
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0]->puntos[0], CPoint(92, 160));
    EXPECT_EQ(textos[0]->texto, c.principal);
    EXPECT_EQ(textos[0]->estado.fuente.alto, 15);
    EXPECT_EQ(textos[1]->puntos[0], CPoint(97, 173));
    EXPECT_EQ(textos[1]->texto, c.subindice);
    EXPECT_EQ(textos[1]->estado.fuente.alto, 8);
    EXPECT_EQ(e->nombre, c.guardado);
    // The trimmed name is the one lookups find afterwards.
    EXPECT_EQ(af.GetEstado(CString(c.guardado)), e);
  }
}

// The arrowhead points from the last control point (a curve) or from the
// source connector (a straight route) onto the target connector; leftward
// heads turn by the arctangent minus 3.1415.
TEST(Draw, ArrowheadsFollowTheRoute) {
  auto af = prueba::EjemploTres();
  af->AddTransicion("e1", "e0", "d");
  af->Generar();
  Transicion(af.get(), "e0", "e2")->esDirecta = 1;
  // A vertical pair, placed by hand.
  auto v =
      Automata({{"a", 0, 0}, {"b", 0, 0}}, {{"a", "b", "x"}, {"b", "a", "y"}});
  Estado(v.get(), "a")->posicion = CPoint(150, 70);
  Estado(v.get(), "b")->posicion = CPoint(150, 170);
  v->Generar();

  CDCRegistro dc;
  af->Draw(&dc);
  EXPECT_THAT(DeTipo(dc, CLlamadaDC::poligono),
              ElementsAre("Polygon((40, 60), (36, 51), (31, 57))",
                          "Polygon((135, 70), (124, 64), (123, 69))",
                          "Polygon((139, 159), (133, 148), (128, 153))",
                          "Polygon((161, 59), (168, 49), (163, 47))",
                          "Polygon((65, 70), (76, 76), (77, 70))"));
  // Only the straight route is a line (besides the entry arrow).
  EXPECT_THAT(DeTipo(dc, CLlamadaDC::lineaA),
              ElementsAre("LineTo(40, 60)", "LineTo(139, 159)"));
  EXPECT_THAT(DeTipo(dc, CLlamadaDC::moverA),
              ElementsAre("MoveTo(24, 44)", "MoveTo(61, 81)"));
  EXPECT_EQ(DeTipo(dc, CLlamadaDC::polyBezier).size(), 3u);

  // Straight down (an infinite slope), and curving back up.
  Transicion(v.get(), "a", "b")->esDirecta = 1;
  CDCRegistro vertical;
  v->Draw(&vertical);
  EXPECT_THAT(DeTipo(vertical, CLlamadaDC::poligono),
              ElementsAre("Polygon((150, 155), (153, 143), (147, 143))",
                          "Polygon((150, 85), (152, 97), (158, 95))"));
}

// The label shows the labels joined by ", ", or the expression's text once
// the transition holds one.
TEST(Draw, LabelText) {
  auto af = Automata(
      {{"p", 1, 0}, {"q", 0, 0}},
      {{"p", "q", "a"}, {"p", "q", "b"}, {"q", "q", ""}, {"q", "q", "c"}});
  af->Generar();
  CDCRegistro dc;
  af->Draw(&dc);
  std::vector<std::string> textos = DeTipo(dc, CLlamadaDC::textoEn);
  ASSERT_EQ(textos.size(), 6u);
  EXPECT_EQ(textos[4], "TextOut(100, 59, \"a, b\")");
  EXPECT_EQ(textos[5], "TextOut(150, 10, \", c\")");

  CVisualTransicion* t = Transicion(af.get(), "p", "q");
  ASSERT_NE(t->GetPTreeToken(), nullptr);
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(t), t->expresion->ToString());
  EXPECT_NE(AccesoPruebasVisual::TextoLabel(t), "a, b");
}

// The worked example on the three surfaces: the same drawing as SVG (well
// formed), PNG (cairo reads it back, and the
// circles, dots and white page are where they belong) and PDF.
class Archivos : public ::testing::Test {
 protected:
  void SetUp() override {
    af_ = prueba::EjemploTres();
    af_->Generar();
    tamano_ = TamanoDibujo(af_.get());
  }
  std::unique_ptr<CVisualAF> af_;
  CSize tamano_;
  prueba::CarpetaTemporal carpeta_;
};

// The page holds what reaches beyond the extents: the loop's pen right of
// its control point, a label's text right of its anchor.
TEST_F(Archivos, PageHoldsTheWholeDrawing) {
  EXPECT_EQ(af_->MaximoHorizontal(), 182);
  EXPECT_EQ(tamano_.cx, 183 + 10);
  EXPECT_EQ(tamano_.cy, 185 + 10);
  auto largo = Automata({{"p", 1, 0}, {"q", 0, 0}},
                        {{"p", "q", "abcdefghijklmnopqrstuvwxyz"}});
  largo->Generar();
  CSize t = TamanoDibujo(largo.get());
  CDCMedida medida;
  largo->Draw(&medida);
  EXPECT_GT(medida.Limites().right, 100 + 150);  // the label starts at 100
  EXPECT_EQ(t.cx, medida.Limites().right + 10);
  EXPECT_EQ(medida.Limites().left, 24);  // the entry arrow's start
  EXPECT_EQ(medida.Limites().top, 44);
  CVisualAF vacio;
  EXPECT_EQ(TamanoDibujo(&vacio).cx, 60);
  EXPECT_EQ(TamanoDibujo(&vacio).cy, 80);
}

TEST_F(Archivos, SvgIsWellFormed) {
  CDCSvg svg(tamano_.cx, tamano_.cy);
  af_->Draw(&svg);
  std::string doc = svg.Documento();
  EXPECT_THAT(doc, HasSubstr("width=\"193\" height=\"195\""));
  EXPECT_THAT(doc, HasSubstr("<ellipse cx=\"50\" cy=\"70\" rx=\"14.5\""));
  EXPECT_THAT(doc, HasSubstr(">e0</text>"));
  std::string ruta = carpeta_.Archivo("ejemplo.svg");
  svg.Guardar(ruta.c_str());

  // Names and labels with markup, Windows-1252 letters and every byte.
  std::string bytes;
  for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
  auto raro = Automata({{"q \xF1", 1, 1}, {"<&>", 0, 0}},
                       {{"q \xF1", "<&>", "\x80"},
                        {"<&>", "<&>", "\"'"},
                        {"<&>", "q \xF1", bytes.c_str()}});
  raro->Generar();
  CSize t = TamanoDibujo(raro.get());
  CDCSvg otro(t.cx, t.cy);
  raro->Draw(&otro);
  EXPECT_THAT(otro.Documento(), HasSubstr(">\xC3\xB1</text>"));
  EXPECT_THAT(otro.Documento(), HasSubstr(">\xE2\x82\xAC</text>"));
  EXPECT_THAT(otro.Documento(), HasSubstr(">&lt;&amp;&gt;</text>"));
  std::string rutaRaro = carpeta_.Archivo("raro.svg");
  otro.Guardar(rutaRaro.c_str());

  if (!prueba::HayXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_TRUE(prueba::XmlBienFormado(ruta));
  EXPECT_TRUE(prueba::XmlBienFormado(rutaRaro));
}

#if defined(TRAMORA_CON_CAIRO)

struct LecturaPng {
  const std::string* bytes;
  size_t hecho;
  static cairo_status_t Leer(void* yo, unsigned char* datos, unsigned int n) {
    LecturaPng* l = static_cast<LecturaPng*>(yo);
    if (l->hecho + n > l->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(l->bytes->data() + l->hecho, n, datos);
    l->hecho += n;
    return CAIRO_STATUS_SUCCESS;
  }
};

TEST_F(Archivos, PngReadsBackWithTheDrawingInPlace) {
  CDCCairo png(CDCCairo::png, tamano_.cx, tamano_.cy);
  af_->Draw(&png);
  std::string bytes = png.Documento();
  unsigned ancho = 0, alto = 0;
  ASSERT_TRUE(prueba::TamanoPng(bytes, &ancho, &alto));
  EXPECT_EQ(ancho, 193u);
  EXPECT_EQ(alto, 195u);

  LecturaPng lectura{&bytes, 0};
  cairo_surface_t* s =
      cairo_image_surface_create_from_png_stream(&LecturaPng::Leer, &lectura);
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 193);
  EXPECT_EQ(cairo_image_surface_get_height(s), 195);
  cairo_surface_flush(s);
  const unsigned char* datos = cairo_image_surface_get_data(s);
  int paso = cairo_image_surface_get_stride(s);
  auto Pixel = [&](int x, int y) {
    const uint32_t* fila = reinterpret_cast<const uint32_t*>(datos + y * paso);
    return fila[x] & 0xFFFFFF;
  };
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);      // the page
  EXPECT_EQ(Pixel(40, 78), 0xFFFFC8u);    // inside e0's circle
  EXPECT_EQ(Pixel(155, 180), 0xFFFFC8u);  // inside e2's circle
  EXPECT_EQ(Pixel(65, 71), 0x000000u);    // the dot at e0's connector
  EXPECT_EQ(Pixel(150, 130), 0xFFFFFFu);  // between e1 and e2
  cairo_surface_destroy(s);

  std::string ruta = carpeta_.Archivo("ejemplo.png");
  png.Guardar(ruta.c_str());
  EXPECT_EQ(prueba::LeerArchivo(ruta), bytes);
}

TEST_F(Archivos, PdfIsAPdfFile) {
  CDCCairo pdf(CDCCairo::pdf, tamano_.cx, tamano_.cy);
  af_->Draw(&pdf);
  std::string bytes = pdf.Documento();
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  EXPECT_THAT(bytes.substr(bytes.size() - 7), HasSubstr("%%EOF"));
  EXPECT_THAT(bytes, HasSubstr("/MediaBox [ 0 0 193 195 ]"));
}

#endif  // TRAMORA_CON_CAIRO

}  // namespace
