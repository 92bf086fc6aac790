// What the canvases leave out of a picture, decided once for all of them:
// clipping of line segments to a rectangle, so that only the part of a line
// near the area is drawn, and the limits beyond which a pen, an ellipse or a
// text cannot change a pixel. Huge coordinates then cost nothing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "scene/canvas.h"
#include "scene/real.h"

namespace foko {

// Liang–Barsky: the part [t0, t1] of the segment from (x1, y1) to (x2, y2)
// (t from 0 to 1) inside [xlo, xhi] × [ylo, yhi]; false when none is. In long
// double so that coordinates near the int64 limits stay exact enough.
inline bool ClipRange(Real x1, Real y1, Real x2, Real y2, Real xlo, Real ylo, Real xhi, Real yhi,
                      Real& t0, Real& t1) {
  t0 = 0, t1 = 1;
  const Real dx = x2 - x1, dy = y2 - y1;
  const Real p[4] = {-dx, dx, -dy, dy};
  const Real q[4] = {x1 - xlo, xhi - x1, y1 - ylo, yhi - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const Real t = q[i] / p[i];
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
inline bool ClipSegment(Real& x1, Real& y1, Real& x2, Real& y2, Real xlo, Real ylo, Real xhi,
                        Real yhi) {
  Real t0 = 0, t1 = 1;
  if (!ClipRange(x1, y1, x2, y2, xlo, ylo, xhi, yhi, t0, t1)) return false;
  const Real ox = x1, oy = y1, dx = x2 - x1, dy = y2 - y1;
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
inline Real ClipMargin(int width) {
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
