#include "lesson/scale_fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace foko {
namespace {

// A positive value of two significant digits: mantissa × 10^power, the
// mantissa 10 … 99.
struct TwoDigits {
  int mantissa = 10;
  int power = 0;
};

// Digits and decimal exponent of v in scientific notation with `decimals`
// places: "d.dd…e±x" read back as the integer d dd… and x.
bool Scientific(long double v, int decimals, int& digits, int& exponent) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals);
  if (res.ec != std::errc()) return false;
  digits = 0;
  const char* p = buf;
  for (; p != res.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
  if (p == res.ptr) return false;
  ++p;
  if (p != res.ptr && *p == '+') ++p;
  return std::from_chars(p, res.ptr, exponent).ec == std::errc();
}

// The value as the nearest long double and the nearest double (infinite
// beyond the range). The text has no decimal point, so the locale is moot.
long double ValueOf(TwoDigits t) {
  const std::string text = std::to_string(t.mantissa) + "e" + std::to_string(t.power);
  return std::strtold(text.c_str(), nullptr);
}

double DoubleOf(TwoDigits t) {
  const std::string text = std::to_string(t.mantissa) + "e" + std::to_string(t.power);
  return std::strtod(text.c_str(), nullptr);
}

// v > 0, finite, rounded to two significant digits; an exact half goes up,
// as at school.
std::optional<TwoDigits> Nearest(long double v) {
  TwoDigits t;
  int exponent = 0;
  if (!Scientific(v, 1, t.mantissa, exponent)) return std::nullopt;
  t.power = exponent - 1;
  // to_chars sends an exact half to the even digit; find it and go up.
  int three = 0, exponent3 = 0;
  if (Scientific(v, 2, three, exponent3) && three % 10 == 5) {
    const std::string text = std::to_string(three) + "e" + std::to_string(exponent3 - 2);
    if (std::strtold(text.c_str(), nullptr) == v) {
      t = {three / 10 + 1, exponent3 - 1};
      if (t.mantissa == 100) t = {10, t.power + 1};
    }
  }
  return t;
}

// Two digits no larger than v, as a double.
std::optional<TwoDigits> Down(long double v) {
  std::optional<TwoDigits> t = Nearest(v);
  if (!t) return std::nullopt;
  if (DoubleOf(*t) > v) {
    if (--t->mantissa < 10) *t = {99, t->power - 1};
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
  long double v = std::fabs(static_cast<long double>(k));
  std::optional<TwoDigits> t;
  for (int i = 0; i < std::abs(steps); ++i) {
    t = Nearest(steps > 0 ? v * kScaleStep : v / kScaleStep);
    if (!t || !Usable(*t)) return std::nullopt;
    v = ValueOf(*t);
  }
  return (k < 0 ? std::string("-") : std::string()) + Text(*t, decimalSeparator);
}

std::optional<long double> FitScale(const TScene& s, bool pointObject, int width, int height) {
  // The lens centre is at (width / 2, height / 2); the nearer edge counts.
  const int x0 = width / 2, y0 = height / 2;
  const long double halfX = std::min(x0, width - 1 - x0);
  const long double halfY = std::min(y0, height - 1 - y0);
  if (halfX <= 0 || halfY <= 0) return std::nullopt;

  auto mag = [](double v) { return std::fabs(static_cast<long double>(v)); };
  // The object stands at -A1, the image at ±A2 on the axis.
  const long double extentX = std::max(mag(s.A1), mag(s.A2));
  // A point object's rays meet the lens at H1 above and H3 below the axis;
  // H2 and H4 belong to the segment's image only.
  long double extentY = std::max(mag(s.H1), mag(s.H3));
  if (!pointObject) extentY = std::max({extentY, mag(s.H2), mag(s.H4)});
  if (!std::isfinite(extentX) || !std::isfinite(extentY)) return std::nullopt;

  const long double inner = 1 - kFitMargin;
  std::optional<long double> k;
  if (extentX > 0) k = inner * halfX / extentX;
  if (extentY > 0) k = std::min(k.value_or(inner * halfY / extentY), inner * halfY / extentY);
  if (!k || !std::isfinite(*k) || *k <= 0) return std::nullopt;
  return k;
}

std::optional<std::string> FitScaleText(const TScene& scene, bool pointObject, int width,
                                        int height, char decimalSeparator) {
  const std::optional<long double> k = FitScale(scene, pointObject, width, height);
  if (!k) return std::nullopt;
  const long double largest = std::numeric_limits<double>::max();
  const std::optional<TwoDigits> t = Down(std::min(*k, largest));
  if (!t || !Usable(*t)) return std::nullopt;
  return Text(*t, decimalSeparator);
}

}  // namespace foko
