#include "raster/pixel_walk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "scene/clip.h"

namespace foko {

std::optional<LineAxes> AxesOf(Pixel x1, Pixel y1, Pixel x2, Pixel y2, int64_t w, int64_t h,
                               int64_t margin) {
  // Coordinates this far out only come from rays running off to infinity;
  // clip them near the area first so that the exact arithmetic below cannot
  // overflow. Half a pixel of error there is invisible.
  constexpr Pixel kExact = Pixel{1} << 61;
  const auto huge = [](Pixel v) { return v > kExact || v < -kExact; };
  if (huge(x1) || huge(y1) || huge(x2) || huge(y2)) {
    Real ax = x1, ay = y1, bx = x2, by = y2;
    const Real m = margin + 2;
    if (!ClipSegment(ax, ay, bx, by, -m, -m, w + m, h + m)) return std::nullopt;
    x1 = llround(ax), y1 = llround(ay), x2 = llround(bx), y2 = llround(by);
  }
  LineAxes a;
  a.steep = (y2 > y1 ? y2 - y1 : y1 - y2) >= (x2 > x1 ? x2 - x1 : x1 - x2);
  Pixel m1 = a.steep ? y1 : x1, n1 = a.steep ? x1 : y1;
  Pixel m2 = a.steep ? y2 : x2, n2 = a.steep ? x2 : y2;
  if (m2 < m1 || (m2 == m1 && n2 < n1)) {
    std::swap(m1, m2);
    std::swap(n1, n2);
  }
  const int64_t majorSize = a.steep ? h : w;
  const int64_t minorSize = a.steep ? w : h;
  a.m1 = m1;
  a.n1 = n1;
  a.dm = m2 - m1;
  a.dn = n2 - n1;
  a.from = std::max<Pixel>(m1, -margin);
  a.to = std::min<Pixel>(m2, majorSize - 1 + margin);
  a.nLo = -margin;
  a.nHi = minorSize - 1 + margin;
  if (a.from > a.to) return std::nullopt;
  return a;
}

}  // namespace foko
