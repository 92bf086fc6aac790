#include "raster/magnified_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "raster/pixel_walk.h"
#include "scene/clip.h"

namespace foko {
namespace {

// Far enough outside any picture that nothing drawn from there shows, and
// small enough that its device coordinates fit in 64 bits.
constexpr int64_t kFar = int64_t{1} << 40;

Pixel Clamped(Real v) {
  if (!(v > -kFar)) return -kFar;  // also NaN
  if (v > kFar) return kFar;
  return static_cast<Pixel>(floor(v));
}

}  // namespace

double FontPixels(const CanvasFont& font, double scale) {
  const double pixels = std::max(1.0, std::round(font.pointSize * 96.0 / 72.0));
  return pixels * scale;
}

MagnifiedCanvas::MagnifiedCanvas(RgbaCanvas& device, int width, int height, double scale)
    : device_(device),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_(std::isfinite(scale) && scale > 0 ? std::clamp(scale, 1.0 / 16, 64.0) : 1) {}

Pixel MagnifiedCanvas::Start(Real v) const {
  return Clamped(v * Real{scale_});
}

Pixel MagnifiedCanvas::Middle(Real v) const {
  return Clamped(v * Real{scale_} + Real{scale_} / 2);
}

void MagnifiedCanvas::Sync() {
  device_.pen = pen;
  device_.fill = fill;
  device_.font = font;
}

void MagnifiedCanvas::FillWhite() {
  device_.Clear();
  Sync();
}

void MagnifiedCanvas::Block(Pixel x0, Pixel y0, Pixel x1, Pixel y1, TColor color) {
  x0 = std::max<Pixel>(x0, 0);
  y0 = std::max<Pixel>(y0, 0);
  x1 = std::min<Pixel>(x1, device_.Width());
  y1 = std::min<Pixel>(y1, device_.Height());
  for (Pixel y = y0; y < y1; ++y)
    for (Pixel x = x0; x < x1; ++x) device_.SetPixel(x, y, color);
}

void MagnifiedCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  Sync();
  if (Flat()) {
    device_.Line(x1, y1, x2, y2);
    return;
  }
  DeviceLine(x1, y1, x2, y2);
}

int MagnifiedCanvas::Fineness() const {
  return Flat() ? 1 : static_cast<int>(std::clamp(std::ceil(scale_), 1.0, 64.0));
}

void MagnifiedCanvas::FineLine(double x1, double y1, double x2, double y2) {
  if (Flat()) {
    Canvas::FineLine(x1, y1, x2, y2);
    return;
  }
  if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))) return;
  Sync();
  DeviceLine(Real(x1), Real(y1), Real(x2), Real(y2));
}

void MagnifiedCanvas::DeviceLine(Real ax, Real ay, Real bx, Real by) {
  // Only the part near the picture: its device coordinates stay small.
  const int32_t width = pen.width <= 1 ? 1 : pen.width;
  const Real margin = Real{2} + std::min<Real>(Real(width), Real(4) * (width_ + height_));
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, width_ + margin, height_ + margin)) return;
  const Pixel dx1 = Middle(ax), dy1 = Middle(ay), dx2 = Middle(bx), dy2 = Middle(by);
  if (pen.width > 1) {
    // A wide pen, its round dots too, grows with the picture.
    const double wide = std::min(pen.width * scale_, 2147483647.0);
    device_.pen.width = static_cast<int32_t>(std::max(2.0, std::round(wide)));
    device_.Line(dx1, dy1, dx2, dy2);
    return;
  }
  // A one-pixel pen: round(scale) device pixels across, its dots as long.
  const int n = static_cast<int>(std::clamp(std::round(scale_), 1.0, 64.0));
  const int64_t dw = device_.Width(), dh = device_.Height();
  const auto axes = AxesOf(dx1, dy1, dx2, dy2, dw, dh, n);
  if (!axes) return;
  const bool dotted = pen.style == PenStyle::psDot;
  // A solid line: each pixel of the walk a square of n pixels (n / 2 of
  // them before it), so that its ends cover the end pixels' blocks. A
  // dotted one: each pixel widened across the line only, so that its dots
  // are as long as the picture's pattern says.
  const Pixel back = n / 2;
  const bool steep = axes->steep;
  WalkLine(*axes, [&](int64_t t, Pixel x, Pixel y) {
    if (!dotted) {
      Block(x - back, y - back, x - back + n, y - back + n, pen.color);
      return;
    }
    // The picture's pattern (three pixels on, three off, from the middle)
    // in picture pixels.
    const auto step = static_cast<int64_t>(std::floor(static_cast<double>(std::llabs(t)) / scale_));
    if ((step + 3) % 12 >= 6) return;
    if (steep)
      Block(x - back, y, x - back + n, y + 1, pen.color);
    else
      Block(x, y - back, x + 1, y - back + n, pen.color);
  });
}

void MagnifiedCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  if (Flat()) {
    device_.SetPixel(x, y, color);
    return;
  }
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Block(Start(x), Start(y), Start(x + 1), Start(y + 1), color);
}

void MagnifiedCanvas::CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) {
  if (Flat()) {
    device_.CheckerBand(left, top, right, bottom, color);
    return;
  }
  left = std::max<Pixel>(left, 0);
  top = std::max<Pixel>(top, 0);
  right = std::min<Pixel>(right, width_ - 1);
  bottom = std::min<Pixel>(bottom, height_ - 1);
  for (Pixel y = top; y <= bottom; ++y)
    for (Pixel x = left + ((left + y) & 1); x <= right; x += 2)
      Block(Start(x), Start(y), Start(x + 1), Start(y + 1), color);
}

void MagnifiedCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  Sync();
  if (Flat()) {
    device_.Ellipse(left, top, right, bottom);
    return;
  }
  // The raster canvas outlines an ellipse one pixel wide, as the desktop
  // does; magnified, the outline is as many rings as the scale.
  const Pixel l = Start(left), t = Start(top), r = Start(right), b = Start(bottom);
  device_.Ellipse(l, t, r, b);
  const int rings = static_cast<int>(std::clamp(std::round(scale_), 1.0, 64.0));
  device_.fill.solid = false;
  for (Pixel i = 1; i < rings && l + 2 * i < r && t + 2 * i < b; ++i)
    device_.Ellipse(l + i, t + i, r - i, b - i);
  device_.fill = fill;
}

void MagnifiedCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  Sync();
  if (Flat()) {
    device_.Text(x, y, utf8);
    return;
  }
  device_.Text(Start(x), Start(y), utf8);
}

}  // namespace foko
