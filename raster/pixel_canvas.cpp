#include "raster/pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "raster/pixel_walk.h"
#include "scene/clip.h"

namespace foko {
namespace {

// v limited to [lo, hi] before it becomes an integer.
int64_t ClampToInt(Real v, int64_t lo, int64_t hi) {
  if (!(v >= lo)) return lo;  // also NaN
  if (v > hi) return hi;
  return static_cast<int64_t>(v);
}

// Whether every pixel centre of the w × h area, moved by e, lies at least a
// pixel inside the band of radius r around the segment: then the band
// covers the area, whatever the rounding of its edges.
bool CoversArea(Real ax, Real ay, Real bx, Real by, Real r, Real e, int64_t w, int64_t h) {
  if (r < 1) return false;
  const Real dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  const Real inner = (r - 1) * (r - 1);
  for (const Real cx : {e, e + (w - 1)}) {
    for (const Real cy : {e, e + (h - 1)}) {
      Real t = len2 > 0 ? ((cx - ax) * dx + (cy - ay) * dy) / len2 : 0;
      t = std::clamp<Real>(t, Real{0}, Real{1});
      const Real px = cx - (ax + t * dx), py = cy - (ay + t * dy);
      if (!(px * px + py * py <= inner)) return false;
    }
  }
  return true;
}

}  // namespace

// Sixteen at a time: at -O2 the compiler leaves a plain loop one pixel per
// store, and filling rows is most of what a redraw writes.
void FillRun(uint32_t* p, int64_t n, uint32_t a, uint32_t b) {
  typedef uint32_t Four __attribute__((vector_size(16)));
  const Four four = {a, b, a, b};
  int64_t i = 0;
  for (; i + 16 <= n; i += 16) {
    std::memcpy(p + i, &four, sizeof four);
    std::memcpy(p + i + 4, &four, sizeof four);
    std::memcpy(p + i + 8, &four, sizeof four);
    std::memcpy(p + i + 12, &four, sizeof four);
  }
  for (; i < n; ++i) p[i] = (i & 1) ? b : a;
}

void PixelCanvas::FillBand(const Raster& r, int64_t top, int64_t end, uint32_t pixel) const {
  for (int64_t y = top; y < end; ++y)
    FillRun(reinterpret_cast<uint32_t*>(r.bits + y * r.bytesPerLine), r.width, pixel, pixel);
}

uint32_t* PixelCanvas::Row(const Raster& r, int64_t y) const {
  auto* row = reinterpret_cast<uint32_t*>(r.bits + y * r.bytesPerLine);
  RowFill& f = rows_[static_cast<size_t>(y)];
  if (f.pending) {
    f.pending = false;
    if (f.even == kWhite && f.odd == kWhite) {
      ink_.WhitenRow(reinterpret_cast<unsigned char*>(row), y);
      return row;
    }
    // Pixel 0 of the row has x + y = y.
    if (y & 1)
      FillRun(row, r.width, f.odd, f.even);
    else
      FillRun(row, r.width, f.even, f.odd);
    ink_.MarkRow(y);
  }
  return row;
}

void PixelCanvas::WriteRows(int64_t top, int64_t bottom) const {
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, static_cast<int64_t>(rows_.size()) - 1);
  std::optional<Raster> r;
  for (int64_t y = top; y <= bottom;) {
    const RowFill f = rows_[static_cast<size_t>(y)];
    if (!f.pending) {
      ++y;
      continue;
    }
    // Rows pending in one colour next to each other are filled as one band
    // (the rest of the area once a redraw is over).
    int64_t end = y + 1;
    const auto same = [&](int64_t row) {
      const RowFill& g = rows_[static_cast<size_t>(row)];
      return g.pending && g.even == f.even && g.odd == f.odd;
    };
    while (end <= bottom && same(end)) ++end;
    if (!r) r = Pixels();  // once, and only when something is written
    if (f.even == f.odd && f.even != kWhite && end - y >= kBandRows) {
      for (int64_t row = y; row < end; ++row) {
        rows_[static_cast<size_t>(row)].pending = false;
        ink_.MarkRow(row);
      }
      FillBand(*r, y, end, f.even);
    } else {
      for (int64_t row = y; row < end; ++row) Row(*r, row);
    }
    y = end;
  }
}

void PixelCanvas::CoverRow(int64_t y, uint32_t pixel) {
  rows_[static_cast<size_t>(y)] = RowFill{pixel, pixel, true};
}

void PixelCanvas::CoverAll(uint32_t pixel) {
  rows_.assign(static_cast<size_t>(std::max(Height(), 0)), RowFill{pixel, pixel, true});
}

void PixelCanvas::DropPendingRows() {
  rows_.assign(rows_.size(), RowFill{});
}

void PixelCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  const int64_t w = Width(), h = Height();
  const uint32_t pixel = Stored(pen.color);
  const bool dotted = pen.style == PenStyle::psDot;
  const Raster r = Pixels();
  // Pens of width 0 and 1 draw one pixel wide, as on Windows.
  if (pen.width <= 1) {
    const auto axes = AxesOf(x1, y1, x2, y2, w, h, 0);
    if (!axes) return;
    // The rows the line crosses are written first, in bands, rather than
    // one by one as the walk reaches them: a line across the area would
    // otherwise write most of the image with the slower FillRun.
    if (axes->steep) {
      WriteRows(axes->from, axes->to);
    } else {
      const Pixel a = MinorWalk(*axes, axes->from).N(), b = MinorWalk(*axes, axes->to).N();
      WriteRows(std::min(a, b), std::max(a, b));
    }
    // Dotted: three pixels on, three off, laid out from the middle so that
    // mirrored lines get mirrored dots.
    WalkLine(*axes, [&](int64_t t, Pixel x, Pixel y) {
      if (!dotted || (std::abs(t) + 3) % 12 < 6) Put(r, x, y, pixel);
    });
    return;
  }
  // Wider pens are round, as on Windows. Very wide ones are limited to what
  // can cover the area.
  const int width = DrawnPenWidth(pen.width, w, h);
  if (dotted) {
    // Round dots one pen width across with gaps as wide as a dot, from the
    // middle out (a line of an odd length has a pair of dots there).
    const auto axes = AxesOf(x1, y1, x2, y2, w, h, width);
    if (!axes) return;
    WalkDots(*axes, 4 * static_cast<int64_t>(width),
             [&](int64_t, Pixel x, Pixel y) { FillCapsule(r, x, y, x, y, width, pixel); });
    return;
  }
  // The line's own ends first, so that it looks the same from either end.
  if (y2 < y1 || (y2 == y1 && x2 < x1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const Real margin = ClipMargin(width);
  Real ax = x1, ay = y1, bx = x2, by = y2;
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, w + margin, h + margin)) return;
  FillCapsule(r, ax, ay, bx, by, width, pixel);
}

void PixelCanvas::FillCapsule(const Raster& raster, Real ax, Real ay, Real bx, Real by, int width,
                              uint32_t pixel) {
  // The pixels whose centres lie within width / 2 of the segment. An even
  // width cannot be centred on a pixel; the sample points move a little to
  // the bottom right so that its band is exactly width pixels across.
  const Real r = static_cast<Real>(width) / 2;
  const Real e = width % 2 == 0 ? Real{1} / 1024 : 0;
  if (CoversArea(ax, ay, bx, by, r, e, Width(), Height())) {
    CoverAll(pixel);
    return;
  }
  const Real dx = bx - ax, dy = by - ay;
  const Real len2 = dx * dx + dy * dy;
  const Real rLen = r * sqrt(len2);
  const int64_t top = ClampToInt(ceil(std::min(ay, by) - r - e), 0, Height());
  const int64_t bottom = ClampToInt(floor(std::max(ay, by) + r - e), -1, Height() - 1);
  // A band narrower than the area covers no row from edge to edge: its rows
  // are written first in bands, as for a thin line.
  if (fabs(bx - ax) + width + 2 < Width()) WriteRows(top, bottom);
  for (int64_t y = top; y <= bottom; ++y) {
    const Real sy = y + e;
    Real lo = std::numeric_limits<Real>::infinity(), hi = -lo;
    const auto add = [&](Real l, Real h) {
      if (l > h) return;
      lo = std::min(lo, l);
      hi = std::max(hi, h);
    };
    // The round ends.
    for (const auto& [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      const Real d = sy - py;
      if (d * d <= r * r) {
        const Real half = sqrt(r * r - d * d);
        add(px - half, px + half);
      }
    }
    // The band between them: near the line and beside the segment.
    if (len2 > 0) {
      const Real along = dy * (sy - ay);  // dx·(x − ax) + along ∈ [0, len2]
      if (dy == 0) {
        if (fabs(sy - ay) <= r) add(std::min(ax, bx), std::max(ax, bx));
      } else {
        const Real c = dx * (sy - ay);
        Real l = ax + (c - rLen) / dy, h = ax + (c + rLen) / dy;
        if (l > h) std::swap(l, h);
        if (dx != 0) {
          Real p1 = ax - along / dx, p2 = ax + (len2 - along) / dx;
          if (p1 > p2) std::swap(p1, p2);
          l = std::max(l, p1);
          h = std::min(h, p2);
          add(l, h);
        } else if (along >= 0 && along <= len2) {
          add(l, h);
        }
      }
    }
    if (lo > hi) continue;
    const int64_t from = ClampToInt(ceil(lo - e), 0, Width());
    const int64_t to = ClampToInt(floor(hi - e), -1, Width() - 1);
    if (from > to) continue;
    if (from == 0 && to == Width() - 1) {
      CoverRow(y, pixel);  // written later, once, if nothing covers it again
      continue;
    }
    FillRun(Row(raster, y) + from, to - from + 1, pixel, pixel);
    ink_.Mark(from, y, to, y);
  }
}

void PixelCanvas::Put(const Raster& r, Pixel x, Pixel y, uint32_t pixel) {
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
  Row(r, y)[x] = pixel;
  ink_.MarkPixel(x, y);
}

void PixelCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  Put(Pixels(), x, y, Stored(color));
}

void PixelCanvas::CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) {
  const int64_t w = Width(), h = Height();
  left = std::max<Pixel>(left, 0);
  top = std::max<Pixel>(top, 0);
  right = std::min<Pixel>(right, w - 1);
  bottom = std::min<Pixel>(bottom, h - 1);
  if (left > right || top > bottom) return;
  const uint32_t pixel = Stored(color);
  const bool fullWidth = left == 0 && right == w - 1;
  const Raster r = Pixels();
  for (Pixel y = top; y <= bottom; ++y) {
    RowFill& f = rows_[static_cast<size_t>(y)];
    if (fullWidth && f.pending) {
      f.even = pixel;
      continue;
    }
    uint32_t* line = Row(r, y);
    for (Pixel x = left + ((left + y) & 1); x <= right; x += 2) line[x] = pixel;
    ink_.Mark(left, y, right, y);
  }
}

}  // namespace foko
