#include "lesson/scale_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "util/decimal.h"

namespace foko {
namespace {

// A positive value of two significant digits: mantissa × 10^power, the
// mantissa 10 … 99.
struct TwoDigits {
  int mantissa = 10;
  int power = 0;
};

// v > 0, finite, rounded to `digits` significant digits, halves to even:
// the integer of those digits and the power of ten of the first. From the
// exact decimal value of v, so the same on every platform.
void Significant(Real v, int digits, int& value, int& exponent) {
  const Decimal d = ExactDecimal(ToExtended(v));
  value = 0;
  for (int i = 0; i < digits; ++i)
    value = value * 10 + (static_cast<size_t>(i) < d.digits.size() ? d.digits[i] - '0' : 0);
  exponent = d.exponent;
  const size_t cut = static_cast<size_t>(digits);
  if (d.digits.size() <= cut) return;
  const char next = d.digits[cut];
  const bool beyond = d.digits.size() > cut + 1;  // no trailing zeros are kept
  if (next > '5' || (next == '5' && (beyond || value % 2 == 1))) {
    int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    if (++value == limit) {
      value /= 10;
      ++exponent;
    }
  }
}

// The value as the nearest Real and the nearest double (infinite beyond
// the range).
Real ValueOf(TwoDigits t) {
  return FromExtended(NearestExtended(static_cast<uint64_t>(t.mantissa), t.power));
}

double DoubleOf(TwoDigits t) {
  return NearestDouble(static_cast<uint64_t>(t.mantissa), t.power);
}

// v > 0, finite, rounded to two significant digits; a half goes up, as at
// school: also where v is the Real nearest to a decimal half such as 1,15
// (which lies a little below it).
TwoDigits Nearest(Real v) {
  TwoDigits t;
  int exponent = 0;
  Significant(v, 2, t.mantissa, exponent);
  t.power = exponent - 1;
  int three = 0, exponent3 = 0;
  Significant(v, 3, three, exponent3);
  if (three % 10 == 5 &&
      FromExtended(NearestExtended(static_cast<uint64_t>(three), exponent3 - 2)) == v) {
    t = {three / 10 + 1, exponent3 - 1};
    if (t.mantissa == 100) t = {10, t.power + 1};
  }
  return t;
}

// Two digits no larger than v, as a double.
TwoDigits Down(Real v) {
  TwoDigits t = Nearest(v);
  if (DoubleOf(t) > v) {
    if (--t.mantissa < 10) t = {99, t.power - 1};
  }
  return t;
}

// Plain decimals as far as a user would type them, else with an exponent.
std::string Text(TwoDigits t, char separator) {
  const std::string digits = std::to_string(t.mantissa);
  constexpr int kPlainDigits = 9;
  std::string text;
  if (t.power >= 0 && t.power <= kPlainDigits) {
    text = digits + std::string(static_cast<size_t>(t.power), '0');
  } else if (t.power < 0 && t.power >= -kPlainDigits) {
    if (t.power == -1)
      text = digits.substr(0, 1) + separator + digits.substr(1);
    else
      text = std::string("0") + separator + std::string(static_cast<size_t>(-t.power - 2), '0') +
             digits;
    while (text.back() == '0') text.pop_back();
    if (text.back() == separator) text.pop_back();
  } else {
    text = digits.substr(0, 1);
    if (digits[1] != '0') text += separator + digits.substr(1);
    text += "e" + std::to_string(t.power + 1);
  }
  return text;
}

// A scale the edit can hold: a finite double, not zero.
bool Usable(TwoDigits t) {
  const double d = DoubleOf(t);
  return std::isfinite(d) && d >= std::numeric_limits<double>::min();
}

}  // namespace

std::optional<std::string> ScaleStepText(double k, int steps, char decimalSeparator) {
  if (!std::isfinite(k) || k == 0 || steps == 0) return std::nullopt;
  Real v = fabs(Real{k});
  std::optional<TwoDigits> t;
  for (int i = 0; i < std::abs(steps); ++i) {
    t = Nearest(steps > 0 ? v * kScaleStep : v / kScaleStep);
    if (!Usable(*t)) return std::nullopt;
    v = ValueOf(*t);
  }
  return (k < 0 ? std::string("-") : std::string()) + Text(*t, decimalSeparator);
}

std::optional<FitRoom> FitRoomOf(int width, int height) {
  // The lens centre is at (width / 2, height / 2); the nearer edge counts.
  const int x0 = width / 2, y0 = height / 2;
  const Real halfX = std::min(x0, width - 1 - x0);
  const Real halfY = std::min(y0, height - 1 - y0);
  if (halfX <= 0 || halfY <= 0) return std::nullopt;
  const Real inner = 1 - kFitMargin;
  return FitRoom{inner * halfX, inner * halfY};
}

std::optional<Real> FitScale(const TScene& s, bool pointObject, int width, int height) {
  const std::optional<FitRoom> room = FitRoomOf(width, height);
  if (!room) return std::nullopt;

  auto mag = [](double v) { return fabs(Real{v}); };
  // The object stands at -A1, the image at ±A2 on the axis.
  const Real extentX = std::max(mag(s.A1), mag(s.A2));
  // A point object's rays meet the lens at H1 above and H3 below the axis;
  // H2 and H4 belong to the segment's image only.
  Real extentY = std::max(mag(s.H1), mag(s.H3));
  if (!pointObject) extentY = std::max({extentY, mag(s.H2), mag(s.H4)});
  if (!isfinite(extentX) || !isfinite(extentY)) return std::nullopt;

  std::optional<Real> k;
  if (extentX > 0) k = room->x / extentX;
  if (extentY > 0) k = std::min(k.value_or(room->y / extentY), room->y / extentY);
  if (!k || !isfinite(*k) || *k <= 0) return std::nullopt;
  return k;
}

std::optional<std::string> FitScaleText(const TScene& scene, bool pointObject, int width,
                                        int height, char decimalSeparator) {
  const std::optional<Real> k = FitScale(scene, pointObject, width, height);
  if (!k) return std::nullopt;
  const Real largest = std::numeric_limits<double>::max();
  const TwoDigits t = Down(std::min(*k, largest));
  if (!Usable(t)) return std::nullopt;
  return Text(t, decimalSeparator);
}

}  // namespace foko
