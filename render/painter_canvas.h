// A canvas that paints the picture as vectors with a QPainter, for SVG, PDF,
// the printer and the picture magnified on the screen: lines stay lines,
// text stays text. It works in the picture's own pixel coordinates; the
// caller scales the painter to the output. Lines, dots and the checkerboard
// of dotted vertical lines land on the same pixels as on the raster canvas.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSize>
#include <optional>

#include "render/text_reach.h"
#include "scene/canvas.h"

namespace foko {

class PainterCanvas : public Canvas {
 public:
  // Paints within [0, size) of the painter's current coordinates. The
  // painter must be active and outlive the canvas.
  PainterCanvas(QPainter& painter, QSize size);

  int Width() const override { return size_.width(); }
  int Height() const override { return size_.height(); }

  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
  // Vectors place a point anywhere: eight parts of a picture pixel are finer
  // than the devices the picture goes to (300 % on a screen of device pixel
  // ratio 2 is six device pixels to one).
  int Fineness() const override { return kVectorFineness; }
  void FineLine(double x1, double y1, double x2, double y2) override;
  static constexpr int kVectorFineness = 8;
  void SetPixel(Pixel x, Pixel y, TColor color) override;
  // One path whatever the band's width: its elements grow with the
  // picture's size, never with the pen's.
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) override;
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;

  // A rectangle in the canvas's coordinates that holds everything the last
  // Text painted, with room to spare (empty when it painted nothing).
  QRectF LastTextReach() const { return lastText_; }

 protected:
  void FillWhite() override;

 private:
  // Fills the pixel square (x, y) in the colour.
  void FillPixel(long double x, long double y, const QColor& color);
  QPainter& p_;
  QSize size_;
  // The font of the last text and its metrics: most texts of a redraw share
  // one font, and looking a QFont up again costs more than drawing a label.
  std::optional<CanvasFont> textFont_;
  QFont spaced_;
  std::optional<QFontMetricsF> metrics_;
  bool painterHasFont_ = false;  // p_ holds spaced_ (images only)
  TextReach reach_;              // in spaced_
  QRectF lastText_;
};

}  // namespace foko
