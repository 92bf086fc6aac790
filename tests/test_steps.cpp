// The step-by-step mode: which steps each construction has, what each adds,
// their captions, the keys, and that the last step is the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lesson/picture.h"
#include "lesson/steps.h"
#include "scene/redraw.h"
#include "tests/support/construction_fixture.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

using testing::Describe;
using testing::DistinctStyles;

// The scene of a table row: the start values with changes.
struct Scene {
  bool diverging = false;
  bool point = false;
  int distance = kStartDistance;  // TrackBar1
  int h1 = kStartHeight1, h3 = kStartHeight3;
  CheckSet checks = testing::AllChecks();
};

SceneControls ControlsOf(const Scene& s) {
  SceneControls c;
  c.SpeedButton2Down = s.diverging;
  c.SpeedButton3Down = !s.point;
  c.SpeedButton4Down = s.point;
  c.TrackBar1 = s.distance;
  c.TrackBar2 = s.h1;
  c.TrackBar3 = s.h3;
  c.checks = s.checks;
  return c;
}

struct Drawing {
  RecordingCanvas canvas{920, 420};
  TScene scene;
  std::vector<StepMark> steps;
  RedrawResult result;
};

// The scene drawn through a step canvas showing `shown` steps (0: the plain
// canvas, no step mode at all).
Drawing Draw(const Scene& s, int shown) {
  Drawing d;
  const StyleSet styles = DistinctStyles();
  if (shown == 0) {
    d.result = SpeedButton1Click(ControlsOf(s), ',', d.scene, styles, d.canvas);
    return d;
  }
  StepCanvas steps(d.canvas, shown);
  d.result = SpeedButton1Click(ControlsOf(s), ',', d.scene, styles, steps);
  d.steps = steps.Steps();
  return d;
}

// A call in short: "ray solid", "img dot", "ellipse img", "text D", "clear";
// the panel's texts as "panel".
std::string Short(const CanvasCall& c) {
  switch (c.kind) {
    case CanvasCall::kLine:
      return testing::StyleName(c.pen.color) +
             (c.pen.style == PenStyle::psSolid ? " solid" : " dot");
    case CanvasCall::kEllipse:
      return "ellipse " + testing::StyleName(c.fill.color);
    case CanvasCall::kText:
      if (c.x1 == 0 || c.x1 > 600) return "panel";
      return "text " + c.text;
    case CanvasCall::kPixel:
      return "pixel";
    case CanvasCall::kClear:
      break;
  }
  return "clear";
}

// "obj solid ×2, ray dot, text A": the calls counted, in name order.
std::string Summary(const std::vector<std::string>& calls) {
  std::map<std::string, int> counts;
  for (const std::string& c : calls) ++counts[c];
  std::string out;
  for (const auto& [call, n] : counts) {
    if (!out.empty()) out += ", ";
    out += call;
    if (n > 1) out += " ×" + std::to_string(n);
  }
  return out;
}

// The calls of `more` that `fewer` lacks, when `fewer` is `more` with some
// calls left out (in the same order); "not a subsequence" otherwise.
std::vector<std::string> Added(const std::vector<CanvasCall>& fewer,
                               const std::vector<CanvasCall>& more) {
  std::vector<std::string> added;
  size_t i = 0;
  for (const CanvasCall& c : more) {
    if (i < fewer.size() && Describe(fewer[i]) == Describe(c) && fewer[i].pen == c.pen &&
        fewer[i].fill == c.fill && fewer[i].font == c.font) {
      ++i;
      continue;
    }
    added.push_back(Short(c));
  }
  if (i != fewer.size()) return {"not a subsequence"};
  return added;
}

struct Step {
  StepMark mark;
  std::string adds;     // Summary of the calls the step adds
  std::string caption;  // its start, enough to tell the rule
};

struct Row {
  const char* name;
  Scene scene;
  std::vector<Step> steps;
};

// Axis, four ticks and the lens in five lines, with the marks' labels.
constexpr const char* kLens = "other solid ×10, text 2F ×2";

Scene With(Scene s, void (*change)(Scene&)) {
  change(s);
  return s;
}

