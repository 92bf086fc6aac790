// The raster canvas without a toolkit: the picture drawn into a caller's
// buffer of RGBA pixels (a byte each of red, green, blue and alpha, as the
// browser's ImageData holds them), with the same pixels the desktop's
// QImageCanvas draws. Texts come from an injected TextRenderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/pixel_canvas.h"
#include "raster/text_renderer.h"

namespace foko {

// A text where it was written: its box (as wide as its advance, as high as
// the font), the characters drawn (a long text cut at the right edge).
struct PlacedText {
  Pixel x = 0, y = 0;
  int width = 0, height = 0;
  std::string utf8;
};

class RgbaCanvas : public PixelCanvas {
 public:
  // `pixels` holds height rows of width pixels, rows `stride` bytes apart
  // (a multiple of 4, at least 4 × width), aligned to 4 bytes; it must
  // outlive the canvas or the next SetBuffer. Whatever it held turns white.
  // Without a renderer texts are left out.
  RgbaCanvas(uint8_t* pixels, int width, int height, int64_t stride, TextRenderer* text);

  // Another buffer (or the same one resized); the pen, fill and font stay.
  void SetBuffer(uint8_t* pixels, int width, int height, int64_t stride);

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;
  // Writes what is still pending: the buffer then holds the picture.
  void Flush() override;

  // The rectangles that may have changed since the last call (everything
  // after SetBuffer), to copy on only those: what the last picture drew
  // and what this one draws. Writes what is pending first.
  std::vector<InkMap::Region> TakeChanges();

  // The texts written since the area was last cleared, in order: where the
  // page puts them for a screen reader, and where a test allows for another
  // renderer's glyphs.
  const std::vector<PlacedText>& Texts() const { return texts_; }

 protected:
  void FillWhite() override;
  Raster Pixels() const override;
  uint32_t Stored(TColor color) const override;

 private:
  // Fills columns x0 … x1 of row y, clipped to the buffer, and marks them.
  void FillSpan(const Raster& r, Pixel y, Pixel x0, Pixel x1, uint32_t pixel);
  void Blend(const Raster& r, const CoverageMask& mask, Pixel x, Pixel y, uint32_t pixel);

  uint8_t* pixels_;
  int width_, height_;
  int64_t stride_;
  TextRenderer* text_;
  std::vector<PlacedText> texts_;
  // What was ink before the clearings since the last TakeChanges.
  InkMap changed_;
};

}  // namespace foko
