// The picture magnified as vectors: at a presentation zoom and on high-DPI
// screens the scene is laid out for a smaller area of pixels ("picture
// pixels") and painted onto device pixels, scale device pixels per picture
// pixel, so that texts, lines and dots grow together and stay sharp.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <optional>

#include "raster/ink_map.h"
#include "render/painter_canvas.h"
#include "render/qimage_canvas.h"
#include "scene/canvas.h"
#include "scene/forwarding_canvas.h"

namespace foko {

// The zoom in per cent; 100 draws the picture at its own pixel size.
inline constexpr int kZoomNone = 100;

// The picture's area for a drawing area of `area` device-independent pixels
// at `percent`: area × 100 / percent, rounded down, at least 1 × 1. The
// picture then never reaches past the area; what rounding leaves over at the
// right and bottom (less than one picture pixel) stays white.
QSize PictureArea(QSize area, int percent);

// Device pixels for a length of picture pixels at a scale: rounded up, so
// that the image covers the area. Within [1, kMaxDevicePixels].
inline constexpr int kMaxDevicePixels = 32767;
int DevicePixels(int picturePixels, double scale);

// The scene painted with a PainterCanvas into an image of device pixels,
// the painter scaled by `scale`. The image, pen, fill and font persist
// between redraws as on the raster canvas, and clearing whitens only what
// the last picture on the buffer drew (see InkMap).
class ScaledCanvas : public Canvas {
 public:
  // `size` in picture pixels; scale > 0.
  ScaledCanvas(QSize size, double scale);
  ~ScaledCanvas() override;

  int Width() const override { return size_.width(); }
  int Height() const override { return size_.height(); }
  double Scale() const { return scale_; }

  // A new white image; the pen, fill and font stay.
  void Resize(QSize size, double scale);
  // The device pixels as drawn so far (ends a run of drawing calls).
  const QImage& image() const;
  // Shows a picture kept from image() again; one of another size is ignored.
  void SetPicture(const QImage& picture);
  // Where image() may not be white.
  const InkMap& Ink() const { return ink_; }

  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
  // As fine as its device pixels: the scale rounded up.
  int Fineness() const override;
  void FineLine(double x1, double y1, double x2, double y2) override;
  void SetPixel(Pixel x, Pixel y, TColor color) override;
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) override;
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;
  void Flush() override;

 protected:
  void FillWhite() override;

 private:
  // Marks as ink the device pixels a line between two picture points (in
  // picture pixels, centres at whole values) may touch.
  void MarkLine(long double ax, long double ay, long double bx, long double by);
  // The vector canvas on an open painter, with this canvas's pen, fill and
  // font.
  PainterCanvas& Vectors();
  // Marks as ink the device pixels of the picture's rectangle [left, right)
  // × [top, bottom), widened by what antialiasing may touch.
  void MarkPicture(long double left, long double top, long double right, long double bottom);

  QSize size_;
  double scale_;
  mutable QImage image_;
  // The buffer the previous drawing went to, while someone keeps it.
  QImage spare_;
  // What may not be white in the memory of image_ and of spare_.
  InkMap ink_, spareInk_;
  mutable std::optional<QPainter> painter_;
  mutable std::optional<PainterCanvas> vectors_;
};

// The drawing area's canvas: at zoom 100 % on a screen of device pixel
// ratio 1 the raster canvas, pixel for pixel as always; otherwise the
// scaled one, at zoom × ratio.
class AreaCanvas : public ForwardingCanvas {
 public:
  explicit AreaCanvas(QSize area);
  // It forwards to a canvas of its own.
  AreaCanvas(const AreaCanvas&) = delete;
  AreaCanvas& operator=(const AreaCanvas&) = delete;

  // The area in device-independent pixels, the zoom in per cent and the
  // screen's device pixel ratio. Starts over white when the picture's size
  // or scale changes.
  void Fit(QSize area, int percent, double devicePixelRatio);

  // Whether the scaled canvas is in use (not the raster one).
  bool Scaled() const { return scaled_.has_value(); }
  // Device pixels per picture pixel (1 on the raster canvas).
  double Scale() const { return scaled_ ? scaled_->Scale() : 1; }
  QSize PictureSize() const { return QSize(Width(), Height()); }
  // The device pixels to show (ends a run of drawing calls).
  const QImage& image() const { return scaled_ ? scaled_->image() : flat_.image(); }
  // Shows a picture kept from image() again; one of another size is ignored.
  void SetPicture(const QImage& picture);
  // Where image() may not be white, in its device pixels (ends a run of
  // drawing calls).
  const InkMap& Ink() const { return scaled_ ? scaled_->Ink() : flat_.Ink(); }

 private:
  QImageCanvas flat_;
  std::optional<ScaledCanvas> scaled_;
};

}  // namespace foko
