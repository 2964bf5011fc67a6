// The components' extents and vertical shifting, and the arrowhead geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "visualaf/apoyo_visual.h"

namespace {

// Components are built bare here, with fields set by hand, so no automaton or layout takes part.
// Extents and shifts are read through the components' own methods, while the angle and rotation
// steps go through AccesoPruebasVisual, which makes a fresh transition for each call. No state
// therefore passes from one test to the next. Expected points are whole pixels, and angles are
// compared as doubles.
const double kPi = 3.14159265358979323846;

// The radius is 15, so y 170 spans 155 to 185 and x 100 reaches 115. A final state's outer ring,
// drawn at radius 18, is not counted.
TEST(CVisualEstado, ExtentsAreTheCircleWhetherFinalOrNot) {
  for (int final : {0, 1}) {
    CVisualEstado e;
    e.esFinal = final;
    e.posicion = CPoint(100, 170);
    EXPECT_EQ(e.MinimoVertical(), 155);
    EXPECT_EQ(e.MaximoVertical(), 185);
    EXPECT_EQ(e.MaximoHorizontal(), 115);
    e.DesplazarVertical(30);
    EXPECT_EQ(e.posicion, CPoint(100, 200));
    e.DesplazarVertical(-30);
    EXPECT_EQ(e.posicion, CPoint(100, 170));
  }
}

// The five anchor points count, whichever of them holds the extreme.
TEST(CVisualTransicion, ExtentsAndShiftCoverTheFiveAnchors) {
  const int ys[5] = {10, 40, 55, 70, 25};
  for (int giro = 0; giro < 5; ++giro) {
    SCOPED_TRACE(giro);
    CVisualTransicion t;
    CPoint* anclas[5] = {&t.bezierDestino, &t.bezierOrigen, &t.conectorDestino,
                         &t.conectorOrigen, &t.posicionDescriptor};
    // Each turn moves the table along by one anchor, so every anchor holds each extreme once. The
    // largest x, 140, goes with y 25, so the two maxima never share an anchor.
    for (int i = 0; i < 5; ++i)
      *anclas[i] = CPoint(100 + 10 * ((i + giro) % 5), ys[(i + giro) % 5]);
    EXPECT_EQ(t.MinimoVertical(), 10);
    EXPECT_EQ(t.MaximoVertical(), 70);
    EXPECT_EQ(t.MaximoHorizontal(), 140);
    // The top anchor goes from 10 to -10: shifts are not clamped at zero.
    t.DesplazarVertical(-20);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(*anclas[i],
                CPoint(100 + 10 * ((i + giro) % 5), ys[(i + giro) % 5] - 20));
  }
}

TEST(CVisualTransicion, GetAlfaTurnsLeftwardAnglesBy31415) {
  struct {
    CPoint hasta;
    double angulo;
  } casos[] = {
      {{10, 0}, 0},
      {{0, 10}, kPi / 2},
      {{0, -10}, -kPi / 2},
      {{-10, 0}, -3.1415},
      {{-10, -10}, std::atan(1.0) - 3.1415},
      {{-10, 10}, std::atan(-1.0) - 3.1415},
      {{35, 11}, std::atan(11.0 / 35.0)},
  };
  // For (-10, 10) the result is about -0.7854 - 3.1415 = -3.9269, below -kPi, so atan2 would not
  // match; nor would kPi in place of 3.1415.
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::PrintToString(c.hasta));
    EXPECT_DOUBLE_EQ(AccesoPruebasVisual::GetAlfa(CPoint(0, 0), c.hasta),
                     c.angulo);
    // Only the difference between the points matters.
    EXPECT_DOUBLE_EQ(AccesoPruebasVisual::GetAlfa(CPoint(100, 59),
                                                  c.hasta + CPoint(100, 59)),
                     c.angulo);
  }
  // Equal points have no direction; the head is then left unturned.
  EXPECT_EQ(AccesoPruebasVisual::GetAlfa(CPoint(5, 5), CPoint(5, 5)), 0);
}

TEST(CVisualTransicion, RotatesPointsAndShapes) {
  EXPECT_EQ(AccesoPruebasVisual::RotatePoint(CPoint(-12, -3), 0),
            CPoint(-12, -3));
  EXPECT_EQ(AccesoPruebasVisual::RotatePoint(CPoint(-12, -3), kPi / 2),
            CPoint(3, -12));
  EXPECT_EQ(AccesoPruebasVisual::RotatePoint(CPoint(-12, 3), kPi),
            CPoint(12, -3));
  // Each coordinate goes through Round: 45 degrees takes (1, 0) to
  // (0.707, 0.707), 0.3047 takes (-12, -3) to (-10.548, -6.460).
  EXPECT_EQ(AccesoPruebasVisual::RotatePoint(CPoint(1, 0), kPi / 4),
            CPoint(1, 1));
  EXPECT_EQ(
      AccesoPruebasVisual::RotatePoint(CPoint(-12, -3), std::atan(11.0 / 35.0)),
      CPoint(-11, -6));

  CPoint forma[3] = {{0, 0}, {-12, -3}, {-12, 3}};
  // A count of 0 neither turns nor moves anything, so the next call starts from the same shape.
  AccesoPruebasVisual::RotateShape(forma, kPi / 2, CPoint(7, 9), 0);
  EXPECT_EQ(forma[1], CPoint(-12, -3));
  // Turned, then moved; only the first count points.
  AccesoPruebasVisual::RotateShape(forma, kPi / 2, CPoint(7, 9), 2);
  EXPECT_EQ(forma[0], CPoint(7, 9));
  // (-12, -3) turns to (3, -12), and adding (7, 9) gives (10, -3).
  EXPECT_EQ(forma[1], CPoint(10, -3));
  EXPECT_EQ(forma[2], CPoint(-12, 3));
}

}  // namespace
