#include "render/zoom_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/image_memory.h"
#include "render/qt_style.h"
#include "scene/clip.h"

namespace foko {
namespace {

// One cell of the checkerboard on the device: the nearest whole number of
// device pixels to a picture pixel, so that the board stays regular at any
// scale (at a whole scale every cell is exactly one picture pixel).
int CheckerCell(double scale) {
  const double r = std::round(scale);
  if (!(r >= 1)) return 1;
  if (r > 64) return 64;
  return static_cast<int>(r);
}

// Device pixel edge of a picture pixel edge, within the image.
int DeviceEdge(Pixel p, double scale, int limit) {
  const long double v = std::round(static_cast<long double>(p) * scale);
  if (!(v >= 0)) return 0;
  if (v > limit) return limit;
  return static_cast<int>(v);
}

// v limited to [lo, hi] before it becomes an integer (NaN gives lo).
int64_t Clamped(long double v, int64_t lo, int64_t hi) {
  if (!(v >= lo)) return lo;
  if (v > hi) return hi;
  return static_cast<int64_t>(v);
}

// Device pixels beyond a shape's own edge that antialiasing may touch.
constexpr long double kSoftEdge = 2;

}  // namespace

QSize PictureArea(QSize area, int percent) {
  if (percent <= 0) percent = kZoomNone;
  const auto side = [percent](int n) {
    const int64_t v = static_cast<int64_t>(std::max(n, 1)) * kZoomNone / percent;
    return static_cast<int>(std::clamp<int64_t>(v, 1, kMaxDevicePixels));
  };
  return QSize(side(area.width()), side(area.height()));
}

int DevicePixels(int picturePixels, double scale) {
  // A product meant to be whole (476 × 1.5) must not grow by rounding.
  const long double v = std::ceil(static_cast<long double>(picturePixels) * scale - 1e-6L);
  if (!(v >= 1)) return 1;
  if (v > kMaxDevicePixels) return kMaxDevicePixels;
  return static_cast<int>(v);
}

ScaledCanvas::ScaledCanvas(QSize size, double scale) : size_(size), scale_(scale) {
  Resize(size, scale);
}

ScaledCanvas::~ScaledCanvas() {
  vectors_.reset();
  painter_.reset();
}

void ScaledCanvas::Resize(QSize size, double scale) {
  vectors_.reset();
  painter_.reset();
  size_ = size.expandedTo(QSize(1, 1));
  scale_ = scale > 0 ? scale : 1;
  image_ = NewPictureImage(
      QSize(DevicePixels(size_.width(), scale_), DevicePixels(size_.height(), scale_)),
      QImage::Format_RGB32);
  spare_ = QImage();
  ink_.Reset(image_.width(), image_.height());
  ink_.Whiten(image_.bits(), image_.bytesPerLine());
}

const QImage& ScaledCanvas::image() const {
  vectors_.reset();
  painter_.reset();
  return image_;
}

void ScaledCanvas::Flush() {
  vectors_.reset();
  painter_.reset();
}

void ScaledCanvas::FillWhite() {
  vectors_.reset();
  painter_.reset();
  // Not a new image each time: tens of megabytes the system zeroes again at
  // every redraw.
  TakeUnsharedBuffer(image_, ink_, spare_, spareInk_);
  ink_.Whiten(image_.bits(), image_.bytesPerLine());
}

void ScaledCanvas::SetPicture(const QImage& picture) {
  if (picture.size() != image_.size() || picture.format() != image_.format()) return;
  vectors_.reset();
  painter_.reset();
  AdoptPicture(picture, image_, ink_, spare_, spareInk_);
}

void ScaledCanvas::MarkPicture(long double left, long double top, long double right,
                               long double bottom) {
  const int64_t w = image_.width(), h = image_.height();
  ink_.Mark(Clamped(std::floor(left * scale_ - kSoftEdge), -1, w),
            Clamped(std::floor(top * scale_ - kSoftEdge), -1, h),
            Clamped(std::ceil(right * scale_ + kSoftEdge), -1, w),
            Clamped(std::ceil(bottom * scale_ + kSoftEdge), -1, h));
}

PainterCanvas& ScaledCanvas::Vectors() {
  if (!painter_) {
    painter_.emplace(&image_);
    painter_->scale(scale_, scale_);
    // Nothing of the picture shows past its area (the white margin that
    // rounding leaves on the device stays white).
    painter_->setClipRect(QRectF(QPointF(0, 0), QSizeF(size_)));
    vectors_.emplace(*painter_, size_);
  }
  vectors_->pen = pen;
  vectors_->fill = fill;
  vectors_->font = font;
  return *vectors_;
}

void ScaledCanvas::Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
  Vectors().Line(x1, y1, x2, y2);
  MarkLine(x1, y1, x2, y2);
}

int ScaledCanvas::Fineness() const {
  return static_cast<int>(std::clamp(std::ceil(scale_), 1.0, 64.0));
}

