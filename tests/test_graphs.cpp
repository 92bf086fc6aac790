#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "lesson/graphs.h"
#include "scene/redraw.h"
#include "tests/support/null_canvas.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// The window's own size: the plots span columns 40 … 500, 46 pixels per F.
const GraphLayout kLayout = LayoutGraphs(kGraphWidth, kGraphHeight);

struct ColumnRow {
  const char* name;
  Pixel column;
  int position;
};

const ColumnRow kColumns[] = {
    {"left edge of the plot is a1 = 0", 40, 0},
    {"right edge is a1 = 10F", 500, 500},
    {"left of the plot stays at 0", 0, 0},
    {"far right of the plot stays at 500", 100000, 500},
    {"far left, past any int", -100000000000LL, 0},
    {"the 3F grid line is position 150", 178, 150},
    {"the F grid line is position 50", 86, 50},
    {"one pixel right of F rounds to the nearest position, 51", 87, 51},
};

TEST(GraphAxis, ColumnGivesTheNearestSliderPositionWithinItsRange) {
  for (const ColumnRow& row : kColumns) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DistancePositionAt(kLayout.distance.x, row.column), row.position);
  }
}

TEST(GraphAxis, EachSliderPositionHasItsOwnPixelNoFartherThanHalfAPixel) {
  const PlotAxis& x = kLayout.distance.x;
  for (int position = 0; position <= kDistanceMax; ++position) {
    const double u = position / 50.0;
    const Pixel column = x.ToPixel(u);
    EXPECT_NEAR(x.ToValue(column), u, 0.5 * 10 / 460.0 + 1e-12) << position;
    // A press on that pixel comes back within one position (pixels are a
    // little wider than a position).
    EXPECT_LE(std::abs(DistancePositionAt(x, column) - position), 1) << position;
  }
}

TEST(GraphAxis, ValuesFarOffTheAxisStayNearIt) {
  const PlotAxis& y = kLayout.distance.y;
  EXPECT_EQ(y.ToPixel(5), y.to);
  EXPECT_EQ(y.ToPixel(-5), y.from);
  for (const double v : {1e300, -1e300, HUGE_VAL, -HUGE_VAL}) {
    const Pixel p = y.ToPixel(v);
    EXPECT_LT(std::abs(p), 100000) << v;
  }
}

struct CurveRow {
  const char* name;
  bool converging;
  int steps;
};

const CurveRow kCurves[] = {
    {"converging, a sample exactly at F", true, 1000},
    {"converging, no sample near F", true, 7},
    {"converging, samples close around F", true, 333},
    {"diverging: one curve, no asymptote in the plot", false, 1000},
};

// The curves stay inside their plot and never pass the asymptote a1 = F.
TEST(GraphCurves, PiecesStayInTheBoxAndOnOneSideOfTheAsymptote) {
  for (const CurveRow& row : kCurves) {
    for (auto [f, yLo, yHi] :
         {std::tuple{&ImageDistanceRatio, -5.0, 5.0}, std::tuple{&MagnificationOf, 0.0, 5.0}}) {
      SCOPED_TRACE(row.name);
      const std::vector<double> breaks =
          row.converging ? std::vector<double>{1} : std::vector<double>{};
      const std::vector<Polyline> pieces =
          SampleCurve(f, row.converging, 0, 10, yLo, yHi, breaks, row.steps);
      ASSERT_FALSE(pieces.empty());
      for (const Polyline& piece : pieces) {
        const bool left = piece.front().x < 1;
        for (const PlotPoint& p : piece) {
          if (row.converging) {
            EXPECT_EQ(p.x < 1, left) << p.x;
          }
          EXPECT_GE(p.y, yLo - 1e-9);
          EXPECT_LE(p.y, yHi + 1e-9);
        }
      }
    }
  }
}

// Near the asymptote the curve runs to the plot's edge, where the lens
// formula puts it: a2 = −5F at a1 = 5F/6, a2 = 5F at a1 = 5F/4.
TEST(GraphCurves, ConvergingBranchesReachTheEdgeOfThePlot) {
  const std::vector<Polyline> pieces =
      SampleCurve(ImageDistanceRatio, true, 0, 10, -5, 5, {1}, 1000);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].front(), (PlotPoint{0, 0}));
  EXPECT_NEAR(pieces[0].back().x, 5.0 / 6, 1e-3);
  EXPECT_DOUBLE_EQ(pieces[0].back().y, -5);
  EXPECT_NEAR(pieces[1].front().x, 1.25, 1e-3);
  EXPECT_DOUBLE_EQ(pieces[1].front().y, 5);
  EXPECT_NEAR(pieces[1].back().y, 10.0 / 9, 1e-12);
}

