// Points and rectangles in device-context logical units: x grows to the
// right, y downwards.
#ifndef TRAMORA_PLATAFORMA_GEOMETRIA_H_
#define TRAMORA_PLATAFORMA_GEOMETRIA_H_

#include "plataforma/exportar.h"

// Integer value types: the structs hold the coordinates, and the classes derived from them add
// construction, comparison and arithmetic but no fields, so a base struct converts to its class by
// plain copy.
struct POINT {
  int x;
  int y;
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int px, int py) : POINT{px, py} {}
  // Implicit, so a plain POINT can stand where a CPoint is expected, as in the operators below.
  CPoint(const POINT& p) : POINT(p) {}  // NOLINT
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
  CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
  CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
};

struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  // Corners are stored as given, not sorted; Width and Height go negative if b lies left of or
  // above a.
  CRect(const CPoint& a, const CPoint& b) : RECT{a.x, a.y, b.x, b.y} {}
  CRect(const RECT& r) : RECT(r) {}  // NOLINT
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  CPoint CenterPoint() const {
    // Division truncates toward zero: edges 10 and 15 give 12, edges -15 and -10 give -12.
    return CPoint((left + right) / 2, (top + bottom) / 2);
  }
  void InflateRect(int d) { InflateRect(d, d); }
  // Both sides move, so the width grows by twice dx: 10..20 with dx 3 becomes 7..23. Negative
  // amounts shrink it.
  void InflateRect(int dx, int dy) {
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
  }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right &&
           bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }
};

class CSize {
 public:
  CSize() : cx(0), cy(0) {}
  CSize(int w, int h) : cx(w), cy(h) {}
  int cx;
  int cy;
};

#endif  // TRAMORA_PLATAFORMA_GEOMETRIA_H_
