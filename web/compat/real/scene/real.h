// The web build's stand-in for scene/real.h, while the core's Real can only
// be the x86-64 extended type: WebAssembly's long double is the 128-bit
// quad type, which the core's check refuses. The web build (and only it:
// web/CMakeLists.txt) evaluates Real in that type, with more digits than
// the desktop; once scene/real.h selects a software extended type
// (FOKORAMA_SOFT_REAL), the web build uses the core's own header instead.
#pragma once

#include <cmath>
#include <limits>

namespace foko {

using Real = long double;

// As in scene/real.h: v rounded to the nearest double, an infinity of its
// sign beyond the double range.
inline double ToDouble(Real v) {
  constexpr Real kMax = std::numeric_limits<double>::max();
  constexpr Real kOverflow = kMax + 0x1p970L;
  if (v >= kOverflow) return std::numeric_limits<double>::infinity();
  if (v <= -kOverflow) return -std::numeric_limits<double>::infinity();
  if (v > kMax) return std::numeric_limits<double>::max();
  if (v < -kMax) return -std::numeric_limits<double>::max();
  return static_cast<double>(v);
}

}  // namespace foko