// Drawn, the current lens's curve has no line across the asymptote: a line
// through its column that spans a quarter of the plot would be one.
TEST(GraphCurves, DrawnCurveHasNoLineAcrossTheAsymptote) {
  RecordingCanvas c(kGraphWidth, kGraphHeight);
  GraphScene scene;
  DrawGraphs(c, kLayout, scene);
  int curveLines = 0;
  for (const GraphPanel* panel : {&kLayout.distance, &kLayout.magnification}) {
    const Pixel column = panel->x.ToPixel(1);
    const Pixel quarter = (panel->y.from - panel->y.to) / 4;
    for (const CanvasCall& call : c.Of(CanvasCall::kLine)) {
      if (call.pen.width != 2 || call.pen.color != 0xFF0000) continue;
      if (call.y1 < panel->y.to || call.y1 > panel->y.from) continue;
      ++curveLines;
      if (std::min(call.x1, call.x2) <= column && std::max(call.x1, call.x2) >= column) {
        EXPECT_LT(std::abs(call.y2 - call.y1), quarter) << call.x1 << "," << call.y1;
      }
    }
  }
  EXPECT_GT(curveLines, 50);
}

// The point comes from the scene a redraw computed: the controls of the
// window, the construction, then the graphs.
GraphScene SceneAfterRedraw(int distance, bool diverging, int height1 = 150,
                            Notation notation = Notation::A1A2, const char* F = "5") {
  SceneControls controls;
  controls.Edit1 = F;
  controls.TrackBar1 = distance;
  controls.TrackBar2 = height1;
  controls.SpeedButton2Down = diverging;
  TScene scene;
  NullCanvas canvas(920, 420);
  EXPECT_EQ(SpeedButton1Click(controls, ',', scene, DefaultStyles, canvas).outcome,
            RedrawOutcome::Drawn);
  return GraphSceneOf(scene, ',', notation);
}

// The same call, with what it draws with: a line its pen, a text its font.
bool Same(const CanvasCall& a, const CanvasCall& b) {
  if (a.kind != b.kind || a.x1 != b.x1 || a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2)
    return false;
  switch (a.kind) {
    case CanvasCall::kLine:
      return a.pen == b.pen;
    case CanvasCall::kEllipse:
      return a.pen == b.pen && a.fill == b.fill;
    case CanvasCall::kText:
      return a.font == b.font && a.fill == b.fill && a.text == b.text;
    default:
      return a.color == b.color;
  }
}

// The calls in the scene's red: the point, the line where a1 stands, the
// numbers.
std::vector<CanvasCall> SceneCalls(const RecordingCanvas& c) {
  std::vector<CanvasCall> calls;
  for (const CanvasCall& call : c.calls)
    if ((call.kind == CanvasCall::kText && call.font.color == 0x0000FF) ||
        (call.kind != CanvasCall::kText && call.kind != CanvasCall::kClear &&
         call.pen.color == 0x0000FF))
      calls.push_back(call);
  return calls;
}

struct SceneRow {
  const char* name;
  int distance;
  bool diverging;
  int height1;
  std::optional<double> v, gamma;
  const char* values;
  const char* gammaValues;
};

