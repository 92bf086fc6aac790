// Exact conversions between binary and decimal by integer arithmetic, so
// that the panel's digits and the scale's two digits do not depend on a
// library's floating-point formatting and reading (not every platform's C++
// library has them, and their long double is not the same type everywhere).
#pragma once

#include <cstdint>
#include <string>

#include "util/extended.h"

namespace foko {

// A double's value in decimal, exactly: a double has at most 767
// significant digits.
struct Decimal {
  bool negative = false;  // the sign bit, so also for -0
  std::string digits;     // without leading or trailing zeros; "0" for zero
  int exponent = 0;       // the power of ten of the first digit
};

// The exact decimal value of a finite v; an infinity or a NaN has no digits.
Decimal ExactDecimal(double v);
// The same for the extended type (up to 16,446 significant digits).
Decimal ExactDecimal(Extended v);

// m · 10^power rounded once to the nearest double or Extended, halves to
// even: what a correctly rounding strtod or strtold gives for the text
// "<m>e<power>". Beyond the type's range an infinity, below it a subnormal
// or zero.
double NearestDouble(uint64_t m, int power);
Extended NearestExtended(uint64_t m, int power);

}  // namespace foko
