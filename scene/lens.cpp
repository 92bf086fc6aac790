#include <cstdint>

#include "scene/construction.h"
#include "scene/primitives.h"
#include "scene/real.h"

namespace foko {
namespace {

// X0 ± offset; a mark so far away that the sum leaves int64 is a fault, not
// a wrapped coordinate.
Pixel Offset(int32_t origin, int64_t offset) {
  Pixel r = 0;
  if (__builtin_add_overflow(static_cast<Pixel>(origin), offset, &r))
    throw DrawFault(FaultCause::TooLarge);
  return r;
}

int64_t Negate(int64_t v) {
  if (v == INT64_MIN) throw DrawFault(FaultCause::TooLarge);
  return -v;
}

void Tick(Canvas& c, const TScene& s, const TLineStyle& style, Pixel x) {
  PlotLine(c, x, s.Y0 - 5, x, s.Y0 + 5, style, PenStyle::psSolid);
}

}  // namespace

void RisLinza(DrawContext& ctx) {
  Canvas& c = ctx.canvas;
  TScene& s = ctx.scene;
  const TLineStyle& tick = ctx.styles[TickStyle];
  const TLineStyle& lens = ctx.styles[LensStyle];

  c.Step(StepMark::Given);
  c.Clear();
  const int32_t W = c.Width();
  const int32_t H = c.Height();
  s.X0 = W / 2;
  s.Y0 = H / 2;

  PlotLine(c, 0, s.Y0, W, s.Y0, ctx.styles[AxisStyle], PenStyle::psSolid);

  // One and two focal lengths on each side; the marks mirror each other
  // because the rounding is symmetric. 2 × F is formed before the scale, in
  // extended precision like the mapping's products.
  const int64_t f = RProduct(s.F, s.K);
  Tick(c, s, tick, Offset(s.X0, Negate(f)));
  PlotLabel(c, s, -3, -6, "F", -s.F, 0);
  const int64_t f2 = R(2 * Real{s.F} * s.K);
  const double twoF = ToDouble(2 * Real{s.F});
  Tick(c, s, tick, Offset(s.X0, Negate(f2)));
  PlotLabel(c, s, -5, -6, "2F", -twoF, 0);
  Tick(c, s, tick, Offset(s.X0, f));
  PlotLabel(c, s, -3, -6, "F", s.F, 0);
  Tick(c, s, tick, Offset(s.X0, f2));
  PlotLabel(c, s, -5, -6, "2F", twoF, 0);

  if (ctx.checks[Check::PointO]) PlotLabel(c, s, -3, -6, "0", 0, 0);  // the optical centre

  PlotLine(c, s.X0, 40, s.X0, H - 40, lens, PenStyle::psSolid);
  // Outer ends of the upper wings: inside the line for a converging lens
  // (heads point outward), beyond it for a diverging one (heads point in).
  const int32_t wing = s.LensSign == '+' ? 60 : s.LensSign == '-' ? 20 : 0;
  PlotLine(c, s.X0 - 10, wing, s.X0, 40, lens, PenStyle::psSolid);
  PlotLine(c, s.X0, 40, s.X0 + 10, wing, lens, PenStyle::psSolid);
  PlotLine(c, s.X0 - 10, H - wing, s.X0, H - 40, lens, PenStyle::psSolid);
  PlotLine(c, s.X0, H - 40, s.X0 + 10, H - wing, lens, PenStyle::psSolid);
}

}  // namespace foko