const SceneRow kScenes[] = {
    {"beyond 2F: real, smaller", 150, false, 150, 1.5, 0.5, "F = 5,00; a1 = 15,00; a2 = 7,50",
     "Г = 0,5000"},
    {"at 2F: Г = 1", 100, false, 150, 2, 1, "F = 5,00; a1 = 10,00; a2 = 10,00", "Г = 1,0000"},
    {"inside F: virtual, a2 < 0", 25, false, 150, -1, 2, "F = 5,00; a1 = 2,50; a2 = -5,00",
     "Г = 2,0000"},
    {"at F: no image", 50, false, 150, std::nullopt, std::nullopt,
     "F = 5,00; a1 = 5,00; a2 → ∞ (изображения нет)", "Г → ∞"},
    {"at the lens: the image is the object", 0, false, 150, 0, 1, "F = 5,00; a1 = 0,00; a2 = 0,00",
     "Г = 1,0000"},
    {"diverging: F < 0, a2 < 0", 150, true, 150, -0.75, 0.25, "F = -5,00; a1 = 15,00; a2 = -3,75",
     "Г = 0,2500"},
    {"diverging at F", 50, true, 150, -0.5, 0.5, "F = -5,00; a1 = 5,00; a2 = -2,50", "Г = 0,5000"},
    {"no object height: nothing constructed", 150, false, 0, std::nullopt, std::nullopt,
     "F = 5,00; a1 = 15,00; изображение не построено", "Г: изображение не построено"},
};

TEST(GraphScene, PointAndNumbersFollowTheConstructedScene) {
  for (const SceneRow& row : kScenes) {
    SCOPED_TRACE(row.name);
    const GraphScene g = SceneAfterRedraw(row.distance, row.diverging, row.height1);
    EXPECT_TRUE(g.shown);
    EXPECT_EQ(g.converging, !row.diverging);
    EXPECT_DOUBLE_EQ(g.u, row.distance / 50.0);
    ASSERT_EQ(g.v.has_value(), row.v.has_value());
    if (row.v) {
      EXPECT_NEAR(*g.v, *row.v, 1e-12);
    }
    ASSERT_EQ(g.gamma.has_value(), row.gamma.has_value());
    if (row.gamma) {
      EXPECT_NEAR(*g.gamma, *row.gamma, 1e-12);
    }
    EXPECT_EQ(g.values, row.values);
    EXPECT_EQ(g.gammaValues, row.gammaValues);
  }
}

TEST(GraphScene, NoSceneBeforeTheFirstDrawnOne) {
  EXPECT_FALSE(GraphSceneOf(TScene{}, ',').shown);
}