void ScaledCanvas::FineLine(double x1, double y1, double x2, double y2) {
  Vectors().FineLine(x1, y1, x2, y2);
  if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))
    MarkLine(x1, y1, x2, y2);
}

void ScaledCanvas::MarkLine(long double ax, long double ay, long double bx, long double by) {
  // The vector canvas paints within half its drawn width of the segment
  // between the end pixels' centres (a thin line half a pixel beyond them),
  // and only near the area.
  const int width = DrawnPenWidth(pen.width, Width(), Height());
  const long double margin = ClipMargin(width) + 1;
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, Width() + margin, Height() + margin)) return;
  const auto device = [this](long double v) { return static_cast<double>((v + 0.5L) * scale_); };
  ink_.MarkBand(device(ax), device(ay), device(bx), device(by),
                static_cast<double>((width / 2.0L + 1) * scale_ + kSoftEdge));
}

void ScaledCanvas::SetPixel(Pixel x, Pixel y, TColor color) {
  Vectors().SetPixel(x, y, color);
  if (x >= 0 && y >= 0 && x < Width() && y < Height())
    MarkPicture(static_cast<long double>(x), static_cast<long double>(y), x + 1.0L, y + 1.0L);
}

void ScaledCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  Vectors().Ellipse(left, top, right, bottom);
  // Outlined through the centres of the box's outermost pixels: within it,
  // bar the pen's half pixel.
  if (EllipseMayShow(left, top, right, bottom, Width(), Height()))
    MarkPicture(left - 1.0L, top - 1.0L, right + 1.0L, bottom + 1.0L);
}

void ScaledCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  PainterCanvas& v = Vectors();
  v.Text(x, y, utf8);
  const QRectF r = v.LastTextReach();
  if (!r.isEmpty()) MarkPicture(r.left(), r.top(), r.right(), r.bottom());
}

void ScaledCanvas::CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) {
  left = std::max<Pixel>(left, 0);
  top = std::max<Pixel>(top, 0);
  right = std::min<Pixel>(right, Width() - 1);
  bottom = std::min<Pixel>(bottom, Height() - 1);
  if (left > right || top > bottom) return;
  // A board of device cells anchored at the image's corner rather than a
  // square per picture pixel; at a whole scale these are the same pixels.
  // Written straight into the image: a pattern fill through the painter
  // hands a tall band to Qt's worker threads and waits for them, which
  // made redraws with a dotted vertical line slow now and then.
  const int cell = CheckerCell(scale_);
  // The painter's clip to the picture's area reaches at least as far as
  // the device edge of its last pixel, so these are the pixels it filled.
  const int x0 = DeviceEdge(left, scale_, image_.width());
  const int x1 = DeviceEdge(right + 1, scale_, image_.width());
  const int y0 = DeviceEdge(top, scale_, image_.height());
  const int y1 = DeviceEdge(bottom + 1, scale_, image_.height());
  if (x0 >= x1 || y0 >= y1) return;
  // The painter may hold the image; its memory is the same, and writing
  // through it must not make a copy of a picture someone keeps.
  if (!image_.isDetached()) {
    vectors_.reset();
    painter_.reset();
  }
  const QRgb ink = ToQColor(color).rgb();
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
    // The first inked cell of this row at or after x0.
    const int odd = (y / cell) % 2;
    int x = x0 - x0 % cell;
    if ((x / cell) % 2 != odd) x += cell;
    for (; x < x1; x += 2 * cell)
      for (int i = std::max(x, x0), end = std::min(x + cell, x1); i < end; ++i) row[i] = ink;
  }
  ink_.Mark(x0, y0, x1 - 1, y1 - 1);
}

AreaCanvas::AreaCanvas(QSize area) : flat_(area.expandedTo(QSize(1, 1))) {
  SetInner(flat_);
  pen = flat_.pen;
  fill = flat_.fill;
  font = flat_.font;
}

void AreaCanvas::Fit(QSize area, int percent, double devicePixelRatio) {
  area = area.expandedTo(QSize(1, 1));
  if (percent <= 0) percent = kZoomNone;
  if (!(devicePixelRatio > 0)) devicePixelRatio = 1;
  if (percent == kZoomNone && devicePixelRatio == 1) {
    if (scaled_) {
      scaled_.reset();
      SetInner(flat_);
      flat_.Resize(area);
    } else if (flat_.image().size() != area) {
      flat_.Resize(area);
    }
    return;
  }
  const QSize size = PictureArea(area, percent);
  const double scale = percent / static_cast<double>(kZoomNone) * devicePixelRatio;
  if (!scaled_) {
    scaled_.emplace(size, scale);
    SetInner(*scaled_);
    flat_.Resize(QSize(1, 1));  // unused meanwhile
  } else if (scaled_->Width() != size.width() || scaled_->Height() != size.height() ||
             scaled_->Scale() != scale) {
    scaled_->Resize(size, scale);
  }
}

void AreaCanvas::SetPicture(const QImage& picture) {
  if (scaled_)
    scaled_->SetPicture(picture);
  else
    flat_.SetPicture(picture);
}

}  // namespace foko
