// One whole redraw from any state of the main window's controls: the handler
// either draws, reports the wrong field, or reports a fault it caught;
// nothing else escapes, the drawing stays within the picture, and the next
// redraw with the start values draws again.
//
// The construction runs at the picture size the input asks for (up to the
// window's 840 × 420) onto a canvas that checks every call and paints
// nothing; the same redraw is then painted for real onto a QImageCanvas of
// at most kRasterWidth × kRasterHeight, so that the raster code meets every
// kind of line, band, dot and text while an input costs well under a
// millisecond (a night's run passes a million inputs).
//
// Input, one item a line (missing lines keep the start values):
//   1-3  the texts of the edits "F", "k" and "знак"
//   4    distance, h1 and h3 slider positions, picture width and height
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

// The raster picture's largest size: small enough that painting costs less
// than the construction, large enough for every kind of clipping.
constexpr int kRasterWidth = 96, kRasterHeight = 48;

// Checks every drawing call of a redraw and paints nothing: single pixels
// and checkerboard bands inside the picture, and few of them.
class CheckingCanvas : public Canvas {
 public:
  CheckingCanvas(int width, int height) : width_(width), height_(height) {}
  int64_t bands = 0;
  bool outside = false;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Line(Pixel, Pixel, Pixel, Pixel) override {}
  void SetPixel(Pixel x, Pixel y, foko::TColor) override {
    if (!Inside(x, y)) outside = true;
  }
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, foko::TColor) override {
    ++bands;
    if (left > right || top > bottom || !Inside(left, top) || !Inside(right, bottom))
      outside = true;
  }
  void Ellipse(Pixel, Pixel, Pixel, Pixel) override {}
  void Text(Pixel, Pixel, std::string_view) override {}

 protected:
  void FillWhite() override {}

 private:
  bool Inside(Pixel x, Pixel y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  int width_, height_;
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

  CheckingCanvas canvas(width, height);
  foko::TScene scene;
  const foko::RedrawResult result =
      foko::SpeedButton1Click(controls, separator, scene, styles, canvas);

  // Single pixels and checkerboard bands (dotted vertical lines) stay inside
  // the picture. A redraw draws a few dozen lines at most, and with a focal
  // length of 0 and dotted styles all of them may be bands.
  FUZZ_CHECK(!canvas.outside, "single pixels and bands only inside the picture");
  FUZZ_CHECK(canvas.bands <= 64, "a few dozen bands at most");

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

  // The same redraw painted for real on a small picture, whose size comes
  // from the input's; then the start values draw again on the same canvas.
  foko::QImageCanvas image(QSize(1 + (width - 1) % kRasterWidth, 1 + (height - 1) % kRasterHeight));
  foko::TScene small;
  foko::SpeedButton1Click(controls, separator, small, styles, image);
  const foko::RedrawResult next =
      foko::SpeedButton1Click(kStart, separator, small, foko::DefaultStyles, image);
  FUZZ_CHECK(next.outcome == foko::RedrawOutcome::Drawn, "the start values draw again");
  image.Flush();
  return 0;
}