std::vector<Row> Rows() {
  const Scene start;
  return {
      {"ConvergingSegment",
       start,
       {{StepMark::Given,
         std::string("clear, obj solid ×2, ") + kLens + ", text A, text B, text F ×2",
         "Дано: собирающая линза"},
        {StepMark::ParallelRay, "ray solid, text C",
         "Из точки A направим на линзу луч, параллельный"},
        {StepMark::ParallelRefracted, "ray dot, ray solid",
         "Луч, параллельный главной оптической оси,\nпосле преломления в собирающей линзе "
         "проходит через задний фокус"},
        {StepMark::FocusRay, "ray dot, ray solid ×2, text D",
         "Луч, прошедший через передний фокус, после линзы идёт параллельно"},
        {StepMark::CentreRay, "ray dot, ray solid",
         "Луч, проходящий через оптический центр линзы, не преломляется"},
        {StepMark::Image, "img solid, text 1 ×2, text A, text B",
         "Изображение A1 точки A — точка пересечения преломлённых лучей;\nA1B1 — действительное"},
        {StepMark::Panel, "panel ×17", ""}}},
      {"DivergingSegmentHasNoFocusRay",
       With(start, [](Scene& s) { s.diverging = true; }),
       {{StepMark::Given,
         std::string("clear, obj solid ×2, ") + kLens + ", text A, text B, text F ×2",
         "Дано: рассеивающая линза"},
        {StepMark::ParallelRay, "ray solid, text C", "Из точки A направим"},
        {StepMark::ParallelRefracted, "ray dot, ray solid",
         "Луч, параллельный главной оптической оси, после преломления в рассеивающей линзе\nидёт "
         "так, что продолжение преломлённого луча проходит через передний фокус"},
        {StepMark::CentreRay, "ray dot, ray solid", "Луч, проходящий через оптический центр"},
        {StepMark::Image, "img solid, text 1 ×2, text A, text B",
         "Изображение A1 точки A — точка пересечения продолжений преломлённых лучей;\nA1B1 — "
         "мнимое"},
        {StepMark::Panel, "panel ×17", ""}}},
      {"ConvergingSegmentInsideFocus",
       With(start, [](Scene& s) { s.distance = 25; }),
       {{StepMark::Given,
         std::string("clear, obj solid ×2, ") + kLens + ", text A, text B, text F ×2", "Дано"},
        {StepMark::ParallelRay, "ray solid, text C", "Из точки A"},
        {StepMark::ParallelRefracted, "ray dot, ray solid", "Луч, параллельный"},
        // After the lens the ray goes right, and its extension left.
        {StepMark::FocusRay, "ray dot ×2, ray solid ×2, text D",
         "Луч, продолжение которого проходит через передний фокус"},
        {StepMark::CentreRay, "ray dot, ray solid", "Луч, проходящий"},
        {StepMark::Image, "img solid, text 1 ×2, text A, text B",
         "Изображение A1 точки A — точка пересечения продолжений"},
        {StepMark::Panel, "panel ×17", ""}}},
      // In the focus the ray from A through the front focus misses the lens
      // and the refracted rays are parallel: both steps draw nothing and say
      // so.
      {"ConvergingSegmentInTheFocus",
       With(start, [](Scene& s) { s.distance = kPositionsPerFocalLength; }),
       {{StepMark::Given,
         std::string("clear, obj solid ×2, ") + kLens + ", text A, text B, text F ×2", "Дано"},
        {StepMark::ParallelRay, "ray solid, text C", "Из точки A"},
        {StepMark::ParallelRefracted, "ray dot, ray solid", "Луч, параллельный"},
        {StepMark::NoFocusRay, "",
         "Точка A лежит в фокальной плоскости: луч из A через передний фокус на линзу не "
         "падает"},
        {StepMark::CentreRay, "ray dot, ray solid", "Луч, проходящий"},
        {StepMark::NoImage, "", "Предмет в фокусе: преломлённые лучи параллельны"},
        {StepMark::Panel, "panel ×15", ""}}},
      // «Л. 3» off: in the focus its statement is no step either.
      {"RayThroughTheFocusOffInTheFocus",
       With(start,
            [](Scene& s) {
              s.distance = kPositionsPerFocalLength;
              s.checks[Check::Ray3] = false;
            }),
       {{StepMark::Given,
         std::string("clear, obj solid ×2, ") + kLens + ", text A, text B, text F ×2", "Дано"},
        {StepMark::ParallelRay, "ray solid, text C", "Из точки A"},
        {StepMark::ParallelRefracted, "ray dot, ray solid", "Луч, параллельный"},
        {StepMark::CentreRay, "ray dot, ray solid", "Луч, проходящий"},
        {StepMark::NoImage, "", "Предмет в фокусе"},
        {StepMark::Panel, "panel ×15", ""}}},
      // Only the boxes ticked make steps; the label of D, with its ray off,
      // comes with the step before.
      {"RayThroughTheFocusOff",
       With(start, [](Scene& s) { s.checks[Check::Ray3] = false; }),
       {{StepMark::Given,
         std::string("clear, obj solid ×2, ") + kLens + ", text A, text B, text F ×2", "Дано"},
        {StepMark::ParallelRay, "ray solid, text C", "Из точки A"},
        {StepMark::ParallelRefracted, "ray dot, ray solid, text D", "Луч, параллельный"},
        {StepMark::CentreRay, "ray dot, ray solid", "Луч, проходящий"},
        {StepMark::Image, "img solid, text 1 ×2, text A, text B", "Изображение A1"},
        {StepMark::Panel, "panel ×17", ""}}},
      // Both halves of the object: each step draws for both.
      {"SegmentWithBothHalves",
       With(start, [](Scene& s) { s.h3 = 50; }),
       {{StepMark::Given,
         std::string("clear, obj solid ×2, ") + kLens +
             ", text A, text A', text B, text B', text F ×2",
         "Дано"},
        {StepMark::ParallelRay, "ray solid ×2, text C, text C'", "Из точки A"},
        {StepMark::ParallelRefracted, "ray dot ×2, ray solid ×2", "Луч, параллельный"},
        {StepMark::FocusRay, "ray dot ×2, ray solid ×4, text D, text D'", "Луч, прошедший"},
        {StepMark::CentreRay, "ray dot ×2, ray solid ×2", "Луч, проходящий"},
        {StepMark::Image, "img solid ×2, text 1 ×4, text A, text A', text B, text B'",
         "Изображение A1"},
        {StepMark::Panel, "panel ×19", ""}}},
      // No height: nothing but the given scene and the panel.
      {"SegmentOfNoHeight",
       With(start, [](Scene& s) { s.h1 = 0; }),
       {{StepMark::Given, std::string("clear, obj solid ×2, ") + kLens + ", text F ×2", "Дано"},
        {StepMark::Panel, "panel ×14", ""}}},
      {"ConvergingPoint",
       With(start, [](Scene& s) { s.point = true; }),
       {{StepMark::Given, std::string("clear, ellipse obj, ") + kLens + ", text A, text F ×2",
         "Дано: собирающая линза, её главная оптическая ось, фокусы F, точки 2F\nи светящаяся"},
        {StepMark::PointRays, "ray solid, text C", "Из светящейся точки A проведём к линзе"},
        {StepMark::SecondaryAxes, "ray solid ×2", "Проведём побочную оптическую ось"},
        {StepMark::FocalPlane, "ray solid", "Проведём фокальную плоскость — через задний фокус"},
        {StepMark::PointRefracted, "ray dot, ray solid, text D",
         "Преломлённый луч проходит через точку D, где побочная ось"},
        {StepMark::Image, "ellipse img, text 1, text A",
         "Изображение A1 — точка пересечения преломлённого луча с главной оптической осью;\n"
         "изображение действительное"},
        {StepMark::Panel, "panel ×13", ""}}},
      {"DivergingPoint",
       With(start, [](Scene& s) { s.point = s.diverging = true; }),
       {{StepMark::Given, std::string("clear, ellipse obj, ") + kLens + ", text A, text F ×2",
         "Дано: рассеивающая линза"},
        {StepMark::PointRays, "ray solid, text C", "Из светящейся точки A"},
        {StepMark::SecondaryAxes, "ray solid ×2", "Проведём побочную оптическую ось"},
        {StepMark::FocalPlane, "ray solid", "Проведём фокальную плоскость — через передний фокус"},
        // The ray to the right edge, its extension back through the image
        // to D.
        {StepMark::PointRefracted, "ray dot, ray solid, text D",
         "Продолжение преломлённого луча проходит через точку D"},
        {StepMark::Image, "ellipse img, text 1, text A",
         "Изображение A1 — точка пересечения продолжения преломлённого луча\nс главной оптической "
         "осью; изображение мнимое"},
        {StepMark::Panel, "panel ×13", ""}}},
      // The refracted ray goes through D to the right edge; its extension
      // back to the axis comes with the virtual image it finds.
      {"ConvergingPointInsideFocus",
       With(start,
            [](Scene& s) {
              s.point = true;
              s.distance = 25;
            }),
       {{StepMark::Given, std::string("clear, ellipse obj, ") + kLens + ", text A, text F ×2",
         "Дано: собирающая линза"},
        {StepMark::PointRays, "ray solid, text C", "Из светящейся точки A"},
        {StepMark::SecondaryAxes, "ray solid ×2", "Проведём побочную оптическую ось"},
        {StepMark::FocalPlane, "ray solid", "Проведём фокальную плоскость — через задний фокус"},
        {StepMark::PointRefracted, "ray solid, text D",
         "Преломлённый луч проходит через точку D, где побочная ось"},
        {StepMark::Image, "ellipse img, ray dot, text 1, text A",
         "Изображение A1 — точка пересечения продолжения преломлённого луча\nс главной оптической "
         "осью; изображение мнимое"},
        {StepMark::Panel, "panel ×13", ""}}},
      // Two rays: the second one's refraction is drawn after the first
      // one's image, yet belongs to the refraction step.
      {"PointWithTwoRays",
       With(start,
            [](Scene& s) {
              s.point = true;
              s.h3 = 50;
            }),
       {{StepMark::Given, std::string("clear, ellipse obj, ") + kLens + ", text A, text F ×2",
         "Дано"},
        {StepMark::PointRays, "ray solid ×2, text C, text C'", "Из светящейся точки A"},
        {StepMark::SecondaryAxes, "ray solid ×4", "Проведём побочную"},
        {StepMark::FocalPlane, "ray solid", "Проведём фокальную плоскость"},
        {StepMark::PointRefracted, "ray dot ×2, ray solid ×2, text D, text D'", "Преломлённый луч"},
        {StepMark::Image, "ellipse img ×2, text 1 ×2, text A ×2", "Изображение A1"},
        {StepMark::Panel, "panel ×13", ""}}},
      {"PointInTheFocus",
       With(start,
            [](Scene& s) {
              s.point = true;
              s.distance = kPositionsPerFocalLength;
            }),
       {{StepMark::Given, std::string("clear, ellipse obj, ") + kLens + ", text A, text F ×2",
         "Дано"},
        {StepMark::PointRays, "ray solid, text C", "Из светящейся точки A"},
        {StepMark::SecondaryAxes, "ray solid ×2", "Проведём побочную"},
        {StepMark::FocalPlane, "ray solid", "Проведём фокальную плоскость"},
        {StepMark::PointRefracted, "ray solid, text D",
         "Преломлённый луч проходит через точку D на фокальной плоскости\nи идёт параллельно"},
        {StepMark::NoImage, "", "Точка A в фокусе: преломлённые лучи параллельны"},
        {StepMark::Panel, "panel ×12", ""}}},
  };
}

