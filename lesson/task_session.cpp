/*
 * Runs a series of tasks as a small state machine over one seed. Start keeps the user's controls
 * and asks for task 1, and the front end then reports each drawn scene through Drawn. Answer
 * judges a clicked pixel against the image of A in that scene and updates the tally. Next (after a
 * verdict) or Skip (before one) moves on to task n+1, and Leave hands back the kept controls. Task
 * is the only caller of the chooser, and it resets the per-task parts of the view while keeping
 * the tallies.
 */
#include "lesson/task_session.h"

#include <vector>

#include "scene/input.h"

namespace foko {

std::optional<std::string_view> TaskRefusal(const SceneControls& user, char decimalSeparator) {
  // Only a focal length that reads as a number yet is not usable is refused; an unreadable edit
  // passes here, and ChooseTask then finds no task.
  if (const auto F = TextToFloat(user.Edit1, decimalSeparator); F && !FocalLengthUsable(*F))
    return std::string_view(kFocalLengthWithoutSign);
  return std::nullopt;
}

TaskChoice LessonTaskChoice() {
  TaskChoice choice;
  choice.point = true;
  return choice;
}

ScenePoint ScenePointAt(const TScene& s, int64_t x, int64_t y) {
  // Inverts the drawing's mapping, flipping y because picture rows grow downward: with X0 = 400,
  // Y0 = 300 and K = 50, pixel (450, 200) gives the scene point (1, 2).
  return ScenePoint{(static_cast<double>(x) - s.X0) / s.K, (s.Y0 - static_cast<double>(y)) / s.K};
}

std::optional<SceneControls> TaskSession::Start(const SceneControls& user, uint64_t seed, int width,
                                                int height) {
  // A running series is not restarted, so before_ keeps the controls of the first Start.
  if (active_) return std::nullopt;
  before_ = user;
  seed_ = seed;
  view_ = TaskView{};
  drawn_ = TScene{};
  std::optional<SceneControls> task = Task(1, width, height);
  // The session turns on only when task 1 fits; otherwise it stays off.
  active_ = task.has_value();
  return task;
}

std::optional<SceneControls> TaskSession::Task(int n, int width, int height) {
  // Task n of the seed's series: the same seed gives the same series, its
  // scale fitted to the picture.
  const std::optional<foko::Task> task =
      ChooseTask(choice_, before_, LessonTaskFrame(width, height), seed_, n);
  if (!task) return std::nullopt;
  view_.revealed = false;
  view_.number = n;
  view_.mark.reset();
  view_.verdict.clear();
  // Starts from the task's object kind; Answer overwrites it with the kind it is given.
  view_.segment = task->controls.SpeedButton3Down;
  return task->controls;
}

void TaskSession::Drawn(const TScene& scene) {
  if (active_) drawn_ = scene;
}

bool TaskSession::Answer(std::optional<PicturePixel> at, bool segment, char decimalSeparator) {
  if (!active_ || view_.revealed) return false;
  const TScene& s = drawn_;
  // Guards the divisions by K here and in ScenePointAt; the negated form also rejects a NaN K.
  if (!(s.K > 0)) return false;
  view_.segment = segment;
  if (at)
    view_.mark = ScenePointAt(s, at->x, at->y);
  else
    view_.mark.reset();
  // The slack is converted from pixels to scene units: with K = 40, 8 pixels become 0,2.
  const Verdict v =
      Judge(ImageOfA(s, view_.segment), view_.mark, view_.segment, kAnswerSlackPixels / s.K);
  ++view_.asked;
  if (v.right()) ++view_.right;
  view_.verdictRight = v.right();
  view_.verdict = VerdictLines(v, view_.segment, s.Digits, decimalSeparator);
  view_.revealed = true;
  return true;
}

std::optional<SceneControls> TaskSession::Next(int width, int height) {
  if (!active_ || !view_.revealed) return std::nullopt;
  return Task(view_.number + 1, width, height);
}

std::optional<SceneControls> TaskSession::Skip(int width, int height) {
  if (!active_ || view_.revealed) return std::nullopt;
  ++view_.skipped;
  return Task(view_.number + 1, width, height);
}

SceneControls TaskSession::Leave() {
  active_ = false;
  view_ = TaskView{};
  return before_;
}

}  // namespace foko
