/*
 * Tests dragging the object on the drawing area. `HitObject` decides from the press position which
 * of the three sliders a drag may move, and `DragObject` maps press and pointer positions to new
 * slider positions. The table checks both together over edge scenes, and a separate loop feeds
 * extreme values and pointer positions. A driven window then checks the same through mouse events:
 * the cursor shape, the sliders, the redrawn picture and the redraw count.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/drawing_area.h"
#include "lesson/drag.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

// The start scene on a 920 × 420 area: the lens at column 460, the axis at
// row 210, AB at column 310 from row 60 (A) down to the axis.
DragScene StartScene() {
  // At 10 pixels a unit, AB stands 15 units left of the lens and 15 high. The sliders count tenths
  // of a unit, so that is 150 on both of the first two.
  return DragScene{460, 210, 10, 5, 15, 15, 0, DragObjectKind::Segment};
}

DragScene With(DragScene s, void (*change)(DragScene&)) {
  change(s);
  return s;
}

struct P {
  int64_t x, y;
};

struct DragRow {
  const char* name;
  DragScene scene;
  P press;
  DragGrip grip;  // what the press grabs
  P to;
  DragPositions positions;  // where the sliders go
};

// The empty grip grabs nothing. Each flag of a grip says whether the drag may set `TrackBar1`, 2
// or 3 respectively.
constexpr DragGrip kNothing{};
constexpr DragGrip kDistance{true, false, false};
constexpr DragGrip kEndA{true, true, false};
constexpr DragGrip kEndA2{true, false, true};
constexpr std::nullopt_t none = std::nullopt;

// Traced through the first row, A moves from (310, 60) to (330, 90). The distance becomes
// (460-330)/10 = 13 and the height (210-90)/10 = 12, giving sliders 130 and 120. A press a few
// pixels off A keeps that offset, so a drag without motion leaves 150. The grab reaches 5 pixels
// but not 6, values clamp to 0..500 and 0..200, and A' counts downward from the axis. With k = 7,
// (460-358)/7 = 14.57 rounds to 146.
const DragRow kDragRows[] = {
    {"end A follows right and down", StartScene(), {310, 60}, kEndA, {330, 90}, {130, 120, none}},
    {"end A grabbed 3 right and 4 below it",
     StartScene(),
     {313, 64},
     kEndA,
     {313, 64},
     {150, 150, none}},
    {"middle of AB moves the distance only",
     StartScene(),
     {312, 130},
     kDistance,
     {262, 100},
     {200, none, none}},
    {"6 pixels beside AB grabs nothing", StartScene(), {316, 130}, kNothing, {200, 100}, {}},
    {"5 pixels above A still grabs it",
     StartScene(),
     {310, 55},
     kEndA,
     {310, 45},
     {150, 160, none}},
    {"A' of height 0 lies on the axis and is drawn down",
     StartScene(),
     {310, 210},
     kEndA2,
     {310, 240},
     {150, none, 30}},
    {"A' drawn up stays at height 0", StartScene(), {310, 210}, kEndA2, {310, 150}, {150, none, 0}},
    {"far to the left is ten focal lengths",
     StartScene(),
     {312, 130},
     kDistance,
     {-4000, 130},
     {500, none, none}},
    {"past the lens is distance 0",
     StartScene(),
     {312, 130},
     kDistance,
     {900, 130},
     {0, none, none}},
    {"A above the top is height 20", StartScene(), {310, 60}, kEndA, {310, -500}, {150, 200, none}},
    {"steps round to the nearest (k = 7: one step is 0.7 pixels)",
     With(StartScene(), [](DragScene& s) { s.K = 7; }),
     {355, 105},
     kEndA,
     {358, 101},
     {146, 156, none}},
    {"A and A' both at the axis: up raises A",
     With(StartScene(), [](DragScene& s) { s.H1 = 0; }),
     {310, 210},
     DragGrip{true, true, true},
     {310, 190},
     {150, 20, 0}},
    {"A and A' both at the axis: down lowers A'",
     With(StartScene(), [](DragScene& s) { s.H1 = 0; }),
     {310, 210},
     DragGrip{true, true, true},
     {310, 225},
     {150, 0, 15}},
    {"a negative focal length keeps the object right of the lens",
     With(StartScene(), [](DragScene& s) { s.F = -5, s.A1 = -15; }),
     {610, 130},
     kDistance,
     {660, 130},
     {200, none, none}},
    {"point: the object point moves the distance only",
     With(StartScene(), [](DragScene& s) { s.kind = DragObjectKind::Point; }),
     {310, 210},
     kDistance,
     {360, 250},
     {100, none, none}},
    {"point: C moves along the lens",
     With(StartScene(), [](DragScene& s) { s.kind = DragObjectKind::Point; }),
     {460, 60},
     DragGrip{false, true, false},
     {470, 100},
     {none, 110, none}},
    {"point: C' of height 0 at the lens centre",
     With(StartScene(), [](DragScene& s) { s.kind = DragObjectKind::Point; }),
     {461, 211},
     DragGrip{false, false, true},
     {461, 261},
     {none, none, 50}},
    {"point at the lens with C and C' there: all three",
     With(StartScene(), [](DragScene& s) { s.kind = DragObjectKind::Point, s.A1 = 0, s.H1 = 0; }),
     {460, 210},
     DragGrip{true, true, true},
     {440, 200},
     {20, 10, 0}},
    {"scale 0 draws nothing to grab",
     With(StartScene(), [](DragScene& s) { s.K = 0; }),
     {460, 210},
     kNothing,
     {400, 100},
     {}},
    {"F = 0: the end A moves its height only",
     With(StartScene(), [](DragScene& s) { s.F = 0, s.A1 = 0; }),
     {460, 60},
     DragGrip{false, true, false},
     {400, 50},
     {none, 160, none}},
    {"F = 0: the rest of AB does not move",
     With(StartScene(), [](DragScene& s) { s.F = 0, s.A1 = 0; }),
     {460, 130},
     kNothing,
     {400, 130},
     {}},
    {"a scale beyond the pixel range: nothing to grab",
     With(StartScene(), [](DragScene& s) { s.K = 1e300; }),
     {460, 210},
     kNothing,
     {0, 0},
     {}},
    {"not a number: nothing to grab",
     With(StartScene(), [](DragScene& s) { s.A1 = std::numeric_limits<double>::quiet_NaN(); }),
     {310, 60},
     kNothing,
     {0, 0},
     {}},
};

// Makes gtest print a row by its name in failure messages instead of its raw bytes.
void PrintTo(const DragRow& row, std::ostream* os) {
  *os << row.name;
}

class DragTable : public ::testing::TestWithParam<DragRow> {};

TEST_P(DragTable, GrabsAndMovesTheSliders) {
  const DragRow& row = GetParam();
  const DragGrip grip = HitObject(row.scene, row.press.x, row.press.y);
  EXPECT_EQ(grip, row.grip);
  EXPECT_EQ(DragObject(row.scene, grip, row.press.x, row.press.y, row.to.x, row.to.y),
            row.positions);
}

// gtest accepts only letters, digits and underscores in a parameter name, so every other character
// becomes `_`.
std::string RowName(const ::testing::TestParamInfo<DragRow>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Drag, DragTable, ::testing::ValuesIn(kDragRows), RowName);

TEST(Drag, ExtremeSceneValuesNeverMoveOutOfRange) {
  // A tiny scale turns a pixel into an enormous distance; huge values and
  // pointer positions far away stay within the sliders' ranges.
  const double extremes[] = {1e-300,
                             -1e-300,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min()};
  for (double v : extremes) {
    // Each extreme value goes into each of the five scene fields in turn, with everything else as
    // in the start scene.
    for (int field = 0; field < 5; ++field) {
      DragScene s = StartScene();
      double* fields[] = {&s.K, &s.F, &s.A1, &s.H1, &s.H3};
      *fields[field] = v;
      const DragGrip all{true, true, true};
      // Pointer positions at the ends of `int64_t` check that the arithmetic does not overflow.
      // `value_or(0)` counts an unset slider as in range.
      for (const P to : {P{0, 0}, P{INT64_MAX, INT64_MIN}, P{INT64_MIN, INT64_MAX}}) {
        const DragPositions p = DragObject(s, all, 310, 60, to.x, to.y);
        EXPECT_TRUE(p.TrackBar1.value_or(0) >= 0 && p.TrackBar1.value_or(0) <= 500);
        EXPECT_TRUE(p.TrackBar2.value_or(0) >= 0 && p.TrackBar2.value_or(0) <= 200);
        EXPECT_TRUE(p.TrackBar3.value_or(0) >= 0 && p.TrackBar3.value_or(0) <= 200);
      }
      // Never grabbed from a pointer position no widget has.
      EXPECT_FALSE(HitObject(s, INT64_MIN, INT64_MAX).Any());
    }
  }
}

// The window: dragging on its drawing area moves the sliders, and each
// change redraws as a moved slider does.
class DragWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table's pixel coordinates hold only for this size of drawing area.
    ASSERT_EQ(d.area().size(), QSize(920, 420));
    // Clears redraws made while the window was built, so counts cover only the test's own events.
    d.ResetRedraws();
  }

  WindowDriver d;
};

TEST_F(DragWindow, DraggingEndAMovesDistanceAndHeight) {
  DrawingArea* area = &d.area();
  d.MoveTo(QPoint(310, 60));
  // Over something grabbable the cursor is an open hand, and a closed hand while the drag is held.
  EXPECT_EQ(area->cursor().shape(), Qt::OpenHandCursor);
  d.Press(QPoint(310, 60));
  EXPECT_EQ(area->cursor().shape(), Qt::ClosedHandCursor);
  d.MoveTo(QPoint(320, 75));
  d.MoveTo(QPoint(330, 90));
  d.Release(QPoint(330, 90));

  // The same trace as the table's first row: 130 and 120, with the third slider left at 0.
  EXPECT_EQ(d.Slider(1)->value(), 130);
  EXPECT_EQ(d.Slider(2)->value(), 120);
  EXPECT_EQ(d.Slider(3)->value(), 0);
  // The picture follows: the scene was redrawn from the moved sliders, and
  // A now stands under the pointer.
  EXPECT_EQ(d.Scene().A1, 13);
  EXPECT_EQ(d.Scene().H1, 12);
  const QImage& image = area->canvas().image();
  EXPECT_EQ(QColor(image.pixel(330, 100)), QColor(0, 0, 255));  // the object's blue
  EXPECT_EQ(QColor(image.pixel(310, 100)), QColor(Qt::white));  // where it was
  // Each move event redraws, so two moves give at least two.
  EXPECT_GE(d.Redraws(), 2);
  // No message box was reported during the drag.
  EXPECT_TRUE(d.reporter.boxes.empty());
  EXPECT_EQ(area->cursor().shape(), Qt::OpenHandCursor);  // still over A
}

TEST_F(DragWindow, PointObjectHeightsMoveAlongTheLens) {
  d.Button(4)->click();
  // C, where the upper ray meets the lens, 15 above the axis.
  d.Drag(QPoint(460, 60), {QPoint(462, 120)});
  // Only vertical motion counts for C: 60 pixels down is 6 units, taking the height from 15 to 9,
  // so slider 2 goes from 150 to 90.
  EXPECT_EQ(d.Slider(1)->value(), 150);
  EXPECT_EQ(d.Slider(2)->value(), 90);
  EXPECT_EQ(d.Slider(3)->value(), 0);
}

TEST_F(DragWindow, AClickWithoutMotionRedrawsAndChangesNothing) {
  // On the object, with a hand too unsteady for a drag, and off it.
  for (const auto& [press, release] : {std::pair{QPoint(310, 60), QPoint(311, 61)},
                                       std::pair{QPoint(600, 300), QPoint(600, 300)}}) {
    d.ResetRedraws();
    d.Drag(press, {release});
    // A press and release one pixel apart is a click, not a drag. It redraws once and leaves the
    // sliders at their start values.
    EXPECT_EQ(d.Redraws(), 1);
    EXPECT_EQ(d.Slider(1)->value(), 150);
    EXPECT_EQ(d.Slider(2)->value(), 150);
    EXPECT_EQ(d.Slider(3)->value(), 0);
  }
  // Away from the object the pointer is the usual arrow.
  d.MoveTo(QPoint(600, 300));
  EXPECT_NE(d.area().cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(DragWindow, NothingToGrabOverAPictureThatFailed) {
  // A red line over an old picture: the scene no longer matches what shows.
  d.Edit(1)->clear();
  d.Drag(QPoint(310, 60), {QPoint(360, 100)});
  // Neither slider moves, because a press over a failed picture grabs nothing.
  EXPECT_EQ(d.Slider(1)->value(), 150);
  EXPECT_EQ(d.Slider(2)->value(), 150);
}

}  // namespace
}  // namespace foko
