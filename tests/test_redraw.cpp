#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scene/primitives.h"
#include "scene/redraw.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// Records when the drawing was handed over, so a test can see that nothing
// was drawn after the last flush.
class FlushingCanvas : public RecordingCanvas {
 public:
  using RecordingCanvas::RecordingCanvas;
  void Flush() override {
    ++flushes;
    callsAtFlush = calls.size();
  }
  int flushes = 0;
  size_t callsAtFlush = 0;
};

// Stand-ins for the constructions: the lens, then a marker naming which ran.
void SegmentMarker(DrawContext& ctx) {
  RisLinza(ctx);
  ctx.canvas.Text(0, 0, "segment");
}
void PointMarker(DrawContext& ctx) {
  RisLinza(ctx);
  ctx.canvas.Text(0, 0, "point");
}
// Converts the right edge into scene units as the constructions do, which
// divides by the scale.
void EdgeConverter(DrawContext& ctx) {
  RisLinza(ctx);
  const double xR = SceneDiv(ctx.scene.X0, ctx.scene.K);
  PlotSegment(ctx.canvas, ctx.scene, ctx.styles[RayStyle], PenStyle::psSolid, 0, 0, xR, 0);
  ctx.canvas.Text(0, 0, "segment");
}

constexpr Constructions kMarkers{SegmentMarker, PointMarker};

// A scene as an earlier redraw left it, with values no control gives.
TScene OldScene() {
  TScene s;
  s.F = 1;
  s.K = 2;
  s.Digits = 3;
  s.A1 = 4;
  s.H1 = 5;
  s.H3 = 6;
  s.LensSign = '-';
  s.X0 = 7;
  s.Y0 = 8;
  return s;
}

TEST(SpeedButton1Click, StartValuesDrawTheSegmentConstruction) {
  TScene s;
  FlushingCanvas c(920, 420);
  const RedrawResult r = SpeedButton1Click(SceneControls{}, ',', s, DefaultStyles, c, kMarkers);
  EXPECT_EQ(r.outcome, RedrawOutcome::Drawn);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(s.F, 5);
  EXPECT_EQ(s.K, 10);
  EXPECT_EQ(s.Digits, 2);
  EXPECT_EQ(s.A1, 15);
  EXPECT_EQ(s.H1, 15);
  EXPECT_EQ(s.H3, 0);
  EXPECT_EQ(s.LensSign, '+');
  EXPECT_EQ(s.X0, 460);
  EXPECT_EQ(s.Y0, 210);
  EXPECT_EQ(c.calls.front().kind, CanvasCall::kClear);
  EXPECT_EQ(c.Texts("segment").size(), 1u);
  EXPECT_TRUE(c.Texts("point").empty());
  EXPECT_EQ(c.callsAtFlush, c.calls.size());
}

