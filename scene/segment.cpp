// Construction for the segment object: AB above the axis and A'B' below it,
// both standing at x = -A1, imaged by the three characteristic rays.
#include <cmath>

#include "scene/construction.h"
#include "scene/primitives.h"

namespace foko {

void RisLine(DrawContext& ctx) {
  RisLinza(ctx);

  Canvas& c = ctx.canvas;
  TScene& s = ctx.scene;
  const TLineStyle& object = ctx.styles[ObjectStyle];
  const TLineStyle& image = ctx.styles[ImageStyle];
  const TLineStyle& ray = ctx.styles[RayStyle];
  constexpr PenStyle solid = PenStyle::psSolid;
  constexpr PenStyle dotted = PenStyle::psDot;
  auto checked = [&](int box) { return ctx.checks[static_cast<size_t>(box - 1)]; };
  auto segment = [&](const TLineStyle& st, PenStyle pen, double x1, double y1, double x2,
                     double y2) { PlotSegment(c, s, st, pen, x1, y1, x2, y2); };
  auto label = [&](int32_t dx, int32_t dy, const char* text, double x, double y) {
    PlotLabel(c, s, dx, dy, text, x, y);
  };

  const double F = s.F, A1 = s.A1, H1 = s.H1, H3 = s.H3;
  const bool converging = s.LensSign != '-';
  // The refracted parallel ray lies on the line through the lens point and
  // (Fs, 0): the back focus, or the front one for a diverging lens.
  const double Fs = converging ? F : -F;

  // Object. Both halves are drawn even at zero height.
  segment(object, solid, -A1, H1, -A1, 0);
  segment(object, solid, -A1, -H3, -A1, 0);

  if (checked(7)) {
    if (H1 > 0) {
      label(-12, 6, "A", -A1, H1);
      label(-12, 14, "B", -A1, 0);
    }
    if (H3 > 0) {
      label(-12, 6, "A'", -A1, -H3);
      label(-12, -2, "B'", -A1, 0);
    }
  }

  // Incident rays parallel to the axis.
  if (checked(1)) {
    if (H1 > 0) segment(ray, solid, -A1, H1, 0, H1);
    if (H3 > 0) segment(ray, solid, -A1, -H3, 0, -H3);
  }
  if (checked(8)) {
    if (H1 > 0) label(2, 6, "C", 0, H1);
    if (H3 > 0) label(2, 6, "C'", 0, -H3);
  }

  // Their refracted continuations to the right edge and the backward
  // extensions to the left edge.
  double xR = SceneDiv(s.X0, s.K);
  double y = LineYAtX(xR, 0, H1, Fs, 0);
  if (H1 > 0 && checked(2)) segment(ray, solid, 0, H1, xR, y);
  y = LineYAtX(xR, 0, -H3, Fs, 0);
  if (H3 > 0 && checked(2)) segment(ray, solid, 0, -H3, xR, y);
  double xL = -xR;
  y = LineYAtX(xL, 0, H1, Fs, 0);
  if (H1 > 0 && checked(2)) segment(ray, dotted, 0, H1, xL, y);
  y = LineYAtX(xL, 0, -H3, Fs, 0);
  if (H3 > 0 && checked(2)) segment(ray, dotted, 0, -H3, xL, y);

  // Rays through the front focus leave the lens parallel to the axis.
  if (converging) {
    auto throughFrontFocus = [&](bool present, double h, const char* name) {
      // In the focal plane the line from the object end to the focus is
      // vertical; it then meets the lens at the axis.
      const double yD = (A1 == F) ? 0 : LineYAtX(0, -A1, h, -F, 0);
      if (!present) return;
      if (checked(3)) {
        segment(ray, solid, -A1, h, 0, yD);
        segment(ray, dotted, -A1, h, -F, 0);
        double xE = 0;
        if (A1 > F)
          xE = xR;
        else if (A1 < F)
          xE = -SceneDiv(s.X0, s.K);
        segment(ray, solid, 0, yD, xE, yD);
      }
      if (checked(9)) label(2, 6, name, 0, yD);
    };
    throughFrontFocus(H1 > 0, H1, "D");
    throughFrontFocus(H3 > 0, -H3, "D'");
  }

  // Rays through the optical centre. With the object at the lens they are
  // vertical: the forward one is left out and the backward one runs to the
  // top or bottom edge.
  xR = SceneDiv(s.X0, s.K);
  y = LineYAtX(xR, -A1, H1, 0, 0);
  if (H1 > 0 && A1 > 0 && checked(4)) segment(ray, solid, -A1, H1, xR, y);
  y = LineYAtX(xR, -A1, -H3, 0, 0);
  if (H3 > 0 && A1 > 0 && checked(4)) segment(ray, solid, -A1, -H3, xR, y);
  xL = -xR;
  const double yT = SceneDiv(s.Y0, s.K);
  y = LineYAtX(xL, -A1, H1, 0, 0);
  if (H1 > 0 && checked(4)) {
    if (A1 == 0)
      segment(ray, dotted, -A1, H1, 0, yT);
    else
      segment(ray, dotted, -A1, H1, xL, y);
  }
  y = LineYAtX(xL, -A1, -H3, 0, 0);
  if (H3 > 0 && checked(4)) {
    if (A1 == 0)
      segment(ray, dotted, -A1, -H3, 0, -yT);
    else
      segment(ray, dotted, -A1, -H3, xL, y);
  }

  // Images: the refracted parallel ray crossed with the ray through the
  // centre. The labels stand right of the image for a converging lens and
  // left of it for a diverging one; the subscript is its own text.
  s.A2 = 0;
  s.H2 = 0;
  s.H4 = 0;
  double X = 0, Y = 0;
  if (CrossLines(X, Y, 0, H1, Fs, 0, -A1, H1, 0, 0)) {
    if (checked(5)) segment(image, solid, X, 0, X, Y);
    if (checked(10)) {
      if (converging) {
        label(4, 6, "A", X, Y);
        label(12, 2, "1", X, Y);
        label(4, -2, "B", X, 0);
        label(12, -6, "1", X, 0);
      } else {
        label(-16, 6, "A", X, Y);
        label(-8, 2, "1", X, Y);
        label(-16, 14, "B", X, 0);
        label(-8, 10, "1", X, 0);
      }
    }
    s.A2 = std::fabs(X);
    s.H2 = std::fabs(Y);
  }
  if (CrossLines(X, Y, 0, -H3, Fs, 0, -A1, -H3, 0, 0)) {
    if (checked(5)) segment(image, solid, X, 0, X, Y);
    if (checked(10)) {
      if (converging) {
        label(4, 6, "A'", X, Y);
        label(12, 2, "1", X, Y);
        label(4, 14, "B'", X, 0);
        label(12, 10, "1", X, 0);
      } else {
        label(-16, 6, "A'", X, Y);
        label(-8, 2, "1", X, Y);
        label(-16, -2, "B'", X, 0);
        label(-8, -6, "1", X, 0);
      }
    }
    if (s.A2 == 0) s.A2 = std::fabs(X);
    s.H4 = std::fabs(Y);
  }

  RisInfo(ctx, true);
}

}  // namespace foko
