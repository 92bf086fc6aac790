// The pixels of a one-pixel line, found in exact integer arithmetic: the
// raster canvas sets them, and wide dotted pens centre their dots on them.
// No Qt here, so the walk is tested on its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "scene/canvas.h"

namespace foko {

// A one-pixel line seen along its longer axis: m runs along it, n across.
struct LineAxes {
  bool steep = false;  // m is y
  Pixel m1 = 0, n1 = 0;
  int64_t dm = 0, dn = 0;  // dm >= |dn|
  Pixel from = 0, to = 0;  // the stretch of m to visit
  Pixel nLo = 0, nHi = 0;  // n outside these is not visited
};

// The line from (x1, y1) to (x2, y2) limited to pixels whose centre lies
// within `margin` of the w × h area; nothing when it misses that.
std::optional<LineAxes> AxesOf(Pixel x1, Pixel y1, Pixel x2, Pixel y2, int64_t w, int64_t h,
                               int64_t margin);

// n along the line, exact: n1 + (m − m1) × dn / dm rounded to the nearest
// integer, a tie going to the side of the nearer end, so that the pixels are
// the same whichever end the line is given from and mirrored lines get
// mirrored pixels. One division to start, then only additions per step.
class MinorWalk {
 public:
  MinorWalk(const LineAxes& a, Pixel m) : a_(a), step_(m - a.m1) {
    if (a.dm == 0) return;
    const Wide num = static_cast<Wide>(step_) * a.dn;
    Wide q = num / a.dm, r = num % a.dm;
    if (r < 0) q -= 1, r += a.dm;
    q_ = static_cast<int64_t>(q);
    r_ = static_cast<int64_t>(r);
    dq_ = a.dn / a.dm;
    dr_ = a.dn % a.dm;
    if (dr_ < 0) dq_ -= 1, dr_ += a.dm;
  }
  Pixel N() const {
    int64_t q = q_;
    if (2 * r_ > a_.dm) {
      ++q;
    } else if (2 * r_ == a_.dm && a_.dm != 0) {
      const bool nearStart = 2 * step_ < a_.dm;
      if (nearStart ? a_.dn < 0 : a_.dn > 0) ++q;
    }
    return a_.n1 + q;
  }
  // Twice the distance from the line's middle along m, negative in the
  // first half.
  int64_t T() const { return 2 * step_ - a_.dm; }
  void Next() {
    ++step_;
    q_ += dq_;
    r_ += dr_;
    if (r_ >= a_.dm) r_ -= a_.dm, ++q_;
  }

 private:
  // Products of two pixel distances need more than 64 bits.
  __extension__ typedef __int128 Wide;

  const LineAxes& a_;
  int64_t step_;
  int64_t q_ = 0, r_ = 0;    // step × dn = q × dm + r, 0 <= r < dm
  int64_t dq_ = 0, dr_ = 0;  // dn = dq × dm + dr, 0 <= dr < dm
};

// Calls visit(t, x, y) for every pixel of the line (see MinorWalk::T).
template <typename Visit>
void WalkLine(const LineAxes& a, Visit visit) {
  MinorWalk walk(a, a.from);
  for (Pixel m = a.from;; walk.Next()) {
    const Pixel n = walk.N();
    if (n >= a.nLo && n <= a.nHi) visit(walk.T(), a.steep ? n : m, a.steep ? m : n);
    if (m == a.to) break;
    ++m;
  }
}

// The same for only the pixels whose |t| is k × period + (dm mod 2) for a
// whole k >= 0: the centres of the round dots of a wide dotted pen. A pen
// wider than the area has a dot or two, however long the line.
template <typename Visit>
void WalkDots(const LineAxes& a, int64_t period, Visit visit) {
  const int64_t odd = a.dm & 1;
  const int64_t tLo = 2 * (a.from - a.m1) - a.dm, tHi = 2 * (a.to - a.m1) - a.dm;
  const auto at = [&](int64_t t) {
    const Pixel m = a.m1 + (t + a.dm) / 2;
    const Pixel n = MinorWalk(a, m).N();
    if (n >= a.nLo && n <= a.nHi) visit(t, a.steep ? n : m, a.steep ? m : n);
  };
  // The smallest k with k × period + odd >= lo.
  const auto firstK = [&](int64_t lo) { return lo <= odd ? 0 : (lo - odd + period - 1) / period; };
  for (int64_t k = firstK(std::max<int64_t>(tLo, 0)); k * period + odd <= tHi; ++k)
    at(k * period + odd);
  for (int64_t k = firstK(std::max<int64_t>(-tHi, 0)); k * period + odd <= -tLo; ++k)
    if (k * period + odd != 0) at(-(k * period + odd));
}

}  // namespace foko
