// What the canvases leave out of a picture, decided once for all of them:
// clipping of line segments to a rectangle, so that only the part of a line
// near the area is drawn, and the limits beyond which a pen, an ellipse or a
// text cannot change a pixel. Huge coordinates then cost nothing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "scene/canvas.h"

namespace foko {

// Liang–Barsky: the part [t0, t1] of the segment from (x1, y1) to (x2, y2)
// (t from 0 to 1) inside [xlo, xhi] × [ylo, yhi]; false when none is. In long
// double so that coordinates near the int64 limits stay exact enough.
inline bool ClipRange(long double x1, long double y1, long double x2, long double y2,
                      long double xlo, long double ylo, long double xhi, long double yhi,
                      long double& t0, long double& t1) {
  t0 = 0, t1 = 1;
  const long double dx = x2 - x1, dy = y2 - y1;
  const long double p[4] = {-dx, dx, -dy, dy};
  const long double q[4] = {x1 - xlo, xhi - x1, y1 - ylo, yhi - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const long double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  return true;
}

// The same, moving the end points onto the clipped part.
inline bool ClipSegment(long double& x1, long double& y1, long double& x2, long double& y2,
                        long double xlo, long double ylo, long double xhi, long double yhi) {
  long double t0 = 0, t1 = 1;
  if (!ClipRange(x1, y1, x2, y2, xlo, ylo, xhi, yhi, t0, t1)) return false;
  const long double ox = x1, oy = y1, dx = x2 - x1, dy = y2 - y1;
  x1 = ox + t0 * dx, y1 = oy + t0 * dy;
  x2 = ox + t1 * dx, y2 = oy + t1 * dy;
  return true;
}

// The width a pen of penWidth draws with on a w × h area: widths 0 and 1 are
// one pixel, and a pen wider than what can cover the area is limited to that.
inline int DrawnPenWidth(int32_t penWidth, int64_t w, int64_t h) {
  return penWidth <= 1 ? 1 : static_cast<int>(std::min<int64_t>(penWidth, 4 * (w + h) + 16));
}

// How far outside the area a line of the drawn width is still drawn: its
// round end may reach into the area from there.
inline long double ClipMargin(int width) {
  return width + 2;
}

// Whether an ellipse in [left, right) × [top, bottom) may show on a w × h
// area: not when its box lies far outside it or is far larger than it.
inline bool EllipseMayShow(Pixel left, Pixel top, Pixel right, Pixel bottom, int64_t w, int64_t h) {
  const int64_t far = 4 * (w + h) + 64;
  if (right < -far || bottom < -far || left > far || top > far) return false;
  // left and top are at most far here, so the sums cannot overflow.
  return !(right > left + far || bottom > top + far);
}

// Whether a text placed at (x, y) may show: not when it starts far outside
// the area (no picture is a million pixels across).
inline bool TextMayShow(Pixel x, Pixel y) {
  const int64_t far = 1 << 20;
  return !(x < -far || y < -far || x > far || y > far);
}

}  // namespace foko
