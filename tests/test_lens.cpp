#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/construction.h"
#include "scene/primitives.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// One line per canvas call, in order: what the lens picture consists of.
std::vector<std::string> Describe(const RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const auto& call : c.calls) {
    switch (call.kind) {
      case CanvasCall::kClear:
        out.push_back("clear");
        break;
      case CanvasCall::kLine:
        out.push_back("line " + std::to_string(call.x1) + "," + std::to_string(call.y1) + " " +
                      std::to_string(call.x2) + "," + std::to_string(call.y2) + " colour " +
                      std::to_string(call.pen.color));
        break;
      case CanvasCall::kText:
        out.push_back("text " + call.text + " " + std::to_string(call.x1) + "," +
                      std::to_string(call.y1));
        break;
      default:
        out.push_back("other");
    }
  }
  return out;
}

struct LensCase {
  const char* name;
  int width, height;
  double F, K;
  char sign;
  bool centreLabel;
  std::vector<std::string> expected;
};

RecordingCanvas Draw(const LensCase& tc, TScene& s) {
  RecordingCanvas c(tc.width, tc.height);
  s.F = tc.F;
  s.K = tc.K;
  s.LensSign = tc.sign;
  s.X0 = s.Y0 = -1;
  CheckSet checks{};
  checks[Check::PointO] = tc.centreLabel;
  DrawContext ctx{c, s, DefaultStyles, checks};
  RisLinza(ctx);
  return c;
}

const std::vector<std::string> kMarks920 = {
    "clear",
    "line 0,210 920,210 colour 0",
    "line 410,205 410,215 colour 255",
    "text F 407,216",
    "line 360,205 360,215 colour 255",
    "text 2F 355,216",
    "line 510,205 510,215 colour 255",
    "text F 507,216",
    "line 560,205 560,215 colour 255",
    "text 2F 555,216",
};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> kConverging420 = {
    "line 460,40 460,380 colour 128",  "line 450,60 460,40 colour 128",
    "line 460,40 470,60 colour 128",   "line 450,360 460,380 colour 128",
    "line 460,380 470,360 colour 128",
};

TEST(RisLinza, DrawsAxisMarksLabelsAndLens) {
  const LensCase cases[] = {
      {"920x420, converging", 920, 420, 5, 10, '+', false, With(kMarks920, kConverging420)},
      {"921x421 rounds the centre down", 921, 421, 5, 10, '+', false,
       With({"clear", "line 0,210 921,210 colour 0"},
            With(std::vector<std::string>(kMarks920.begin() + 2, kMarks920.end()),
                 {"line 460,40 460,381 colour 128", "line 450,60 460,40 colour 128",
                  "line 460,40 470,60 colour 128", "line 450,361 460,381 colour 128",
                  "line 460,381 470,361 colour 128"}))},
      {"920x420, diverging: heads point inward", 920, 420, 5, 10, '-', false,
       With(kMarks920, {"line 460,40 460,380 colour 128", "line 450,20 460,40 colour 128",
                        "line 460,40 470,20 colour 128", "line 450,400 460,380 colour 128",
                        "line 460,380 470,400 colour 128"})},
      {"centre label \"0\" after the marks", 920, 420, 5, 10, '+', true,
       With(With(kMarks920, {"text 0 457,216"}), kConverging420)},
      {"F x K = 2.5: halves go to even", 920, 420, 0.25, 10, '+', false,
       With({"clear", "line 0,210 920,210 colour 0", "line 458,205 458,215 colour 255",
             "text F 455,216", "line 455,205 455,215 colour 255", "text 2F 450,216",
             "line 462,205 462,215 colour 255", "text F 459,216", "line 465,205 465,215 colour 255",
             "text 2F 460,216"},
            kConverging420)},
      {"marks beyond the area are drawn anyway", 920, 420, 100, 10, '+', false,
       With({"clear", "line 0,210 920,210 colour 0", "line -540,205 -540,215 colour 255",
             "text F -543,216", "line -1540,205 -1540,215 colour 255", "text 2F -1545,216",
             "line 1460,205 1460,215 colour 255", "text F 1457,216",
             "line 2460,205 2460,215 colour 255", "text 2F 2455,216"},
            kConverging420)},
  };
  for (const auto& tc : cases) {
    TScene s;
    const RecordingCanvas c = Draw(tc, s);
    EXPECT_EQ(Describe(c), tc.expected) << tc.name;
    EXPECT_EQ(s.X0, 460) << tc.name;
    EXPECT_EQ(s.Y0, 210) << tc.name;
  }
}

TEST(RisLinza, LeavesTheCanvasReadyForTheConstruction) {
  TScene s;
  RecordingCanvas c(920, 420);
  c.fill = CanvasFill{16711680, true};  // a dot of the previous picture
  c.font = CanvasFont{255, true, 12};   // an error line of the previous picture
  s.F = 5;
  s.K = 10;
  s.LensSign = '+';
  DrawContext ctx{c, s, DefaultStyles};
  RisLinza(ctx);
  EXPECT_EQ(c.fill, CanvasFill{});
  EXPECT_EQ(c.font, CanvasFont{});
  for (const auto& call : c.Of(CanvasCall::kLine)) {
    EXPECT_EQ(call.pen.style, PenStyle::psSolid);
    EXPECT_EQ(call.pen.width, 1);
  }
  for (const auto& call : c.Of(CanvasCall::kText)) EXPECT_FALSE(call.fill.solid);
}

TEST(RisLinza, FollowsTheStyles) {
  StyleSet styles = DefaultStyles;
  styles[AxisStyle] = {0x00FF00, 2, false};
  styles[TickStyle] = {0x123456, 1, false};
  styles[LensStyle] = {0xABCDEF, 4, true};
  TScene s;
  s.F = 5;
  s.K = 10;
  s.LensSign = '+';
  RecordingCanvas c(920, 420);
  DrawContext ctx{c, s, styles};
  RisLinza(ctx);
  const auto lines = c.Of(CanvasCall::kLine);
  ASSERT_EQ(lines.size(), 6u);  // axis and lens; dotted ticks are pixel bands
  EXPECT_EQ(lines[0].pen, (CanvasPen{0x00FF00, 2, PenStyle::psDot}));
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].pen, (CanvasPen{0xABCDEF, 4, PenStyle::psSolid}));
  // Four marks of 2 columns × 11 rows as a checkerboard.
  EXPECT_EQ(c.Of(CanvasCall::kPixel).size(), 4u * 11u);
}

TEST(RisLinza, UnknownLensSignPutsTheWingsAtTheEdges) {
  const LensCase tc{"no sign", 920, 420, 5, 10, '\0', false, {}};
  TScene s;
  const RecordingCanvas c = Draw(tc, s);
  const auto d = Describe(c);
  const std::vector<std::string> tail(d.end() - 4, d.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "line 450,0 460,40 colour 128", "line 460,40 470,0 colour 128",
                      "line 450,420 460,380 colour 128", "line 460,380 470,420 colour 128"}));
}

TEST(RisLinza, ScaleBeyondPixelRangeStopsAfterTheAxis) {
  const LensCase tc{"F x K = 1e301", 920, 420, 1e300, 10, '+', false, {}};
  TScene s;
  RecordingCanvas c(920, 420);
  s.F = tc.F;
  s.K = tc.K;
  DrawContext ctx{c, s, DefaultStyles};
  EXPECT_THROW(RisLinza(ctx), DrawFault);
  EXPECT_EQ(Describe(c), (std::vector<std::string>{"clear", "line 0,210 920,210 colour 0"}));
}

}  // namespace
}  // namespace foko
