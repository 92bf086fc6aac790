// «Проверь себя» as a series of tasks, the same in every front end (the
// window, the web page): the seed of each task, the controls kept to go
// back to, the student's answer judged on the task's last picture, the
// verdict and the tally. The front end draws, reads the keys and clicks and
// sets its controls to what the session gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "lesson/predict.h"
#include "lesson/task_chooser.h"
#include "scene/controls.h"
#include "scene/scene.h"

namespace foko {

// Told when no task fits the picture. A task sets its scale itself; what
// leaves no room is a focal length far from the heights the sliders set
// (0,1 … 20), or a picture too small.
inline constexpr std::string_view kNoTaskFits =
    "Задачу нельзя показать на этом рисунке: измените значение в поле ввода \"Фокус\" "
    "или увеличьте окно";

// Why no series of tasks can start from the user's controls, in a line for
// the user; none when one can. A focal length typed with a sign is drawn
// mirrored, and a task would ask for the image where the lens does not
// put it.
std::optional<std::string_view> TaskRefusal(const SceneControls& user, char decimalSeparator);

// The tasks the program gives: either lens, any of the five places, the
// segment and the point.
TaskChoice LessonTaskChoice();

// The scene point that a picture pixel shows, on a picture drawn of
// `drawn` (a scene point is drawn at the pixel it rounds to).
ScenePoint ScenePointAt(const TScene& drawn, int64_t x, int64_t y);

// A picture pixel, for an answer.
struct PicturePixel {
  int64_t x = 0, y = 0;
};

class TaskSession {
 public:
  explicit TaskSession(TaskChoice choice = LessonTaskChoice()) : choice_(choice) {}

  bool Active() const { return active_; }
  // What the task's picture shows (TaskPicture draws it).
  const TaskView& View() const { return view_; }

  // Starts a series for a picture of width × height picture pixels: keeps
  // `user`, the controls to go back to, and gives the controls of task 1,
  // whose scale fills the picture (LessonTaskFrame). None when no task
  // fits the picture; the session then stays off.
  std::optional<SceneControls> Start(const SceneControls& user, uint64_t seed, int width,
                                     int height);
  // The scene the task's last picture was drawn of, as the drawing filled
  // it: the answer is judged on it.
  void Drawn(const TScene& scene);
  // The student's answer: a picture pixel, or none for «изображения нет»,
  // for the object kind the controls hold. False when there is no task to
  // answer (off, already revealed, or no picture with a scale yet).
  bool Answer(std::optional<PicturePixel> at, bool segment, char decimalSeparator);
  // After a verdict: the controls of the next task. None when no task
  // follows (none fits now): the series then ends, and Leave gives the
  // controls to go back to.
  std::optional<SceneControls> Next(int width, int height);
  // Before an answer: the task is left unanswered, counted as skipped, and
  // the next one comes, as Next gives it. None when there is no task to
  // skip or none follows (the series then ends, as after Next).
  std::optional<SceneControls> Skip(int width, int height);
  // Ends the series; the controls to go back to.
  SceneControls Leave();

 private:
  // Task n of the series, or none when no task fits.
  std::optional<SceneControls> Task(int n, int width, int height);

  TaskChoice choice_;
  bool active_ = false;
  uint64_t seed_ = 0;
  SceneControls before_;
  TaskView view_;
  TScene drawn_;
};

}  // namespace foko
