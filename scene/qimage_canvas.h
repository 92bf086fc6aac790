// The canvas shown on screen and exported: a QImage painted with QPainter.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <optional>

#include "scene/canvas.h"

namespace foko {

// The drawing area's font family: an Arial-metric sans serif, so that the
// information panel's fixed offsets from the right edge fit its texts.
inline constexpr const char* kDrawingFontFamily = "Liberation Sans";

class QImageCanvas : public Canvas {
 public:
  explicit QImageCanvas(QSize size);
  ~QImageCanvas() override;

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  // A new white image of the given size; the pen, fill and font stay.
  void Resize(QSize size);
  // The picture; call Flush() first when drawing calls were made.
  const QImage& image() const { return image_; }

  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
  void SetPixel(Pixel x, Pixel y, TColor color) override;
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;
  void Flush() override;

  // The QFont for a canvas font (pixel size from points at 96 dpi). When the
  // family is not installed, the face that stands in for it is narrowed to
  // the drawing font's widths.
  static QFont FontFor(const CanvasFont& f,
                       const QString& family = QString::fromLatin1(kDrawingFontFamily));
  static QColor ColorOf(TColor c);

 protected:
  void FillWhite() override;

 private:
  QPainter& Painter();
  // Sets one pixel when it lies inside the image.
  void Put(Pixel x, Pixel y, QRgb rgb);
  // A round-ended band of the given width along the segment.
  void FillCapsule(long double ax, long double ay, long double bx, long double by, int width,
                   QRgb rgb);
  QImage image_;
  std::optional<QPainter> painter_;
};

}  // namespace foko
