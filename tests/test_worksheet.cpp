/*
 * Tests the worksheet's tasks and the pictures drawn for them. ManyTasks gathers tasks from
 * several seeds. Draw renders one task's picture onto a recording canvas, and InColour and TextsOf
 * pick the recorded lines, ellipses and texts back out by colour or kind. That lets a test compare
 * a task's plain, with-rays and answer pictures with each other. Other tests check that
 * WorksheetAnswerLines repeats the info panel's texts in order, that a seed fixes the tasks, that
 * the count is clamped, and that WorksheetChoiceProblem names a group left empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lesson/worksheet.h"
#include "scene/info_panel.h"
#include "tests/support/construction_fixture.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

using testing::DistinctStyles;
using testing::kImageColor;
using testing::kObjectColor;
using testing::kRayColor;

// Both lenses, both objects, every position: the tasks of a few seeds.
std::vector<Task> ManyTasks() {
  WorksheetOptions options;
  // Point objects are off in a default choice (the "only points" case below has to switch them
  // on), so they are turned on here alongside segments.
  options.choice.point = true;
  options.count = kWorksheetTasksMax;
  std::vector<Task> tasks;
  // Four seeds at the largest count: with the maximum of 12 this gives 48 tasks, enough for the
  // first test's demand of at least 40.
  for (const uint64_t seed : {1u, 2u, 3u, 77u}) {
    options.seed = seed;
    const std::vector<Task> some = WorksheetTasks(options);
    tasks.insert(tasks.end(), some.begin(), some.end());
  }
  return tasks;
}

// A canvas the size of a worksheet picture, kept together with the outcome of drawing on it, so a
// test can read both the calls and any failure message.
struct Drawn {
  RecordingCanvas canvas{kWorksheetPictureWidth, kWorksheetPictureHeight};
  RedrawResult result;
};

Drawn Draw(const Task& task, WorksheetPicture picture) {
  Drawn d;
  // The ',' is the decimal separator, passed the same way as to WorksheetAnswerLines.
  // DistinctStyles lets the pen colour of a call tell object, rays and image apart, which InColour
  // relies on.
  d.result = DrawWorksheetPicture(task, picture, ',', DistinctStyles(), d.canvas);
  return d;
}

// The lines and dots drawn in a colour, with their places.
std::vector<std::vector<Pixel>> InColour(const RecordingCanvas& canvas, TColor colour) {
  // Each match keeps its kind and both end points as a five-element vector, so r[1] and r[3] in
  // the rays test are the two x coordinates.
  std::vector<std::vector<Pixel>> out;
  for (const CanvasCall& c : canvas.calls)
    if ((c.kind == CanvasCall::kLine || c.kind == CanvasCall::kEllipse) && c.pen.color == colour)
      out.push_back({c.kind, c.x1, c.y1, c.x2, c.y2});
  return out;
}

std::vector<std::string> TextsOf(const RecordingCanvas& canvas) {
  std::vector<std::string> out;
  for (const CanvasCall& c : canvas.Of(CanvasCall::kText)) out.push_back(c.text);
  return out;
}

// An image is expected with a diverging lens at any place, and with a converging lens everywhere
// but at F.
bool HasImage(const Task& task) {
  return task.controls.SpeedButton2Down || task.place != Place::AtF;
}

// Lens kind, object kind and the three track bar positions; used in failure messages and as the
// key in the seed test.
std::string Name(const Task& t) {
  return std::string(t.controls.SpeedButton2Down ? "diverging" : "converging") +
         (t.controls.SpeedButton4Down ? " point" : " segment") + " at " +
         std::to_string(t.controls.TrackBar1) + " h " + std::to_string(t.controls.TrackBar2) + "/" +
         std::to_string(t.controls.TrackBar3);
}

TEST(WorksheetPicture, ATaskShowsTheSceneWithoutRaysImageOrPanelAndItsAnswerShowsThemAll) {
  const std::vector<Task> tasks = ManyTasks();
  ASSERT_GE(tasks.size(), 40u);
  for (const Task& task : tasks) {
    const Drawn t = Draw(task, WorksheetPicture::Task);
    const Drawn a = Draw(task, WorksheetPicture::Answer);
    // Both pictures must draw before their calls are compared; the result's message explains a
    // refusal.
    ASSERT_EQ(t.result.outcome, RedrawOutcome::Drawn) << Name(task) << t.result.message;
    ASSERT_EQ(a.result.outcome, RedrawOutcome::Drawn) << Name(task) << a.result.message;
    // The same object in the same place on both.
    EXPECT_FALSE(InColour(t.canvas, kObjectColor).empty()) << Name(task);
    EXPECT_EQ(InColour(t.canvas, kObjectColor), InColour(a.canvas, kObjectColor)) << Name(task);
    // The task picture leaves out rays and image, while the answer must draw rays, and draws an
    // image exactly when HasImage says so.
    EXPECT_TRUE(InColour(t.canvas, kRayColor).empty()) << Name(task);
    EXPECT_TRUE(InColour(t.canvas, kImageColor).empty()) << Name(task);
    EXPECT_FALSE(InColour(a.canvas, kRayColor).empty()) << Name(task);
    EXPECT_EQ(!InColour(a.canvas, kImageColor).empty(), HasImage(task)) << Name(task);

    // The task's texts are the marks' and the object's labels; the answer
    // has the whole panel.
    const std::vector<std::string> texts = TextsOf(t.canvas);
    // Exactly two of each focal mark and one A, whatever the lens, object or place; any other text
    // must be one of the object's or image's labels.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "F"), 2) << Name(task);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "2F"), 2) << Name(task);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "A"), 1) << Name(task);
    for (const std::string& text : texts)
      EXPECT_TRUE(text == "F" || text == "2F" || text == "A" || text == "B" || text == "A'" ||
                  text == "B'")
          << Name(task) << ": " << text;
    // The answer's picture has the labels only; the panel's texts stand
    // under it, a heading and its words on one line each.
    for (const std::string& text : TextsOf(a.canvas))
      EXPECT_TRUE(text == "F" || text == "2F" || text == "A" || text == "B" || text == "1")
          << Name(task) << ": " << text;
    const std::vector<std::string> lines = WorksheetAnswerLines(task, ',');
    // The panel's texts come as a fixed number of lines; each is then checked by its start.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kWorksheetAnswerLines)) << Name(task);
    // rfind with a start of 0 only tries a match at position 0, so a result of 0 means the line
    // begins with that heading.
    EXPECT_EQ(lines[0].rfind(task.controls.SpeedButton2Down ? "Рассеивающая" : "Собирающая", 0), 0u)
        << lines[0];
    // The first line carries the focal length after the lens kind.
    EXPECT_NE(lines[0].find("F = "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("Расположение предмета: ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("Расположение изображения: ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("Изображение: ", 0), 0u) << lines[3];
  }
}

// The lines under an answer's picture are the panel's own texts, in its
// order: nothing of the panel is lost.
TEST(WorksheetAnswerLines, ThePanelsTextsInItsOrder) {
  for (const Task& task : ManyTasks()) {
    // The answer is drawn from these controls, so solving them must succeed for every task before
    // its panel can be composed.
    const SceneControls c = WorksheetControls(task, WorksheetPicture::Answer);
    const Solution s = Solve(c, ',');
    ASSERT_TRUE(s.solved);
    const InfoPanel panel = ComposeInfo(s.solved->scene, c.SpeedButton3Down, ',');
    std::string joined;
    // Lines are joined with spaces so that the end of one line and the start of the next don't run
    // together into a false match.
    for (const std::string& line : WorksheetAnswerLines(task, ',')) joined += line + " ";
    // `at` moves past each match, so the right column's texts must appear in the panel's order:
    // with right texts "x" then "y", a joined "y … x" fails at "y". Empty texts are skipped since
    // they would match anywhere.
    size_t at = 0;
    for (const InfoRightLine& r : panel.right) {
      if (r.text.empty()) continue;
      const size_t found = joined.find(r.text, at);
      ASSERT_NE(found, std::string::npos) << Name(task) << ": " << r.text << " in " << joined;
      at = found + r.text.size();
    }
    // The left column is only required to appear somewhere, in any order.
    for (const InfoLeftLine& l : panel.left)
      EXPECT_NE(joined.find(l.text), std::string::npos) << Name(task) << ": " << l.text;
  }
}

TEST(WorksheetPicture, WithRaysATaskShowsOnlyTheRaysThatFallOnTheLens) {
  for (const Task& task : ManyTasks()) {
    const Drawn t = Draw(task, WorksheetPicture::TaskWithRays);
    const auto rays = InColour(t.canvas, kRayColor);
    EXPECT_FALSE(rays.empty()) << Name(task);
    // The lens stands at the middle of the picture's width.
    const Pixel lens = kWorksheetPictureWidth / 2;
    // An incident ray may be recorded from either end, so the larger x must be the lens and the
    // smaller must lie left of it.
    for (const auto& r : rays) {
      // From the object, left of the lens, to the lens.
      EXPECT_EQ(std::max(r[1], r[3]), lens) << Name(task);
      EXPECT_LT(std::min(r[1], r[3]), lens) << Name(task);
    }
    EXPECT_TRUE(InColour(t.canvas, kImageColor).empty()) << Name(task);
    const std::vector<std::string> texts = TextsOf(t.canvas);
    // The with-rays picture still shows no image and no panel heading.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Изображение:"), 0) << Name(task);
  }
}

TEST(WorksheetTasks, TheSameSeedGivesTheSameTasks) {
  WorksheetOptions options;
  options.choice.point = true;
  options.count = 12;
  options.seed = 123456789;
  const std::vector<Task> first = WorksheetTasks(options), again = WorksheetTasks(options);
  ASSERT_EQ(first.size(), 12u);
  ASSERT_EQ(again.size(), 12u);
  // Edit2 is added to Name so that tasks alike in lens, object and track bars but not in that
  // field still count as different.
  auto key = [](const Task& t) { return Name(t) + " k " + t.controls.Edit2; };
  bool differs = false;
  options.seed = 123456788;
  const std::vector<Task> other = WorksheetTasks(options);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(key(first[i]), key(again[i])) << i;
    // A seed one apart need change only some of the 12 tasks, not each of them.
    differs = differs || key(first[i]) != key(other[i]);
  }
  EXPECT_TRUE(differs);
}

TEST(WorksheetTasks, CountWithinItsRangeAndNoneForAnEmptyChoice) {
  struct Case {
    const char* name;
    int count;
    bool lenses;
    size_t expected;
  };
  // The count is clamped into 1–12: 0 gives 1 and 40 gives 12. A choice with no lens gives an
  // empty list rather than a clamped one.
  const Case cases[] = {
      {"below the range", 0, true, 1},
      {"in the range", 7, true, 7},
      {"above the range", 40, true, 12},
      {"no lens", 5, false, 0},
  };
  for (const Case& c : cases) {
    WorksheetOptions options;
    options.count = c.count;
    options.choice.converging = options.choice.diverging = c.lenses;
    EXPECT_EQ(WorksheetTasks(options).size(), c.expected) << c.name;
  }
}

TEST(WorksheetChoiceProblem, NamesWhatIsMissing) {
  struct Case {
    const char* name;
    TaskChoice choice;
    const char* problem;  // null: none
  };
  TaskChoice none;
  // All five places off leaves no position; onlyAtF then turns just index 3 back on.
  none.places = {false, false, false, false, false};
  TaskChoice onlyAtF = none;
  onlyAtF.places[3] = true;
  TaskChoice noLens;
  noLens.converging = noLens.diverging = false;
  TaskChoice onlyDiverging;
  onlyDiverging.converging = false;
  TaskChoice noObject;
  noObject.segment = false;
  TaskChoice onlyPoints = noObject;
  onlyPoints.point = true;
  // One entry in each group is enough; a problem is named only when a whole group (positions,
  // lenses or object kinds) is empty.
  const Case cases[] = {
      {"the start", TaskChoice{}, nullptr},
      {"one position", onlyAtF, nullptr},
      {"one lens", onlyDiverging, nullptr},
      {"only points", onlyPoints, nullptr},
      {"no position", none, "Выберите хотя бы одно положение предмета."},
      {"no lens", noLens, "Выберите хотя бы одну линзу."},
      {"no object", noObject, "Выберите хотя бы один вид предмета."},
  };
  for (const Case& c : cases) {
    const auto problem = WorksheetChoiceProblem(c.choice);
    if (c.problem)
      EXPECT_EQ(problem.value_or("none"), c.problem) << c.name;
    else
      EXPECT_FALSE(problem) << c.name << ": " << *problem;
  }
}

}  // namespace
}  // namespace foko
