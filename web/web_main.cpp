// The WebAssembly module's face to the page: plain C functions on numbers
// and pointers into the module's memory (no binding library: the page needs
// a handful of calls, and each kilobyte counts on a school's slow network),
// and the texts, which the page lays out with its web font and hands over as
// coverage masks, kept here per font and text.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "raster/text_renderer.h"
#include "scene/controls.h"
#include "web/web_picture.h"

// What the page gives as Module.fokoText (see web/page/text.js): a font's
// box, a character's advance, and a text laid out, its mask then copied
// into the module's memory. Fonts are given as bold (0, 1) and pixels.
// clang-format off
EM_JS(int, fk_js_has_text, (), { return Module['fokoText'] ? 1 : 0; });
EM_JS(void, fk_js_font_box, (int bold, int pixels, int32_t* out), {
  const box = Module['fokoText'].box(bold !== 0, pixels);
  HEAP32[out >> 2] = box.ascent;
  HEAP32[(out >> 2) + 1] = box.height;
});
EM_JS(int, fk_js_char_advance, (int bold, int pixels, int code), {
  return Module['fokoText'].advance(bold !== 0, pixels, String.fromCodePoint(code));
});
// Lays the text out and keeps its mask for fk_js_take_mask; out: advance,
// left, top, width, height.
EM_JS(void, fk_js_lay_out, (int bold, int pixels, const char* text, int length, int32_t* out), {
  const s = UTF8ToString(text, length);
  const m = Module['fokoText'].layOut(bold !== 0, pixels, s);
  Module['fokoMask'] = m.coverage;
  const i = out >> 2;
  HEAP32[i] = m.advance;
  HEAP32[i + 1] = m.left;
  HEAP32[i + 2] = m.top;
  HEAP32[i + 3] = m.width;
  HEAP32[i + 4] = m.height;
});
EM_JS(void, fk_js_take_mask, (uint8_t* into), {
  HEAPU8.set(Module['fokoMask'], into);
  Module['fokoMask'] = null;
});
// clang-format on

namespace foko {
namespace {

// The drawing font's pixels for its points, as on the desktop (96 dots per
// inch).
int Pixels(const CanvasFont& f) {
  return std::max(1, static_cast<int>(std::lround(f.pointSize * 96.0 / 72.0)));
}

// Texts laid out by the page, each font and text asked for once. The kept
// masks are dropped all at once when they pass a limit: values change as
// the sliders move, and each new value is a new text.
class PageText : public TextRenderer {
 public:
  FontBox Box(const CanvasFont& f) override {
    const auto key = std::make_pair(f.bold, Pixels(f));
    auto it = boxes_.find(key);
    if (it == boxes_.end()) {
      int32_t out[2] = {0, 0};
      fk_js_font_box(f.bold, key.second, out);
      it = boxes_.emplace(key, FontBox{out[0], out[1]}).first;
    }
    return it->second;
  }

  int CharAdvance(const CanvasFont& f, char32_t c) override {
    const auto key = std::make_tuple(f.bold, Pixels(f), c);
    auto it = advances_.find(key);
    if (it == advances_.end())
      it = advances_.emplace(key, fk_js_char_advance(f.bold, Pixels(f), static_cast<int>(c))).first;
    return it->second;
  }

  const TextImage& Image(const CanvasFont& f, std::string_view utf8) override {
    std::string key = (f.bold ? "b" : "r") + std::to_string(Pixels(f)) + ":";
    key += utf8;
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    if (images_.size() >= kMaxTexts || bytes_ >= kMaxBytes) {
      images_.clear();
      bytes_ = 0;
    }
    int32_t out[5] = {0, 0, 0, 0, 0};
    fk_js_lay_out(f.bold, Pixels(f), utf8.data(), static_cast<int>(utf8.size()), out);
    TextImage image;
    image.advance = out[0];
    CoverageMask mask;
    mask.left = out[1], mask.top = out[2];
    mask.width = std::max(out[3], 0), mask.height = std::max(out[4], 0);
    mask.coverage.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
    if (!mask.coverage.empty()) fk_js_take_mask(mask.coverage.data());
    bytes_ += mask.coverage.size() + key.size();
    image.layers.push_back(std::move(mask));
    return images_.emplace(std::move(key), std::move(image)).first->second;
  }

