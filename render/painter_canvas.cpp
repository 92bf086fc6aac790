#include "render/painter_canvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>

#include "render/qt_style.h"
#include "scene/clip.h"

namespace foko {
namespace {

// A line seen from its middle: the point at u steps along its major axis
// from the middle, in the painter's coordinates (pixel centres at + 0.5).
struct MajorLine {
  long double mx, my;  // middle
  long double ux, uy;  // one major step
  long double half;    // half the length in major steps
  QPointF At(long double u) const {
    return QPointF(static_cast<double>(mx + u * ux + 0.5L),
                   static_cast<double>(my + u * uy + 0.5L));
  }
};

}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter, QSize size) : p_(painter), size_(size) {
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setRenderHint(QPainter::TextAntialiasing, true);
}

void PainterCanvas::FillWhite() {
  p_.fillRect(QRectF(0, 0, Width(), Height()), Qt::white);
}

void PainterCanvas::FillPixel(long double x, long double y, const QColor& color) {
  p_.fillRect(QRectF(static_cast<double>(x), static_cast<double>(y), 1, 1), color);
}

void PainterCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  const long double w = Width(), h = Height();
  const QColor color = ToQColor(pen.color);
  const bool dotted = pen.style == PenStyle::psDot;
  // Pens of width 0 and 1 are one pixel wide; very wide ones are limited to
  // what can cover the area, as on the screen.
  const int width = DrawnPenWidth(pen.width, Width(), Height());
  const long double r = width / 2.0L;

  const long double dx = static_cast<long double>(x2) - x1, dy = static_cast<long double>(y2) - y1;
  const long double major = std::max(std::fabs(dx), std::fabs(dy));
  if (major == 0) {
    // A line of one point is one pixel, or one round dot.
    const long double x = x1, y = y1;
    if (x < -r - 1 || y < -r - 1 || x > w + r || y > h + r) return;
    if (width == 1) {
      FillPixel(x, y, color);
    } else {
      p_.setPen(Qt::NoPen);
      p_.setBrush(color);
      p_.drawEllipse(QPointF(static_cast<double>(x + 0.5L), static_cast<double>(y + 0.5L)),
                     static_cast<double>(r), static_cast<double>(r));
    }
    return;
  }
  const MajorLine line{(static_cast<long double>(x1) + x2) / 2,
                       (static_cast<long double>(y1) + y2) / 2, dx / major, dy / major, major / 2};
  // Only the part near the area is painted, so that huge coordinates (rays
  // running off to infinity) cost nothing and stay within a painter's range.
  const long double margin = ClipMargin(width);
  long double t0 = 0, t1 = 1;
  if (!ClipRange(x1, y1, x2, y2, -margin, -margin, w + margin, h + margin, t0, t1)) return;
  const long double from = (t0 - 0.5L) * major, to = (t1 - 0.5L) * major;

  if (!dotted) {
    QPen qpen(color, width);
    qpen.setJoinStyle(Qt::RoundJoin);
    p_.setBrush(Qt::NoBrush);
    if (width == 1) {
      // Both end pixels belong to the line: half a pixel beyond each centre.
      qpen.setCapStyle(Qt::FlatCap);
      p_.setPen(qpen);
      p_.drawLine(line.At(from - 0.5L), line.At(to + 0.5L));
    } else {
      qpen.setCapStyle(Qt::RoundCap);
      p_.setPen(qpen);
      p_.drawLine(line.At(from), line.At(to));
    }
    return;
  }

  QPainterPath path;
  // Dots of a pair in the middle overlap; the overlap is part of both.
  path.setFillRule(Qt::WindingFill);
  if (width == 1) {
    // Three pixels on, three off, laid out from the middle so that mirrored
    // lines get mirrored dots, on the same pixels as on the screen: for an
    // even length the dashes cover |u| ≤ 1.5 and 6k ± 1.5, for an odd one
    // |u| ≤ 1 and [6k − 2, 6k + 1].
    const bool odd = std::fmod(major, 2.0L) != 0;
    const long double lo = std::max(from - 0.5L, -line.half - 0.5L);
    const long double hi = std::min(to + 0.5L, line.half + 0.5L);
    auto dash = [&](long double a, long double b) {
      a = std::max(a, lo), b = std::min(b, hi);
      if (a >= b) return;
      path.moveTo(line.At(a));
      path.lineTo(line.At(b));
    };
    const long double nearest = (lo <= 0 && hi >= 0) ? 0 : std::min(std::fabs(lo), std::fabs(hi));
    const long double farthest = std::max(std::fabs(lo), std::fabs(hi));
    for (long double k = std::max(0.0L, std::floor((nearest - 2) / 6));
         k <= std::ceil((farthest + 2) / 6); ++k) {
      if (k == 0) {
        const long double b = odd ? 1 : 1.5L;
        dash(-b, b);
        continue;
      }
      const long double a = odd ? 6 * k - 2 : 6 * k - 1.5L, b = odd ? 6 * k + 1 : 6 * k + 1.5L;
      dash(a, b);
      dash(-b, -a);
    }
    QPen qpen(color, 1);
    qpen.setCapStyle(Qt::FlatCap);
    p_.strokePath(path, qpen);
    return;
  }
  // Round dots one pen width across with gaps as wide as a dot, from the
  // middle out; a line of an odd length has a pair of dots there.
  const long double period = 2.0L * width;
  const long double lo = std::max(from, -line.half), hi = std::min(to, line.half);
  const bool odd = std::fmod(major, 2.0L) != 0;
  auto dot = [&](long double u) {
    if (u >= lo && u <= hi)
      path.addEllipse(line.At(u), static_cast<double>(r), static_cast<double>(r));
  };
  if (!odd) {
    for (long double k = std::floor(lo / period); k <= std::ceil(hi / period); ++k) dot(k * period);
  } else {
    // Pairs at ±(0.5 + k × period), k counted from the middle out.
    const long double nearest = (lo <= 0 && hi >= 0) ? 0 : std::min(std::fabs(lo), std::fabs(hi));
    const long double farthest = std::max(std::fabs(lo), std::fabs(hi));
    for (long double k = std::max(0.0L, std::floor((nearest - 0.5L) / period));
         k <= std::ceil((farthest - 0.5L) / period); ++k) {
      dot(k * period + 0.5L);
      dot(-(k * period + 0.5L));
    }
  }
  p_.fillPath(path, color);
}

