#include "scene/primitives.h"

#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace foko {
namespace {

constexpr long double kTwo63 = 9223372036854775808.0L;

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

// v as a double: the nearest one, or an infinity beyond the double range.
double ToDouble(long double v) {
  constexpr long double kMax = std::numeric_limits<double>::max();
  if (v > kMax) return std::numeric_limits<double>::infinity();
  if (v < -kMax) return -std::numeric_limits<double>::infinity();
  return static_cast<double>(v);  // also NaN
}

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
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

int64_t R(long double v) {
  if (std::isnan(v)) throw DrawFault(FaultCause::NotANumber);
  // The default rounding mode rounds halves to the even neighbour.
  const long double r = std::nearbyint(v);
  if (!(r >= -kTwo63 && r < kTwo63)) throw DrawFault(FaultCause::TooLarge);
  return static_cast<int64_t>(r);
}

int64_t RProduct(double a, double b) {
  return R(static_cast<long double>(a) * static_cast<long double>(b));
}

Pixel PixelX(const TScene& s, double x) {
  return Add(s.X0, RProduct(x, s.K));
}
Pixel PixelY(const TScene& s, double y) {
  return Sub(s.Y0, RProduct(y, s.K));
}

double SceneDiv(double a, double b) {
  if (b == 0) throw DrawFault(FaultCause::DivisionByZero);
  return a / b;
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

// In the geometric functions a product of two huge lengths can leave the
// double range although the point sought lies well within it (a focal
// length of 1e300 drawn at a scale of 1e-300). Only when a step of the
// formula overflows is it taken again at the extended range of long double;
// every result that the doubles give is kept as it is.

double LineYAtX(double V, double X1, double Y1, double X2, double Y2) {
  if (X2 == X1) return 1000;
  const double dx = V - X1, dy = Y2 - Y1, run = X2 - X1, p = dx * dy;
  const double y = p / run + Y1;
  if (AllFinite({dx, dy, run, p, y}) || !AllFinite({V, X1, Y1, X2, Y2})) return y;
  using L = long double;
  return ToDouble(((L{V} - X1) * (L{Y2} - Y1)) / (L{X2} - X1) + Y1);
}

double LineXAtY(double V, double X1, double Y1, double X2, double Y2) {
  if (Y2 == Y1) return 1000;
  const double dy = V - Y1, dx = X2 - X1, rise = Y2 - Y1, p = dy * dx;
  const double x = p / rise + X1;
  if (AllFinite({dy, dx, rise, p, x}) || !AllFinite({V, X1, Y1, X2, Y2})) return x;
  using L = long double;
  return ToDouble(((L{V} - Y1) * (L{X2} - X1)) / (L{Y2} - Y1) + X1);
}

bool CrossLines(double& X, double& Y, double X1, double Y1, double X2, double Y2, double X3,
                double Y3, double X4, double Y4) {
  X = 0;
  Y = 0;
  const double M = (Y4 - Y3) * (X2 - X1);
  const double N = (X4 - X3) * (Y2 - Y1);
  if (X1 == X2) return false;
  const bool finite = AllFinite({X1, Y1, X2, Y2, X3, Y3, X4, Y4});
  const auto extended = [&] {
    using L = long double;
    const L m = (L{Y4} - Y3) * (L{X2} - X1);
    const L n = (L{X4} - X3) * (L{Y2} - Y1);
    X = 0;
    Y = 0;
    if (m == n) return false;
    X = ToDouble((X3 * m - X1 * n) / (m - n));
    Y = ToDouble(((L{X} - X1) * (L{Y2} - Y1)) / (L{X2} - X1) + Y1);
    return true;
  };
  if (finite && !AllFinite({Y4 - Y3, X2 - X1, X4 - X3, Y2 - Y1, M, N})) return extended();
  if (M == N) return false;
  const double a = X3 * M, b = X1 * N, num = a - b, den = M - N;
  X = num / den;
  const double dx = X - X1, p = dx * (Y2 - Y1);
  Y = p / (X2 - X1) + Y1;
  if (finite && !AllFinite({a, b, num, den, X, dx, p, Y})) return extended();
  return true;
}

}  // namespace foko
