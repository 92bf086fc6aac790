// A canvas that draws nothing: a rehearsal of a redraw that tells whether
// the picture can be drawn, and what the construction finds, at no cost.
#pragma once

#include "scene/canvas.h"

namespace foko {

class NullCanvas : public Canvas {
 public:
  NullCanvas(int width, int height) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Line(Pixel, Pixel, Pixel, Pixel) override {}
  void SetPixel(Pixel, Pixel, TColor) override {}
  void Ellipse(Pixel, Pixel, Pixel, Pixel) override {}
  void Text(Pixel, Pixel, std::string_view) override {}

 protected:
  void FillWhite() override {}

 private:
  int width_;
  int height_;
};

}  // namespace foko
