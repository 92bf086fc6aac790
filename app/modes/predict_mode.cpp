#include "app/modes/predict_mode.h"

#include <QAction>
#include <random>

#include "app/controls_panel.h"
#include "app/drawing_area.h"
#include "render/qt_program.h"
#include "scene/controls.h"
#include "scene/input.h"
#include "util/program.h"

namespace foko {
namespace {

constexpr std::string_view kNoTaskFits =
    "Задачу нельзя показать при этом масштабе: уменьшите значение в поле ввода "
    "\"Коэффициент\"";

}  // namespace

TaskChoice WindowTaskChoice() {
  TaskChoice choice;
  choice.point = true;
  return choice;
}

uint64_t RandomTaskSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

PredictMode::PredictMode(const ModeContext& context, TaskSeedFn seed, QObject* parent)
    : WindowMode(parent), context_(context), seedFn_(std::move(seed)) {
  start_ = ModeAction(context.window, QStringLiteral("Проверь себя"));
  start_->setCheckable(true);
  connect(start_, &QAction::triggered, this, [this] { active_ ? Leave() : Start(); });
  noImage_ =
      ModeAction(context.window, QStringLiteral("Изображения нет"), {QKeySequence(Qt::Key_N)});
  connect(noImage_, &QAction::triggered, this, [this] { Answer(std::nullopt); });
  next_ = ModeAction(context.window, QStringLiteral("Следующая задача"),
                     {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  connect(next_, &QAction::triggered, this, &PredictMode::Next);
  UpdateActions();
}

QList<QAction*> PredictMode::MenuActions() const {
  return {start_, noImage_, next_};
}

std::shared_ptr<const PictureMode> PredictMode::Instead() const {
  return std::make_shared<TaskPicture>(view_);
}

void PredictMode::UpdateActions() {
  start_->setChecked(active_);
  // Esc leaves as F7 does, but starts nothing.
  if (active_)
    start_->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_Escape)});
  else
    start_->setShortcut(QKeySequence(Qt::Key_F7));
  // Hidden actions are out of the menu and their keys do nothing.
  noImage_->setVisible(active_ && !view_.revealed);
  next_->setVisible(active_ && view_.revealed);
}

void PredictMode::Start() {
  if (active_) return;
  const SceneControls controls = context_.controls->Read();
  // F typed with a sign is drawn mirrored: a task would ask for the image
  // where the lens does not put it.
  if (const auto F = TextToFloat(controls.Edit1, SystemDecimalSeparator());
      F && !FocalLengthUsable(*F)) {
    UpdateActions();
    if (context_.reporter) context_.reporter->Error(kProgramName, kFocalLengthWithoutSign);
    return;
  }
  // One mode at a time: a task hides what the steps would show.
  emit started();
  before_ = controls;
  seed_ = seedFn_ ? seedFn_() : 0;
  view_ = TaskView{};
  active_ = true;
  if (!ShowTask(1)) {
    active_ = false;
    UpdateActions();
    if (context_.reporter) context_.reporter->Error(kProgramName, kNoTaskFits);
    return;
  }
  UpdateActions();
}

bool PredictMode::ShowTask(int n) {
  const int width = context_.area->canvas().Width(), height = context_.area->canvas().Height();
  // Task n of the session has seed + n: the same seed gives the same series
  // at the same size of the picture.
  const std::vector<Task> tasks =
      ChooseTasks(choice_, before_, width, height, seed_ + static_cast<uint64_t>(n), 1);
  if (tasks.empty()) return false;
  view_.revealed = false;
  view_.number = n;
  view_.mark.reset();
  view_.verdict.clear();
  view_.segment = tasks.front().controls.SpeedButton3Down;
  context_.controls->Set(tasks.front().controls);
  return true;
}

bool PredictMode::Click(QPoint picturePixel) {
  if (view_.revealed) return false;
  Answer(picturePixel);
  return true;
}

void PredictMode::Drawn(const LessonPicture& picture, const DrawnPicture& drawn) {
  if (active_ && picture.mode) drawn_ = drawn.scene;
}

void PredictMode::Answer(std::optional<QPoint> at) {
  if (!active_ || view_.revealed) return;
  const TScene& s = drawn_;
  if (!(s.K > 0)) return;
  view_.segment = context_.controls->Read().SpeedButton3Down;
  if (at) {
    // The pixel clicked, in scene units (a scene point is drawn at the
    // pixel it rounds to).
    view_.mark = ScenePoint{(at->x() - s.X0) / s.K, (s.Y0 - at->y()) / s.K};
  } else {
    view_.mark.reset();
  }
  const Verdict v =
      Judge(ImageOfA(s, view_.segment), view_.mark, view_.segment, kAnswerSlackPixels / s.K);
  ++view_.asked;
  if (v.right()) ++view_.right;
  view_.verdictRight = v.right();
  view_.verdict = VerdictLines(v, view_.segment, s.Digits, SystemDecimalSeparator());
  view_.revealed = true;
  UpdateActions();
  emit changed();
}

void PredictMode::Next() {
  if (!active_ || !view_.revealed) return;
  if (!ShowTask(view_.number + 1)) Leave();
  UpdateActions();
}

void PredictMode::Leave() {
  if (!active_) return;
  active_ = false;
  view_ = TaskView{};
  UpdateActions();
  context_.controls->Set(before_);
}

}  // namespace foko