 private:
  static constexpr size_t kMaxTexts = 4096;
  static constexpr size_t kMaxBytes = size_t{16} << 20;

  std::map<std::pair<bool, int>, FontBox> boxes_;
  std::map<std::tuple<bool, int, char32_t>, int> advances_;
  std::unordered_map<std::string, TextImage> images_;
  size_t bytes_ = 0;
};

PageText& Text() {
  static PageText text;
  return text;
}

WebPicture& Picture() {
  static WebPicture picture(fk_js_has_text() ? &Text() : nullptr);
  return picture;
}

}  // namespace
}  // namespace foko

extern "C" {

// Draws the scene the controls hold into a width × height picture and
// returns its outcome: 0 drawn, 1 an input error, 2 a fault (the red line
// is in the picture). The edits are UTF-8; checks has bit i − 1 set for a
// ticked CheckBox i.
EMSCRIPTEN_KEEPALIVE int fk_redraw(int width, int height, const char* edit1, const char* edit2,
                                   const char* edit3, int trackBar1, int trackBar2, int trackBar3,
                                   int diverging, int pointObject, int checks) {
  foko::SceneControls c;
  c.Edit1 = edit1;
  c.Edit2 = edit2;
  c.Edit3 = edit3;
  c.TrackBar1 = trackBar1;
  c.TrackBar2 = trackBar2;
  c.TrackBar3 = trackBar3;
  c.SpeedButton2Down = diverging != 0;
  c.SpeedButton3Down = pointObject == 0;
  c.SpeedButton4Down = pointObject != 0;
  for (const foko::Check box : foko::kChecks)
    c.checks[box] = ((checks >> foko::CheckSet::Index(box)) & 1) != 0;
  return static_cast<int>(foko::Picture().Redraw(c, width, height).outcome);
}

// The picture of the last redraw: Width × Height RGBA pixels.
EMSCRIPTEN_KEEPALIVE const uint8_t* fk_pixels() {
  return foko::Picture().Pixels();
}
EMSCRIPTEN_KEEPALIVE int fk_width() {
  return foko::Picture().Width();
}
EMSCRIPTEN_KEEPALIVE int fk_height() {
  return foko::Picture().Height();
}
// The red line of the last redraw (UTF-8), empty when it was drawn.
EMSCRIPTEN_KEEPALIVE const char* fk_message() {
  return foko::Picture().Result().message.c_str();
}

// The rectangles the last redraw may have changed: how many, and where
// (x, y, width, height each).
EMSCRIPTEN_KEEPALIVE int fk_change_count() {
  return static_cast<int>(foko::Picture().Changes().size() / 4);
}
EMSCRIPTEN_KEEPALIVE const int32_t* fk_changes() {
  return foko::Picture().Changes().data();
}

// The texts of the last picture: how many, and text i's box (x, y, width,
// height into box) and characters (UTF-8).
EMSCRIPTEN_KEEPALIVE int fk_text_count() {
  return static_cast<int>(foko::Picture().Texts().size());
}
EMSCRIPTEN_KEEPALIVE const char* fk_text(int i, int32_t* box) {
  const auto& texts = foko::Picture().Texts();
  if (i < 0 || static_cast<size_t>(i) >= texts.size()) return "";
  const foko::PlacedText& t = texts[static_cast<size_t>(i)];
  box[0] = static_cast<int32_t>(t.x);
  box[1] = static_cast<int32_t>(t.y);
  box[2] = t.width;
  box[3] = t.height;
  return t.utf8.c_str();
}

}  // extern "C"
