// One whole redraw onto the QImage canvas from any state of the main
// window's controls: the handler either draws, reports the wrong field, or
// reports a fault it caught; nothing else escapes, the drawing stays within
// the image, and the next redraw with the start values draws again.
//
// Input, one item a line (missing lines keep the start values):
//   1-3  the texts of the edits "F", "k" and "знак"
//   4    distance, h1 and h3 slider positions, image width and height
//   5    the ten check boxes, '1' for a ticked one
//   6    options: 'd' diverging lens, 'p' point object, ',' comma separator
//   7    styles of a hand-edited settings file: colour, width and solid (0/1)
//        for axis, marks, lens, object, image and rays
#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "render/qimage_canvas.h"
#include "scene/redraw.h"

namespace {

using foko::Canvas;
using foko::Pixel;

// Passes every call on to the QImage canvas and keeps account of the single
// pixels. A dotted vertical line sets its pixels column by column, top down,
// so a new line starts wherever the order goes back.
class CountingCanvas : public Canvas {
 public:
  explicit CountingCanvas(foko::QImageCanvas& inner) : inner_(inner) {}
  int64_t pixelsSet = 0;
  int64_t pixelLines = 0;
  bool outside = false;

  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override {
    Sync();
    inner_.Line(x1, y1, x2, y2);
  }
  void SetPixel(Pixel x, Pixel y, foko::TColor color) override {
    ++pixelsSet;
    if (pixelsSet == 1 || x < lastX_ || (x == lastX_ && y <= lastY_)) ++pixelLines;
    lastX_ = x, lastY_ = y;
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) outside = true;
    inner_.SetPixel(x, y, color);
  }
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override {
    Sync();
    inner_.Ellipse(left, top, right, bottom);
  }
  void Text(Pixel x, Pixel y, std::string_view utf8) override {
    Sync();
    inner_.Text(x, y, utf8);
  }
  void Flush() override { inner_.Flush(); }

 protected:
  void FillWhite() override {
    inner_.Clear();
    Sync();
  }

 private:
  void Sync() {
    inner_.pen = pen;
    inner_.fill = fill;
    inner_.font = font;
  }
  foko::QImageCanvas& inner_;
  Pixel lastX_ = 0, lastY_ = 0;
};

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// The runs of digits in text, each with a '-' right before it kept, as
// numbers limited to ±2^40.
std::vector<int64_t> Numbers(std::string_view text) {
  std::vector<int64_t> out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    const bool negative = i > 0 && text[i - 1] == '-';
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      v = std::min<int64_t>(v * 10 + (text[i] - '0'), int64_t{1} << 40);
    out.push_back(negative ? -v : v);
  }
  return out;
}

int Clamp(int64_t v, int lo, int hi) {
  return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
}

const foko::SceneControls kStart{};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_redraw";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> lines =
      SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto line = [&](size_t i) -> std::string_view {
    return i < lines.size() ? lines[i] : std::string_view();
  };

  foko::SceneControls controls;
  if (lines.size() > 0) controls.Edit1 = std::string(line(0));
  if (lines.size() > 1) controls.Edit2 = std::string(line(1));
  if (lines.size() > 2) controls.Edit3 = std::string(line(2));
  int width = 840, height = 420;
  const std::vector<int64_t> n = Numbers(line(3));
  if (n.size() > 0) controls.TrackBar1 = Clamp(n[0], 0, foko::kDistanceMax);
  if (n.size() > 1) controls.TrackBar2 = Clamp(n[1], 0, foko::kHeightMax);
  if (n.size() > 2) controls.TrackBar3 = Clamp(n[2], 0, foko::kHeightMax);
  if (n.size() > 3) width = Clamp(n[3], 1, 840);
  if (n.size() > 4) height = Clamp(n[4], 1, 420);
  for (size_t i = 0; i < line(4).size() && i < foko::kChecks.size(); ++i)
    controls.checks[foko::kChecks[i]] = line(4)[i] == '1';
  const std::string_view options = line(5);
  controls.SpeedButton2Down = options.find('d') != std::string_view::npos;
  controls.SpeedButton4Down = options.find('p') != std::string_view::npos;
  controls.SpeedButton3Down = !controls.SpeedButton4Down;
  const char separator = options.find(',') != std::string_view::npos ? ',' : '.';
  foko::StyleSet styles = foko::DefaultStyles;
  const std::vector<int64_t> s = Numbers(line(6));
  for (size_t i = 0; i + 2 < s.size() && i / 3 < styles.size(); i += 3) {
    styles[i / 3].Color = static_cast<foko::TColor>(s[i]);
    styles[i / 3].Width = Clamp(s[i + 1], INT32_MIN, INT32_MAX);
    styles[i / 3].Solid = s[i + 2] == 1;
  }

  foko::QImageCanvas image(QSize(width, height));
  CountingCanvas canvas(image);
  foko::TScene scene;
  const foko::RedrawResult result =
      foko::SpeedButton1Click(controls, separator, scene, styles, canvas);

  // Single pixels are only set for dotted vertical lines, inside the image
  // and strictly forward within a line, so however far a line reaches it sets
  // no more single pixels than the image has. A redraw draws a few dozen
  // lines at most, and with a focal length of 0 and dotted styles all of them
  // may be such lines on the same column.
  FUZZ_CHECK(!canvas.outside, "single pixels only inside the image");
  FUZZ_CHECK(canvas.pixelLines <= 64, "no pixel set twice by one line");

  const auto f = foko::TextToFloat(controls.Edit1, separator);
  const auto k = foko::TextToFloat(controls.Edit2, separator);
  const auto digits = foko::TextToInt32(controls.Edit3);
  switch (result.outcome) {
    case foko::RedrawOutcome::InputError:
      FUZZ_CHECK(!f || !k || !digits, "an input error names a field that does not convert");
      FUZZ_CHECK(result.message.find(!f   ? "\"Фокус\""
                                     : !k ? "\"Коэффициент\""
                                          : "\"Знак\"") != std::string::npos,
                 "the message names the first wrong field");
      break;
    case foko::RedrawOutcome::Fault:
      FUZZ_CHECK(f && k && digits, "a fault comes only from converted input");
      FUZZ_CHECK(result.message.find(": проверьте значени") != std::string::npos,
                 "a fault names the edits to check");
      break;
    case foko::RedrawOutcome::Drawn:
      FUZZ_CHECK(f && k && digits, "only converted input is drawn");
      FUZZ_CHECK(scene.F == *f && scene.K == *k && scene.Digits == *digits,
                 "the scene holds the edits' values");
      break;
  }

  // The next redraw with the start values draws on the same canvas.
  const foko::RedrawResult next =
      foko::SpeedButton1Click(kStart, separator, scene, foko::DefaultStyles, canvas);
  FUZZ_CHECK(next.outcome == foko::RedrawOutcome::Drawn, "the start values draw again");
  return 0;
}