// The scene's point is a filled red dot where the curve passes; one past
// the plot's range waits on its edge, hollow.
TEST(GraphScene, PointIsDrawnOnTheCurveOrHollowOnTheEdge) {
  struct Row {
    const char* name;
    int distance;
    double v;     // a2 / |F| where the dot is
    bool filled;  // inside the plot
  };
  const Row rows[] = {
      {"beyond 2F", 150, 1.5, true},
      {"virtual, a2 = −F", 25, -1, true},
      {"virtual, far below the plot", 49, -5, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingCanvas c(kGraphWidth, kGraphHeight);
    DrawGraphs(c, kLayout, SceneAfterRedraw(row.distance, false));
    const std::vector<CanvasCall> dots = c.Of(CanvasCall::kEllipse);
    ASSERT_EQ(dots.size(), 2u);  // one on each plot
    const CanvasCall& dot = dots[0];
    EXPECT_EQ((dot.x1 + dot.x2 - 1) / 2, kLayout.distance.x.ToPixel(row.distance / 50.0));
    EXPECT_EQ((dot.y1 + dot.y2 - 1) / 2, kLayout.distance.y.ToPixel(row.v));
    EXPECT_EQ(dot.fill.color == 0x0000FF, row.filled);
  }
}

// The letters of the titles, the axes, the asymptotes and the numbers: a1,
// a2 as the panel, or d, f as the 11th-grade textbooks; all else alike.
TEST(GraphScene, TitlesAndNumbersInEitherNotation) {
  const std::vector<std::string> a1a2 = {
      "Расстояние до изображения: 1/F = 1/a1 + 1/a2",
      "Увеличение: Г = h2/h1 = |a2|/a1",
      "F = 5,00; a1 = 15,00; a2 = 7,50",
      "Г = 0,5000",
      "a2/|F|",
      "a1 = F",
      "a2 = F",
      "a1/|F| — расстояние до предмета в фокусных расстояниях",
      "Знаки: a2 < 0 — изображение мнимое; F < 0 — линза рассеивающая",
  };
  const std::vector<std::string> df = {
      "Расстояние до изображения: 1/F = 1/d + 1/f",
      "Увеличение: Г = H/h = |f|/d",
      "F = 5,00; d = 15,00; f = 7,50",
      "Г = 0,5000",
      "f/|F|",
      "d = F",
      "f = F",
      "d/|F| — расстояние до предмета в фокусных расстояниях",
      "Знаки: f < 0 — изображение мнимое; F < 0 — линза рассеивающая",
  };
  RecordingCanvas a(kGraphWidth, kGraphHeight), d(kGraphWidth, kGraphHeight);
  DrawGraphs(a, kLayout, SceneAfterRedraw(150, false, 150, Notation::A1A2));
  DrawGraphs(d, kLayout, SceneAfterRedraw(150, false, 150, Notation::DF));
  for (const std::string& text : a1a2) EXPECT_FALSE(a.Texts(text).empty()) << text;
  for (const std::string& text : df) EXPECT_FALSE(d.Texts(text).empty()) << text;
  // The same drawing otherwise: each text of one in the same place in the
  // other, with its letters changed.
  ASSERT_EQ(a.calls.size(), d.calls.size());
  for (size_t i = 0; i < a.calls.size(); ++i) {
    CanvasCall renamed = a.calls[i];
    for (size_t k = 0; k < a1a2.size(); ++k)
      if (renamed.text == a1a2[k]) renamed.text = df[k];
    EXPECT_EQ(renamed.text, d.calls[i].text);
    renamed.text = d.calls[i].text;
    EXPECT_TRUE(Same(renamed, d.calls[i])) << i << ": " << a.calls[i].text;
  }
  EXPECT_EQ(SceneAfterRedraw(50, false, 150, Notation::DF).values,
            "F = 5,00; d = 5,00; f → ∞ (изображения нет)");
  EXPECT_EQ(SceneAfterRedraw(25, true, 150, Notation::DF).values, "F = -5,00; d = 2,50; f = -1,67");
}

// F typed with a sign: the picture draws it mirrored, the graphs draw their
// curves and say how F is typed instead of a point; while a task asks, the
// curves alone.
TEST(GraphScene, NoPointForAnFTypedWithASignNorWhileATaskAsks) {
  struct Row {
    const char* name;
    GraphScene scene;
    bool converging;
    std::vector<std::string> red;  // the texts in the scene's colour
  };
  const Row rows[] = {
      {"F = −5, converging",
       SceneAfterRedraw(150, false, 150, Notation::A1A2, "-5"),
       true,
       {kFocalLengthWithoutSign}},
      {"F = 0, diverging",
       SceneAfterRedraw(150, true, 150, Notation::DF, "0"),
       false,
       {kFocalLengthWithoutSign}},
      {"a task: the diverging lens beyond 2F", CurvesOnly(SceneAfterRedraw(150, true)), false, {}},
      {"a task in the textbook's letters",
       CurvesOnly(SceneAfterRedraw(25, false, 150, Notation::DF)),
       true,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(row.scene.shown);
    EXPECT_EQ(row.scene.converging, row.converging);
    RecordingCanvas c(kGraphWidth, kGraphHeight);
    DrawGraphs(c, kLayout, row.scene);
    EXPECT_TRUE(c.Of(CanvasCall::kEllipse).empty());
    std::vector<std::string> red;
    for (const CanvasCall& call : SceneCalls(c)) {
      EXPECT_EQ(call.kind, CanvasCall::kText);  // no point, no line where a1 stands
      red.push_back(call.text);
    }
    EXPECT_EQ(red, row.red);
  }
  // A task's curves are those of the same scene without the task, less the
  // scene's calls.
  RecordingCanvas whole(kGraphWidth, kGraphHeight), task(kGraphWidth, kGraphHeight);
  const GraphScene scene = SceneAfterRedraw(150, true);
  DrawGraphs(whole, kLayout, scene);
  DrawGraphs(task, kLayout, CurvesOnly(scene));
  // (The lens in colour and bold is the task's, the diverging one.)
  const std::vector<CanvasCall> red = SceneCalls(whole);
  std::vector<CanvasCall> rest;
  for (const CanvasCall& call : whole.calls)
    if (std::none_of(red.begin(), red.end(), [&](const CanvasCall& r) { return Same(r, call); }))
      rest.push_back(call);
  ASSERT_EQ(rest.size(), task.calls.size());
  for (size_t i = 0; i < rest.size(); ++i) EXPECT_TRUE(Same(rest[i], task.calls[i])) << i;
}

}  // namespace
}  // namespace foko
