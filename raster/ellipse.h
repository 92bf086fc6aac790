// The pixels of an ellipse drawn without antialiasing, in runs along rows:
// the same pixels the desktop's QPainter sets for an ellipse with a
// one-pixel pen (the box's outermost pixels on the outline), found with the
// midpoint method in exact integer arithmetic. The core draws dots, a
// graph's point and a task's ring with it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "scene/canvas.h"

namespace foko {

namespace ellipse_detail {

__extension__ typedef __int128 Wide;

// The first quadrant of the ellipse of a box w + 1 pixels wide and h + 1
// high, as steps (u, v, n): n pixels from u columns right of the centre
// column, v rows above the centre row. Decisions are taken on 16 times the
// midpoint error, which keeps them whole numbers.
template <typename Int, typename Step>
void Quadrant(int64_t w, int64_t h, Step step) {
  const Int a = static_cast<Int>(w) * w, b = static_cast<Int>(h) * h;
  Int u = 0, v = (h + 1) / 2, start = 0;
  // Where the outline is flatter than 45°: runs along the row.
  Int d = 4 * b - 2 * a * h + a;
  while (a * (2 * v - 1) > 2 * b * (u + 1)) {
    if (d < 0) {
      d += 4 * b * (2 * u + 3);
    } else {
      d += 4 * b * (2 * u + 3) + 4 * a * (2 - 2 * v);
      step(start, v, u - start + 1);
      start = u + 1;
      --v;
    }
    ++u;
  }
  step(start, v, u - start + 1);
  // Steeper: one pixel a row.
  d = b * (2 * u + 1) * (2 * u + 1) + 4 * a * (v - 1) * (v - 1) - a * b;
  while (v > (h & 1)) {
    if (d < 0) {
      d += 4 * b * (2 * u + 2) + 4 * a * (3 - 2 * v);
      ++u;
    } else {
      d += 4 * a * (3 - 2 * v);
    }
    --v;
    step(u, v, 1);
  }
}

}  // namespace ellipse_detail

// Calls fill(y, x0, x1) and then outline(y, x0, x1) for the runs of row y
// of the ellipse in [left, right) × [top, bottom), each row once. A box one
// or two pixels wide or high is all outline, an empty box nothing (there
// QPainter's pixels follow no rule worth copying; the program draws no such
// ellipse). The caller clips; boxes are at most a few hundred thousand
// pixels across (see EllipseMayShow).
template <typename Fill, typename Outline>
void WalkEllipse(Pixel left, Pixel top, Pixel right, Pixel bottom, Fill fill, Outline outline) {
  const int64_t w = right - left - 1, h = bottom - top - 1;
  if (w < 0 || h < 0) return;
  if (w < 2 || h < 2) {
    for (Pixel y = top; y < bottom; ++y) outline(y, left, right - 1);
    return;
  }
  const Pixel cx = left + (w + 1) / 2, cy = top + (h + 1) / 2;
  const auto step = [&](auto u, auto v, auto n) {
    const Pixel x = cx + static_cast<Pixel>(u), len = static_cast<Pixel>(n);
    // The mirrored run on the left ends where the right one begins.
    const Pixel lx = cx - static_cast<Pixel>(u) - len + 1 - (w & 1);
    const Pixel llen = std::min(len, x - lx);
    const Pixel upper = cy - static_cast<Pixel>(v), lower = cy + static_cast<Pixel>(v) - (h & 1);
    for (const Pixel y : {upper, lower}) {
      if (lx + llen < x) fill(y, lx + llen, x - 1);
      if (llen > 0) outline(y, lx, lx + llen - 1);
      outline(y, x, x + len - 1);
      if (lower <= upper) break;
    }
  };
  // Products of the box's sides reach the fourth power of its size.
  if (std::max(w, h) <= 16384)
    ellipse_detail::Quadrant<int64_t>(w, h, step);
  else
    ellipse_detail::Quadrant<ellipse_detail::Wide>(w, h, step);
}

}  // namespace foko
