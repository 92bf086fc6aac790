// The canvas shown on screen and exported: a QImage painted with QPainter.
#pragma once

#include <QImage>
#include <QPainter>
#include <optional>
#include <vector>

#include "raster/ink_map.h"
#include "render/text_reach.h"
#include "scene/canvas.h"

namespace foko {

// Before a new drawing into `image`: when someone keeps the picture (the
// window, to show it again should this drawing fail), the drawing goes to
// `spare`, the buffer a kept picture has left (made anew only when there is
// none of this size), rather than to a copy of pixels the clearing
// overwrites anyway. Each buffer's ink map goes with it.
void TakeUnsharedBuffer(QImage& image, InkMap& ink, QImage& spare, InkMap& spareInk);

// Rows that something covered from edge to edge in one colour (or in the
// checkerboard of a dotted band) are only noted, and written when something
// else lands on them or the picture is read. Clearing the area, and pens so
// wide that each line covers it, then cost one fill per redraw, not one per
// line. Drawing into the same buffer again whitens only what the last
// picture on it drew (see InkMap).
class QImageCanvas : public Canvas {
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

  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
  void SetPixel(Pixel x, Pixel y, TColor color) override;
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) override;
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;
  void Flush() override;

 protected:
  void FillWhite() override;

 private:
  // A row not written yet holds `even` where x + y is even, `odd` elsewhere.
  struct RowFill {
    QRgb even = 0, odd = 0;
    bool pending = false;
  };

  // The image's pixels, for one drawing call (the image may have been
  // shared since the last one).
  struct Raster {
    uchar* bits;
    qsizetype bytesPerLine;
    int64_t width, height;
  };
  Raster Pixels() const;

  QPainter& Painter() const;
  // Row y ready to be drawn on: written first when it is pending.
  QRgb* Row(const Raster& r, int64_t y) const;
  // Writes the pending rows among top … bottom (clipped to the image).
  void WriteRows(int64_t top, int64_t bottom) const;
  void CoverRow(int64_t y, QRgb rgb);
  void CoverAll(QRgb rgb);
  // Sets one pixel when it lies inside the image.
  void Put(const Raster& r, Pixel x, Pixel y, QRgb rgb);
  // A round-ended band of the given width along the segment.
  void FillCapsule(const Raster& r, long double ax, long double ay, long double bx, long double by,
                   int width, QRgb rgb);

  // Writing the pending rows does not change the picture, so image() may.
  mutable QImage image_;
  // The buffer the previous drawing went to, while someone keeps it.
  QImage spare_;
  // What may not be white in the memory of image_ and of spare_; rows
  // pending white are written by whitening their ink only.
  mutable InkMap ink_;
  InkMap spareInk_;
  mutable std::optional<QPainter> painter_;
  mutable std::optional<CanvasFont> painterFont_;  // the font set on painter_
  TextReach reach_;                                // in painterFont_
  mutable std::vector<RowFill> rows_;
};

}  // namespace foko
