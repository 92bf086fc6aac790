#include "scene/primitives.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "scene/real.h"

namespace foko {
namespace {

constexpr Real kTwo63 = 0x1p63;

Pixel Add(Pixel a, int64_t b) {
  Pixel r = 0;
  if (__builtin_add_overflow(a, b, &r)) throw DrawFault(FaultCause::TooLarge);
  return r;
}

Pixel Sub(Pixel a, int64_t b) {
  Pixel r = 0;
  if (__builtin_sub_overflow(a, b, &r)) throw DrawFault(FaultCause::TooLarge);
  return r;
}

const char* FaultText(FaultCause cause) {
  switch (cause) {
    case FaultCause::DivisionByZero:
      return "деление на ноль";
    case FaultCause::TooLarge:
      return "значение слишком велико для координат экрана";
    case FaultCause::NotANumber:
      break;
  }
  return "значение не является числом";
}

}  // namespace

DrawFault::DrawFault(FaultCause cause) : std::runtime_error(FaultText(cause)), cause_(cause) {}

int64_t R(Real v) {
  if (isnan(v)) throw DrawFault(FaultCause::NotANumber);
  // The default rounding mode rounds halves to the even neighbour.
  const Real r = nearbyint(v);
  if (!(r >= -kTwo63 && r < kTwo63)) throw DrawFault(FaultCause::TooLarge);
  return static_cast<int64_t>(r);
}

int64_t RProduct(double a, double b) {
  return R(Real{a} * b);
}

Pixel PixelX(const TScene& s, double x) {
  return Add(s.X0, RProduct(x, s.K));
}
Pixel PixelY(const TScene& s, double y) {
  return Sub(s.Y0, RProduct(y, s.K));
}

double SceneDiv(double a, double b) {
  if (b == 0) throw DrawFault(FaultCause::DivisionByZero);
  return ToDouble(Real{a} / b);
}

void PlotLine(Canvas& c, Pixel X1, Pixel Y1, Pixel X2, Pixel Y2, const TLineStyle& Style,
              PenStyle penStyle) {
  c.pen.color = Style.Color;
  c.pen.width = Style.Width;
  c.pen.style = penStyle;
  if (Style.Solid) {
    c.Line(X1, Y1, X2, Y2);
    return;
  }
  if (X1 != X2) {
    c.pen.style = PenStyle::psDot;
    c.Line(X1, Y1, X2, Y2);
    return;
  }
  // A dotted vertical line is a checkerboard band of Width + 1 columns. Only
  // the visible pixels are visited, so huge coordinates cost nothing.
  if (Style.Width < 0) return;
  if (Y1 > Y2) std::swap(Y1, Y2);
  constexpr Pixel kFar = std::numeric_limits<Pixel>::max() / 4;
  if (X1 > kFar || X1 < -kFar) return;  // far outside the area
  const int64_t h = Style.Width / 2;
  const Pixel left = std::max<Pixel>(X1 - h, 0);
  const Pixel right = std::min<Pixel>(X1 - h + Style.Width, c.Width() - 1);
  const Pixel top = std::max<Pixel>(Y1, 0);
  const Pixel bottom = std::min<Pixel>(Y2, c.Height() - 1);
  if (left <= right && top <= bottom) c.CheckerBand(left, top, right, bottom, Style.Color);
}

void PlotSegment(Canvas& c, const TScene& s, const TLineStyle& Style, PenStyle penStyle, double X1,
                 double Y1, double X2, double Y2) {
  const Pixel px1 = PixelX(s, X1), py1 = PixelY(s, Y1);
  const Pixel px2 = PixelX(s, X2), py2 = PixelY(s, Y2);
  PlotLine(c, px1, py1, px2, py2, Style, penStyle);
}

void PlotDot(Canvas& c, const TScene& s, const TLineStyle& Style, double X, double Y) {
  const Pixel px = PixelX(s, X), py = PixelY(s, Y);
  const Pixel l = Sub(px, 2), t = Sub(py, 2), r = Add(px, 3), b = Add(py, 3);
  c.pen.color = Style.Color;
  c.fill.color = Style.Color;
  c.fill.solid = true;
  c.Ellipse(l, t, r, b);
}

void PlotLabel(Canvas& c, const TScene& s, int32_t DX, int32_t DY, std::string_view Text, double X,
               double Y) {
  const Pixel px = Add(PixelX(s, X), DX);
  const Pixel py = Sub(PixelY(s, Y), DY);
  c.Text(px, py, Text);
}

void PlotInfoLine(Canvas& c, int32_t RightOffset, int32_t Shrink, int32_t& Y,
                  std::string_view Text) {
  c.Text(static_cast<Pixel>(c.Width()) - RightOffset, Y, Text);
  Y = Y + 16 - Shrink;
}

// The line functions evaluate their whole formula in Real and round the
// result once. A product of two huge lengths cannot leave Real's range, so a
// point within the double range is found even when a step of its formula
// would overflow a double (a focal length of 1e300 at a scale of 1e-300).

double LineYAtX(double V, double X1, double Y1, double X2, double Y2) {
  if (X2 == X1) return 1000;
  return ToDouble((Real{V} - X1) * (Real{Y2} - Y1) / (Real{X2} - X1) + Y1);
}

double LineXAtY(double V, double X1, double Y1, double X2, double Y2) {
  if (Y2 == Y1) return 1000;
  return ToDouble((Real{V} - Y1) * (Real{X2} - X1) / (Real{Y2} - Y1) + X1);
}

bool CrossLines(double& X, double& Y, double X1, double Y1, double X2, double Y2, double X3,
                double Y3, double X4, double Y4) {
  X = 0;
  Y = 0;
  const Real m = (Real{Y4} - Y3) * (Real{X2} - X1);
  const Real n = (Real{X4} - X3) * (Real{Y2} - Y1);
  // M and N are kept as doubles. When one of them is beyond the double range
  // while both are finite in Real (huge focal lengths), both stay in Real:
  // the crossing is still found instead of being lost to infinities.
  const double Md = ToDouble(m), Nd = ToDouble(n);
  const bool kept = (std::isfinite(Md) && std::isfinite(Nd)) || !(isfinite(m) && isfinite(n));
  const Real M = kept ? Real{Md} : m;
  const Real N = kept ? Real{Nd} : n;
  if (X1 == X2) return false;
  if (M == N) return false;
  X = ToDouble((X3 * M - X1 * N) / (M - N));
  Y = ToDouble((Real{X} - X1) * (Real{Y2} - Y1) / (Real{X2} - X1) + Y1);
  return true;
}

}  // namespace foko