void PainterCanvas::FineLine(double x1, double y1, double x2, double y2) {
  // Dots are laid out on whole pixels, as the screen's.
  if (pen.style == PenStyle::psDot) {
    Canvas::FineLine(x1, y1, x2, y2);
    return;
  }
  const int width = DrawnPenWidth(pen.width, Width(), Height());
  Real ax = x1, ay = y1, bx = x2, by = y2;
  if (!isfinite(ax) || !isfinite(ay) || !isfinite(bx) || !isfinite(by)) return;
  const Real margin = ClipMargin(width);
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, Width() + margin, Height() + margin)) return;
  // Round caps: the lines of a curve join without a notch.
  QPen qpen(ToQColor(pen.color), width);
  qpen.setCapStyle(Qt::RoundCap);
  qpen.setJoinStyle(Qt::RoundJoin);
  p_.setPen(qpen);
  p_.setBrush(Qt::NoBrush);
  // A pixel's centre lies half a pixel into it.
  const auto at = [](Real x, Real y) {
    return QPointF(static_cast<double>(x + Real{0.5}), static_cast<double>(y + Real{0.5}));
  };
  p_.drawLine(at(ax, ay), at(bx, by));
}

void PainterCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  FillPixel(x, y, ToQColor(color));
}

void PainterCanvas::CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) {
  left = std::max<Pixel>(left, 0);
  top = std::max<Pixel>(top, 0);
  right = std::min<Pixel>(right, Width() - 1);
  bottom = std::min<Pixel>(bottom, Height() - 1);
  if (left > right || top > bottom) return;
  // The pixels with x + y even are those where exactly one of "x is odd"
  // and "y is even" holds: under the odd-even rule, the band's odd columns
  // and even rows as whole strips give exactly the board, as one path of
  // (width + height) / 2 rectangles that every vector format keeps as it is.
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  const auto d = [](Pixel v) { return static_cast<double>(v); };
  const double l = d(left), t = d(top), w = d(right - left + 1), h = d(bottom - top + 1);
  for (Pixel x = left + ((left & 1) == 0 ? 1 : 0); x <= right; x += 2)
    path.addRect(QRectF(d(x), t, 1, h));
  for (Pixel y = top + ((top & 1) == 0 ? 0 : 1); y <= bottom; y += 2)
    path.addRect(QRectF(l, d(y), w, 1));
  p_.fillPath(path, ToQColor(color));
}

void PainterCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  if (!EllipseMayShow(left, top, right, bottom, Width(), Height())) return;
  // Outlined one pixel wide through the centres of the outermost pixels of
  // [left, right) × [top, bottom), and filled inside.
  p_.setPen(QPen(ToQColor(pen.color), 1));
  if (fill.solid)
    p_.setBrush(ToQColor(fill.color));
  else
    p_.setBrush(Qt::NoBrush);
  p_.drawEllipse(QRectF(static_cast<double>(left) + 0.5, static_cast<double>(top) + 0.5,
                        static_cast<double>(right - left - 1),
                        static_cast<double>(bottom - top - 1)));
}

void PainterCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  lastText_ = QRectF();
  if (!TextMayShow(x, y)) return;
  const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // The screen's font closes its letters up a little. Not every output
  // honours letter spacing (SVG viewers do not), so the text is set without
  // it and narrowed to the same width instead: it ends where it does on the
  // screen, clear of the picture's right edge.
  if (!textFont_ || *textFont_ != font) {
    spaced_ = DrawingFont(font);
    // Metrics of the font itself, not of the output device, so that every
    // output places the text alike.
    metrics_.emplace(spaced_);
    textFont_ = font;
    painterHasFont_ = false;
    reach_.SetFont(spaced_);
  }
  const QFont& spaced = spaced_;
  const QFontMetricsF& fm = *metrics_;
  // Glyphs stay well within a line height of their box.
  const double h = fm.height();
  lastText_ = QRectF(static_cast<double>(x) - h, static_cast<double>(y) - h,
                     reach_.Advance(s) + 2 * h, 3 * h);
  if (p_.device() && p_.device()->devType() == QInternal::Image) {
    // An image honours the spacing, so the text is set in the screen's font
    // as it is; every text then shares one transform, and its glyphs come
    // from the cache instead of being rendered anew for each text's own
    // narrowing (the picture magnified on the screen redraws at every input).
    const QPointF at(static_cast<double>(x), static_cast<double>(y));
    if (fill.solid)
      p_.fillRect(QRectF(at, QSizeF(fm.horizontalAdvance(s), fm.height())), ToQColor(fill.color));
    if (!painterHasFont_) {
      p_.setFont(spaced);
      painterHasFont_ = true;
    }
    p_.setPen(ToQColor(font.color));
    p_.drawText(at + QPointF(0, fm.ascent()), s);
    return;
  }
  QFont plain = spaced;
  plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  const double width = fm.horizontalAdvance(s);
  const double natural = QFontMetricsF(plain).horizontalAdvance(s);
  const QPointF at(static_cast<double>(x), static_cast<double>(y));
  if (fill.solid) p_.fillRect(QRectF(at, QSizeF(width, fm.height())), ToQColor(fill.color));
  p_.save();
  p_.translate(at + QPointF(0, fm.ascent()));
  if (width > 0 && natural > 0) p_.scale(width / natural, 1);
  p_.setFont(plain);
  p_.setPen(ToQColor(font.color));
  p_.drawText(QPointF(0, 0), s);
  p_.restore();
}

}  // namespace foko
