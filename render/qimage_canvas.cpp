#include "render/qimage_canvas.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "raster/pixel_walk.h"
#include "render/qt_style.h"
#include "scene/clip.h"

namespace foko {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// v limited to [lo, hi] before it becomes an integer.
int64_t ClampToInt(long double v, int64_t lo, int64_t hi) {
  if (!(v >= lo)) return lo;  // also NaN
  if (v > hi) return hi;
  return static_cast<int64_t>(v);
}

// n pixels from p on, alternately a and b (one colour when they are equal).
// Sixteen at a time: at -O2 the compiler leaves a plain loop one pixel per
// store, and filling rows is most of what a redraw writes.
void FillRun(QRgb* p, int64_t n, QRgb a, QRgb b) {
  typedef QRgb Four __attribute__((vector_size(16)));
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

// A text of hundreds of characters (a value of 1e300 shown in full) is cut a
// few characters past the right edge, so that laying out what cannot show
// costs nothing. Each character is counted a pixel narrower than it is,
// which more than covers the closed-up letters and kerning: every
// character kept in front of the cut is laid out as before.
void CutBeyondRightEdge(QString& s, const QFontMetrics& fm, int room) {
  constexpr qsizetype kLong = 64, kBeyond = 8;
  if (s.size() <= kLong) return;
  int advance = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (advance > room) {
      if (i + kBeyond < s.size()) s.truncate(i + kBeyond);
      return;
    }
    advance += std::max(fm.horizontalAdvance(s.at(i)) - 1, 0);
  }
}

// Whether every pixel centre of the w × h area, moved by e, lies at least a
// pixel inside the band of radius r around the segment: then the band
// covers the area, whatever the rounding of its edges.
bool CoversArea(long double ax, long double ay, long double bx, long double by, long double r,
                long double e, int64_t w, int64_t h) {
  if (r < 1) return false;
  const long double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  const long double inner = (r - 1) * (r - 1);
  for (const long double cx : {e, w - 1 + e}) {
    for (const long double cy : {e, h - 1 + e}) {
      long double t = len2 > 0 ? ((cx - ax) * dx + (cy - ay) * dy) / len2 : 0;
      t = std::clamp<long double>(t, 0, 1);
      const long double px = cx - (ax + t * dx), py = cy - (ay + t * dy);
      if (!(px * px + py * py <= inner)) return false;
    }
  }
  return true;
}

}  // namespace

QImageCanvas::QImageCanvas(QSize size) : image_(size, QImage::Format_RGB32) {
  ink_.Reset(image_.width(), image_.height());
  CoverAll(kWhite);
}

QImageCanvas::~QImageCanvas() {
  painter_.reset();
}

void QImageCanvas::Resize(QSize size) {
  painter_.reset();
  image_ = QImage(size, QImage::Format_RGB32);
  spare_ = QImage();
  ink_.Reset(image_.width(), image_.height());
  CoverAll(kWhite);
}

void QImageCanvas::SetPicture(const QImage& picture) {
  if (picture.size() != image_.size() || picture.format() != image_.format()) return;
  painter_.reset();
  // A picture kept from this canvas is one of its two buffers, whose ink is
  // known; of any other picture nothing is.
  if (picture.constBits() == spare_.constBits()) {
    std::swap(image_, spare_);
    std::swap(ink_, spareInk_);
  } else if (picture.constBits() != image_.constBits()) {
    ink_.Reset(image_.width(), image_.height());
  }
  image_ = picture;
  rows_.assign(rows_.size(), RowFill{});
}

const QImage& QImageCanvas::image() const {
  WriteRows(0, image_.height() - 1);
  painter_.reset();
  return image_;
}

QPainter& QImageCanvas::Painter() const {
  if (!painter_) {
    painter_.emplace(&image_);
    painterFont_.reset();
  }
  return *painter_;
}

void QImageCanvas::Flush() {
  WriteRows(0, Height() - 1);
  painter_.reset();
}

void TakeUnsharedBuffer(QImage& image, InkMap& ink, QImage& spare, InkMap& spareInk) {
  if (image.isDetached()) return;
  if (spare.size() != image.size() || !spare.isDetached()) {
    spare = QImage(image.size(), image.format());
    spareInk.Reset(spare.width(), spare.height());
  }
  std::swap(image, spare);
  std::swap(ink, spareInk);
}

void QImageCanvas::FillWhite() {
  painter_.reset();
  TakeUnsharedBuffer(image_, ink_, spare_, spareInk_);
  // Pending white: each row is written by whitening what was drawn on it.
  CoverAll(kWhite);
}

