// The series of tasks of «Проверь себя» without a window: the tasks from
// the seed, the answer judged on the task's picture, the tally, the end.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "lesson/picture.h"
#include "lesson/task_session.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

constexpr int kW = 920, kH = 420;
constexpr uint64_t kSeed = 7;

// The task's picture drawn as a front end draws it; the session learns
// its scene.
TScene DrawTask(TaskSession& session, const SceneControls& controls) {
  LessonPicture picture;
  picture.controls = controls;
  picture.mode = std::make_shared<TaskPicture>(session.View());
  RecordingCanvas canvas(kW, kH);
  const DrawnPicture drawn = DrawLessonPicture(picture, canvas);
  session.Drawn(drawn.scene);
  return drawn.scene;
}

// Where the picture shows the image of A.
std::optional<PicturePixel> ImagePixel(const TScene& s, bool segment) {
  const auto image = ImageOfA(s, segment);
  if (!image) return std::nullopt;
  return PicturePixel{s.X0 + std::llround(image->x * s.K), s.Y0 - std::llround(image->y * s.K)};
}

TEST(TaskSession, TasksComeFromTheSeedAndTheControlsGoBack) {
  SceneControls user;
  user.Edit1 = "4";
  user.TrackBar1 = 321;
  TaskSession session;
  const std::optional<SceneControls> first = session.Start(user, kSeed, kW, kH);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(session.Active());
  EXPECT_EQ(session.View().number, 1);
  // Task n is the chooser's task n of the seed's series, fitted to the
  // picture.
  const std::optional<Task> want =
      ChooseTask(LessonTaskChoice(), user, LessonTaskFrame(kW, kH), kSeed, 1);
  ASSERT_TRUE(want.has_value());
  EXPECT_EQ(*first, want->controls);
  EXPECT_EQ(first->Edit1, "4");  // F stays the user's; k is the task's
  // Nothing follows before an answer; a second start is refused.
  EXPECT_FALSE(session.Next(kW, kH).has_value());
  EXPECT_FALSE(session.Start(user, kSeed, kW, kH).has_value());

  const SceneControls back = session.Leave();
  EXPECT_FALSE(session.Active());
  EXPECT_EQ(back.TrackBar1, 321);
  EXPECT_EQ(back.Edit1, "4");
}

// A task sets its own scale: the user's k, even one that cannot be read,
// stops nothing and comes back; a focal length the heights cannot match
// leaves no task.
TEST(TaskSession, TheScaleIsTheTasksAndTheUsersComesBack) {
  SceneControls user;
  user.Edit2 = "1e6";
  TaskSession session;
  const std::optional<SceneControls> task = session.Start(user, kSeed, kW, kH);
  ASSERT_TRUE(task.has_value());
  EXPECT_NE(task->Edit2, "1e6");
  EXPECT_EQ(session.Leave().Edit2, "1e6");
  user.Edit2 = "сто";
  ASSERT_TRUE(session.Start(user, kSeed, kW, kH).has_value());
  EXPECT_EQ(session.Leave().Edit2, "сто");

  user.Edit1 = "100000";
  EXPECT_FALSE(session.Start(user, kSeed, kW, kH).has_value());
  EXPECT_FALSE(session.Active());
}

TEST(TaskSession, ASkippedTaskIsCountedApartAndTheNextComes) {
  TaskSession session;
  SceneControls controls = *session.Start(SceneControls{}, kSeed, kW, kH);
  DrawTask(session, controls);
  const std::optional<SceneControls> second = session.Skip(kW, kH);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(
      *second,
      ChooseTask(LessonTaskChoice(), SceneControls{}, LessonTaskFrame(kW, kH), kSeed, 2)->controls);
  EXPECT_EQ(session.View().number, 2);
  EXPECT_EQ(session.View().skipped, 1);
  EXPECT_EQ(session.View().asked, 0);
  EXPECT_FALSE(session.View().revealed);
  // Once answered, a task is no longer skipped: Next goes on.
  DrawTask(session, *second);
  ASSERT_TRUE(session.Answer(std::nullopt, second->SpeedButton3Down, ','));
  EXPECT_FALSE(session.Skip(kW, kH).has_value());
  EXPECT_EQ(session.View().skipped, 1);
  EXPECT_EQ(session.View().asked, 1);
  session.Leave();
  EXPECT_FALSE(session.Skip(kW, kH).has_value());
}

TEST(TaskSession, AnswersAreJudgedAndCounted) {
  struct Row {
    const char* name;
    bool atTheImage;  // else «изображения нет»
  };
  TaskSession session;
  SceneControls controls = *session.Start(SceneControls{}, kSeed, kW, kH);
  // An answer before the task's picture is drawn has nothing to be judged on.
  EXPECT_FALSE(session.Answer(PicturePixel{1, 1}, controls.SpeedButton3Down, ','));
  int right = 0, asked = 0;
  const Row rows[] = {
      {"a tap on the image", true}, {"no image said", false}, {"a tap on the image again", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TScene drawn = DrawTask(session, controls);
    const bool segment = controls.SpeedButton3Down;
    const std::optional<PicturePixel> image = ImagePixel(drawn, segment);
    const std::optional<PicturePixel> at = r.atTheImage ? image : std::nullopt;
    if (r.atTheImage && !image) continue;  // a task in the focus: nothing to tap
    ASSERT_TRUE(session.Answer(at, segment, ','));
    const bool judgedRight = r.atTheImage || !image;
    ++asked;
    right += judgedRight;
    EXPECT_TRUE(session.View().revealed);
    EXPECT_EQ(session.View().verdictRight, judgedRight);
    EXPECT_FALSE(session.View().verdict.empty());
    EXPECT_EQ(session.View().asked, asked);
    EXPECT_EQ(session.View().right, right);
    // One answer to a task.
    EXPECT_FALSE(session.Answer(at, segment, ','));
    const int number = session.View().number;
    const std::optional<SceneControls> next = session.Next(kW, kH);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(session.View().number, number + 1);
    EXPECT_FALSE(session.View().revealed);
    controls = *next;
  }
}

TEST(TaskSession, APixelIsTheScenePointItShows) {
  TScene s;
  s.X0 = 460;
  s.Y0 = 210;
  s.K = 10;
  const ScenePoint p = ScenePointAt(s, 360, 160);
  EXPECT_DOUBLE_EQ(p.x, -10);
  EXPECT_DOUBLE_EQ(p.y, 5);
}

}  // namespace
}  // namespace foko
