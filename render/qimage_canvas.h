// The canvas shown on screen and exported: a QImage, its lines drawn by the
// program (PixelCanvas), its ellipses and texts by QPainter.
#pragma once

#include <QImage>
#include <QPainter>
#include <optional>

#include "raster/ink_map.h"
#include "raster/pixel_canvas.h"
#include "render/text_reach.h"
#include "scene/canvas.h"

namespace foko {

// Before a new drawing into `image`: when someone keeps the picture (the
// window, to show it again should this drawing fail), the drawing goes to
// `spare`, the buffer a kept picture has left (made anew only when there is
// none of this size), rather than to a copy of pixels the clearing
// overwrites anyway. Each buffer's ink map goes with it.
void TakeUnsharedBuffer(QImage& image, InkMap& ink, QImage& spare, InkMap& spareInk);
// Shows `picture` (of image's size and format) in image again. A picture kept
// from this canvas is one of its two buffers, whose ink is known; of any other
// picture nothing is.
void AdoptPicture(const QImage& picture, QImage& image, InkMap& ink, QImage& spare,
                  InkMap& spareInk);

class QImageCanvas : public PixelCanvas {
 public:
  explicit QImageCanvas(QSize size);
  ~QImageCanvas() override;

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  // A new white image of the given size; the pen, fill and font stay.
  void Resize(QSize size);
  // Shows a picture kept from this canvas (of its size) again, shared with
  // the keeper until drawn on; the pen, fill and font stay.
  void SetPicture(const QImage& picture);
  // The picture as drawn so far (ends a run of drawing calls like Flush).
  const QImage& image() const;
  // Where image() may not be white (also ends a run of drawing calls).
  const InkMap& Ink() const;

  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;
  void Flush() override;

 protected:
  void FillWhite() override;
  Raster Pixels() const override;
  uint32_t Stored(TColor color) const override;
  void FillBand(const Raster& r, int64_t top, int64_t end, uint32_t pixel) const override;

 private:
  QPainter& Painter() const;

  // Writing the pending rows does not change the picture, so image() may.
  mutable QImage image_;
  // The buffer the previous drawing went to, while someone keeps it, and
  // what may not be white in it.
  QImage spare_;
  InkMap spareInk_;
  mutable std::optional<QPainter> painter_;
  mutable std::optional<CanvasFont> painterFont_;  // the font set on painter_
  TextReach reach_;                                // in painterFont_
};

}  // namespace foko
