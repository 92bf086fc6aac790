// The web page's picture: the core's redraw handler drawing the scene the
// page's controls hold into an RGBA buffer, kept from one redraw to the
// next as the window keeps its image (a redraw whitens only what the last
// one drew). Plain C++: the same code runs natively in the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/rgba_canvas.h"
#include "scene/redraw.h"

namespace foko {

class WebPicture {
 public:
  // Without a renderer the texts are left out.
  explicit WebPicture(TextRenderer* text);

  // Draws the scene into a picture of width × height pixels (each at least
  // 1); a fault's red line is written over what was drawn.
  const RedrawResult& Redraw(const SceneControls& controls, int width, int height);

  // The picture: Height() rows of Width() RGBA pixels, no gaps between rows.
  const uint8_t* Pixels() const { return reinterpret_cast<const uint8_t*>(buffer_.data()); }
  int Width() const { return canvas_.Width(); }
  int Height() const { return canvas_.Height(); }
  const RedrawResult& Result() const { return result_; }
  // The texts of the picture and their boxes.
  const std::vector<PlacedText>& Texts() const { return canvas_.Texts(); }
  // The rectangles the last redraw may have changed, as x, y, width,
  // height each: the page copies only those onto its canvas.
  const std::vector<int32_t>& Changes() const { return changes_; }

 private:
  std::vector<uint32_t> buffer_;  // 4-byte pixels, so rows stay aligned
  RgbaCanvas canvas_;
  TScene scene_;
  StyleSet styles_ = DefaultStyles;
  RedrawResult result_;
  std::vector<int32_t> changes_;
};

}  // namespace foko
