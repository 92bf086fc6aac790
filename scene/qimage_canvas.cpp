#include "scene/qimage_canvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace foko {
namespace {

// Liang–Barsky clipping of a segment to the rectangle [lo, hi]², in long
// double so that coordinates near the int64 limits stay exact enough.
bool ClipSegment(long double& x1, long double& y1, long double& x2, long double& y2,
                 long double xlo, long double ylo, long double xhi, long double yhi) {
  long double t0 = 0, t1 = 1;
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
  const long double ox = x1, oy = y1;
  x1 = ox + t0 * dx, y1 = oy + t0 * dy;
  x2 = ox + t1 * dx, y2 = oy + t1 * dy;
  return true;
}

// v limited to [lo, hi] before it becomes an integer.
int64_t ClampToInt(long double v, int64_t lo, int64_t hi) {
  if (!(v >= lo)) return lo;  // also NaN
  if (v > hi) return hi;
  return static_cast<int64_t>(v);
}

// Products of two pixel distances need more than 64 bits.
__extension__ typedef __int128 Wide;

// Calls visit(t, x, y) for the pixels of the one-pixel line from (x1, y1) to
// (x2, y2) whose centre lies within `margin` of the w × h area, t being twice
// the distance from the line's middle along the longer axis (negative in the
// first half). The pixels are the same whichever end the line is given from,
// and mirrored lines get mirrored pixels: a tie between two pixels goes to
// the side of the nearer end.
template <typename Visit>
void WalkLine(Pixel x1, Pixel y1, Pixel x2, Pixel y2, int64_t w, int64_t h, int64_t margin,
              Visit visit) {
  // Coordinates this far out only come from rays running off to infinity;
  // clip them near the area first so that the exact arithmetic below cannot
  // overflow. Half a pixel of error there is invisible.
  constexpr Pixel kExact = Pixel{1} << 61;
  const auto huge = [](Pixel v) { return v > kExact || v < -kExact; };
  if (huge(x1) || huge(y1) || huge(x2) || huge(y2)) {
    long double ax = x1, ay = y1, bx = x2, by = y2;
    const long double m = margin + 2;
    if (!ClipSegment(ax, ay, bx, by, -m, -m, w + m, h + m)) return;
    x1 = std::llround(ax), y1 = std::llround(ay), x2 = std::llround(bx), y2 = std::llround(by);
  }
  const bool steep = (y2 > y1 ? y2 - y1 : y1 - y2) >= (x2 > x1 ? x2 - x1 : x1 - x2);
  // m runs along the major axis, n along the minor one.
  Pixel m1 = steep ? y1 : x1, n1 = steep ? x1 : y1;
  Pixel m2 = steep ? y2 : x2, n2 = steep ? x2 : y2;
  if (m2 < m1 || (m2 == m1 && n2 < n1)) {
    std::swap(m1, m2);
    std::swap(n1, n2);
  }
  const int64_t majorSize = steep ? h : w;
  const int64_t minorSize = steep ? w : h;
  const Pixel from = std::max<Pixel>(m1, -margin);
  const Pixel to = std::min<Pixel>(m2, majorSize - 1 + margin);
  const Wide dm = static_cast<Wide>(m2) - m1;
  const Wide dn = static_cast<Wide>(n2) - n1;
  for (Pixel m = from; m <= to; ++m) {
    const Wide step = static_cast<Wide>(m) - m1;
    Wide n = n1;
    if (dm != 0) {
      // n1 + step × dn / dm rounded to the nearest integer.
      const Wide num = step * dn;
      Wide q = num / dm, r = num % dm;
      if (r < 0) q -= 1, r += dm;
      if (2 * r > dm) {
        q += 1;
      } else if (2 * r == dm) {
        const bool nearStart = 2 * step < dm;
        if (nearStart ? dn < 0 : dn > 0) q += 1;
      }
      n += q;
    }
    if (n < -margin || n > minorSize - 1 + margin) continue;
    const Pixel pn = static_cast<Pixel>(n);
    visit(static_cast<int64_t>(2 * step - dm), steep ? pn : m, steep ? m : pn);
  }
}

}  // namespace

QImageCanvas::QImageCanvas(QSize size) : image_(size, QImage::Format_RGB32) {
  image_.fill(Qt::white);
}

QImageCanvas::~QImageCanvas() {
  Flush();
}

void QImageCanvas::Resize(QSize size) {
  Flush();
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(Qt::white);
}

