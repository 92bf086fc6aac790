// A canvas that draws nothing, for tests that check what a real redraw
// finds (the program itself solves the scene without drawing it).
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
