/*
 * Checks the state that a CDC keeps and what its surfaces make of the same calls: a recorder of
 * calls, a measurer of bounds, and the SVG and cairo writers. Muestra draws one common picture
 * that the measuring and file tests share, so their expected numbers all come from its
 * coordinates. The last tests cover CEscrituraSegura, which replaces a file only once the new
 * contents are confirmed; they count the folder's entries to detect temporary files left behind.
 */
#include "plataforma/dc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "comun/apoyo.h"
#include "plataforma/dc_apoyo.h"
#include "plataforma/escritura.h"

namespace {

::testing::Environment* const kCaches =
    ::testing::AddGlobalTestEnvironment(new prueba::LiberarCachesCairo);

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(CDC, StartsWithBlackPenWhiteBrushBlackOnWhiteOpaque) {
  CDCRegistro dc;
  const CEstadoDC& e = dc.Estado();
  EXPECT_EQ(e.pluma.estilo, PS_SOLID);
  EXPECT_EQ(e.pluma.ancho, 1);
  EXPECT_EQ(e.pluma.color, RGB(0, 0, 0));
  EXPECT_FALSE(e.brocha.nula);
  EXPECT_EQ(e.brocha.color, RGB(255, 255, 255));
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(0, 0));
  // Red sits in the lowest byte and blue in the third, so 200 (0xC8) comes first in the
  // hexadecimal number.
  EXPECT_EQ(RGB(255, 255, 200), 0xC8FFFFu);
}

