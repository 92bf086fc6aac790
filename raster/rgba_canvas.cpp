#include "raster/rgba_canvas.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "raster/ellipse.h"
#include "raster/text_cut.h"
#include "scene/clip.h"

namespace foko {
namespace {

// Each byte of p times a / 255, rounded as Qt's raster engine rounds it
// (t + t / 256 + 128) / 256, two bytes at a time: texts then blend to the
// same pixels as on the desktop.
uint32_t ScaleBytes(uint32_t p, uint32_t a) {
  uint32_t even = (p & 0x00FF00FF) * a;
  even = ((even + ((even >> 8) & 0x00FF00FF) + 0x00800080) >> 8) & 0x00FF00FF;
  uint32_t odd = ((p >> 8) & 0x00FF00FF) * a;
  odd = (odd + ((odd >> 8) & 0x00FF00FF) + 0x00800080) & 0xFF00FF00;
  return even | odd;
}

// Where each character of a UTF-8 text begins, and its code point (a byte
// that begins no valid sequence counts as one character).
struct Characters {
  std::vector<size_t> starts;
  std::vector<char32_t> codes;
};

Characters Split(std::string_view s) {
  Characters out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    size_t len = n;
    for (size_t k = 1; k < n; ++k) {
      const auto t = i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
      if ((t & 0xC0) != 0x80) {
        c = 0xFFFD, len = 1;
        break;
      }
      c = (c << 6) | (t & 0x3F);
    }
    out.starts.push_back(i);
    out.codes.push_back(c);
    i += len;
  }
  return out;
}

}  // namespace

RgbaCanvas::RgbaCanvas(uint8_t* pixels, int width, int height, int64_t stride, TextRenderer* text)
    : text_(text) {
  SetBuffer(pixels, width, height, stride);
}

void RgbaCanvas::SetBuffer(uint8_t* pixels, int width, int height, int64_t stride) {
  pixels_ = pixels;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  stride_ = stride;
  // Nothing is known of the buffer: every row is whitened in full when it
  // is first written.
  ink_.Reset(width_, height_);
  changed_.Reset(width_, height_);
  CoverAll(kWhite);
  texts_.clear();
}

std::vector<InkMap::Region> RgbaCanvas::TakeChanges() {
  Flush();  // rows pending in a colour are ink once written
  changed_.Unite(ink_);
  // Bands of 16 rows, runs joined across gaps of up to 64 pixels: a browser
  // copies a small rectangle in about the time it takes for a few thousand
  // pixels.
  std::vector<InkMap::Region> regions = changed_.Regions(16, 4);
  changed_.Clean();
  return regions;
}

void RgbaCanvas::Flush() {
  WriteRows(0, height_ - 1);
}

void RgbaCanvas::FillWhite() {
  // What is whitened now changes too.
  changed_.Unite(ink_);
  // Pending white: each row is written by whitening what was drawn on it.
  CoverAll(kWhite);
  texts_.clear();
}

PixelCanvas::Raster RgbaCanvas::Pixels() const {
  return Raster{pixels_, stride_, width_, height_};
}

uint32_t RgbaCanvas::Stored(TColor color) const {
  // Red, green, blue, alpha in this order in memory; TColor is 0x00BBGGRR.
  const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  if constexpr (std::endian::native == std::endian::little)
    return r | (g << 8) | (b << 16) | 0xFF000000u;
  else
    return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
}

void RgbaCanvas::FillSpan(const Raster& r, Pixel y, Pixel x0, Pixel x1, uint32_t pixel) {
  if (y < 0 || y >= r.height) return;
  x0 = std::max<Pixel>(x0, 0);
  x1 = std::min<Pixel>(x1, r.width - 1);
  if (x0 > x1) return;
  // The row first: writing a row pending white clears its ink.
  FillRun(Row(r, y) + x0, x1 - x0 + 1, pixel, pixel);
  ink_.Mark(x0, y, x1, y);
}

void RgbaCanvas::Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) {
  if (!EllipseMayShow(left, top, right, bottom, Width(), Height())) return;
  const Raster r = Pixels();
  const uint32_t outline = Stored(pen.color);
  const uint32_t inside = Stored(fill.color);
  const auto draw = [&](Pixel y, Pixel x0, Pixel x1) { FillSpan(r, y, x0, x1, outline); };
  if (fill.solid)
    WalkEllipse(
        left, top, right, bottom,
        [&](Pixel y, Pixel x0, Pixel x1) { FillSpan(r, y, x0, x1, inside); }, draw);
  else
    WalkEllipse(
        left, top, right, bottom, [](Pixel, Pixel, Pixel) {}, draw);
}

void RgbaCanvas::Blend(const Raster& r, const CoverageMask& mask, Pixel x, Pixel y,
                       uint32_t pixel) {
  const Pixel x0 = std::max<Pixel>(x, 0), x1 = std::min<Pixel>(x + mask.width, r.width);
  const Pixel y0 = std::max<Pixel>(y, 0), y1 = std::min<Pixel>(y + mask.height, r.height);
  if (x0 >= x1 || y0 >= y1) return;
  if (mask.coverage.size() < static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height))
    return;
  WriteRows(y0, y1 - 1);  // before their ink is marked (see FillSpan)
  ink_.Mark(x0, y0, x1 - 1, y1 - 1);
  for (Pixel row = y0; row < y1; ++row) {
    uint32_t* out = Row(r, row) + x0;
    const uint8_t* cover = mask.coverage.data() + (row - y) * mask.width + (x0 - x);
    for (Pixel i = 0; i < x1 - x0; ++i) {
      const uint32_t a = cover[i];
      if (a == 0) continue;
      out[i] = a == 255 ? pixel : ScaleBytes(pixel, a) + ScaleBytes(out[i], 255 - a);
    }
  }
}

void RgbaCanvas::Text(Pixel x, Pixel y, std::string_view utf8) {
  if (!text_ || !TextMayShow(x, y)) return;
  const FontBox box = text_->Box(font);
  // Only long texts can be cut, and a text has no more characters than bytes.
  if (utf8.size() > 64) {
    const Characters chars = Split(utf8);
    const size_t kept =
        KeptCharacters(chars.codes.size(), static_cast<int>(Width() - x),
                       [&](size_t i) { return text_->CharAdvance(font, chars.codes[i]); });
    if (kept < chars.codes.size()) utf8 = utf8.substr(0, chars.starts[kept]);
  }
  const TextImage& image = text_->Image(font, utf8);
  texts_.push_back(PlacedText{x, y, image.advance, box.height, std::string(utf8)});
  const Raster r = Pixels();
  if (fill.solid) {
    const uint32_t inside = Stored(fill.color);
    const Pixel right = x + image.advance - 1;
    const Pixel top = std::max<Pixel>(y, 0),
                bottom = std::min<Pixel>(y + box.height - 1, height_ - 1);
    if (right >= x) {
      for (Pixel row = top; row <= bottom; ++row) FillSpan(r, row, x, right, inside);
    }
  }
  const uint32_t ink = Stored(font.color);
  for (const CoverageMask& mask : image.layers)
    Blend(r, mask, x + mask.left, y + box.ascent + mask.top, ink);
}

}  // namespace foko
