// The picture magnified on a raster canvas: laid out in picture pixels (the
// page's CSS pixels at the presentation zoom) and painted onto the device
// pixels of an RgbaCanvas with its own aliased drawing, `scale` device
// pixels per picture pixel. A one-pixel pen becomes round(scale) device
// pixels wide with its dots as long, wider pens and dots grow by the scale,
// a checkerboard's cells and a single pixel become blocks, and texts are
// laid out at scale × their pixel size (the text renderer is told the
// scale). Lines stay sharp: nothing is blended but the texts' glyphs. At
// scale 1 every call goes to the raster canvas as it is, so the picture is
// the desktop's pixel for pixel.
#pragma once

#include "raster/rgba_canvas.h"
#include "scene/canvas.h"
#include "scene/real.h"

namespace foko {

class MagnifiedCanvas : public Canvas {
 public:
  // The picture is width × height picture pixels; the device canvas should
  // hold at least width × scale by height × scale pixels (what is beyond
  // stays white). A scale that is not finite or not above 0 counts as 1;
  // others are held within 1/16 … 64.
  MagnifiedCanvas(RgbaCanvas& device, int width, int height, double scale);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  double Scale() const { return scale_; }

  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
  // Magnified, a line can start and end inside a pixel's block: the graphs'
  // curves stay smooth.
  int Fineness() const override;
  void FineLine(double x1, double y1, double x2, double y2) override;
  void SetPixel(Pixel x, Pixel y, TColor color) override;
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) override;
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;
  void Flush() override { device_.Flush(); }
  void Step(StepMark mark) override { device_.Step(mark); }

 protected:
  void FillWhite() override;

 private:
  bool Flat() const { return scale_ == 1; }
  // The first device pixel of picture pixel v's block (v may lie far out).
  Pixel Start(Real v) const;
  // The device pixel at the middle of the block of picture pixel v.
  Pixel Middle(Real v) const;
  // Fills device columns x0 … x1 − 1, rows y0 … y1 − 1, clipped.
  void Block(Pixel x0, Pixel y0, Pixel x1, Pixel y1, TColor color);
  void Sync();
  // Line and FineLine: the picture coordinates' line (a pixel's centre at
  // its whole coordinates) on the device, the scale not 1.
  void DeviceLine(Real ax, Real ay, Real bx, Real by);

  RgbaCanvas& device_;
  int width_, height_;
  double scale_;
};

// The pixel size of the drawing font at a magnification: the desktop's
// pixels for its points (96 dots per inch) times the scale.
double FontPixels(const CanvasFont& font, double scale);

}  // namespace foko