QImageCanvas::Raster QImageCanvas::Pixels() const {
  uchar* bits = image_.bits();
  return Raster{bits, image_.bytesPerLine(), image_.width(), image_.height()};
}

QRgb* QImageCanvas::Row(const Raster& r, int64_t y) const {
  auto* row = reinterpret_cast<QRgb*>(r.bits + y * r.bytesPerLine);
  RowFill& f = rows_[static_cast<size_t>(y)];
  if (f.pending) {
    f.pending = false;
    if (f.even == kWhite && f.odd == kWhite) {
      ink_.WhitenRow(reinterpret_cast<uchar*>(row), y);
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

void QImageCanvas::WriteRows(int64_t top, int64_t bottom) const {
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
    if (f.even == f.odd && f.even != kWhite && end - y >= 8) {
      for (int64_t row = y; row < end; ++row) {
        rows_[static_cast<size_t>(row)].pending = false;
        ink_.MarkRow(row);
      }
      // Qt's own fill is faster than a loop of ours.
      Painter().fillRect(
          QRect(0, static_cast<int>(y), static_cast<int>(r->width), static_cast<int>(end - y)),
          QColor::fromRgb(f.even));
    } else {
      for (int64_t row = y; row < end; ++row) Row(*r, row);
    }
    y = end;
  }
}

void QImageCanvas::CoverRow(int64_t y, QRgb rgb) {
  rows_[static_cast<size_t>(y)] = RowFill{rgb, rgb, true};
}

void QImageCanvas::CoverAll(QRgb rgb) {
  rows_.assign(static_cast<size_t>(std::max(image_.height(), 0)), RowFill{rgb, rgb, true});
}

void QImageCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  const int64_t w = Width(), h = Height();
  const QRgb rgb = ToQColor(pen.color).rgb();
  const bool dotted = pen.style == PenStyle::psDot;
  const Raster r = Pixels();
  // Pens of width 0 and 1 draw one pixel wide, as on Windows.
  if (pen.width <= 1) {
    const auto axes = AxesOf(x1, y1, x2, y2, w, h, 0);
    if (!axes) return;
    // The rows the line crosses are written first, in bands by Qt's fill,
    // rather than one by one as the walk reaches them: a line across the
    // area would otherwise write most of the image with the slower FillRun.
    if (axes->steep) {
      WriteRows(axes->from, axes->to);
    } else {
      const Pixel a = MinorWalk(*axes, axes->from).N(), b = MinorWalk(*axes, axes->to).N();
      WriteRows(std::min(a, b), std::max(a, b));
    }
    // Dotted: three pixels on, three off, laid out from the middle so that
    // mirrored lines get mirrored dots.
    WalkLine(*axes, [&](int64_t t, Pixel x, Pixel y) {
      if (!dotted || (std::abs(t) + 3) % 12 < 6) Put(r, x, y, rgb);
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
             [&](int64_t, Pixel x, Pixel y) { FillCapsule(r, x, y, x, y, width, rgb); });
    return;
  }
  // The line's own ends first, so that it looks the same from either end.
  if (y2 < y1 || (y2 == y1 && x2 < x1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long double margin = ClipMargin(width);
  long double ax = x1, ay = y1, bx = x2, by = y2;
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, w + margin, h + margin)) return;
  FillCapsule(r, ax, ay, bx, by, width, rgb);
}

void QImageCanvas::FillCapsule(const Raster& raster, long double ax, long double ay, long double bx,
                               long double by, int width, QRgb rgb) {
  // The pixels whose centres lie within width / 2 of the segment. An even
  // width cannot be centred on a pixel; the sample points move a little to
  // the bottom right so that its band is exactly width pixels across.
  const long double r = width / 2.0L;
  const long double e = width % 2 == 0 ? 1.0L / 1024 : 0;
  if (CoversArea(ax, ay, bx, by, r, e, Width(), Height())) {
    CoverAll(rgb);
    return;
  }
  const long double dx = bx - ax, dy = by - ay;
  const long double len2 = dx * dx + dy * dy;
  const long double rLen = r * std::sqrt(len2);
  const int64_t top = ClampToInt(std::ceil(std::min(ay, by) - r - e), 0, Height());
  const int64_t bottom = ClampToInt(std::floor(std::max(ay, by) + r - e), -1, Height() - 1);
  // A band narrower than the area covers no row from edge to edge: its rows
  // are written first in bands, as for a thin line.
  if (std::fabs(bx - ax) + width + 2 < Width()) WriteRows(top, bottom);
  for (int64_t y = top; y <= bottom; ++y) {
    const long double sy = y + e;
    long double lo = INFINITY, hi = -INFINITY;
    const auto add = [&](long double l, long double h) {
      if (l > h) return;
      lo = std::min(lo, l);
      hi = std::max(hi, h);
    };
    // The round ends.
    for (const auto& [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      const long double d = sy - py;
      if (d * d <= r * r) {
        const long double half = std::sqrt(r * r - d * d);
        add(px - half, px + half);
      }
    }
    // The band between them: near the line and beside the segment.
    if (len2 > 0) {
      const long double along = dy * (sy - ay);  // dx·(x − ax) + along ∈ [0, len2]
      if (dy == 0) {
        if (std::fabs(sy - ay) <= r) add(std::min(ax, bx), std::max(ax, bx));
      } else {
        const long double c = dx * (sy - ay);
        long double l = ax + (c - rLen) / dy, h = ax + (c + rLen) / dy;
        if (l > h) std::swap(l, h);
        if (dx != 0) {
          long double p1 = ax - along / dx, p2 = ax + (len2 - along) / dx;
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
    const int64_t from = ClampToInt(std::ceil(lo - e), 0, Width());
    const int64_t to = ClampToInt(std::floor(hi - e), -1, Width() - 1);
    if (from > to) continue;
    if (from == 0 && to == Width() - 1) {
      CoverRow(y, rgb);  // written later, once, if nothing covers it again
      continue;
    }
    FillRun(Row(raster, y) + from, to - from + 1, rgb, rgb);
    ink_.Mark(from, y, to, y);
  }
}

void QImageCanvas::Put(const Raster& r, Pixel x, Pixel y, QRgb rgb) {
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
  Row(r, y)[x] = rgb;
  ink_.MarkPixel(x, y);
}

void QImageCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  Put(Pixels(), x, y, ToQColor(color).rgb());
}

void QImageCanvas::CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) {
  const int64_t w = Width(), h = Height();
  left = std::max<Pixel>(left, 0);
  top = std::max<Pixel>(top, 0);
  right = std::min<Pixel>(right, w - 1);
  bottom = std::min<Pixel>(bottom, h - 1);
  if (left > right || top > bottom) return;
  const QRgb rgb = ToQColor(color).rgb();
  const bool fullWidth = left == 0 && right == w - 1;
  const Raster r = Pixels();
  for (Pixel y = top; y <= bottom; ++y) {
    RowFill& f = rows_[static_cast<size_t>(y)];
    if (fullWidth && f.pending) {
      f.even = rgb;
      continue;
    }
    QRgb* line = Row(r, y);
    for (Pixel x = left + ((left + y) & 1); x <= right; x += 2) line[x] = rgb;
    ink_.Mark(left, y, right, y);
  }
}

void QImageCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  if (!EllipseMayShow(left, top, right, bottom, Width(), Height())) return;
  WriteRows(top - 1, bottom + 1);
  QPainter& p = Painter();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ToQColor(pen.color), 0));
  if (fill.solid)
    p.setBrush(ToQColor(fill.color));
  else
    p.setBrush(Qt::NoBrush);
  ink_.Mark(left - 1, top - 1, right, bottom);
  // The platform fills up to but not including the right and bottom edges.
  p.drawEllipse(QRect(static_cast<int>(left), static_cast<int>(top),
                      static_cast<int>(right - left - 1), static_cast<int>(bottom - top - 1)));
}

void QImageCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  if (!TextMayShow(x, y)) return;
  QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QPainter& p = Painter();
  // The painter's font is set only when the canvas font has changed: most
  // texts of a redraw share one font, and a new QFont is looked up again.
  if (!painterFont_ || *painterFont_ != font) {
    p.setFont(DrawingFont(font));
    painterFont_ = font;
    reach_.SetFont(p.font());
  }
  const QFontMetrics fm = p.fontMetrics();
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  CutBeyondRightEdge(s, fm, Width() - ix);
  // Glyphs stay well within a line height of their box.
  const int h = fm.height();
  WriteRows(iy - h, iy + 2 * h);
  const double reach = std::min(reach_.Advance(s), static_cast<double>(Width()));
  ink_.Mark(static_cast<int64_t>(ix) - h, static_cast<int64_t>(iy) - h,
            static_cast<int64_t>(ix) + static_cast<int64_t>(std::ceil(reach)) + h,
            static_cast<int64_t>(iy) + 2 * h);
  if (fill.solid)
    p.fillRect(QRect(ix, iy, fm.horizontalAdvance(s), fm.height()), ToQColor(fill.color));
  p.setPen(ToQColor(font.color));
  p.drawText(QPoint(ix, iy + fm.ascent()), s);
}

}  // namespace foko
