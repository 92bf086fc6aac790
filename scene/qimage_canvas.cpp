#include "scene/qimage_canvas.h"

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

}  // namespace

QImageCanvas::QImageCanvas(QSize size) : image_(size, QImage::Format_RGB32) {
  image_.fill(Qt::white);
}

QImageCanvas::~QImageCanvas() { Flush(); }

void QImageCanvas::Resize(QSize size) {
  Flush();
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(Qt::white);
}

QColor QImageCanvas::ColorOf(TColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QFont QImageCanvas::FontFor(const CanvasFont& f) {
  QFont font(QString::fromLatin1(kDrawingFontFamily));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pointSize * 96.0 / 72.0))));
  font.setBold(f.bold);
  return font;
}

QPainter& QImageCanvas::Painter() {
  if (!painter_) painter_.emplace(&image_);
  return *painter_;
}

void QImageCanvas::Flush() { painter_.reset(); }

void QImageCanvas::FillWhite() {
  Flush();
  image_.fill(Qt::white);
}

void QImageCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  // Widths below 1 draw one pixel, as the platform's pens do; very wide pens
  // are limited to what can cover the area.
  const int64_t limit = 4 * (static_cast<int64_t>(Width()) + Height()) + 16;
  const int width = static_cast<int>(std::clamp<int64_t>(pen.width, 0, limit));
  const long double margin = width + 2;
  long double ax = x1, ay = y1, bx = x2, by = y2;
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, Width() + margin, Height() + margin)) return;
  QPen qpen(ColorOf(pen.color));
  qpen.setWidth(width <= 1 ? 0 : width);
  if (pen.style == PenStyle::psDot) {
    qpen.setStyle(Qt::DotLine);
    qpen.setCapStyle(Qt::FlatCap);
  } else {
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
  }
  QPainter& p = Painter();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(qpen);
  const QPoint a(static_cast<int>(std::lround(ax)), static_cast<int>(std::lround(ay)));
  const QPoint b(static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)));
  if (a == b)
    p.drawPoint(a);
  else
    p.drawLine(a, b);
}

void QImageCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  const QColor q = ColorOf(color);
  auto* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
  line[x] = q.rgb();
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
  if (fill.solid) p.fillRect(QRect(ix, iy, fm.horizontalAdvance(s), fm.height()), ColorOf(fill.color));
  p.setPen(ColorOf(font.color));
  p.drawText(QPoint(ix, iy + fm.ascent()), s);
}

}  // namespace foko
