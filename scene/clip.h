// Clipping of line segments to a rectangle, for the canvases: only the part
// of a line near the area is drawn, so huge coordinates cost nothing.
#pragma once

#include <algorithm>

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

}  // namespace foko
