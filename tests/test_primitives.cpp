/*
 * Checks how scene coordinates become pixels and how the drawing primitives reach a canvas. The
 * primitives draw onto a RecordingCanvas, which keeps each call (pixel, line, text, ellipse) with
 * its coordinates, pen, font and fill, so the tests compare calls instead of pictures. MappedScene
 * supplies the scale and origin shared by the mapping, label and dot tests; the line tests pass
 * pixel coordinates directly. The last tests cover the line helpers and CrossLines, including the
 * values they leave when there is no answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "scene/primitives.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// Scale 10 pixels per unit with the origin at pixel (460, 210); x grows rightward and y upward
// from there, so scene (−15, 15) lands at (310, 60).
TScene MappedScene() {
  TScene s;
  s.K = 10;
  s.X0 = 460;
  s.Y0 = 210;
  return s;
}

// Rounding happens after the product, and ties go to the even neighbour: 0.25 · 10 = 2.5 gives 2
// (pixel 462), 7.5 gives 8 (468), −2.5 gives −2 (458).
TEST(Mapping, RoundsProductHalvesToEven) {
  const TScene s = MappedScene();
  EXPECT_EQ(PixelX(s, -15), 310);
  EXPECT_EQ(PixelY(s, 15), 60);
  EXPECT_EQ(PixelX(s, 0.25), 462);  // 2.5 goes to 2
  EXPECT_EQ(PixelX(s, 0.75), 468);  // 7.5 goes to 8
  EXPECT_EQ(PixelX(s, -0.25), 458);
  EXPECT_EQ(R(-2.5), -2);
}

// With K = 1e300 the product 1e10 · K is 1e310, far beyond int64, so the mapping raises DrawFault
// instead of converting out of range. NaN and division by a zero scale raise too. −2^63 is exactly
// the int64 minimum and still converts.
TEST(Mapping, ValuesBeyondInt64AreAFaultNotUndefined) {
  TScene s = MappedScene();
  s.K = 1e300;
  EXPECT_THROW(PixelX(s, 1e10), DrawFault);
  EXPECT_THROW(R(std::numeric_limits<Real>::quiet_NaN()), DrawFault);
  EXPECT_THROW(SceneDiv(460, 0), DrawFault);
  EXPECT_EQ(R(-0x1p63), std::numeric_limits<int64_t>::min());
}

// A kept value is the nearest double to the extended one: halves to even,
// and only beyond half a unit above the largest double an infinity.
TEST(ToDouble, RoundsToTheNearestDouble) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Real v;
    double want;
  };
  // 1 + 2^-53 lies halfway between 1 and 1 + 2^-52 and goes to the even 1; adding 2^-63 tips it
  // up. The largest double's last place is worth 2^971, so 2^969 rounds back down, while 2^970 is
  // an exact half whose even neighbour is infinity.
  const Case cases[] = {
      {"exact", 0.5, 0.5},
      {"a tenth, rounded once", Real{1} / 10, 0.1},
      {"half way between 1 and the next double goes to 1", 1 + Real{0x1p-53}, 1.0},
      {"just above half way goes up", 1 + Real{0x1p-53} + 0x1p-63, 1 + 0x1p-52},
      {"above the largest double, below half a unit: the largest", Real{kMax} + 0x1p969, kMax},
      {"half a unit above the largest double: infinity", Real{kMax} + 0x1p970, kInf},
      {"negative beyond the range", -2 * Real{kMax}, -kInf},
  };
  for (const Case& tc : cases) EXPECT_EQ(ToDouble(tc.v), tc.want) << tc.name;
  EXPECT_TRUE(std::isnan(ToDouble(std::numeric_limits<Real>::quiet_NaN())));
}

// A set drops order and repeats, so a line plotted from either end gives the same result.
std::set<std::pair<Pixel, Pixel>> PixelsOf(const RecordingCanvas& c) {
  std::set<std::pair<Pixel, Pixel>> out;
  for (const auto& call : c.Of(CanvasCall::kPixel)) out.insert({call.x1, call.y1});
  return out;
}

// A non-solid vertical line comes out as single pixels and no line call. Width 3 spans columns 99
// to 102, and only pixels with an even x + y are set, whichever end the line starts from.
TEST(PlotLine, DottedVerticalIsACheckerboardBand) {
  const TLineStyle dotted{255, 3, false};
  const std::set<std::pair<Pixel, Pixel>> expected = {{99, 11},  {99, 13},  {100, 10}, {100, 12},
                                                      {101, 11}, {101, 13}, {102, 10}, {102, 12}};
  RecordingCanvas down(200, 50), up(200, 50);
  PlotLine(down, 100, 10, 100, 13, dotted, PenStyle::psSolid);
  PlotLine(up, 100, 13, 100, 10, dotted, PenStyle::psSolid);
  EXPECT_EQ(PixelsOf(down), expected);
  EXPECT_EQ(PixelsOf(up), expected);
  EXPECT_TRUE(down.Of(CanvasCall::kLine).empty());
}

// The band holds width + 1 columns: one for width 0, two for width 1, and four for the width 3
// above. A negative width draws nothing.
TEST(PlotLine, DottedVerticalColumnsFollowWidth) {
  struct Case {
    const char* name;
    int32_t width;
    std::set<Pixel> columns;
  };
  const Case cases[] = {{"width 1: two columns", 1, {100, 101}},
                        {"width 0: one column", 0, {100}},
                        {"negative width: nothing", -1, {}}};
  for (const auto& tc : cases) {
    RecordingCanvas c(200, 50);
    PlotLine(c, 100, 10, 100, 13, TLineStyle{0, tc.width, false}, PenStyle::psSolid);
    std::set<Pixel> columns;
    for (const auto& p : PixelsOf(c)) columns.insert(p.first);
    EXPECT_EQ(columns, tc.columns) << tc.name;
  }
}

// Both ends lie about 4e12 pixels off a 10-row canvas. Only the visible rows are plotted, so the
// count stays at 10 instead of growing with the line's length.
TEST(PlotLine, HugeDottedVerticalCostsOnlyTheVisiblePixels) {
  RecordingCanvas c(20, 10);
  PlotLine(c, 5, -4'000'000'000'000LL, 5, 4'000'000'000'000LL, TLineStyle{0, 1, false},
           PenStyle::psSolid);
  EXPECT_EQ(c.Of(CanvasCall::kPixel).size(), 10u);  // 2 columns × 10 rows, every other pixel
}

// A solid style takes the pen asked for, while a non-solid style is always drawn dotted. Colour
// and width pass unchanged into the single line call.
TEST(PlotLine, PenPatternFollowsStyleAndArgument) {
  struct Case {
    const char* name;
    bool solid;
    PenStyle requested;
    PenStyle drawn;
  };
  const Case cases[] = {
      {"solid style, solid pen", true, PenStyle::psSolid, PenStyle::psSolid},
      {"solid style drawn dotted", true, PenStyle::psDot, PenStyle::psDot},
      {"dotted style drawn solid stays dotted", false, PenStyle::psSolid, PenStyle::psDot},
  };
  for (const auto& tc : cases) {
    RecordingCanvas c(200, 50);
    PlotLine(c, 0, 0, 50, 20, TLineStyle{32768, 2, tc.solid}, tc.requested);
    const auto lines = c.Of(CanvasCall::kLine);
    ASSERT_EQ(lines.size(), 1u) << tc.name;
    EXPECT_EQ(lines[0].pen, (CanvasPen{32768, 2, tc.drawn})) << tc.name;
  }
}

// 507 = 460 + 5 · 10 − 3 and 216 = 210 + 6. Info lines stand 12 pixels apart starting from the y
// passed in. The 130 of the last line puts its text at 920 − 130 = 790, and y is left at 40 for
// the next caller.
TEST(PlotLabelAndInfoLine, PlaceTextAtPixelOffsets) {
  RecordingCanvas c(920, 420);
  const TScene s = MappedScene();
  PlotLabel(c, s, -3, -6, "F", 5, 0);
  int32_t y = 0;
  PlotInfoLine(c, 100, 4, y, "a");
  PlotInfoLine(c, 100, 4, y, "b");
  PlotInfoLine(c, 130, 0, y, "c");
  const auto texts = c.Of(CanvasCall::kText);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(std::make_pair(texts[0].x1, texts[0].y1), std::make_pair(Pixel{507}, Pixel{216}));
  EXPECT_EQ(texts[1].y1, 0);
  EXPECT_EQ(texts[2].y1, 12);
  EXPECT_EQ(texts[3].y1, 24);
  EXPECT_EQ(texts[3].x1, 790);
  EXPECT_EQ(y, 40);
}

// Width 3 at the origin (460, 210) gives the box (458, 208)–(463, 213). The text drawn afterwards
// records the fill that the dot left behind.
TEST(PlotDot, LeavesTheFillSolidInTheDotsColour) {
  RecordingCanvas c(920, 420);
  const TScene s = MappedScene();
  PlotDot(c, s, TLineStyle{16711680, 3, true}, 0, 0);
  c.Text(0, 0, "after");
  const auto e = c.Of(CanvasCall::kEllipse);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].x1, 458);
  EXPECT_EQ(e[0].y1, 208);
  EXPECT_EQ(e[0].x2, 463);
  EXPECT_EQ(e[0].y2, 213);
  EXPECT_EQ(c.Texts("after")[0].fill, (CanvasFill{16711680, true}));
}

// The arguments after the first are two points of the line. A vertical line has no y at an x, and
// a horizontal one has no x at a y; both give 1000.
TEST(Geometry, LineFunctionsAndSentinel) {
  EXPECT_EQ(LineYAtX(5, 0, 10, 10, 0), 5);
  EXPECT_EQ(LineYAtX(3, 2, 0, 2, 9), 1000);
  EXPECT_EQ(LineXAtY(5, 0, 0, 10, 10), 5);
  EXPECT_EQ(LineXAtY(1, 0, 4, 9, 4), 1000);
}

TEST(Geometry, CrossLinesFindsTheImage) {
  struct Case {
    const char* name;
    double x2;
    bool ok;
    double x, y;
  };
  const Case cases[] = {{"converging F = 5, object at 15", 5, true, 7.5, -7.5},
                        {"diverging F = 5, object at 15", -5, true, -3.75, 3.75}};
  for (const auto& tc : cases) {
    double x = 1, y = 1;
    EXPECT_EQ(CrossLines(x, y, 0, 15, tc.x2, 0, -15, 15, 0, 0), tc.ok) << tc.name;
    EXPECT_EQ(x, tc.x) << tc.name;
    EXPECT_EQ(y, tc.y) << tc.name;
  }
  double x = 1, y = 1;
  EXPECT_FALSE(CrossLines(x, y, 0, 15, 0, 0, -15, 15, 0, 0));  // line 1 vertical
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  x = y = 1;
  EXPECT_FALSE(CrossLines(x, y, 0, 15, 5, 0, -5, 15, 0, 0));  // parallel
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace foko
