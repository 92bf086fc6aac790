#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "app/layout.h"

namespace foko {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double v;
    int64_t want;
  };
  const Case cases[] = {{2.5, 2},
                        {3.5, 4},
                        {-2.5, -2},
                        {102.5, 102},
                        {307.5, 308},
                        {2.4, 2},
                        {2.6, 3},
                        {-2.6, -3},
                        {0.0, 0},
                        {-0.5, 0},
                        {1e300, 4611686018427387904},
                        {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.want) << c.v;
}

// The worked example: a client area of 1000 × 500.
TEST(FormResize, ClientArea1000x500) {
  const MainLayout l = FormResize(1000, 500);
  EXPECT_EQ(l.Label1, (LayoutRect{80, 0, 920, 420}));
  EXPECT_EQ(l.TrackBar1, (LayoutRect{208, 425, 792, 30}));
  EXPECT_EQ(l.TrackBar2, (LayoutRect{0, 0, 30, 432}));
  EXPECT_EQ(l.TrackBar3, (LayoutRect{32, 0, 30, 432}));

  const std::array<int, 11> distanceLefts = {216, 290, 367, 444, 521, 598, 675, 752, 829, 906, 979};
  for (size_t i = 0; i < distanceLefts.size(); ++i)
    EXPECT_EQ(l.DistanceRuler[i], (LayoutPoint{distanceLefts[i], 455})) << "label " << i;

  const std::array<int, 5> heightTops = {4, 106, 209, 312, 414};
  for (size_t i = 0; i < heightTops.size(); ++i)
    EXPECT_EQ(l.HeightRuler[i], (LayoutPoint{62, heightTops[i]})) << "label " << i;
}

// With the design heights every bottom row keeps its distance from the
// client area's lower edge, and the right column from its right edge.
TEST(FormResize, RowsFollowTheLowerAndRightEdges) {
  struct Size {
    const char* name;
    int cw, ch;
  };
  const Size sizes[] = {{"minimum 920 x 500", 920, 500},
                        {"example 1000 x 500", 1000, 500},
                        {"design 953 x 524", 953, 524},
                        {"large 1600 x 1000", 1600, 1000}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.name);
    const MainLayout l = FormResize(s.cw, s.ch);
    EXPECT_EQ(l.SpeedButton1, (LayoutRect{8, s.ch - 66, 97, 25}));
    EXPECT_EQ(l.SpeedButton2, (LayoutRect{104, s.ch - 66, 97, 25}));
    EXPECT_EQ(l.SpeedButton3, (LayoutRect{8, s.ch - 38, 97, 22}));
    EXPECT_EQ(l.SpeedButton4, (LayoutRect{104, s.ch - 38, 97, 22}));
    EXPECT_EQ(l.TrackBar1, (LayoutRect{208, s.ch - 75, s.cw - 208, 30}));
    EXPECT_EQ(l.Edit1, (LayoutRect{230, s.ch - 29, 49, 21}));
    EXPECT_EQ(l.Edit2, (LayoutRect{308, s.ch - 29, 49, 21}));
    EXPECT_EQ(l.Edit3, (LayoutRect{404, s.ch - 29, 49, 21}));
    EXPECT_EQ(l.Label2, (LayoutRect{208, s.ch - 27, 189, 13}));
    EXPECT_EQ(l.Button1, (LayoutRect{s.cw - 169, s.ch - 29, 161, 25}));
    const int lefts[5] = {464, 512, 560, 608, 656};
    for (size_t i = 0; i < 10; ++i) {
      const LayoutRect want{lefts[i % 5], i < 5 ? s.ch - 33 : s.ch - 18, i == 9 ? 65 : 49, 17};
      EXPECT_EQ(l.CheckBox[kChecks[i]], want) << "CheckBox" << i + 1;
    }
    EXPECT_EQ(l.Label1, (LayoutRect{80, 0, s.cw - 80, s.ch - 80}));
    EXPECT_EQ(l.TrackBar2.height, s.ch - 68);
    EXPECT_EQ(l.TrackBar3.height, s.ch - 68);
    for (const LayoutPoint& p : l.DistanceRuler) EXPECT_EQ(p.top, s.ch - 45);
    EXPECT_EQ(l.HeightRuler[0].top, 4);
  }
}