TEST(SpeedButton1Click, ReadsTheControls) {
  struct Case {
    const char* name;
    std::function<void(SceneControls&)> set;
    char separator;
    double F, A1, H1;
    int32_t Digits;
    char LensSign;
    const char* construction;
  };
  const Case cases[] = {
      {"comma locale, 7,5", [](SceneControls& k) { k.Edit1 = "7,5"; }, ',', 7.5, 22.5, 15, 2, '+',
       "segment"},
      {"point locale, 7.5", [](SceneControls& k) { k.Edit1 = "7.5"; }, '.', 7.5, 22.5, 15, 2, '+',
       "segment"},
      {"distance 1: F / 50", [](SceneControls& k) { k.TrackBar1 = 1; }, ',', 5, 5.0 / 50, 15, 2,
       '+', "segment"},
      {"distance 50: in the focal plane", [](SceneControls& k) { k.TrackBar1 = 50; }, ',', 5, 5, 15,
       2, '+', "segment"},
      {"distance 500: ten focal lengths", [](SceneControls& k) { k.TrackBar1 = 500; }, ',', 5, 50,
       15, 2, '+', "segment"},
      {"height 200", [](SceneControls& k) { k.TrackBar2 = 200; }, ',', 5, 15, 20, 2, '+',
       "segment"},
      {"height 0", [](SceneControls& k) { k.TrackBar2 = 0; }, ',', 5, 15, 0, 2, '+', "segment"},
      {"decimals -1 accepted", [](SceneControls& k) { k.Edit3 = "-1"; }, ',', 5, 15, 15, -1, '+',
       "segment"},
      {"diverging lens", [](SceneControls& k) { k.SpeedButton2Down = true; }, ',', 5, 15, 15, 2,
       '-', "segment"},
      {"point object",
       [](SceneControls& k) {
         k.SpeedButton3Down = false;
         k.SpeedButton4Down = true;
       },
       ',', 5, 15, 15, 2, '+', "point"},
  };
  for (const auto& tc : cases) {
    SceneControls controls;
    tc.set(controls);
    TScene s = OldScene();
    RecordingCanvas c(920, 420);
    const RedrawResult r = SpeedButton1Click(controls, tc.separator, s, DefaultStyles, c, kMarkers);
    EXPECT_EQ(r.outcome, RedrawOutcome::Drawn) << tc.name;
    EXPECT_EQ(s.F, tc.F) << tc.name;
    EXPECT_EQ(s.A1, tc.A1) << tc.name;
    EXPECT_EQ(s.H1, tc.H1) << tc.name;
    EXPECT_EQ(s.Digits, tc.Digits) << tc.name;
    EXPECT_EQ(s.LensSign, tc.LensSign) << tc.name;
    const auto markers = c.Of(CanvasCall::kText);
    ASSERT_FALSE(markers.empty()) << tc.name;
    EXPECT_EQ(markers.back().text, tc.construction) << tc.name;
  }
}

TEST(SpeedButton1Click, BadTextIsARedLineOverTheOldPicture) {
  const char* const kFocus = "Неверно введено дробное число в поле ввода \"Фокус\"";
  const char* const kScale = "Неверно введено дробное число в поле ввода \"Коэффициент\"";
  const char* const kDigits = "Неверно введено целое число в поле ввода \"Знак\"";
  struct Case {
    const char* name;
    std::function<void(SceneControls&)> set;
    char separator;
    const char* message;
    double F, K;  // the rest stays as the old scene had it
  };
  const Case cases[] = {
      {"focus emptied", [](SceneControls& k) { k.Edit1 = ""; }, ',', kFocus, 1, 2},
      {"point under a comma locale", [](SceneControls& k) { k.Edit1 = "7.5"; }, ',', kFocus, 1, 2},
      {"comma under a point locale", [](SceneControls& k) { k.Edit1 = "7,5"; }, '.', kFocus, 1, 2},
      {"scale in letters, focus taken",
       [](SceneControls& k) {
         k.Edit1 = "8";
         k.Edit2 = "abc";
       },
       ',', kScale, 8, 2},
      {"decimals with a separator", [](SceneControls& k) { k.Edit3 = "2,5"; }, ',', kDigits, 5, 10},
      {"decimals beyond int32", [](SceneControls& k) { k.Edit3 = "2147483648"; }, ',', kDigits, 5,
       10},
  };
  for (const auto& tc : cases) {
    SceneControls controls;
    controls.SpeedButton2Down = false;
    tc.set(controls);
    TScene s = OldScene();
    FlushingCanvas c(920, 420);
    c.fill = CanvasFill{};  // as a completed redraw leaves it
    const RedrawResult r = SpeedButton1Click(controls, tc.separator, s, DefaultStyles, c, kMarkers);
    EXPECT_EQ(r.outcome, RedrawOutcome::InputError) << tc.name;
    EXPECT_EQ(r.message, tc.message) << tc.name;
    ASSERT_EQ(c.calls.size(), 1u) << tc.name << ": nothing but the red line";
    const CanvasCall& line = c.calls[0];
    EXPECT_EQ(line.kind, CanvasCall::kText) << tc.name;
    EXPECT_EQ(line.text, tc.message) << tc.name;
    EXPECT_EQ(line.x1, 8) << tc.name;
    EXPECT_EQ(line.y1, 420 - 24) << tc.name;
    EXPECT_EQ(line.font, (CanvasFont{0x0000FF, true, 12})) << tc.name;
    EXPECT_FALSE(line.fill.solid) << tc.name;
    EXPECT_EQ(c.font, (CanvasFont{0, false, 8})) << tc.name << ": font back to the window's";
    EXPECT_EQ(c.flushes, 1) << tc.name;
    const TScene old = OldScene();
    EXPECT_EQ(s.F, tc.F) << tc.name;
    EXPECT_EQ(s.K, tc.K) << tc.name;
    EXPECT_EQ(s.Digits, old.Digits) << tc.name;
    EXPECT_EQ(s.A1, old.A1) << tc.name;
    EXPECT_EQ(s.H1, old.H1) << tc.name;
    EXPECT_EQ(s.H3, old.H3) << tc.name;
    EXPECT_EQ(s.LensSign, old.LensSign) << tc.name;
    EXPECT_EQ(s.X0, old.X0) << tc.name;
  }
}

