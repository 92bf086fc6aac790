// Texts for a canvas without a toolkit: whoever can lay out text (the
// browser, or Qt in the tests) measures a font and gives the coverage of a
// text's glyphs; the canvas blends it in the font's colour.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "scene/canvas.h"

namespace foko {

// How much of each pixel a text covers, 0 … 255, in a rectangle placed
// against the text's origin on the baseline.
struct CoverageMask {
  int left = 0, top = 0;  // the rectangle's top-left pixel from the origin
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width × height, row by row
};

// A text laid out in a font.
struct TextImage {
  int advance = 0;  // how wide the text's box is
  // Blended one after another: glyphs that overlap (letters closed up)
  // blend twice where they meet, as they do in Qt, so a renderer that
  // knows the glyphs gives one layer each; one layer will do otherwise.
  std::vector<CoverageMask> layers;
};

// The font's box: a text's box is `height` high and its baseline `ascent`
// below the box's top.
struct FontBox {
  int ascent = 0, height = 0;
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // Only the font's size and weight count; the colour is the canvas's.
  virtual FontBox Box(const CanvasFont& font) = 0;
  // The advance of one character alone (to cut texts that run far past the
  // right edge).
  virtual int CharAdvance(const CanvasFont& font, char32_t c) = 0;
  // The text laid out; the reference is good until the next call.
  virtual const TextImage& Image(const CanvasFont& font, std::string_view utf8) = 0;
};

}  // namespace foko
