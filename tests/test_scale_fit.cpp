#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
}  // namespace foko