TEST(CDC, SelectionReturnsThePreviousObjectAndCopiesTheAttributes) {
  CDCRegistro dc;
  CPen* stockPen = dc.GetCurrentPen();
  CBrush* stockBrush = dc.GetCurrentBrush();
  CFont* stockFont = dc.GetCurrentFont();
  {
    CPen roja(PS_DASH, 3, RGB(255, 0, 0));
    EXPECT_EQ(dc.SelectObject(&roja), stockPen);
    CBrush amarilla(RGB(255, 255, 200));
    EXPECT_EQ(dc.SelectObject(&amarilla), stockBrush);
    CFont arial;
    arial.CreateFont(15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    EXPECT_EQ(dc.SelectObject(&arial), stockFont);
    // Stock selections also return the object they replace, so the yellow brush is out of the
    // surface before the block destroys it.
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &amarilla);
    EXPECT_EQ(dc.SelectStockObject(BLACK_PEN), &roja);
    EXPECT_EQ(dc.SelectObject(&roja), stockPen);
    // Deleting the selected pen leaves its attributes in effect.
    EXPECT_TRUE(roja.DeleteObject());
    EXPECT_FALSE(roja.DeleteObject());
    // The record must show red although the pen was deleted: the surface draws with its own copy
    // of the attributes. This line also leaves the position at (5, 5), which the MoveTo at the end
    // of the test gets back.
    dc.LineTo(5, 5);
    EXPECT_EQ(dc.Llamadas().back().estado.pluma.color, RGB(255, 0, 0));
    // The pen and the font are swapped out before the block ends, since the surface still holds
    // pointers to them and GetCurrentPen is used again below.
    dc.SelectObject(stockPen);
    dc.SelectObject(stockFont);
  }
  // An empty or null object, an unknown stock index and an unknown mode
  // fail and change nothing.
  CPen vacia;
  EXPECT_EQ(dc.SelectObject(&vacia), nullptr);
  // The cast picks the brush overload; a bare nullptr would fit the pen, brush and font versions
  // alike.
  EXPECT_EQ(dc.SelectObject(static_cast<CBrush*>(nullptr)), nullptr);
  EXPECT_EQ(dc.SelectStockObject(42), nullptr);
  EXPECT_EQ(dc.SetBkMode(7), 0);
  EXPECT_EQ(dc.GetCurrentPen(), stockPen);
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  // Failed calls are recorded too, with their flag set; the last one is SetBkMode(7).
  EXPECT_TRUE(dc.Llamadas().back().fallida);
  // Stock objects cannot be deleted.
  EXPECT_TRUE(stockPen->DeleteObject());
  // Deleting a stock object reports success yet has no effect, so code that deletes whatever it
  // got back from SelectObject does no harm.
  EXPECT_TRUE(stockPen->EstaCreado());
  // Colours and modes return the previous value.
  EXPECT_EQ(dc.SetBkColor(RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(dc.SetTextColor(RGB(4, 5, 6)), RGB(0, 0, 0));
  EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
  EXPECT_EQ(dc.MoveTo(CPoint(7, 8)), CPoint(5, 5));
}

// Compares the whole list of calls as text, in order. The first and last entries read the same
// because the surface's initial pen has the same style, width and colour as the one selected here.
TEST(CDCRegistro, KeepsEveryCallWithItsArguments) {
  CDCRegistro dc;
  CPen pluma(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* anterior = dc.SelectObject(&pluma);
  CBrush brocha(RGB(255, 255, 200));
  dc.SelectObject(&brocha);
  dc.SetBkColor(RGB(255, 255, 200));
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  CRect r(35, 55, 65, 85);
  dc.Ellipse(&r);
  dc.MoveTo(24, 44);
  dc.LineTo(CPoint(40, 60));
  POINT curva[4] = {{65, 70}, {100, 59}, {100, 59}, {135, 70}};
  dc.PolyBezier(curva, 4);
  POINT cabeza[3] = {{40, 60}, {36, 51}, {31, 57}};
  dc.SelectStockObject(WHITE_BRUSH);
  dc.Polygon(cabeza, 3);
  CFont f;
  f.CreateFont(15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  dc.SelectObject(&f);
  dc.TextOut(42, 60, "e\xF1");
  dc.SelectObject(anterior);
  EXPECT_THAT(
      dc.Textos(),
      ElementsAre("SelectObject(CPen(0, 1, RGB(0, 0, 0)))",
                  "SelectObject(CBrush(RGB(255, 255, 200)))",
                  "SetBkColor(RGB(255, 255, 200))",
                  "SetTextColor(RGB(0, 0, 0))", "SetBkMode(TRANSPARENT)",
                  "Ellipse(35, 55, 65, 85)", "MoveTo(24, 44)", "LineTo(40, 60)",
                  "PolyBezier((65, 70), (100, 59), (100, 59), "
                  "(135, 70))",
                  "SelectStockObject(WHITE_BRUSH)",
                  "Polygon((40, 60), (36, 51), (31, 57))",
                  "SelectObject(CFont(\"Arial\", 15))",
                  "TextOut(42, 60, \"e\xF1\")",
                  "SelectObject(CPen(0, 1, RGB(0, 0, 0)))"));
  // The line's start is the position, and drawing calls carry the state in
  // effect.
  const CLlamadaDC& linea = dc.Llamadas()[7];
  EXPECT_THAT(linea.puntos, ElementsAre(CPoint(24, 44), CPoint(40, 60)));
  const CLlamadaDC& texto = dc.Llamadas()[12];
  EXPECT_EQ(texto.estado.fuente.alto, 15);
  EXPECT_EQ(texto.estado.fuente.cara, "Arial");
  EXPECT_EQ(texto.estado.colorFondo, RGB(255, 255, 200));
  EXPECT_EQ(texto.estado.modoFondo, TRANSPARENT);
}

TEST(CDCRegistro, BadPointCountsFailAndDrawNothing) {
  CDCRegistro dc;
  // A Bézier chain needs one starting point and three more for each curve, so 4 points pass while
  // 5 and 1 fail. A polygon needs at least 2.
  POINT p[5] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  EXPECT_TRUE(dc.PolyBezier(p, 4));
  EXPECT_FALSE(dc.PolyBezier(p, 5));
  EXPECT_FALSE(dc.PolyBezier(p, 1));
  EXPECT_FALSE(dc.PolyBezier(nullptr, 4));
  EXPECT_TRUE(dc.Polygon(p, 2));
  EXPECT_FALSE(dc.Polygon(p, 1));
  EXPECT_FALSE(dc.Ellipse(static_cast<LPCRECT>(nullptr)));
  ASSERT_EQ(dc.Llamadas().size(), 6u);
  EXPECT_FALSE(dc.Llamadas()[0].fallida);
  EXPECT_TRUE(dc.Llamadas()[1].fallida);
  EXPECT_TRUE(dc.Llamadas()[5].fallida);
}

// A drawing with a bit of everything, for the file surfaces.
void Muestra(CDC* dc) {
  CPen pluma(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* plumaPrevia = dc->SelectObject(&pluma);
  CBrush brocha(RGB(255, 255, 200));
  CBrush* brochaPrevia = dc->SelectObject(&brocha);
  dc->SetBkColor(RGB(255, 255, 200));
  dc->Ellipse(35, 55, 65, 85);
  CFont f;
  f.CreateFont(15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  CFont* fuentePrevia = dc->SelectObject(&f);
  // Markup, an accented letter, the empty-word mark and a control byte.
  dc->TextOut(42, 60, "<a&b> \"q\" \xF1\x80\x01");
  dc->SetBkMode(TRANSPARENT);
  dc->TextOut(42, 80, "t");
  dc->SelectObject(fuentePrevia);
  dc->SelectStockObject(NULL_BRUSH);
  dc->MoveTo(24, 44);
  dc->LineTo(40, 60);
  POINT curva[4] = {{65, 70}, {100, 59}, {100, 59}, {135, 70}};
  dc->PolyBezier(curva, 4);
  dc->SelectStockObject(BLACK_BRUSH);
  POINT cabeza[3] = {{135, 70}, {124, 64}, {123, 69}};
  dc->Polygon(cabeza, 3);
  dc->SelectObject(brochaPrevia);
  dc->SelectObject(plumaPrevia);
}

// The box of everything drawn: the pen's half width around line points, the
// ellipse's box, the text's cell; lines of the null pen and failed calls
// draw nothing.
TEST(CDCMedida, KeepsTheBoxOfWhatIsDrawn) {
  CDCMedida dc;
  EXPECT_FALSE(dc.AlgoDibujado());
  // The coordinates are far outside the later picture, so if one of these calls counted as drawn,
  // the box below would start near -50 instead of at (24, 44).
  dc.SelectStockObject(NULL_PEN);
  dc.LineTo(-50, -50);
  dc.TextOut(-50, -50, "");
  POINT uno[1] = {{-50, -50}};
  dc.Polygon(uno, 1);
  EXPECT_FALSE(dc.AlgoDibujado());
  dc.SelectStockObject(BLACK_PEN);
  Muestra(&dc);
  EXPECT_TRUE(dc.AlgoDibujado());
  // The line's start gives the left and top edges. The right and bottom edges are exclusive: the
  // curve ends at x = 135, hence 136, and the second text starts at y = 80 and is 15 high, hence
  // 95.
  EXPECT_EQ(dc.Limites(), CRect(24, 44, 136, 95));
  CPen ancha(PS_SOLID, 4, RGB(0, 0, 0));
  dc.SelectObject(&ancha);
  // A line of no length still leaves the mark of its pen. Half of width 4 is 2, so the top becomes
  // 10 - 2 = 8 and the right edge 200 + 2 + 1 = 203; the other two edges stay.
  dc.MoveTo(200, 10);
  dc.LineTo(200, 10);
  EXPECT_EQ(dc.Limites(), CRect(24, 8, 203, 95));
  // The wide pen was declared after the surface and is destroyed first, so it is taken out of use
  // here.
  dc.SelectStockObject(BLACK_PEN);
}

TEST(CDCSvg, WritesWellFormedSvgWithGdiGeometry) {
  CDCSvg dc(200, 120);
  Muestra(&dc);
  std::string svg = dc.Documento();
  EXPECT_THAT(svg, HasSubstr("width=\"200\" height=\"120\" viewBox=\"0 0 200 "
                             "120\""));
  // The outline of a width-1 pen stays inside the box (35, 55)-(65, 85).
  EXPECT_THAT(svg, HasSubstr("<ellipse cx=\"50\" cy=\"70\" rx=\"14.5\" "
                             "ry=\"14.5\" fill=\"#FFFFC8\" stroke=\"#000000\" "
                             "stroke-width=\"1\"/>"));
  // Whole coordinates name pixels, so lines run through pixel centres: 24 becomes 24.5. The curve
  // and the polygon are shifted in the same way.
  EXPECT_THAT(svg, HasSubstr("<line x1=\"24.5\" y1=\"44.5\" x2=\"40.5\" "
                             "y2=\"60.5\""));
  EXPECT_THAT(svg, HasSubstr("d=\"M65.5,70.5 C100.5,59.5 100.5,59.5 "
                             "135.5,70.5\" fill=\"none\""));
  EXPECT_THAT(svg, HasSubstr("points=\"135.5,70.5 124.5,64.5 123.5,69.5\" "
                             "fill=\"#000000\""));
  // Opaque text gets its box in the background colour, transparent text
  // none; text is UTF-8 and escaped, control bytes dropped.
  EXPECT_THAT(svg, HasSubstr("<rect x=\"42\" y=\"60\" width="));
  EXPECT_THAT(svg, HasSubstr("height=\"15\" fill=\"#FFFFC8\"/>"));
  EXPECT_THAT(svg, Not(HasSubstr("<rect x=\"42\" y=\"80\"")));
  EXPECT_THAT(svg, HasSubstr(">&lt;a&amp;b&gt; &quot;q&quot; \xC3\xB1\xE2\x82"
                             "\xAC</text>"));
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Archivo("muestra.svg");
  dc.Guardar(ruta.c_str());
  EXPECT_EQ(prueba::LeerArchivo(ruta), svg);
  // The skip ends the test here, so it stands after the checks that need no outside program.
  if (!prueba::HayXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_TRUE(prueba::XmlBienFormado(ruta));
}

TEST(CDCCairo, WritesPngAndPdf) {
  if (!CDCCairo::Disponible()) GTEST_SKIP() << "built without cairo";
  CDCCairo png(CDCCairo::png, 200, 120);
  Muestra(&png);
  // Asking for the document finishes the page, which is why the picture has to be complete by now.
  // Guardar further down still works and writes these same bytes.
  std::string bytes = png.Documento();
  unsigned ancho = 0, alto = 0;
  ASSERT_TRUE(prueba::TamanoPng(bytes, &ancho, &alto));
  EXPECT_EQ(ancho, 200u);
  EXPECT_EQ(alto, 120u);
  // Drawing after the page was finished changes nothing.
  png.LineTo(0, 0);
  EXPECT_EQ(png.Documento(), bytes);

  CDCCairo pdf(CDCCairo::pdf, 200, 120);
  Muestra(&pdf);
  std::string documento = pdf.Documento();
  EXPECT_EQ(documento.compare(0, 5, "%PDF-"), 0);
  // Only the tail is searched, with room for line ends around the closing mark.
  EXPECT_THAT(documento.substr(documento.size() - 7), HasSubstr("%%EOF"));

  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Archivo("muestra.png");
  png.Guardar(ruta.c_str());
  EXPECT_EQ(prueba::LeerArchivo(ruta), bytes);
}

TEST(CDCCairo, APageTooLargeIsNotWritten) {
  if (!CDCCairo::Disponible()) GTEST_SKIP() << "built without cairo";
  // Cairo image surfaces cannot reach 100000 pixels a side. The failure stays silent while
  // drawing, shows as an empty document, and becomes an exception only when saving, with no file
  // created.
  CDCCairo png(CDCCairo::png, 100000, 100000);
  Muestra(&png);
  EXPECT_EQ(png.Documento(), "");
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Archivo("grande.png");
  try {
    png.Guardar(ruta.c_str());
    ADD_FAILURE() << "no exception";
  } catch (CFileException* e) {
    e->Delete();
  }
  EXPECT_FALSE(std::filesystem::exists(ruta));
}

// Failed writes raise the file exception and leave no trace: the previous
// file stays, no temporary file is left over.
TEST(CEscrituraSegura, FailuresRaiseAndKeepThePreviousFile) {
  prueba::CarpetaTemporal carpeta;
  std::filesystem::create_directory(carpeta.Archivo("carpeta"));
  // The three targets are a file in a folder that does not exist, a path that is itself a folder,
  // and an empty path. The exception must carry the path exactly as the caller gave it.
  struct Caso {
    std::string ruta;
    int causa;
  } casos[] = {
      {carpeta.Archivo("no/existe.svg"), CFileException::fileNotFound},
      {carpeta.Archivo("carpeta"), CFileException::accessDenied},
      {"", CFileException::fileNotFound},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ruta);
    try {
      CEscrituraSegura::Escribir(c.ruta.c_str(), "datos");
      ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
      EXPECT_EQ(e->m_cause, c.causa);
      EXPECT_EQ(e->m_strFileName, CString(c.ruta.c_str()));
      e->Delete();
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(carpeta.Archivo("carpeta")));
  int entradas = 0;
  for (auto& x : std::filesystem::directory_iterator(carpeta.Ruta())) {
    (void)x;
    ++entradas;
  }
  // The one entry is the folder made at the start; a leftover temporary file would make it 2.
  EXPECT_EQ(entradas, 1);
}

TEST(CEscrituraSegura, ReplacesOnlyOnConfirmAndKeepsThePermissions) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Escribir("a.QX", "viejo");
  ::chmod(ruta.c_str(), 0640);
  {
    // The destructor runs without a confirmation, so the new bytes are dropped. While the writer
    // is still open, the target already reads as the old text, which shows that the writing goes
    // to another file.
    CEscrituraSegura e(ruta.c_str());
    e.Archivo()->Write("nuevo", 5);
    EXPECT_EQ(prueba::LeerArchivo(ruta), "viejo");
  }  // abandoned
  EXPECT_EQ(prueba::LeerArchivo(ruta), "viejo");
  // The static form opens, writes and confirms in one call.
  CEscrituraSegura::Escribir(ruta.c_str(), "nuevo");
  EXPECT_EQ(prueba::LeerArchivo(ruta), "nuevo");
  struct stat st;
  ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
  // The mode set above must carry over to the file that took the old one's place, since a
  // replacement is a new file with a mode of its own.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int entradas = 0;
  for (auto& x : std::filesystem::directory_iterator(carpeta.Ruta())) {
    (void)x;
    ++entradas;
  }
  EXPECT_EQ(entradas, 1);
}

// A link is written through: the file it names gets the new contents and
// the link stays a link.
TEST(CEscrituraSegura, WritesThroughALink) {
  prueba::CarpetaTemporal carpeta;
  std::string real = carpeta.Escribir("real.QX", "viejo");
  std::string enlace = carpeta.Archivo("enlace.QX");
  // Renaming a fresh file onto the link's own name would turn the link into a regular file and
  // leave the real one old, so the link has to be followed first. The checks look at both ends.
  std::filesystem::create_symlink(real, enlace);
  CEscrituraSegura::Escribir(enlace.c_str(), "nuevo");
  EXPECT_TRUE(std::filesystem::is_symlink(enlace));
  EXPECT_EQ(prueba::LeerArchivo(real), "nuevo");
  int entradas = 0;
  for (auto& x : std::filesystem::directory_iterator(carpeta.Ruta())) {
    (void)x;
    ++entradas;
  }
  // The real file and the link, with no temporary file beside them.
  EXPECT_EQ(entradas, 2);
}

}  // namespace
