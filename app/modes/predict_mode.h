// «Проверь себя» (F7) in the main window: a series of tasks from the chooser,
// the student's answer by a click on the picture or N, the verdict, Enter
// for the next task and Esc or F7 back to the controls as they were.
#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <optional>

#include "lesson/predict.h"
#include "lesson/task_chooser.h"
#include "scene/redraw.h"
#include "util/reporter.h"

class QAction;

namespace foko {

class TForm1;

// Where a session's tasks come from; a test gives a fixed seed.
using TaskSeedFn = std::function<uint64_t()>;
uint64_t RandomTaskSeed();

// The tasks the window gives: either lens, any of the five places, the
// segment and the point.
TaskChoice WindowTaskChoice();

// Sets the window's controls to these values as a user would: each control
// that changes redraws through its own signal, and the picture is redrawn
// once more at the end for the lens and object buttons.
void SetControls(TForm1& window, const SceneControls& controls);

class PredictMode : public QObject {
  Q_OBJECT
 public:
  // Adds its actions to the window's drawing area (its context menu).
  // A scale at which no task fits the picture is reported to reporter.
  PredictMode(TForm1& window, TaskSeedFn seed, Reporter* reporter);

  QAction* StartAction = nullptr;    // «Проверь себя», F7; Esc too while on
  QAction* NoImageAction = nullptr;  // «Изображения нет», N, while a task asks
  QAction* NextAction = nullptr;     // «Следующая задача», Enter, after a verdict

  bool Active() const { return active_; }
  const TaskView& View() const { return view_; }

  void Start();
  void Leave();
  // The student's answer: a picture pixel, or none for «изображения нет».
  void Answer(std::optional<QPoint> picturePixel);
  void Next();

 private:
  // Sets the controls to task number n of the session; false when no
  // task fits the picture at this scale.
  bool ShowTask(int n);
  void UpdateActions();

  TForm1& window_;
  TaskSeedFn seedFn_;
  Reporter* reporter_;
  uint64_t seed_ = 0;
  TaskChoice choice_ = WindowTaskChoice();
  bool active_ = false;
  SceneControls before_;  // the user's controls, back on leaving
  TaskView view_;
};

}  // namespace foko
