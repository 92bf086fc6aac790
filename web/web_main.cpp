// The WebAssembly module's face to the page: plain C functions on numbers
// and pointers into the module's memory (no binding library: the page needs
// a handful of calls, and each kilobyte counts on a school's slow network),
// and the texts, which the page lays out with its web font and hands over as
// coverage masks, kept here per font and text.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "raster/magnified_canvas.h"
#include "raster/text_renderer.h"
#include "scene/controls.h"
#include "web/student_page.h"
#include "web/web_lesson.h"

// What the page gives as Module.fokoText (see web/page/text.js): a font's
// box, a character's advance, and a text laid out, its mask then copied
// into the module's memory. Fonts are given as bold (0, 1) and pixels
// (fractional at a magnification).
// clang-format off
EM_JS(int, fk_js_has_text, (), { return Module['fokoText'] ? 1 : 0; });
EM_JS(void, fk_js_font_box, (int bold, double pixels, int32_t* out), {
  const box = Module['fokoText'].box(bold !== 0, pixels);
  HEAP32[out >> 2] = box.ascent;
  HEAP32[(out >> 2) + 1] = box.height;
});
EM_JS(int, fk_js_char_advance, (int bold, double pixels, int code), {
  return Module['fokoText'].advance(bold !== 0, pixels, String.fromCodePoint(code));
});
// Lays the text out and keeps its mask for fk_js_take_mask; out: advance,
// left, top, width, height.
EM_JS(void, fk_js_lay_out, (int bold, double pixels, const char* text, int length, int32_t* out), {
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

// Texts laid out by the page, each font, size and text asked for once. The
// kept masks are dropped all at once when they pass a limit: values change
// as the sliders move, and each new value is a new text. Sizes are the
// drawing font's pixels times the magnification, in 64ths of a pixel.
class PageText : public ScaledText {
 public:
  void SetScale(double scale) override { scale_ = scale; }

  FontBox Box(const CanvasFont& f) override {
    const auto key = std::make_pair(f.bold, Size(f));
    auto it = boxes_.find(key);
    if (it == boxes_.end()) {
      int32_t out[2] = {0, 0};
      fk_js_font_box(f.bold, Pixels(f), out);
      it = boxes_.emplace(key, FontBox{out[0], out[1]}).first;
    }
    return it->second;
  }

  int CharAdvance(const CanvasFont& f, char32_t c) override {
    const auto key = std::make_tuple(f.bold, Size(f), c);
    auto it = advances_.find(key);
    if (it == advances_.end())
      it = advances_.emplace(key, fk_js_char_advance(f.bold, Pixels(f), static_cast<int>(c))).first;
    return it->second;
  }

  const TextImage& Image(const CanvasFont& f, std::string_view utf8) override {
    std::string key = (f.bold ? "b" : "r") + std::to_string(Size(f)) + ":";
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

  double Pixels(const CanvasFont& f) const { return Size(f) / 64.0; }
  int Size(const CanvasFont& f) const {
    return static_cast<int>(std::lround(std::min(FontPixels(f, scale_), 4096.0) * 64));
  }

  double scale_ = 1;
  std::map<std::pair<bool, int>, FontBox> boxes_;
  std::map<std::tuple<bool, int, char32_t>, int> advances_;
  std::unordered_map<std::string, TextImage> images_;
  size_t bytes_ = 0;
};

PageText& Text() {
  static PageText text;
  return text;
}

WebLesson& Lesson() {
  static WebLesson lesson(fk_js_has_text() ? &Text() : nullptr);
  return lesson;
}

// Strings handed to the page stay here until the next call of their kind.
const char* Kept(int slot, std::string text) {
  static std::string kept[6];
  kept[slot] = std::move(text);
  return kept[slot].c_str();
}

// The students' page of a class session: one task at a time.
StudentPage& Student() {
  static StudentPage page(fk_js_has_text() ? &Text() : nullptr);
  return page;
}

const DevicePicture& Which(int which) {
  if (which == 2) return Student().Picture();
  return which == 1 ? Lesson().Graphs() : Lesson().Picture();
}

int DeviceRatioOk(double r) {
  return r > 0 && std::isfinite(r);
}

}  // namespace
}  // namespace foko

extern "C" {

// The controls, as the page's inputs hold them: edit 1 … 3 (UTF-8), slider
// 1 … 3, check box 1 … 10, the lens and the object buttons.
EMSCRIPTEN_KEEPALIVE void fk_set_edit(int edit, const char* text) {
  foko::Lesson().SetEdit(edit, text ? text : "");
}
EMSCRIPTEN_KEEPALIVE void fk_set_slider(int slider, int position) {
  foko::Lesson().SetSlider(slider, position);
}
EMSCRIPTEN_KEEPALIVE void fk_set_check(int box, int on) {
  foko::Lesson().SetCheck(box, on != 0);
}
EMSCRIPTEN_KEEPALIVE void fk_set_lens(int diverging) {
  foko::Lesson().SetLens(diverging != 0);
}
EMSCRIPTEN_KEEPALIVE void fk_set_object(int point) {
  foko::Lesson().SetObject(point != 0);
}
EMSCRIPTEN_KEEPALIVE void fk_set_zoom(int percent) {
  foko::Lesson().SetZoom(percent);
}
EMSCRIPTEN_KEEPALIVE void fk_set_formula(int shown) {
  foko::Lesson().ShowFormula(shown != 0);
}
// The seed of the next series of tasks, in two halves.
EMSCRIPTEN_KEEPALIVE void fk_set_task_seed(uint32_t high, uint32_t low) {
  foko::Lesson().SetTaskSeed(uint64_t{high} << 32 | low);
}

// Whether the page has a keyboard (a task's lines name keys or buttons).
EMSCRIPTEN_KEEPALIVE void fk_set_keyboard(int keyboard) {
  foko::Lesson().SetKeyboard(keyboard != 0);
}

// A key or a menu entry by its name (web_lesson.cpp); 1 when it did
// something.
EMSCRIPTEN_KEEPALIVE int fk_action(const char* name) {
  return foko::Lesson().Do(name ? name : "") ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int fk_wheel(int steps) {
  return foko::Lesson().WheelScale(steps) ? 1 : 0;
}

// The pointer on the picture, in CSS pixels.
EMSCRIPTEN_KEEPALIVE int fk_pointer_down(double x, double y) {
  return foko::Lesson().PointerDown(x, y) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int fk_pointer_move(double x, double y) {
  return foko::Lesson().PointerMove(x, y) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void fk_pointer_up() {
  foko::Lesson().PointerUp();
}
EMSCRIPTEN_KEEPALIVE int fk_can_grab(double x, double y) {
  return foko::Lesson().CanGrab(x, y) ? 1 : 0;
}

// Draws the picture for its element of cssWidth × cssHeight CSS pixels,
// deviceWidth × deviceHeight device pixels, and returns its outcome: 0
// drawn, 1 an input error, 2 a fault (the red line is in the picture).
EMSCRIPTEN_KEEPALIVE int fk_redraw(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight,
                                   double ratio) {
  return static_cast<int>(foko::Lesson()
                              .Redraw(cssWidth, cssHeight, deviceWidth, deviceHeight,
                                      foko::DeviceRatioOk(ratio) ? ratio : 1)
                              .outcome);
}
// The last picture (which 0), the graphs (which 1) or the student's task
// (which 2): RGBA pixels, their
// size, and the rectangles the last redraw may have changed (x, y, width,
// height each).
EMSCRIPTEN_KEEPALIVE const uint8_t* fk_pixels(int which) {
  return foko::Which(which).Pixels();
}
EMSCRIPTEN_KEEPALIVE int fk_width(int which) {
  return foko::Which(which).Width();
}
EMSCRIPTEN_KEEPALIVE int fk_height(int which) {
  return foko::Which(which).Height();
}
EMSCRIPTEN_KEEPALIVE int fk_change_count(int which) {
  return static_cast<int>(foko::Which(which).Changes().size() / 4);
}
EMSCRIPTEN_KEEPALIVE const int32_t* fk_changes(int which) {
  return foko::Which(which).Changes().data();
}

// The graphs (F9) for their element, and a press on them.
EMSCRIPTEN_KEEPALIVE void fk_redraw_graphs(int cssWidth, int cssHeight, int deviceWidth,
                                           int deviceHeight, double ratio) {
  foko::Lesson().RedrawGraphs(cssWidth, cssHeight, deviceWidth, deviceHeight,
                              foko::DeviceRatioOk(ratio) ? ratio : 1);
}
EMSCRIPTEN_KEEPALIVE int fk_graph_pick(double x, double y) {
  return foko::Lesson().GraphPick(x, y) ? 1 : 0;
}

// Everything the page shows besides the pictures, as JSON (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* fk_state() {
  return foko::Kept(0, foko::Lesson().StateJson());
}
// The scene file's text, and a file opened: "" or the message why not.
EMSCRIPTEN_KEEPALIVE const char* fk_scene_text() {
  return foko::Kept(1, foko::Lesson().SceneFileText());
}
EMSCRIPTEN_KEEPALIVE const char* fk_open_scene(const char* name, const uint8_t* bytes, int length) {
  return foko::Kept(
      2, foko::Lesson().OpenScene(name ? name : "",
                                  std::string_view(reinterpret_cast<const char*>(bytes),
                                                   static_cast<size_t>(std::max(length, 0)))));
}
// The picture as SVG.
EMSCRIPTEN_KEEPALIVE const char* fk_svg() {
  return foko::Kept(3, foko::Lesson().Svg());
}

// The styles: the text of «Настройки программы.ini» as kept in the
// browser (the messages about it back), the text of the styles in force,
// and one element's style (0 … 5) read and set, for the dialog.
EMSCRIPTEN_KEEPALIVE const char* fk_set_styles_text(const char* ini) {
  return foko::Kept(4, foko::Lesson().SetStylesText(ini ? ini : ""));
}
EMSCRIPTEN_KEEPALIVE const char* fk_styles_text() {
  return foko::Kept(5, foko::Lesson().StylesText());
}
// out: colour (0xBBGGRR), width, solid (1) or dotted (0); of the built-in
// styles when builtIn.
EMSCRIPTEN_KEEPALIVE void fk_style(int element, int builtIn, int32_t* out) {
  if (element < 0 || element >= static_cast<int>(foko::kStyleCount)) return;
  const foko::StyleSet& set = builtIn ? foko::DefaultStyles : foko::Lesson().Styles();
  const foko::TLineStyle& s = set[static_cast<size_t>(element)];
  out[0] = static_cast<int32_t>(s.Color);
  out[1] = s.Width;
  out[2] = s.Solid ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void fk_set_style(int element, int32_t color, int32_t width, int solid) {
  if (element < 0 || element >= static_cast<int>(foko::kStyleCount)) return;
  foko::StyleSet set = foko::Lesson().Styles();
  set[static_cast<size_t>(element)] = {static_cast<foko::TColor>(color) & 0xFFFFFF, width,
                                       solid != 0};
  foko::Lesson().SetStyles(set);
}

// The texts of the last picture: how many, and text i's box (x, y, width,
// height into box, device pixels) and characters (UTF-8).
EMSCRIPTEN_KEEPALIVE int fk_text_count() {
  return static_cast<int>(foko::Lesson().Picture().Drawn().Texts().size());
}
EMSCRIPTEN_KEEPALIVE const char* fk_text(int i, int32_t* box) {
  const auto& texts = foko::Lesson().Picture().Drawn().Texts();
  if (i < 0 || static_cast<size_t>(i) >= texts.size()) return "";
  const foko::PlacedText& t = texts[static_cast<size_t>(i)];
  box[0] = static_cast<int32_t>(t.x);
  box[1] = static_cast<int32_t>(t.y);
  box[2] = t.width;
  box[3] = t.height;
  return t.utf8.c_str();
}

// The students' page of a class session (web/student_page.h). The task
// as the session sends it: the lens and object buttons, the three edits
// (UTF-8), the sliders, the ten check boxes as bits (box 1 the lowest) and
// the area it was chosen for.
EMSCRIPTEN_KEEPALIVE void fk_student_task(int diverging, int point, const char* edit1,
                                          const char* edit2, const char* edit3, int slider1,
                                          int slider2, int slider3, int checks, int areaWidth,
                                          int areaHeight) {
  foko::SceneControls c;
  c.SpeedButton2Down = diverging != 0;
  c.SpeedButton3Down = point == 0;
  c.SpeedButton4Down = point != 0;
  c.Edit1 = edit1 ? edit1 : "";
  c.Edit2 = edit2 ? edit2 : "";
  c.Edit3 = edit3 ? edit3 : "";
  c.TrackBar1 = std::clamp(slider1, 0, foko::kDistanceMax);
  c.TrackBar2 = std::clamp(slider2, 0, foko::kHeightMax);
  c.TrackBar3 = std::clamp(slider3, 0, foko::kHeightMax);
  for (size_t i = 0; i < foko::kChecks.size(); ++i)
    c.checks[foko::kChecks[i]] = ((checks >> i) & 1) != 0;
  foko::Student().SetTask(c, areaWidth, areaHeight);
}
EMSCRIPTEN_KEEPALIVE void fk_student_clear() {
  foko::Student().ClearTask();
}
// The student's own tap (has 1, scene units), or none.
EMSCRIPTEN_KEEPALIVE void fk_student_mark(int has, double x, double y) {
  foko::Student().SetMark(has && std::isfinite(x) && std::isfinite(y)
                              ? std::optional(foko::ScenePoint{x, y})
                              : std::nullopt);
}
EMSCRIPTEN_KEEPALIVE void fk_student_reveal(int revealed, int right) {
  foko::Student().SetRevealed(revealed != 0, right != 0);
}
EMSCRIPTEN_KEEPALIVE int fk_student_redraw(int cssWidth, int cssHeight, int deviceWidth,
                                           int deviceHeight, double ratio) {
  return static_cast<int>(foko::Student()
                              .Redraw(cssWidth, cssHeight, deviceWidth, deviceHeight,
                                      foko::DeviceRatioOk(ratio) ? ratio : 1)
                              .outcome);
}
// The scene point under a CSS pixel of the task's picture into out (x, y);
// 0 when there is no task drawn.
EMSCRIPTEN_KEEPALIVE int fk_student_scene_at(double x, double y, double* out) {
  const std::optional<foko::ScenePoint> p = foko::Student().SceneAt(x, y);
  if (!p) return 0;
  out[0] = p->x;
  out[1] = p->y;
  return 1;
}

}  // extern "C"