class StepTable : public ::testing::TestWithParam<Row> {};

// Step k shows the calls of step k − 1 and adds its own; the caption is the
// rule of the step for this lens and object.
TEST_P(StepTable, EachStepAddsItsPartWithItsCaption) {
  const Row& row = GetParam();
  const Drawing full = Draw(row.scene, 0);
  ASSERT_EQ(full.result.outcome, RedrawOutcome::Drawn);
  const int count = static_cast<int>(row.steps.size());
  std::vector<CanvasCall> before;
  for (int k = 1; k <= count; ++k) {
    SCOPED_TRACE(k);
    const Drawing d = Draw(row.scene, k);
    const Step& want = row.steps[static_cast<size_t>(k - 1)];
    ASSERT_EQ(d.steps.size(), row.steps.size());
    EXPECT_EQ(d.steps[static_cast<size_t>(k - 1)], want.mark);
    EXPECT_EQ(Summary(Added(before, d.canvas.calls)), want.adds);
    const std::string caption(
        StepCaption(want.mark, row.scene.point, row.scene.diverging, d.scene.A1, d.scene.F));
    EXPECT_TRUE(caption.starts_with(want.caption)) << caption;
    EXPECT_EQ(caption.empty(), want.caption.empty()) << caption;
    // The canvas is left as the whole drawing leaves it.
    EXPECT_EQ(d.canvas.pen, full.canvas.pen);
    EXPECT_EQ(d.canvas.fill, full.canvas.fill);
    EXPECT_EQ(d.canvas.font, full.canvas.font);
    before = d.canvas.calls;
  }
}

