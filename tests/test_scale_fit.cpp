#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "lesson/scale_fit.h"
#include "scene/redraw.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// Each row: k as the edit holds it, wheel steps, the separator, and the text
// written back into the edit (empty: the edit is left alone).
TEST(ScaleStepText, Table) {
  struct Row {
    const char* name;
    double k;
    int steps;
    char separator;
    const char* want;
  };
  const Row rows[] = {
      {"up from the start value, the half goes up", 10, 1, ',', "13"},
      {"down from the start value", 10, -1, ',', "8"},
      {"two notches at once, each rounded", 10, 2, ',', "16"},
      {"down twice, a decimal comma", 10, -2, ',', "6,4"},
      {"down twice, a decimal point", 10, -2, '.', "6.4"},
      {"a typed value with many digits", 7.3456, 1, ',', "9,2"},
      {"below one", 1, -1, ',', "0,8"},
      {"small", 0.0123, 1, ',', "0,015"},
      {"two digits carry into three", 99, 1, ',', "120"},
      {"an exact half of hundreds", 100, 1, ',', "130"},
      {"negative keeps its sign", -10, 1, ',', "-13"},
      {"tiny: with an exponent", 2e-12, 1, ',', "2,5e-12"},
      {"huge: with an exponent", 1e12, -1, ',', "8e11"},
      {"beyond the largest double", 1.7e308, 1, ',', ""},
      {"zero stays", 0, 1, ',', ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::optional<std::string> text = ScaleStepText(r.k, r.steps, r.separator);
    EXPECT_EQ(text.value_or(""), r.want);
    // What is written reads back as the edit's value.
    if (text) {
      EXPECT_TRUE(TextToFloat(*text, r.separator).has_value());
    }
  }
}

// The program's own construction finds the image; the fitted scale then
// shows object and image inside the area, with the margin to spare.
TEST(FitScale, ObjectAndImageFitTheArea) {
  struct Row {
    const char* name;
    bool diverging, point;
    int distance, h1, h3;  // slider positions, F = 5
    const char* want;
  };
  // The design's area, 841 × 409: 420 pixels from the lens to the side
  // edges, 204 from the axis to the top and bottom; 90 % of that is used.
  const Row rows[] = {
      // A1 = 7.5: images at 15, heights 10 and 20: k = 0.9 · 204 / 20.
      {"object at 1.5 F, converging", false, false, 75, 50, 100, "9,1"},
      // A1 = 4: virtual image at -20, 25 high: 0.9 · 204 / 25 = 7.344.
      {"inside F: the virtual image", false, false, 40, 50, 0, "7,3"},
      // A1 = 50: the object sets the width, 0.9 · 420 / 50 = 7.56.
      {"at 10F: the object far left", false, false, 500, 10, 0, "7,5"},
      // No image: the object alone, 15 high.
      {"at F: object only", false, false, 50, 150, 0, "12"},
      // The image is the object itself: only the height counts.
      {"at the lens", false, false, 0, 200, 0, "9,1"},
      // A1 = 15, image at -3.75: 0.9 · 420 / 15 = 25.2.
      {"diverging lens", true, false, 150, 50, 0, "25"},
      // Point at 7.5, image at 15; the rays meet the lens 5 above.
      {"point object and its image", false, true, 75, 50, 0, "25"},
      // The rays meet the lens 20 below: 0.9 · 204 / 20.
      {"point object, the lower ray sets the height", false, true, 75, 0, 200, "9,1"},
  };
  constexpr int W = 841, H = 409;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SceneControls c;
    c.Edit2 = "1";
    c.TrackBar1 = r.distance;
    c.TrackBar2 = r.h1;
    c.TrackBar3 = r.h3;
    c.SpeedButton2Down = r.diverging;
    c.SpeedButton3Down = !r.point;
    c.SpeedButton4Down = r.point;
    TScene scene;
    RecordingCanvas probe(W, H);
    ASSERT_EQ(SpeedButton1Click(c, ',', scene, DefaultStyles, probe).outcome, RedrawOutcome::Drawn);
    const std::optional<std::string> text = FitScaleText(scene, r.point, W, H, ',');
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, r.want);

    // Drawn at that scale, every object and image line and dot lies within
    // 90 % of the way from the centre to the edges.
    c.Edit2 = *text;
    RecordingCanvas fitted(W, H);
    ASSERT_EQ(SpeedButton1Click(c, ',', scene, DefaultStyles, fitted).outcome,
              RedrawOutcome::Drawn);
    int thick = 0;
    for (const CanvasCall& call : fitted.calls) {
      const bool objectOrImage = (call.kind == CanvasCall::kLine && call.pen.width == 3) ||
                                 call.kind == CanvasCall::kEllipse;
      if (!objectOrImage) continue;
      ++thick;
      for (Pixel x : {call.x1, call.x2}) EXPECT_LE(std::abs(x - scene.X0), 0.9 * 420 + 3);
      for (Pixel y : {call.y1, call.y2}) EXPECT_LE(std::abs(y - scene.Y0), 0.9 * 204 + 3);
    }
    EXPECT_GT(thick, 0);
  }
}