QColor QImageCanvas::ColorOf(TColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

namespace {

// Faces with the advance widths of the drawing font.
bool HasDrawingMetrics(const QString& family) {
  return family == QLatin1String(kDrawingFontFamily) || family == QLatin1String("Arimo") ||
         family == QLatin1String("Arial");
}

// Texts of the information panel with their widths in the drawing font, in
// ems and without letter spacing.
struct Reference {
  const char* text;
  double ems;
};
constexpr Reference kReferences[] = {
    {"между двойным фокусным расстоянием и фокусом", 23.95},
    {"(F < a1 < 2F)", 5.83},
};

// How much wider than in the drawing font the widest reference text is.
double WidthRatio(QFont font, int pixels) {
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  const QFontMetricsF fm(font);
  double ratio = 0;
  for (const Reference& r : kReferences)
    ratio = std::max(ratio, fm.horizontalAdvance(QString::fromUtf8(r.text)) / (r.ems * pixels));
  return ratio;
}

}  // namespace

QFont QImageCanvas::FontFor(const CanvasFont& f, const QString& family) {
  QFont font(family);
  const int pixels = std::max(1, static_cast<int>(std::lround(f.pointSize * 96.0 / 72.0)));
  font.setPixelSize(pixels);
  font.setBold(f.bold);
  // The information panel places its texts at fixed offsets from the right
  // edge, measured for a slightly narrower face; closing the letters up a
  // little keeps every text clear of the edge.
  font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
  if (HasDrawingMetrics(QFontInfo(font).family())) return font;
  // Any other face (the system's stand-in when the family is missing) runs
  // wider and would push the right column past the edge: narrow it until
  // the reference texts are no wider than in the drawing font. The estimate
  // comes first; condensed cuts of a face do not scale evenly, so step down
  // from there until the texts fit.
  double ratio = WidthRatio(font, pixels);
  if (!(ratio > 1)) return font;
  // Below Unstretched, since the ratio is above 1.
  for (int stretch = static_cast<int>(int{QFont::Unstretched} / ratio);
       ratio > 1 && stretch >= QFont::UltraCondensed; --stretch) {
    font.setStretch(stretch);
    ratio = WidthRatio(font, pixels);
  }
  return font;
}

QPainter& QImageCanvas::Painter() {
  if (!painter_) painter_.emplace(&image_);
  return *painter_;
}

void QImageCanvas::Flush() {
  painter_.reset();
}

void QImageCanvas::FillWhite() {
  Flush();
  image_.fill(Qt::white);
}

void QImageCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  const int64_t w = Width(), h = Height();
  const QRgb rgb = ColorOf(pen.color).rgb();
  const bool dotted = pen.style == PenStyle::psDot;
  // Pens of width 0 and 1 draw one pixel wide, as on Windows.
  if (pen.width <= 1) {
    // Dotted: three pixels on, three off, laid out from the middle so that
    // mirrored lines get mirrored dots.
    WalkLine(x1, y1, x2, y2, w, h, 0, [&](int64_t t, Pixel x, Pixel y) {
      if (!dotted || (std::abs(t) + 3) % 12 < 6) Put(x, y, rgb);
    });
    return;
  }
  // Wider pens are round, as on Windows. Very wide ones are limited to what
  // can cover the area.
  const int width = static_cast<int>(std::min<int64_t>(pen.width, 4 * (w + h) + 16));
  if (dotted) {
    // Round dots one pen width across with gaps as wide as a dot, from the
    // middle out (a line of an odd length has a pair of dots there).
    const int64_t period = 4 * static_cast<int64_t>(width);
    WalkLine(x1, y1, x2, y2, w, h, width, [&](int64_t t, Pixel x, Pixel y) {
      const int64_t d = std::abs(t);
      if ((d - (d & 1)) % period == 0) FillCapsule(x, y, x, y, width, rgb);
    });
    return;
  }
  // The line's own ends first, so that it looks the same from either end.
  if (y2 < y1 || (y2 == y1 && x2 < x1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long double margin = width + 2;
  long double ax = x1, ay = y1, bx = x2, by = y2;
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, w + margin, h + margin)) return;
  FillCapsule(ax, ay, bx, by, width, rgb);
}

void QImageCanvas::FillCapsule(long double ax, long double ay, long double bx, long double by,
                               int width, QRgb rgb) {
  // The pixels whose centres lie within width / 2 of the segment. An even
  // width cannot be centred on a pixel; the sample points move a little to
  // the bottom right so that its band is exactly width pixels across.
  const long double r = width / 2.0L;
  const long double e = width % 2 == 0 ? 1.0L / 1024 : 0;
  const long double dx = bx - ax, dy = by - ay;
  const long double len2 = dx * dx + dy * dy;
  const long double rLen = r * std::sqrt(len2);
  const int64_t top = ClampToInt(std::ceil(std::min(ay, by) - r - e), 0, Height());
  const int64_t bottom = ClampToInt(std::floor(std::max(ay, by) + r - e), -1, Height() - 1);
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
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
    for (int64_t x = from; x <= to; ++x) line[x] = rgb;
  }
}

void QImageCanvas::Put(Pixel x, Pixel y, QRgb rgb) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)))[x] = rgb;
}

void QImageCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  Put(x, y, ColorOf(color).rgb());
}

void QImageCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  const int64_t far = 4 * (static_cast<int64_t>(Width()) + Height()) + 64;
  if (right < -far || bottom < -far || left > far || top > far) return;
  if (right - left > far || bottom - top > far) return;
  QPainter& p = Painter();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ColorOf(pen.color), 0));
  if (fill.solid)
    p.setBrush(ColorOf(fill.color));
  else
    p.setBrush(Qt::NoBrush);
  // The platform fills up to but not including the right and bottom edges.
  p.drawEllipse(QRect(static_cast<int>(left), static_cast<int>(top),
                      static_cast<int>(right - left - 1), static_cast<int>(bottom - top - 1)));
}

void QImageCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  // Text far outside the area cannot show.
  const int64_t far = 1 << 20;
  if (x < -far || y < -far || x > far || y > far) return;
  const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QPainter& p = Painter();
  p.setFont(FontFor(font));
  const QFontMetrics fm = p.fontMetrics();
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  if (fill.solid)
    p.fillRect(QRect(ix, iy, fm.horizontalAdvance(s), fm.height()), ColorOf(fill.color));
  p.setPen(ColorOf(font.color));
  p.drawText(QPoint(ix, iy + fm.ascent()), s);
}

}  // namespace foko