TEST(SpeedButton1Click, FaultStopsTheDrawingAndKeepsWhatWasDrawn) {
  SceneControls controls;
  controls.Edit2 = "0";
  TScene s;
  FlushingCanvas c(920, 420);
  const RedrawResult r = SpeedButton1Click(controls, ',', s, DefaultStyles, c,
                                           Constructions{EdgeConverter, PointMarker});
  EXPECT_EQ(r.outcome, RedrawOutcome::Fault);
  EXPECT_EQ(r.message,
            "Рисунок не может быть построен: деление на ноль. Проверьте значения в полях ввода "
            "\"Фокус\" и \"Коэффициент\".");
  EXPECT_EQ(c.calls.front().kind, CanvasCall::kClear);
  EXPECT_EQ(c.Of(CanvasCall::kLine).size(), 10u);  // axis, four marks, lens and its heads
  EXPECT_TRUE(c.Texts("segment").empty());
  EXPECT_EQ(c.flushes, 1);
  EXPECT_EQ(c.callsAtFlush, c.calls.size());
  EXPECT_EQ(s.K, 0);
}

// The real constructions with values far outside the sensible range: the
// redraw reports a fault or draws, and never lets anything escape.
TEST(SpeedButton1Click, ExtremeValuesNeverEscape) {
  struct Case {
    const char* name;
    const char* F;
    const char* K;
    bool segment;
    bool faultInLens;  // the lens marks already leave the pixel range
  };
  const Case cases[] = {
      {"scale 0, segment", "5", "0", true, false},
      {"scale 0, point", "5", "0", false, false},
      {"scale 1e300, segment", "5", "1e300", true, true},
      {"scale 1e300, point", "5", "1e300", false, true},
      {"focus 1e300", "1e300", "10", true, true},
      {"tiny scale, segment", "5", "1e-300", true, false},
      {"tiny scale, point", "5", "1e-300", false, false},
      {"huge focus, tiny scale", "1e300", "1e-300", true, false},
      {"negative focus", "-5", "10", true, false},
      {"negative scale", "5", "-10", false, false},
  };
  for (const auto& tc : cases) {
    SceneControls controls;
    controls.Edit1 = tc.F;
    controls.Edit2 = tc.K;
    controls.SpeedButton3Down = tc.segment;
    controls.SpeedButton4Down = !tc.segment;
    controls.checks.fill(true);
    TScene s;
    FlushingCanvas c(920, 420);
    RedrawResult r;
    ASSERT_NO_THROW(r = SpeedButton1Click(controls, ',', s, DefaultStyles, c)) << tc.name;
    EXPECT_EQ(c.callsAtFlush, c.calls.size()) << tc.name;
    if (tc.faultInLens) {
      EXPECT_EQ(r.outcome, RedrawOutcome::Fault) << tc.name;
      EXPECT_EQ(r.message,
                "Рисунок не может быть построен: значение слишком велико для координат экрана. "
                "Проверьте значения в полях ввода \"Фокус\" и \"Коэффициент\".")
          << tc.name;
      EXPECT_EQ(c.calls.size(), 2u) << tc.name << ": the area cleared and the axis drawn";
    } else if (r.outcome == RedrawOutcome::Fault) {
      EXPECT_EQ(r.message.rfind("Рисунок не может быть построен: ", 0), 0u) << tc.name;
    } else {
      EXPECT_EQ(r.outcome, RedrawOutcome::Drawn) << tc.name;
    }
  }
}

}  // namespace
}  // namespace foko
