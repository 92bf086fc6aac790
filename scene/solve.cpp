#include "scene/solve.h"

#include <cmath>

#include "scene/construction.h"
#include "scene/input.h"
#include "scene/primitives.h"
#include "scene/real.h"

namespace foko {
namespace {

constexpr std::string_view kBadFocus = "Неверно введено дробное число в поле ввода \"Фокус\"";
constexpr std::string_view kBadScale = "Неверно введено дробное число в поле ввода \"Коэффициент\"";
constexpr std::string_view kBadDigits = "Неверно введено целое число в поле ввода \"Знак\"";

PointRay SolveRay(bool present, double h, const TScene& s, double Fs) {
  PointRay ray;
  ray.present = present;
  if (present && s.A1 == s.F && s.LensSign != '-') {
    ray.parallel = true;
    return ray;
  }
  if (!(present && s.A1 > 0)) return ray;
  // D: the secondary axis through O and (-A1, -h) crossed with the focal
  // plane; the refracted ray runs from (0, h) through D to the axis.
  ray.found = true;
  ray.yD = LineYAtX(Fs, 0, 0, -s.A1, -h);
  ray.xI = LineXAtY(0, 0, h, Fs, ray.yD);
  return ray;
}

std::optional<ScenePoint> Crossing(double X1, double Y1, double X2, double Y2, double X3, double Y3,
                                   double X4, double Y4) {
  ScenePoint p;
  if (!CrossLines(p.x, p.y, X1, Y1, X2, Y2, X3, Y3, X4, Y4)) return std::nullopt;
  return p;
}

}  // namespace

SceneGeometry SolveGeometry(const TScene& s, bool segment) {
  SceneGeometry g;
  g.segment = segment;
  g.place = PlaceOf(s.A1, s.F);
  const double F = s.F, A1 = s.A1, H1 = s.H1, H3 = s.H3;
  // The refracted parallel ray lies on the line through the lens point and
  // (Fs, 0): the back focus, or the front one for a diverging lens.
  const double Fs = s.LensSign != '-' ? F : -F;
  if (segment) {
    g.imageA = Crossing(0, H1, Fs, 0, -A1, H1, 0, 0);
    g.imageA3 = Crossing(0, -H3, Fs, 0, -A1, -H3, 0, 0);
    // In the focal plane the line from the object end to the focus is
    // vertical; it then meets the lens at the axis.
    g.focusRayA = (A1 == F) ? 0 : LineYAtX(0, -A1, H1, -F, 0);
    g.focusRayA3 = (A1 == F) ? 0 : LineYAtX(0, -A1, -H3, -F, 0);
  } else {
    g.rayC = SolveRay(H1 > 0, H1, s, Fs);
    g.rayC3 = SolveRay(H3 > 0, -H3, s, Fs);
  }
  return g;
}

void StoreImage(TScene& s, const SceneGeometry& g) {
  s.A2 = 0;
  if (g.segment) {
    s.H2 = 0;
    s.H4 = 0;
    if (g.imageA) {
      s.A2 = std::fabs(g.imageA->x);
      s.H2 = std::fabs(g.imageA->y);
    }
    if (g.imageA3) {
      if (s.A2 == 0) s.A2 = std::fabs(g.imageA3->x);
      s.H4 = std::fabs(g.imageA3->y);
    }
    return;
  }
  for (const PointRay* ray : {&g.rayC, &g.rayC3})
    if (ray->found && s.A2 == 0) s.A2 = std::fabs(ray->xI);
}

ImageNature NatureOf(bool converging, Place place) {
  if (!converging) return ImageNature::Virtual;
  switch (place) {
    case Place::Beyond2F:
    case Place::At2F:
    case Place::Between:
      return ImageNature::Real;
    case Place::AtF:
      return ImageNature::None;
    case Place::InsideF:
      break;
  }
  return ImageNature::Virtual;
}

ImageNature NatureOf(const TScene& s) {
  return NatureOf(s.LensSign != '-', PlaceOf(s.A1, s.F));
}

std::optional<ScenePoint> ImageOfA(const TScene& s, bool segment) {
  if (!(s.A2 > 0)) return std::nullopt;
  const bool real = NatureOf(s) == ImageNature::Real;
  ScenePoint image{real ? s.A2 : -s.A2, 0};
  if (segment) image.y = real ? -s.H2 : s.H2;
  return image;
}

void SolveInto(DrawContext& ctx, bool segment) {
  ctx.geometry = SolveGeometry(ctx.scene, segment);
  StoreImage(ctx.scene, ctx.geometry);
}

std::optional<std::string> ReadControlsInto(const SceneControls& controls, char decimalSeparator,
                                            TScene& scene) {
  const auto f = TextToFloat(controls.Edit1, decimalSeparator);
  if (!f) return std::string(kBadFocus);
  scene.F = *f;
  const auto k = TextToFloat(controls.Edit2, decimalSeparator);
  if (!k) return std::string(kBadScale);
  scene.K = *k;
  const auto digits = TextToInt32(controls.Edit3);
  if (!digits) return std::string(kBadDigits);
  scene.Digits = *digits;

  // Each value is rounded to a double once: the quotient stays extended.
  scene.A1 = ToDouble(static_cast<Real>(controls.TrackBar1) / kPositionsPerFocalLength * scene.F);
  scene.H1 = ToDouble(static_cast<Real>(controls.TrackBar2) / kPositionsPerHeightUnit);
  scene.H3 = ToDouble(static_cast<Real>(controls.TrackBar3) / kPositionsPerHeightUnit);
  scene.LensSign = '+';
  if (controls.SpeedButton2Down) scene.LensSign = '-';
  return std::nullopt;
}

Solution Solve(const SceneControls& controls, char decimalSeparator) {
  Solution solution;
  SolvedScene solved;
  if (auto error = ReadControlsInto(controls, decimalSeparator, solved.scene)) {
    solution.inputError = std::move(*error);
    return solution;
  }
  solved.geometry = SolveGeometry(solved.scene, !controls.SpeedButton4Down);
  StoreImage(solved.scene, solved.geometry);
  solution.solved = std::move(solved);
  return solution;
}

}  // namespace foko
