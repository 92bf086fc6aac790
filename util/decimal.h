// The exact decimal value of a double, by integer arithmetic, so that the
// panel's digits do not depend on a library's floating-point formatting
// (which not every platform's C++ library has).
#pragma once

#include <string>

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

}  // namespace foko
