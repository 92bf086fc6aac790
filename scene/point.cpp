// Construction for the point object on the axis: two rays meet the lens at
// H1 above and H3 below the axis and are refracted by the secondary axis
// method (the line through O parallel to the ray crosses the focal plane in
// the point the refracted ray passes through).
#include "scene/construction.h"
#include "scene/primitives.h"
#include "scene/sketch.h"

namespace foko {

void RisPoint(DrawContext& ctx) {
  RisLinza(ctx);

  const Sketch k(ctx);
  Canvas& c = k.c;
  TScene& s = k.s;
  const TLineStyle &object = k.object, &image = k.image, &ray = k.ray;
  constexpr PenStyle solid = Sketch::solid, dotted = Sketch::dotted;
  // A dot leaves the fill solid; later labels and dotted lines must not get
  // a coloured background.
  auto clearFill = [&] { c.fill.solid = false; };

  const double F = s.F, A1 = s.A1, H1 = s.H1, H3 = s.H3;
  const bool converging = s.LensSign != '-';
  // Back focal plane of a converging lens, front one of a diverging lens.
  const double Fs = converging ? F : -F;

  PlotDot(c, s, object, -A1, 0);
  clearFill();
  if (k.checked(Check::LabelsAB)) k.label(-12, 14, "A", -A1, 0);

  k.step(Check::Ray1, StepMark::PointRays);
  if (k.checked(Check::Ray1)) {
    if (H1 > 0) k.segment(ray, solid, -A1, 0, 0, H1);
    if (H3 > 0) k.segment(ray, solid, -A1, 0, 0, -H3);
  }
  if (k.checked(Check::PointC)) {
    if (H1 > 0) k.label(2, 6, "C", 0, H1);
    if (H3 > 0) k.label(2, 6, "C'", 0, -H3);
  }

  // Secondary axes: through O parallel to the incident rays, across the
  // whole width. Vertical (and left out) with the object at the lens.
  k.step(Check::Ray2, StepMark::SecondaryAxes);
  double xR = SceneDiv(s.X0, s.K);
  double y = LineYAtX(xR, 0, 0, -A1, -H1);
  if (H1 > 0 && A1 > 0 && k.checked(Check::Ray2)) k.segment(ray, solid, 0, 0, xR, y);
  double xL = -xR;
  y = LineYAtX(xL, 0, 0, -A1, -H1);
  if (H1 > 0 && A1 > 0 && k.checked(Check::Ray2)) k.segment(ray, solid, 0, 0, xL, y);
  xR = SceneDiv(s.X0, s.K);
  y = LineYAtX(xR, 0, 0, -A1, H3);
  if (H3 > 0 && A1 > 0 && k.checked(Check::Ray2)) k.segment(ray, solid, 0, 0, xR, y);
  xL = -xR;
  y = LineYAtX(xL, 0, 0, -A1, H3);
  if (H3 > 0 && A1 > 0 && k.checked(Check::Ray2)) k.segment(ray, solid, 0, 0, xL, y);

  const double yT = SceneDiv(s.Y0, s.K);
  k.step(Check::Ray3, StepMark::FocalPlane);
  if (k.checked(Check::Ray3)) k.segment(ray, solid, Fs, yT, Fs, -yT);

  // One refracted ray, through the lens point (0, h). D is where its
  // secondary axis (through O and (-A1, -h)) crosses the focal plane. A real
  // ray is solid, a backward extension dotted; a typed F of zero or below is
  // drawn as typed.
  const bool imageStep = k.checked(Check::Ray5) || k.checked(Check::LabelsA1B1);
  const bool virtualImage = F > 0 && NatureOf(s) == ImageNature::Virtual;
  auto refracted = [&](const PointRay& r, double h, const char* dName) {
    k.step(Check::Ray4, StepMark::PointRefracted);
    if (r.parallel) {
      // Object in the front focus: the ray leaves the lens parallel to the
      // axis and there is no image point.
      const double edge = SceneDiv(s.X0, s.K);
      if (k.checked(Check::Ray4)) {
        if (F > 0)
          k.segment(ray, solid, 0, h, edge, h);
        else
          k.segment(ray, dotted, -edge, h, edge, h);
      }
      if (k.checked(Check::PointD)) k.label(2, 6, dName, F, h);
      if (imageStep) c.Step(StepMark::NoImage);
      return;
    }
    if (!r.found) return;
    const double yD = r.yD, xI = r.xI;
    if (!virtualImage) {
      // A real image (or a typed F of zero or below): the ray runs through
      // D to the image point.
      if (k.checked(Check::Ray4)) k.segment(ray, dotted, 0, h, Fs, yD);
      if (k.checked(Check::PointD)) k.label(converging ? 2 : -10, 6, dName, Fs, yD);
      if (k.checked(Check::Ray4)) k.segment(ray, solid, 0, h, xI, 0);
      if (imageStep) c.Step(StepMark::Image);
    } else {
      // A virtual image: the ray leaves the lens to the right edge, and its
      // extension runs back through D and the image point. For a diverging
      // lens D lies on the extension, beyond the image point; for a
      // converging one D is on the ray itself, and the extension, which
      // finds the image, belongs to the image's step.
      const double edge = SceneDiv(s.X0, s.K);
      if (k.checked(Check::Ray4)) k.segment(ray, solid, 0, h, edge, LineYAtX(edge, 0, h, Fs, yD));
      if (!converging && k.checked(Check::Ray4)) k.segment(ray, dotted, 0, h, Fs, yD);
      if (k.checked(Check::PointD)) k.label(converging ? 2 : -10, 6, dName, Fs, yD);
      if (imageStep) c.Step(StepMark::Image);
      if (converging && k.checked(Check::Ray4)) k.segment(ray, dotted, 0, h, xI, 0);
    }
    if (k.checked(Check::Ray5)) PlotDot(c, s, image, xI, 0);
    clearFill();
    if (k.checked(Check::LabelsA1B1)) {
      k.label(4, 14, "A", xI, 0);
      k.label(12, 10, "1", xI, 0);
    }
  };
  refracted(ctx.geometry.rayC, H1, "D");
  refracted(ctx.geometry.rayC3, -H3, "D'");

  RisInfo(ctx, false);
}

}  // namespace foko
