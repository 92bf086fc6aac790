// «Проверь себя» (F7) in the main window: a series of tasks from the chooser,
// the student's answer by a click on the picture or N (Н), the verdict,
// Enter for the next task, S (П) to skip one and Esc or F7 back to the
// controls as they were.
#pragma once

#include <QPoint>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "lesson/predict.h"
#include "lesson/task_chooser.h"
#include "lesson/task_session.h"

namespace foko {

// Where a session's tasks come from; a test gives a fixed seed.
using TaskSeedFn = std::function<uint64_t()>;
uint64_t RandomTaskSeed();

// The tasks the window gives: either lens, any of the five places, the
// segment and the point.
TaskChoice WindowTaskChoice();

class PredictMode : public WindowMode {
  Q_OBJECT
 public:
  // A scale at which no task fits the picture is told to the context's
  // reporter.
  PredictMode(const ModeContext& context, TaskSeedFn seed, QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override;
  bool Active() const override { return session_.Active(); }
  bool Exclusive() const override { return true; }
  void Leave() override;
  std::shared_ptr<const PictureMode> Instead() const override;
  bool Click(QPoint picturePixel) override;
  // A task's scene stays as the task set it: its object is not dragged (a
  // click there is an answer), nor moved from the graphs.
  bool KeepsScene() const override { return true; }
  bool HidesImage() const override { return !session_.View().revealed; }
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn) override;

  const TaskView& View() const { return session_.View(); }

  void Start();
  // The student's answer: a picture pixel, or none for «изображения нет».
  void Answer(std::optional<QPoint> picturePixel);
  void Next();
  void Skip();

 private:
  void UpdateActions();

  ModeContext context_;
  TaskSeedFn seedFn_;
  TaskSession session_{WindowTaskChoice()};
  QAction* start_ = nullptr;    // «Проверь себя», F7; Esc too while on
  QAction* noImage_ = nullptr;  // «Изображения нет», N or Н, while a task asks
  QAction* skip_ = nullptr;     // «Пропустить задачу», S or П, while a task asks
  QAction* next_ = nullptr;     // «Следующая задача», Enter, after a verdict
};

}  // namespace foko
