/*
 * Tests the prediction lesson end to end. Judge compares the true image of A with the student's
 * mark, where no mark means the answer «нет», and gives a verdict kind. VerdictLines words that
 * verdict with two decimals and a comma. TaskLines builds the question or verdict lines with the
 * tally and the key or button hints, and RedrawTask draws the task picture. The question picture
 * must show nothing of the image. The answer picture repeats the plain construction call for call,
 * then adds the ring, the cross and the verdict lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/formula.h"
#include "lesson/predict.h"
#include "scene/primitives.h"
#include "tests/support/construction_fixture.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

using testing::DistinctStyles;
using testing::kImageColor;
using testing::kRayColor;
using Lines = std::vector<std::string>;

// The answers a student gives and what the verdict says, with numbers as the
// panel shows them (two decimals, a comma). The slack is 0.05 units.
TEST(Judge, VerdictsAndTheirWords) {
  // segment picks the wording for an object segment or for point A; an empty image means the
  // object is in the focus, and an empty mark means the answer «нет».
  struct Row {
    const char* name;
    bool segment;
    std::optional<ScenePoint> image, mark;
    VerdictKind kind;
    Lines lines;
  };
  // A real, inverted image 7.5 to the right of the lens and 7.5 below the axis.
  const ScenePoint real{7.5, -7.5};
  // The first row passes because each coordinate is off by 0.6, under a tenth of 7.5 (0.75). In
  // the last row each coordinate is off by 0.04: a tenth of 0.3 is only 0.03, so the 0.05 slack
  // decides. On the axis a tenth of the height is 0, so only the slack applies: 0.04 passes and
  // 0.2 does not.
  const Row rows[] = {
      {"within a tenth of distance and height",
       true,
       real,
       ScenePoint{6.9, -6.9},
       VerdictKind::Right,
       {"Верно! Изображение предмета действительное, перевернутое."}},
      {"wrong place, kind right",
       true,
       real,
       ScenePoint{5, -5},
       VerdictKind::WrongPlace,
       {"Неверно: отмеченная точка на 2,50 левее и на 2,50 выше изображения.",
        "Вид изображения по отмеченной точке определён верно: действительное, перевернутое."}},
      {"only the height off: the distance is not named",
       true,
       real,
       ScenePoint{7.5, -9},
       VerdictKind::WrongPlace,
       {"Неверно: отмеченная точка на 1,50 ниже изображения.",
        "Вид изображения по отмеченной точке определён верно: действительное, перевернутое."}},
      {"virtual and upright marked for real and inverted",
       true,
       real,
       ScenePoint{-7.5, 7.5},
       VerdictKind::WrongKind,
       {"Неверно: изображение действительное, перевернутое, а не мнимое, прямое.",
        "Отмеченная точка на 15,00 левее и на 15,00 выше изображения."}},
      {"upright on the right side",
       true,
       real,
       ScenePoint{7.5, 7.5},
       VerdictKind::WrongKind,
       {"Неверно: изображение действительное, перевернутое, а не действительное, прямое.",
        "Отмеченная точка на 15,00 выше изображения."}},
      {"«нет» for the object in the focus",
       true,
       std::nullopt,
       std::nullopt,
       VerdictKind::RightNone,
       {"Верно! Предмет в фокусе: лучи от каждой его точки после линзы идут параллельно друг "
        "другу, изображения нет."}},
      {"a mark for the object in the focus",
       true,
       std::nullopt,
       ScenePoint{20, -3},
       VerdictKind::NoImage,
       {"Неверно: предмет в фокусе — лучи от каждой его точки после линзы идут параллельно "
        "друг другу, изображения нет."}},
      {"point: «нет» in the focus",
       false,
       std::nullopt,
       std::nullopt,
       VerdictKind::RightNone,
       {"Верно! Точка A в фокусе: лучи от неё после линзы идут параллельно друг другу, "
        "изображения нет."}},
      {"point: a mark in the focus",
       false,
       std::nullopt,
       ScenePoint{20, 0},
       VerdictKind::NoImage,
       {"Неверно: точка A в фокусе — лучи от неё после линзы идут параллельно друг другу, "
        "изображения нет."}},
      {"«нет» where there is an image",
       true,
       ScenePoint{-5, 4},
       std::nullopt,
       VerdictKind::ImageMissed,
       {"Неверно: изображение есть.", "Оно мнимое, прямое, на расстоянии 5,00 от линзы."}},
      {"point: on the axis, the slack is the height's tolerance",
       false,
       ScenePoint{7.5, 0},
       ScenePoint{7.9, 0.04},
       VerdictKind::Right,
       {"Верно! Изображение точки A действительное."}},
      {"point: above the axis beyond the slack",
       false,
       ScenePoint{7.5, 0},
       ScenePoint{7.5, 0.2},
       VerdictKind::WrongPlace,
       {"Неверно: отмеченная точка на 0,20 выше изображения.",
        "Вид изображения по отмеченной точке определён верно: действительное."}},
      {"point: a virtual image marked real",
       false,
       ScenePoint{-2.5, 0},
       ScenePoint{2.5, 0},
       VerdictKind::WrongKind,
       {"Неверно: изображение мнимое, а не действительное.",
        "Отмеченная точка на 5,00 правее изображения."}},
      {"small image by the lens: the slack, not a tenth",
       true,
       ScenePoint{-0.3, 0.1},
       ScenePoint{-0.34, 0.14},
       VerdictKind::Right,
       {"Верно! Изображение предмета мнимое, прямое."}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The last argument is the slack of 0.05 scene units.
    const Verdict v = Judge(r.image, r.mark, r.segment, 0.05);
    EXPECT_EQ(v.kind, r.kind);
    // right() holds exactly for the two correct kinds, Right and RightNone.
    EXPECT_EQ(v.right(), r.kind == VerdictKind::Right || r.kind == VerdictKind::RightNone);
    // Two decimals and the ',' separator give numbers such as "2,50", as the panel shows them.
    EXPECT_EQ(VerdictLines(v, r.segment, 2, ','), r.lines);
  }
}

// A default TaskView is task 1 with nothing asked and keys available, so the second line is only
// the key hint, with no tally.
TEST(TaskLines, QuestionThenVerdictWithTheTallyAndTheKeys) {
  TaskView view;
  EXPECT_EQ(
      TaskLines(view),
      (Lines{"Задача 1. Щелкните там, где получится изображение точки A.",
             "Если изображения нет, нажмите N (Н). Пропустить задачу — S (П), закончить — Esc."}));
  // Once asked is above zero, the tally opens the second line, with two spaces before the hint.
  view.number = 5;
  view.right = 3;
  view.asked = 4;
  EXPECT_EQ(TaskLines(view)[1],
            "Итог: верно 3 из 4.  Если изображения нет, нажмите N (Н). Пропустить задачу — S (П), "
            "закончить — Esc.");
  // When revealed, the verdict lines replace the question, and the last line gives the tally with
  // the skipped count and the Enter/Esc hint instead of the answer keys.
  view.skipped = 1;
  view.revealed = true;
  view.verdict = {"Неверно: изображение есть.", "Оно мнимое, прямое."};
  EXPECT_EQ(TaskLines(view), (Lines{"Неверно: изображение есть.", "Оно мнимое, прямое.",
                                    "Итог: верно 3 из 4, пропущено 1.  Enter — следующая задача, "
                                    "Esc — закончить."}));
  // Skipped before any answer.
  TaskView skipped;
  skipped.number = 3;
  skipped.skipped = 2;
  EXPECT_EQ(TaskLines(skipped)[1].rfind("Итог: пропущено 2.  Если изображения нет", 0), 0u);
}

// Without a keyboard (a tablet) the lines name the buttons under the
// picture, not keys.
TEST(TaskLines, WithoutAKeyboardTheButtonsAreNamed) {
  // With keys off, the question speaks of touching the picture and names the on-screen button.
  TaskView view;
  view.keys = false;
  EXPECT_EQ(TaskLines(view),
            (Lines{"Задача 1. Коснитесь рисунка там, где получится изображение точки A.",
                   "Если изображения нет, нажмите кнопку „Изображения нет“."}));
  // Revealed without keys, the last line is the bare tally, with no hint after it.
  view.revealed = true;
  view.asked = view.right = 1;
  view.verdict = {"Верно! Изображение точки A действительное."};
  EXPECT_EQ(TaskLines(view),
            (Lines{"Верно! Изображение точки A действительное.", "Итог: верно 1 из 1."}));
}

// The lines stand in the rows the chooser keeps free, and the longest
// fits a picture of the design size.
TEST(TaskLines, FitTheRowsUnderThePicture) {
  // Two-digit counts give the widest tally; each line at size 10, plus 8 pixels, must fit the
  // 841-pixel picture used below.
  TaskView view;
  view.number = 12;
  view.asked = 10;
  view.right = 10;
  view.skipped = 10;
  for (const std::string& line : TaskLines(view))
    EXPECT_LE(8 + FormulaTextWidth(line, 10), 841) << line;
  view.revealed = true;
  view.verdict = {"Неверно: изображение мнимое, прямое, а не действительное, перевернутое.",
                  "Отмеченная точка на 123,45 правее и на 123,45 ниже изображения."};
  const std::vector<std::string> lines = TaskLines(view);
  // Two verdict lines plus the tally line make three.
  EXPECT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_LE(8 + FormulaTextWidth(line, 10), 841) << line;

  // With default controls on an 841 × 409 canvas, the first of the last three texts must start
  // inside the bottom band of height kTaskLinesBand.
  RecordingCanvas canvas(841, 409);
  TScene scene;
  ASSERT_EQ(RedrawTask(view, SceneControls{}, ',', scene, DistinctStyles(), canvas).outcome,
            RedrawOutcome::Drawn);
  const std::vector<CanvasCall> texts = canvas.Of(CanvasCall::kText);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_GE(texts[texts.size() - 3].y1, 409 - kTaskLinesBand);
}

// F = 5, k = 10, the object at 3F with h1 = 15 and every check box ticked
// but the labels: the image of A is at (7.5, −7.5).
SceneControls AllRays(bool segment) {
  // A segment uses SpeedButton3 with TrackBar3 at 0, and a point uses SpeedButton4 with TrackBar3
  // at 60. LabelsAB is off, so any "A" found in a task picture is drawn by the task itself.
  SceneControls c;
  c.SpeedButton3Down = segment;
  c.SpeedButton4Down = !segment;
  c.TrackBar3 = segment ? 0 : 60;
  c.checks = testing::AllChecks();
  c.checks[Check::LabelsAB] = false;
  return c;
}

// Keeps drawing order, so tests can read the last lines drawn.
std::vector<std::string> TextsOf(const RecordingCanvas& c) {
  std::vector<std::string> texts;
  for (const CanvasCall& call : c.Of(CanvasCall::kText)) texts.push_back(call.text);
  return texts;
}

// Before the answer: axis, marks, lens and object named A, no ray, no image
// and nothing of the image in the panel, though the scene knows the image.
TEST(RedrawTask, TheQuestionShowsNothingOfTheImage) {
  // Both object kinds are checked. scene.A2 = 7.5 shows the image was computed, while no call may
  // use the ray or image pen colour.
  for (const bool segment : {true, false}) {
    SCOPED_TRACE(segment ? "segment" : "point");
    RecordingCanvas canvas(920, 420);
    TScene scene;
    const RedrawResult r =
        RedrawTask(TaskView{}, AllRays(segment), ',', scene, DistinctStyles(), canvas);
    ASSERT_EQ(r.outcome, RedrawOutcome::Drawn);
    EXPECT_DOUBLE_EQ(scene.A2, 7.5);
    for (const CanvasCall& call : canvas.calls) {
      EXPECT_NE(call.pen.color, kRayColor);
      EXPECT_NE(call.pen.color, kImageColor);
    }
    const std::vector<std::string> texts = TextsOf(canvas);
    auto has = [&](const std::string& t) {
      return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("A"));
    EXPECT_TRUE(has("a1 = 15,00"));
    EXPECT_TRUE(has("за двойным фокусным расстоянием"));
    EXPECT_FALSE(has("a2 = 7,50"));
    EXPECT_FALSE(has("Расположение изображения:"));
    EXPECT_FALSE(has("Изображение:"));
    EXPECT_FALSE(has("1"));  // the subscript of A1
    // The hint is the last text drawn, so the task lines come after the whole picture.
    EXPECT_EQ(texts.back(),
              "Если изображения нет, нажмите N (Н). Пропустить задачу — S (П), закончить — Esc.");
  }
}

// After it: the picture the check boxes give, with A named, then the ring at
// the image of A, the cross at the mark and the verdict.
TEST(RedrawTask, TheAnswerShowsTheWholeConstructionThenTheMarks) {
  // The reference picture is SpeedButton1Click with the same controls plus the A label, drawn on
  // its own canvas and scene.
  SceneControls named = AllRays(true);
  named.checks[Check::LabelsAB] = true;
  RecordingCanvas plain(920, 420);
  TScene plainScene;
  SpeedButton1Click(named, ',', plainScene, DistinctStyles(), plain);

  TaskView view;
  view.revealed = true;
  view.mark = ScenePoint{5, -5};
  view.verdict = {"Неверно: отмеченная точка на 2,50 левее и на 2,50 выше изображения."};
  view.asked = 1;
  RecordingCanvas canvas(920, 420);
  TScene scene;
  ASSERT_EQ(RedrawTask(view, AllRays(true), ',', scene, DistinctStyles(), canvas).outcome,
            RedrawOutcome::Drawn);
  ASSERT_GT(canvas.calls.size(), plain.calls.size());
  // Every reference call must reappear at the same index, compared by kind, x1, y2 and text, so
  // all the marks follow the construction.
  for (size_t i = 0; i < plain.calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(canvas.calls[i].kind, plain.calls[i].kind);
    EXPECT_EQ(canvas.calls[i].x1, plain.calls[i].x1);
    EXPECT_EQ(canvas.calls[i].y2, plain.calls[i].y2);
    EXPECT_EQ(canvas.calls[i].text, plain.calls[i].text);
  }
  const std::vector<CanvasCall> rings = canvas.Of(CanvasCall::kEllipse);
  ASSERT_FALSE(rings.empty());
  // The ring is the last ellipse. (x1 + x2 − 1) / 2 is its centre: 460 + 7.5 × 10 = 535 across,
  // and 210 + 7.5 × 10 = 285 down, because y grows downward.
  const CanvasCall& ring = rings.back();
  // Centred on the image of A: (460 + 75, 210 + 75).
  EXPECT_EQ((ring.x1 + ring.x2 - 1) / 2, 535);
  EXPECT_EQ((ring.y1 + ring.y2 - 1) / 2, 285);
  EXPECT_EQ(ring.pen.color, kImageColor);
  // The cross at (460 + 50, 210 + 50), in the wrong answer's red.
  const std::vector<CanvasCall> lines = canvas.Of(CanvasCall::kLine);
  // The cross is taken as the second-to-last line call. Its endpoints average to (510, 260), which
  // is the mark (5, −5) at k = 10.
  const CanvasCall& stroke = lines[lines.size() - 2];
  EXPECT_EQ(stroke.x1 + stroke.x2, 2 * 510);
  EXPECT_EQ(stroke.y1 + stroke.y2, 2 * 260);
  EXPECT_EQ(stroke.pen.color, 0x0000FFu);
  const std::vector<std::string> texts = TextsOf(canvas);
  // The verdict is the second-to-last text, and the tally follows it: one asked and none right.
  EXPECT_EQ(texts[texts.size() - 2], view.verdict[0]);
  EXPECT_EQ(texts.back(), "Итог: верно 0 из 1.  Enter — следующая задача, Esc — закончить.");
}

}  // namespace
}  // namespace foko
