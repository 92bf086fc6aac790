// The program's real arithmetic. Every formula is evaluated in Real, the
// x86-64 extended type with its 64-bit mantissa, and its result is rounded
// to a double once, where the program keeps it as a double (the scene's
// values, the results of the line functions, the ruler steps). Rounding
// each step to a double instead moves values that lie near a half of the
// shown decimals or of a pixel to the other side.
//
// With FOKORAMA_SOFT_REAL (the CMake option of that name) Real is that type
// done in software, foko::Extended, for platforms whose long double is
// another type (WebAssembly's has 113 bits); the numbers are the same.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "util/extended.h"

namespace foko {

#ifdef FOKORAMA_SOFT_REAL
using Real = Extended;
#else
using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64, "Real must be the 80-bit extended type");
#endif

// Unqualified calls on a Real reach the right function for either type:
// these for long double and double, Extended's own through its argument.
using std::ceil;
using std::fabs;
using std::floor;
using std::hypot;
using std::isfinite;
using std::isnan;
using std::llround;
using std::lround;
using std::nearbyint;
using std::signbit;
using std::sqrt;

// v rounded to the nearest double (halves to even); beyond the double range
// an infinity of its sign, as a double operation would give. NaN stays NaN.
inline double ToDouble(Real v) {
#ifdef FOKORAMA_SOFT_REAL
  return static_cast<double>(v);  // rounds so, and is defined for every value
#else
  constexpr Real kMax = std::numeric_limits<double>::max();
  // Half a unit in the last place of the largest double: from here on the
  // nearest double is the infinity (the tie goes to it, the even one).
  constexpr Real kOverflow = kMax + Real(0x1p970);
  if (v >= kOverflow) return std::numeric_limits<double>::infinity();
  if (v <= -kOverflow) return -std::numeric_limits<double>::infinity();
  if (v > kMax) return std::numeric_limits<double>::max();
  if (v < -kMax) return -std::numeric_limits<double>::max();
  return static_cast<double>(v);  // within range, and NaN
#endif
}

// A Real as the software extended type and back, exactly: the same value
// and encoding (for the exact decimal arithmetic of util/decimal.h).
inline Extended ToExtended(Real v) {
#ifdef FOKORAMA_SOFT_REAL
  return v;
#else
  uint64_t significand = 0;
  uint16_t signExponent = 0;
  std::memcpy(&significand, &v, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return Extended::FromBits(signExponent, significand);
#endif
}
inline Real FromExtended(Extended v) {
#ifdef FOKORAMA_SOFT_REAL
  return v;
#else
  Real r = 0;
  const uint64_t significand = v.Significand();
  const uint16_t signExponent = v.SignExponent();
  std::memcpy(&r, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&r) + 8, &signExponent, 2);
  return r;
#endif
}

}  // namespace foko