TEST(FormResize, MinimumSizeRulers) {
  // S = (712 − 22) / 10 = 69; T = (432 − 22) / 4 = 102.5.
  const MainLayout l = FormResize(920, 500);
  const std::array<int, 11> distanceLefts = {216, 282, 351, 420, 489, 558, 627, 696, 765, 834, 899};
  for (size_t i = 0; i < distanceLefts.size(); ++i)
    EXPECT_EQ(l.DistanceRuler[i].left, distanceLefts[i]) << "label " << i;
  EXPECT_EQ(l.HeightRuler[4].top, 414);
}

// Halves of the ruler steps round to even, and i × S is formed from the
// kept S at extended precision: at a client width of 921, S = 69.1 is kept
// as 69.099999999999994…, so 5 × S lies a hair below 345.5.
TEST(FormResize, RulerLabelsOnAHalf) {
  struct Case {
    const char* name;
    int clientWidth;
    size_t label;
    int left;
  };
  const Case cases[] = {
      {"S = 77.5: label 1 at R(77.5) = 78", 1005, 1, 208 + 5 + 78},
      {"S = 77.5: label 3 at R(232.5) = 232", 1005, 3, 208 + 5 + 232},
      {"S = 77.5: label 10 at R(775)", 1005, 10, 208 + 1 + 775},
      {"S = 69.1: label 5 below the half", 921, 5, 208 + 5 + 345},
  };
  for (const Case& tc : cases)
    EXPECT_EQ(FormResize(tc.clientWidth, 500).DistanceRuler[tc.label].left, tc.left) << tc.name;
}

// Every ruler label at every width and height a screen gives, against the
// rule written out in long double: S and T kept as doubles, then R(i × S).
TEST(FormResize, RulersMatchTheLongDoubleReference) {
  using L = long double;
  for (int cw = 920; cw <= 3840; ++cw) {
    const L s = static_cast<double>((L(cw - 208) - 22) / (L(500) / 50));
    const MainLayout l = FormResize(cw, 500);
    for (int i = 1; i <= 10; ++i) {
      const long long want = std::llrint(i * s) + 208 + (i == 10 ? 1 : 5);
      ASSERT_EQ(l.DistanceRuler[static_cast<size_t>(i)].left, want)
          << "client width " << cw << ", label " << i;
    }
  }
  for (int ch = 500; ch <= 2160; ++ch) {
    const L t = static_cast<double>((L(ch - 68) - 22) / (L(200) / 50));
    const MainLayout l = FormResize(920, ch);
    for (int i = 0; i <= 4; ++i)
      ASSERT_EQ(l.HeightRuler[static_cast<size_t>(i)].top, std::llrint(i * t) + 4)
          << "client height " << ch << ", label " << i;
  }
}

TEST(FormResize, TinyAndHugeClientAreasStayInRange) {
  const MainLayout tiny = FormResize(10, 10);
  EXPECT_EQ(tiny.Label1.width, 0);
  EXPECT_EQ(tiny.Label1.height, 0);
  EXPECT_EQ(tiny.TrackBar1.width, 0);
  EXPECT_EQ(tiny.TrackBar2.height, 0);

  const int big = std::numeric_limits<int>::max();
  const MainLayout huge = FormResize(big, big);
  EXPECT_EQ(huge.Label1.width, big - 80);
  EXPECT_EQ(huge.DistanceRuler[10].left, big - 21);
  EXPECT_GT(huge.HeightRuler[4].top, 0);

  // Rows above the lower edge saturate instead of wrapping round.
  const int small = std::numeric_limits<int>::min();
  const MainLayout negative = FormResize(small, small);
  EXPECT_EQ(negative.Label2.top, small);
  EXPECT_EQ(negative.SpeedButton1.top, small);
  EXPECT_EQ(negative.DistanceRuler[0].top, small + 30);  // below a saturated slider
}

TEST(DesignLayout, PlacesOfTheDesign) {
  const MainLayout d = DesignLayout();
  EXPECT_EQ(d.Label1, (LayoutRect{80, 0, 841, 409}));
  EXPECT_EQ(d.Label2, (LayoutRect{208, 456, 189, 13}));
  EXPECT_EQ(d.TrackBar1, (LayoutRect{208, 416, 721, 30}));
  EXPECT_EQ(d.CheckBox[Check::LabelsA1B1], (LayoutRect{656, 464, 65, 17}));
  EXPECT_EQ(d.Button1, (LayoutRect{760, 448, 161, 25}));
  for (const LayoutPoint& p : d.DistanceRuler) EXPECT_EQ(p, (LayoutPoint{0, 0}));
}

}  // namespace
}  // namespace foko
