// Construction for the segment object: AB above the axis and A'B' below it,
// both standing at x = -A1, imaged by the three characteristic rays.
#include "scene/construction.h"
#include "scene/primitives.h"
#include "scene/sketch.h"

namespace foko {

void RisLine(DrawContext& ctx) {
  RisLinza(ctx);

  const Sketch k(ctx);
  TScene& s = k.s;
  const TLineStyle &object = k.object, &image = k.image, &ray = k.ray;
  constexpr PenStyle solid = Sketch::solid, dotted = Sketch::dotted;

  const SceneGeometry& g = ctx.geometry;
  const double F = s.F, A1 = s.A1, H1 = s.H1, H3 = s.H3;
  const bool converging = s.LensSign != '-';
  // The refracted parallel ray lies on the line through the lens point and
  // (Fs, 0): the back focus, or the front one for a diverging lens.
  const double Fs = converging ? F : -F;

  // Object. Both halves are drawn even at zero height.
  k.segment(object, solid, -A1, H1, -A1, 0);
  k.segment(object, solid, -A1, -H3, -A1, 0);

  if (k.checked(Check::LabelsAB)) {
    if (H1 > 0) {
      k.label(-12, 6, "A", -A1, H1);
      k.label(-12, 14, "B", -A1, 0);
    }
    if (H3 > 0) {
      k.label(-12, 6, "A'", -A1, -H3);
      k.label(-12, -2, "B'", -A1, 0);
    }
  }

  // Incident rays parallel to the axis.
  k.step(Check::Ray1, StepMark::ParallelRay);
  if (k.checked(Check::Ray1)) {
    if (H1 > 0) k.segment(ray, solid, -A1, H1, 0, H1);
    if (H3 > 0) k.segment(ray, solid, -A1, -H3, 0, -H3);
  }
  if (k.checked(Check::PointC)) {
    if (H1 > 0) k.label(2, 6, "C", 0, H1);
    if (H3 > 0) k.label(2, 6, "C'", 0, -H3);
  }

  // Their refracted continuations to the right edge and the backward
  // extensions to the left edge.
  k.step(Check::Ray2, StepMark::ParallelRefracted);
  double xR = SceneDiv(s.X0, s.K);
  double y = LineYAtX(xR, 0, H1, Fs, 0);
  if (H1 > 0 && k.checked(Check::Ray2)) k.segment(ray, solid, 0, H1, xR, y);
  y = LineYAtX(xR, 0, -H3, Fs, 0);
  if (H3 > 0 && k.checked(Check::Ray2)) k.segment(ray, solid, 0, -H3, xR, y);
  double xL = -xR;
  y = LineYAtX(xL, 0, H1, Fs, 0);
  if (H1 > 0 && k.checked(Check::Ray2)) k.segment(ray, dotted, 0, H1, xL, y);
  y = LineYAtX(xL, 0, -H3, Fs, 0);
  if (H3 > 0 && k.checked(Check::Ray2)) k.segment(ray, dotted, 0, -H3, xL, y);

  // Rays through the front focus (inside F: rays whose extension passes
  // through it) leave the lens parallel to the axis, to the right; inside F
  // that ray is extended backwards (dotted) through the virtual image. With
  // A in the focal plane the line from A through the focus is vertical and
  // never meets the lens: nothing is drawn, and the step says so. A typed F
  // of zero or below is drawn as typed.
  if (converging && A1 == F && F > 0) {
    if (k.checked(Check::Ray3) && (H1 > 0 || H3 > 0)) k.c.Step(StepMark::NoFocusRay);
  } else if (converging) {
    k.step(Check::Ray3, StepMark::FocusRay);
    auto throughFrontFocus = [&](bool present, double h, double yD, const char* name) {
      if (!present) return;
      if (k.checked(Check::Ray3)) {
        k.segment(ray, solid, -A1, h, 0, yD);
        k.segment(ray, dotted, -A1, h, -F, 0);
        const double edge = SceneDiv(s.X0, s.K);
        if (A1 > F) {
          k.segment(ray, solid, 0, yD, edge, yD);
        } else if (A1 < F && F > 0) {
          k.segment(ray, solid, 0, yD, edge, yD);
          k.segment(ray, dotted, 0, yD, -edge, yD);
        } else {
          k.segment(ray, solid, 0, yD, A1 < F ? -edge : 0, yD);
        }
      }
      if (k.checked(Check::PointD)) k.label(2, 6, name, 0, yD);
    };
    throughFrontFocus(H1 > 0, H1, g.focusRayA, "D");
    throughFrontFocus(H3 > 0, -H3, g.focusRayA3, "D'");
  }

  // Rays through the optical centre. With the object at the lens they are
  // vertical: the forward one is left out and the backward one runs to the
  // top or bottom edge.
  k.step(Check::Ray4, StepMark::CentreRay);
  xR = SceneDiv(s.X0, s.K);
  y = LineYAtX(xR, -A1, H1, 0, 0);
  if (H1 > 0 && A1 > 0 && k.checked(Check::Ray4)) k.segment(ray, solid, -A1, H1, xR, y);
  y = LineYAtX(xR, -A1, -H3, 0, 0);
  if (H3 > 0 && A1 > 0 && k.checked(Check::Ray4)) k.segment(ray, solid, -A1, -H3, xR, y);
  xL = -xR;
  const double yT = SceneDiv(s.Y0, s.K);
  y = LineYAtX(xL, -A1, H1, 0, 0);
  if (H1 > 0 && k.checked(Check::Ray4)) {
    if (A1 == 0)
      k.segment(ray, dotted, -A1, H1, 0, yT);
    else
      k.segment(ray, dotted, -A1, H1, xL, y);
  }
  y = LineYAtX(xL, -A1, -H3, 0, 0);
  if (H3 > 0 && k.checked(Check::Ray4)) {
    if (A1 == 0)
      k.segment(ray, dotted, -A1, -H3, 0, -yT);
    else
      k.segment(ray, dotted, -A1, -H3, xL, y);
  }

  // Images: the refracted parallel ray crossed with the ray through the
  // centre. The labels stand right of the image for a converging lens and
  // left of it for a diverging one; the subscript is its own text.
  const bool imageStep = k.checked(Check::Ray5) || k.checked(Check::LabelsA1B1);
  if (imageStep) k.c.Step(StepMark::Image);
  bool crossed = false;
  if (g.imageA) {
    const double X = g.imageA->x, Y = g.imageA->y;
    crossed = true;
    if (k.checked(Check::Ray5)) k.segment(image, solid, X, 0, X, Y);
    if (k.checked(Check::LabelsA1B1)) {
      if (converging) {
        k.label(4, 6, "A", X, Y);
        k.label(12, 2, "1", X, Y);
        k.label(4, -2, "B", X, 0);
        k.label(12, -6, "1", X, 0);
      } else {
        k.label(-16, 6, "A", X, Y);
        k.label(-8, 2, "1", X, Y);
        k.label(-16, 14, "B", X, 0);
        k.label(-8, 10, "1", X, 0);
      }
    }
  }
  if (g.imageA3) {
    const double X = g.imageA3->x, Y = g.imageA3->y;
    crossed = true;
    if (k.checked(Check::Ray5)) k.segment(image, solid, X, 0, X, Y);
    if (k.checked(Check::LabelsA1B1)) {
      if (converging) {
        k.label(4, 6, "A'", X, Y);
        k.label(12, 2, "1", X, Y);
        k.label(4, 14, "B'", X, 0);
        k.label(12, 10, "1", X, 0);
      } else {
        k.label(-16, 6, "A'", X, Y);
        k.label(-8, 2, "1", X, Y);
        k.label(-16, -2, "B'", X, 0);
        k.label(-8, -6, "1", X, 0);
      }
    }
  }
  // Refracted rays that meet nowhere (the object in the focus): the step
  // that says there is no image.
  if (imageStep && !crossed && (H1 > 0 || H3 > 0)) k.c.Step(StepMark::NoImage);

  RisInfo(ctx, true);
}

}  // namespace foko