TEST(FitScale, NothingAwayFromTheLensLeavesTheScale) {
  TScene atTheLens;  // object at the lens, no height, no image
  EXPECT_FALSE(FitScale(atTheLens, true, 841, 409).has_value());
  TScene far;
  far.A1 = 10;
  EXPECT_FALSE(FitScale(far, false, 1, 1).has_value());  // no room at all
}

// The two digits as they were found before the program had its own exact
// decimal arithmetic: by the C++ library's formatting and reading of the
// x86-64 long double (no longer used, since not every platform has them).
namespace library {

bool Scientific(long double v, int decimals, int& digits, int& exponent) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals);
  if (res.ec != std::errc()) return false;
  digits = 0;
  const char* p = buf;
  for (; p != res.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
  if (p == res.ptr) return false;
  ++p;
  if (p != res.ptr && *p == '+') ++p;
  return std::from_chars(p, res.ptr, exponent).ec == std::errc();
}

std::string Number(int mantissa, int power) {
  return std::to_string(mantissa) + "e" + std::to_string(power);
}

struct TwoDigits {
  int mantissa = 10, power = 0;
};

std::optional<TwoDigits> Nearest(long double v) {
  TwoDigits t;
  int exponent = 0;
  if (!Scientific(v, 1, t.mantissa, exponent)) return std::nullopt;
  t.power = exponent - 1;
  int three = 0, exponent3 = 0;
  if (Scientific(v, 2, three, exponent3) && three % 10 == 5 &&
      std::strtold(Number(three, exponent3 - 2).c_str(), nullptr) == v) {
    t = {three / 10 + 1, exponent3 - 1};
    if (t.mantissa == 100) t = {10, t.power + 1};
  }
  return t;
}

double DoubleOf(TwoDigits t) {
  return std::strtod(Number(t.mantissa, t.power).c_str(), nullptr);
}

bool Usable(TwoDigits t) {
  const double d = DoubleOf(t);
  return std::isfinite(d) && d >= std::numeric_limits<double>::min();
}

// The mantissa and power, which name the edit's text.
std::optional<std::pair<int, int>> Step(double k, int steps) {
  long double v = std::fabs(static_cast<long double>(k));
  std::optional<TwoDigits> t;
  for (int i = 0; i < std::abs(steps); ++i) {
    t = Nearest(steps > 0 ? v * 1.25L : v / 1.25L);
    if (!t || !Usable(*t)) return std::nullopt;
    v = std::strtold(Number(t->mantissa, t->power).c_str(), nullptr);
  }
  return std::make_pair(t->mantissa, t->power);
}

std::optional<std::pair<int, int>> Down(long double k) {
  std::optional<TwoDigits> t = Nearest(std::min(k, static_cast<long double>(DBL_MAX)));
  if (!t) return std::nullopt;
  if (DoubleOf(*t) > std::min(k, static_cast<long double>(DBL_MAX)))
    if (--t->mantissa < 10) *t = {99, t->power - 1};
  if (!Usable(*t)) return std::nullopt;
  return std::make_pair(t->mantissa, t->power);
}

}  // namespace library

// The edit's text always written with an exponent, so that it names the
// two digits whatever their size.
std::optional<std::pair<int, int>> DigitsOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const double v = std::strtod(text->c_str() + (text->front() == '-'), nullptr);
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 1).ptr;
  *end = 0;
  return std::make_pair((buf[0] - '0') * 10 + (buf[2] - '0'), std::atoi(buf + 4) - 1);
}

// Many scales, the decimal halves and their neighbours among them: the
// program's own rounding gives what the library's gave on the desktop.
TEST(ScaleDigits, SameAsTheLibraryOnTheDesktop) {
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "no x87 long double here";
  EXPECT_EQ(kFitMargin, 0.10L);
  std::mt19937_64 random(2024);
  std::vector<double> ks;
  for (int i = 0; i < 3000; ++i) {
    ks.push_back(std::pow(10.0, std::uniform_real_distribution<double>(-309, 308.3)(random)));
    // A decimal half (x,x5 · 10^n) and the doubles beside it.
    const double half =
        std::strtod(library::Number(100 + static_cast<int>(random() % 900) / 10 * 10 + 5,
                                    static_cast<int>(random() % 40) - 22)
                        .c_str(),
                    nullptr);
    ks.insert(ks.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), half / 1.25,
                         half * 1.25});
  }
  int compared = 0;
  for (const double k : ks) {
    for (const int steps : {1, -1, 2, -3}) {
      const auto want = library::Step(k, steps);
      ASSERT_EQ(DigitsOf(ScaleStepText(k, steps, '.')), want) << std::hexfloat << k << " " << steps;
      ++compared;
    }
    // FitScale's k, here from the object's distance alone.
    TScene s;
    s.A1 = 0.9 * 420 / k;
    const std::optional<Real> fit = FitScale(s, true, 841, 409);
    if (!fit) continue;
    ASSERT_EQ(DigitsOf(FitScaleText(s, true, 841, 409, '.')), library::Down(*fit))
        << std::hexfloat << s.A1;
  }
  EXPECT_EQ(compared, 4 * 6 * 3000);
}

}  // namespace
}  // namespace foko
