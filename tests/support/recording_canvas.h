// A canvas that records every call with the pen, fill and font in force, so
// that the constructions can be checked on what they draw.
#pragma once

#include <string>
#include <vector>

#include "scene/canvas.h"

namespace foko {

struct CanvasCall {
  enum Kind { kClear, kLine, kPixel, kEllipse, kText };
  Kind kind = kLine;
  Pixel x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // kPixel and kText use x1, y1
  TColor color = 0;                      // kPixel
  CanvasPen pen;
  CanvasFill fill;
  CanvasFont font;
  std::string text;  // kText
};

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int width, int height) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
  void SetPixel(Pixel x, Pixel y, TColor color) override;
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;

  std::vector<CanvasCall> calls;

  // The calls of one kind, in order.
  std::vector<CanvasCall> Of(CanvasCall::Kind kind) const;
  // The text calls whose text equals text.
  std::vector<CanvasCall> Texts(std::string_view text) const;

 protected:
  void FillWhite() override;

 private:
  CanvasCall Make(CanvasCall::Kind kind) const;
  int width_, height_;
};

}  // namespace foko
