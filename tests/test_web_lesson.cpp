// The web page's lesson without a browser: the same lesson code as the
// window behind the page's calls — steps, tasks, «Вписать», the wheel,
// scene files, the styles' text, the zoom, a drag and a fault.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lesson/scale_fit.h"
#include "lesson/scene_file.h"
#include "lesson/task_chooser.h"
#include "scene/solve.h"
#include "web/web_lesson.h"

namespace foko {
namespace {

constexpr int kW = 920, kH = 420;

const RedrawResult& Draw(WebLesson& l) {
  return l.Redraw(kW, kH, kW, kH, 1);
}

TEST(WebLesson, StepsGoByTheWindowsKeys) {
  WebLesson l(nullptr);
  EXPECT_FALSE(l.Do("step-next"));  // out of the mode the keys are the controls'
  ASSERT_TRUE(l.Do("steps"));
  Draw(l);
  ASSERT_GT(l.Steps().count, 2);
  EXPECT_EQ(l.Steps().step, 1);
  struct Row {
    const char* action;
    int step;  // 0: the last
  };
  const Row rows[] = {{"step-next", 2},
                      {"step-next", 3},
                      {"step-previous", 2},
                      {"step-last", 0},
                      {"step-first", 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.action);
    ASSERT_TRUE(l.Do(r.action));
    Draw(l);
    EXPECT_EQ(l.Steps().step, r.step ? r.step : l.Steps().count);
  }
  EXPECT_TRUE(l.Do("escape"));
  EXPECT_FALSE(l.StepsOn());
  EXPECT_FALSE(l.Do("escape"));
}

TEST(WebLesson, ATaskIsTheSessionsAndATapAnswersIt) {
  WebLesson l(nullptr);
  Draw(l);
  const SceneControls user = l.Controls();
  l.SetTaskSeed(7);
  ASSERT_TRUE(l.Do("steps"));
  ASSERT_TRUE(l.Do("task"));
  EXPECT_FALSE(l.StepsOn());  // one mode at a time
  // Task 1 of the seed's series, its scale fitted to the page's picture.
  const std::optional<Task> task =
      ChooseTask(LessonTaskChoice(), user, LessonTaskFrame(kW, kH), 7, 1);
  ASSERT_TRUE(task.has_value());
  EXPECT_EQ(l.Controls(), task->controls);
  Draw(l);
  // The drag is off in a task: a press where the image is answers it.
  const SceneControls c = l.Controls();
  const Solution solved = Solve(c, kWebDecimalSeparator);
  ASSERT_TRUE(solved.solved);
  const double k = solved.solved->scene.K;
  const auto image = ImageOfA(solved.solved->scene, c.SpeedButton3Down);
  if (image) {
    const double x = kW / 2 + std::llround(image->x * k), y = kH / 2 - std::llround(image->y * k);
    EXPECT_TRUE(l.PointerDown(x, y));
    EXPECT_TRUE(l.Tasks().View().verdictRight);
  } else {
    EXPECT_TRUE(l.Do("task-no-image"));
    EXPECT_TRUE(l.Tasks().View().verdictRight);
  }
  EXPECT_TRUE(l.Tasks().View().revealed);
  EXPECT_FALSE(l.PointerDown(1, 1));  // answered
  EXPECT_FALSE(l.Do("task-skip"));    // and no longer to be skipped
  ASSERT_TRUE(l.Do("task-next"));
  EXPECT_EQ(l.Tasks().View().number, 2);
  // A skipped task: counted, and the next one comes.
  ASSERT_TRUE(l.Do("task-skip"));
  EXPECT_EQ(l.Tasks().View().number, 3);
  EXPECT_EQ(l.Tasks().View().skipped, 1);
  EXPECT_EQ(l.Tasks().View().asked, 1);
  EXPECT_EQ(l.Controls(),
            ChooseTask(LessonTaskChoice(), user, LessonTaskFrame(kW, kH), 7, 3)->controls);
  EXPECT_NE(l.StateJson().find("\"skipped\":1"), std::string::npos);
  ASSERT_TRUE(l.Do("escape"));
  EXPECT_FALSE(l.Tasks().Active());
  EXPECT_EQ(l.Controls(), user);
}

TEST(WebLesson, NoTaskFitsAFocalLengthTheHeightsCannotMatchAndSaysSoOnce) {
  WebLesson l(nullptr);
  l.SetEdit(1, "100000");
  Draw(l);
  EXPECT_TRUE(l.Do("task"));
  EXPECT_EQ(l.Notice(), kNoTaskFits);
  EXPECT_FALSE(l.Tasks().Active());
  EXPECT_EQ(l.Controls().Edit1, "100000");
  l.Do("formula");
  EXPECT_EQ(l.Notice(), "");
}

TEST(WebLesson, FitAndWheelWriteKAsTheWindowDoes) {
  WebLesson l(nullptr);
  Draw(l);
  ASSERT_TRUE(l.WheelScale(1));
  EXPECT_EQ(l.Controls().Edit2, "13");
  SceneControls one = l.Controls();
  one.Edit2 = "1";
  const Solution solved = Solve(one, kWebDecimalSeparator);
  ASSERT_TRUE(solved.solved);
  ASSERT_TRUE(l.Do("fit"));
  EXPECT_EQ(l.Controls().Edit2,
            FitScaleText(solved.solved->scene, false, kW, kH, kWebDecimalSeparator).value());
  l.SetEdit(2, "пять");
  EXPECT_FALSE(l.WheelScale(1));  // the red line names the field
}

TEST(WebLesson, ScenesGoThroughTheSceneFile) {
  WebLesson a(nullptr);
  a.Do("lens-diverging");
  a.Do("object-point");
  a.SetEdit(1, "7,5");
  a.SetSlider(1, 999);  // clamped as the slider would
  a.SetCheck(8, true);
  a.Do("zoom-in");
  EXPECT_EQ(a.Controls().TrackBar1, kDistanceMax);
  WebLesson b(nullptr);
  EXPECT_EQ(b.OpenScene("урок.fokorama", a.SceneFileText()), "");
  EXPECT_EQ(b.Controls(), a.Controls());
  EXPECT_EQ(b.Zoom(), 125);

  struct Row {
    const char* name;
    std::string bytes;
  };
  const std::string text = a.SceneFileText();
  const Row rows[] = {{"cut short", text.substr(0, text.size() / 2)},
                      {"no scene at all", "hello"},
                      {"over 1 MiB", std::string(kSceneFileMaxBytes + 1, 'x')}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    WebLesson c(nullptr);
    const std::string message = c.OpenScene("x.fokorama", r.bytes);
    EXPECT_EQ(message.rfind("Не удалось открыть сцену «x.fokorama»: ", 0), 0u) << message;
    EXPECT_EQ(c.Controls(), SceneControls{});
  }
}

TEST(WebLesson, StylesKeepTheSettingsFilesKeys) {
  WebLesson l(nullptr);
  StyleSet styles = DefaultStyles;
  styles[3] = {0x123456, 5, false};
  l.SetStyles(styles);
  const std::string text = l.StylesText();
  WebLesson m(nullptr);
  EXPECT_EQ(m.SetStylesText(text), "");
  EXPECT_EQ(m.Styles(), styles);
  EXPECT_NE(text.find("Предмет"), std::string::npos);  // the keys as the file has them
  EXPECT_EQ(m.SetStylesText(""), "");
  EXPECT_EQ(m.Styles(), DefaultStyles);
}

TEST(WebLesson, TheZoomLaysThePictureOutSmaller) {
  WebLesson l(nullptr);
  ASSERT_TRUE(l.Do("zoom-in"));
  ASSERT_TRUE(l.Do("zoom-in"));
  EXPECT_EQ(l.Zoom(), 150);
  l.Redraw(900, 450, 900, 450, 1);
  EXPECT_EQ(l.PictureWidth(), 600);
  EXPECT_EQ(l.PictureHeight(), 300);
  EXPECT_EQ(l.Picture().Width(), 900);
  ASSERT_TRUE(l.Do("zoom-reset"));
  EXPECT_FALSE(l.Do("zoom-reset"));
  EXPECT_FALSE(l.Do("zoom-out"));
}

TEST(WebLesson, DraggingTheObjectMovesTheSliders) {
  WebLesson l(nullptr);
  Draw(l);
  // The start scene: AB at a1 = 15 (k = 10), its top A at h1 = 15.
  const double x = kW / 2 - 150, top = kH / 2 - 150;
  EXPECT_TRUE(l.CanGrab(x, top));
  ASSERT_TRUE(l.PointerDown(x, top));
  ASSERT_TRUE(l.PointerMove(x, top - 20));
  l.PointerUp();
  EXPECT_EQ(l.Controls().TrackBar2, 170);
  EXPECT_FALSE(l.PointerMove(x, top - 40));
}

TEST(WebLesson, AFaultShowsTheRedLineAndPasses) {
  WebLesson l(nullptr);
  Draw(l);
  l.SetEdit(2, "0");
  EXPECT_EQ(Draw(l).outcome, RedrawOutcome::Fault);
  EXPECT_EQ(l.Result().message.rfind("Коэффициент равен нулю", 0), 0u);
  EXPECT_NE(l.StateJson().find("\"outcome\":2"), std::string::npos);
  l.SetEdit(2, "10");
  EXPECT_EQ(Draw(l).outcome, RedrawOutcome::Drawn);
}

}  // namespace
}  // namespace foko
