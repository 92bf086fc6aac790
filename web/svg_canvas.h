// The picture as SVG, without a toolkit: lines, ellipses, pixels and
// checkerboard bands as vector shapes, texts as <text> in the web page's
// drawing font (with Liberation Sans and any sans serif after it), so that
// a saved picture stays sharp in a worksheet or on a slide. Coordinates
// are picture pixels; a one-pixel line runs through the pixels' centres.
#pragma once

#include <map>
#include <string>

#include "raster/text_renderer.h"
#include "scene/canvas.h"

namespace foko {

class SvgCanvas : public Canvas {
 public:
  // The picture is width × height picture pixels, shown `zoom` per cent
  // large. Without a renderer a text's box is estimated from its font.
  SvgCanvas(int width, int height, int zoom, TextRenderer* measure);

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
  void SetPixel(Pixel x, Pixel y, TColor color) override;
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) override;
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override;
  void Text(Pixel x, Pixel y, std::string_view utf8) override;

  // The whole document (UTF-8).
  std::string Document() const;

 protected:
  void FillWhite() override;

 private:
  int width_, height_, zoom_;
  TextRenderer* measure_;
  std::string body_;
  // The checkerboard patterns by colour, as the bands ask for them.
  std::map<TColor, int> patterns_;
};

// The family the texts name, first the page's own font.
inline constexpr const char* kSvgFontFamily =
    "'Fokorama Sans', 'Liberation Sans', Arial, sans-serif";

}  // namespace foko
