// What the raster canvases share: a buffer of 32-bit pixels drawn in the
// program's own arithmetic, so that the screen's QImage and the browser's
// RGBA buffer get the same pixels. Lines of every pen, single pixels and
// checkerboard bands are drawn here; a canvas that derives from this one
// gives the buffer, how a colour is stored in it, and draws ellipses and
// texts.
//
// Rows that something covered from edge to edge in one colour (or in the
// checkerboard of a dotted band) are only noted, and written when something
// else lands on them or the picture is read. Clearing the area, and pens so
// wide that each line covers it, then cost one fill per redraw, not one per
// line. Drawing into the same buffer again whitens only what the last
// picture on it drew (see InkMap).
#pragma once

#include <cstdint>
#include <vector>

#include "raster/ink_map.h"
#include "scene/canvas.h"
#include "scene/real.h"

namespace foko {

class PixelCanvas : public Canvas {
 public:
  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
  void SetPixel(Pixel x, Pixel y, TColor color) override;
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) override;

 protected:
  // White in every format the canvases use: all bytes 0xFF.
  static constexpr uint32_t kWhite = 0xFFFFFFFF;

  // The buffer's pixels, for one drawing call (a canvas's buffer may have
  // been shared or moved since the last one).
  struct Raster {
    unsigned char* bits;
    int64_t bytesPerLine;
    int64_t width, height;
  };
  virtual Raster Pixels() const = 0;
  // The pixel value that shows a colour.
  virtual uint32_t Stored(TColor color) const = 0;
  // Fills rows top … end − 1 in one colour, each row in full. At least
  // kBandRows rows: a canvas with a faster fill of its own uses it here.
  static constexpr int64_t kBandRows = 8;
  virtual void FillBand(const Raster& r, int64_t top, int64_t end, uint32_t pixel) const;

  // Row y ready to be drawn on: written first when it is pending.
  uint32_t* Row(const Raster& r, int64_t y) const;
  // Writes the pending rows among top … bottom (clipped to the buffer).
  void WriteRows(int64_t top, int64_t bottom) const;
  // Every row pending in one colour: a new picture (white) or a pen that
  // covers the area. The buffer's height is the number of rows.
  void CoverAll(uint32_t pixel);
  // No row is pending: the buffer's memory is the picture (one shown again).
  void DropPendingRows();
  // Sets one pixel when it lies inside the buffer.
  void Put(const Raster& r, Pixel x, Pixel y, uint32_t pixel);

  // What may not be white in the buffer's memory; rows pending white are
  // written by whitening their ink only.
  mutable InkMap ink_;

 private:
  // A row not written yet holds `even` where x + y is even, `odd` elsewhere.
  struct RowFill {
    uint32_t even = 0, odd = 0;
    bool pending = false;
  };

  void CoverRow(int64_t y, uint32_t pixel);
  // A round-ended band of the given width along the segment.
  void FillCapsule(const Raster& r, Real ax, Real ay, Real bx, Real by, int width, uint32_t pixel);

  mutable std::vector<RowFill> rows_;
};

// n pixels from p on, alternately a and b (one colour when they are equal).
void FillRun(uint32_t* p, int64_t n, uint32_t a, uint32_t b);

}  // namespace foko