// The last step, and any step past it, is the whole picture, call for call
// with the same pen, fill and font.
TEST_P(StepTable, TheLastStepIsTheWholePicture) {
  const Row& row = GetParam();
  const Drawing full = Draw(row.scene, 0);
  for (int shown : {static_cast<int>(row.steps.size()), INT_MAX}) {
    const Drawing last = Draw(row.scene, shown);
    ASSERT_EQ(last.canvas.calls.size(), full.canvas.calls.size());
    for (size_t i = 0; i < full.canvas.calls.size(); ++i) {
      const CanvasCall &a = last.canvas.calls[i], &b = full.canvas.calls[i];
      EXPECT_EQ(Describe(a), Describe(b)) << i;
      EXPECT_TRUE(a.pen == b.pen && a.fill == b.fill && a.font == b.font && a.text == b.text &&
                  a.color == b.color)
          << i << " " << Describe(a);
    }
    EXPECT_EQ(last.scene.A2, full.scene.A2);
  }
}

INSTANTIATE_TEST_SUITE_P(Constructions, StepTable, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The points a caption names: "A", "B", "C", "D", "F", "2F" and the image's
// "A1", "B1" (as in «предмет AB», «луч AC», «A1B1»).
std::vector<std::string> NamesIn(std::string_view caption) {
  std::vector<std::string> names;
  for (size_t i = 0; i < caption.size();) {
    const char c = caption[i];
    const char next = i + 1 < caption.size() ? caption[i + 1] : '\0';
    if (c == '2' && next == 'F') {
      names.push_back("2F");
      i += 2;
    } else if (c >= 'A' && c <= 'Z') {
      names.push_back(next == '1' ? std::string{c, '1'} : std::string{c});
      i += names.back().size();
    } else {
      ++i;
    }
  }
  return names;
}

// Whether the picture labels the point: its letter (for the image, the
// letter with its subscript right after it) among the picture's texts.
bool Labels(const std::vector<CanvasCall>& calls, const std::string& name) {
  auto label = [&](size_t i, std::string_view text) {
    return i < calls.size() && calls[i].kind == CanvasCall::kText && calls[i].text == text &&
           !(calls[i].font == kStepCaptionFont);
  };
  const bool image = name.size() == 2 && name[1] == '1';
  for (size_t i = 0; i < calls.size(); ++i)
    if (image ? label(i, name.substr(0, 1)) && label(i + 1, "1") : label(i, name)) return true;
  return false;
}

LessonPicture StepsOf(const Scene& s, int step) {
  LessonPicture picture;
  picture.controls = ControlsOf(s);
  picture.styles = DistinctStyles();
  picture.mode = std::make_shared<StepsPicture>(step);
  return picture;
}

// Scenes with the boxes as at start: the rays on, every label off.
std::vector<Scene> UnlabelledScenes() {
  std::vector<Scene> scenes;
  for (bool point : {false, true})
    for (bool diverging : {false, true})
      for (int distance : {150, kPositionsPerFocalLength, 25})
        for (int h3 : {0, 50}) {
          Scene s;
          s.point = point;
          s.diverging = diverging;
          s.distance = distance;
          s.h3 = h3;
          s.checks = kStartChecks;
          scenes.push_back(s);
        }
  return scenes;
}

std::string NameOf(const Scene& s) {
  return std::string(s.diverging ? "diverging " : "converging ") + (s.point ? "point" : "segment") +
         " at " + std::to_string(s.distance) + ", h3 " + std::to_string(s.h3);
}

// Every step's picture labels each point its caption names («из точки A»,
// «через точку D», «A1B1»), whatever the label boxes say.
TEST(StepsPicture, LabelsEveryPointItsCaptionNames) {
  int named = 0;
  for (const Scene& s : UnlabelledScenes()) {
    RecordingCanvas first(920, 420);
    const int count = DrawLessonPicture(StepsOf(s, 1), first).facts.stepCount;
    ASSERT_GT(count, 1) << NameOf(s);
    for (int step = 1; step <= count; ++step) {
      RecordingCanvas canvas(920, 420);
      DrawLessonPicture(StepsOf(s, step), canvas);
      std::string caption;
      for (const CanvasCall& c : canvas.calls)
        if (c.kind == CanvasCall::kText && c.font == kStepCaptionFont) caption += c.text + " ";
      for (const std::string& name : NamesIn(caption)) {
        ++named;
        EXPECT_TRUE(Labels(canvas.calls, name))
            << NameOf(s) << ", step " << step << ": " << name << " in «" << caption << "»";
      }
    }
  }
  EXPECT_GT(named, 0);
}

// The labels are the mode's alone: its last step is the whole picture drawn
// with them (the rays as ticked), and without the mode the picture keeps
// the user's boxes.
TEST(StepsPicture, TheLastStepIsTheWholePictureWithTheLabels) {
  for (Scene s : UnlabelledScenes()) {
    SCOPED_TRACE(NameOf(s));
    s.checks[Check::Ray2] = false;
    SceneControls labelled = ControlsOf(s);
    for (Check box : {Check::LabelsAB, Check::PointC, Check::PointD, Check::LabelsA1B1})
      labelled.checks[box] = true;
    EXPECT_EQ(StepsControls(ControlsOf(s)), labelled);
    RecordingCanvas whole(920, 420);
    TScene scene;
    SpeedButton1Click(labelled, ',', scene, DistinctStyles(), whole);

    RecordingCanvas last(920, 420);
    const DrawnPicture drawn = DrawLessonPicture(StepsOf(s, INT_MAX), last);
    EXPECT_TRUE(drawn.facts.wholeScene);
    EXPECT_EQ(Added(whole.calls, last.calls), std::vector<std::string>{});
    EXPECT_EQ(Added(last.calls, whole.calls), std::vector<std::string>{});
    EXPECT_TRUE(Labels(last.calls, "A"));

    LessonPicture plain = StepsOf(s, 1);
    plain.mode = nullptr;
    RecordingCanvas outside(920, 420);
    DrawLessonPicture(plain, outside);
    for (const char* name : {"A", "B", "C", "D", "A1"}) EXPECT_FALSE(Labels(outside.calls, name));
  }
}

// A vertical dotted line is a checkerboard band: it is passed on whole, to
// the inner canvas's own way of drawing it, or dropped whole.
TEST(StepCanvas, PassesCheckerBandsWholeAndDropsLaterSteps) {
  struct Bands : RecordingCanvas {
    using RecordingCanvas::RecordingCanvas;
    int bands = 0;
    void CheckerBand(Pixel, Pixel, Pixel, Pixel, TColor) override { ++bands; }
  };
  Bands inner(100, 100);
  StepCanvas steps(inner, 1);
  steps.CheckerBand(1, 1, 2, 50, 0xFF);
  steps.Step(StepMark::CentreRay);
  steps.CheckerBand(5, 1, 6, 50, 0xFF);
  steps.Text(3, 3, "x");
  steps.Step(StepMark::Given);  // a mark seen before continues its step
  steps.Text(4, 4, "y");
  EXPECT_EQ(inner.bands, 1);
  ASSERT_EQ(inner.calls.size(), 1u);
  EXPECT_EQ(inner.calls[0].text, "y");
  EXPECT_EQ(steps.Steps(), (std::vector<StepMark>{StepMark::Given, StepMark::CentreRay}));
}

// The caption goes through the canvas, above the bottom edge, without a box
// that would hide the lens's arrows, and leaves the canvas's fill and font
// as they were.
TEST(StepCaption, IsALineAboveTheBottomEdge) {
  RecordingCanvas c(920, 420);
  c.font = CanvasFont{0x123456, true, 8};
  c.fill = CanvasFill{0xABCDEF, true};
  DrawStepCaption(c, "Луч");
  ASSERT_EQ(c.calls.size(), 1u);
  const CanvasCall t = c.calls[0];  // a copy: more calls follow
  EXPECT_EQ(t.text, "Луч");
  EXPECT_EQ(t.x1, 8);
  EXPECT_GT(t.y1, 420 - 40);  // below the lens's end
  EXPECT_FALSE(t.fill.solid);
  EXPECT_EQ(t.font, kStepCaptionFont);
  EXPECT_EQ(c.font, (CanvasFont{0x123456, true, 8}));
  EXPECT_EQ(c.fill, (CanvasFill{0xABCDEF, true}));
  DrawStepCaption(c, "");
  EXPECT_EQ(c.calls.size(), 1u);
  // A broken caption: the last line where a single one stands, the first
  // one line higher.
  DrawStepCaption(c, "Луч,\nне преломляется");
  ASSERT_EQ(c.calls.size(), 3u);
  EXPECT_EQ(c.calls[1].text, "Луч,");
  EXPECT_EQ(c.calls[2].text, "не преломляется");
  EXPECT_EQ(c.calls[2].y1, t.y1);
  EXPECT_EQ(c.calls[1].y1, t.y1 - kStepCaptionLeading);
}

// Every step a construction can mark has its caption for either lens and
// object and wherever the object stands; the panel has none.
TEST(StepCaption, EveryStepHasOne) {
  const StepMark marks[] = {
      StepMark::Given,          StepMark::ParallelRay,   StepMark::ParallelRefracted,
      StepMark::FocusRay,       StepMark::NoFocusRay,    StepMark::CentreRay,
      StepMark::PointRays,      StepMark::SecondaryAxes, StepMark::FocalPlane,
      StepMark::PointRefracted, StepMark::Image,         StepMark::NoImage};
  for (StepMark m : marks)
    for (bool point : {false, true})
      for (bool diverging : {false, true})
        for (double a1 : {0.0, 2.5, 5.0, 7.5, 10.0, 15.0})
          EXPECT_FALSE(StepCaption(m, point, diverging, a1, 5).empty())
              << static_cast<int>(m) << point << diverging << a1;
  EXPECT_TRUE(StepCaption(StepMark::Panel, false, false, 15, 5).empty());
}

TEST(StepKeys, MoveWithinTheSteps) {
  struct Case {
    const char* name;
    StepKey key;
    int step, count, want;
  };
  const Case cases[] = {
      {"next", StepKey::Next, 2, 7, 3},
      {"next stops at the last", StepKey::Next, 7, 7, 7},
      {"previous", StepKey::Previous, 3, 7, 2},
      {"previous stops at the first", StepKey::Previous, 1, 7, 1},
      {"first", StepKey::First, 5, 7, 1},
      {"last is all", StepKey::Last, 2, 7, 7},
      {"next from past a shrunk count", StepKey::Next, 9, 6, 6},
      {"previous from past a shrunk count", StepKey::Previous, 9, 6, 5},
      {"next from the largest step", StepKey::Next, INT_MAX, 6, 6},
      {"previous from the smallest", StepKey::Previous, INT_MIN, 6, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(StepAfter(c.key, c.step, c.count), c.want) << c.name;
  EXPECT_EQ(ClampStep(9, 6), 6);
  EXPECT_EQ(ClampStep(0, 6), 1);
  EXPECT_EQ(ClampStep(3, 0), 1);
}

// DrawStep keeps the step through a change of the scene, clamped to the new
// count, and writes no caption over a red line.
TEST(DrawStep, KeepsTheStepAndLeavesTheRedLineAlone) {
  const StyleSet styles = DistinctStyles();
  TScene scene;
  SceneControls controls;
  controls.checks = testing::AllChecks();
  auto draw = [&](Canvas& c) { return SpeedButton1Click(controls, ',', scene, styles, c); };
  StepView view{4, 1};
  RecordingCanvas c1(920, 420);
  DrawStep(view, c1, scene, false, draw);
  EXPECT_EQ(view.count, 7);
  EXPECT_EQ(view.step, 4);
  EXPECT_EQ(c1.calls.back().text, StepCaption(StepMark::FocusRay, false, false, 15, 5));

  controls.checks[Check::Ray1] = controls.checks[Check::Ray2] = controls.checks[Check::Ray3] =
      false;
  RecordingCanvas c2(920, 420);
  DrawStep(view, c2, scene, false, draw);
  EXPECT_EQ(view.count, 4);
  EXPECT_EQ(view.step, 4);  // the panel: no caption
  EXPECT_EQ(c2.calls.size(), Draw({.checks = controls.checks}, 0).canvas.calls.size());

  controls.Edit1 = "x";
  RecordingCanvas c3(920, 420);
  EXPECT_EQ(DrawStep(view, c3, scene, false, draw).outcome, RedrawOutcome::InputError);
  ASSERT_EQ(c3.calls.size(), 1u);
  EXPECT_EQ(c3.calls[0].font.color, 0x0000FFu);  // the red line alone
}

}  // namespace
}  // namespace foko
