#include "app/modes/predict_mode.h"

#include <QAction>
#include <optional>
#include <random>

#include "app/controls_panel.h"
#include "app/drawing_area.h"
#include "render/qt_program.h"
#include "scene/controls.h"
#include "scene/input.h"
#include "util/program.h"

namespace foko {
namespace {

// Н and П, the keys Qt gives for them on a Russian layout.
constexpr int kCyrillicEn = 0x041D;
constexpr int kCyrillicPe = 0x041F;

}  // namespace

TaskChoice WindowTaskChoice() {
  return LessonTaskChoice();
}

uint64_t RandomTaskSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

PredictMode::PredictMode(const ModeContext& context, TaskSeedFn seed, QObject* parent)
    : WindowMode(parent), context_(context), seedFn_(std::move(seed)) {
  start_ = ModeAction(context.window, QStringLiteral("Проверь себя"));
  start_->setCheckable(true);
  connect(start_, &QAction::triggered, this, [this] { session_.Active() ? Leave() : Start(); });
  // The Cyrillic letters by their own codes: Qt finds N for a key of a
  // Russian layout only through the Latin layout's fallback, which not
  // every platform has; Н is the first letter of «нет», П of «пропустить».
  noImage_ = ModeAction(context.window, QStringLiteral("Изображения нет"),
                        {QKeySequence(Qt::Key_N), QKeySequence(kCyrillicEn)});
  connect(noImage_, &QAction::triggered, this, [this] { Answer(std::nullopt); });
  skip_ = ModeAction(context.window, QStringLiteral("Пропустить задачу"),
                     {QKeySequence(Qt::Key_S), QKeySequence(kCyrillicPe)});
  connect(skip_, &QAction::triggered, this, &PredictMode::Skip);
  next_ = ModeAction(context.window, QStringLiteral("Следующая задача"),
                     {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  connect(next_, &QAction::triggered, this, &PredictMode::Next);
  UpdateActions();
}

QList<QAction*> PredictMode::MenuActions() const {
  return {start_, noImage_, skip_, next_};
}

std::shared_ptr<const PictureMode> PredictMode::Instead() const {
  return std::make_shared<TaskPicture>(session_.View());
}

void PredictMode::UpdateActions() {
  const bool active = session_.Active();
  start_->setChecked(active);
  // Esc leaves as F7 does, but starts nothing.
  if (active)
    start_->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_Escape)});
  else
    start_->setShortcut(QKeySequence(Qt::Key_F7));
  // Hidden actions are out of the menu and their keys do nothing.
  noImage_->setVisible(active && !session_.View().revealed);
  skip_->setVisible(active && !session_.View().revealed);
  next_->setVisible(active && session_.View().revealed);
}

void PredictMode::Start() {
  if (session_.Active()) return;
  // F typed with a sign is drawn mirrored: a task would ask for the image
  // where the lens does not put it.
  if (const auto refusal = TaskRefusal(context_.controls->Read(), SystemDecimalSeparator())) {
    UpdateActions();  // the entry a trigger has just checked
    if (context_.reporter) context_.reporter->Error(kProgramName, *refusal);
    return;
  }
  // One mode at a time: a task hides what the steps would show.
  emit started();
  const int width = context_.area->canvas().Width(), height = context_.area->canvas().Height();
  const std::optional<SceneControls> task =
      session_.Start(context_.controls->Read(), seedFn_ ? seedFn_() : 0, width, height);
  UpdateActions();
  if (!task) {
    if (context_.reporter) context_.reporter->Error(kProgramName, kNoTaskFits);
    return;
  }
  context_.controls->Set(*task);
}

bool PredictMode::Click(QPoint picturePixel) {
  if (session_.View().revealed) return false;
  Answer(picturePixel);
  return true;
}

void PredictMode::Drawn(const LessonPicture& picture, const DrawnPicture& drawn) {
  if (picture.mode) session_.Drawn(drawn.scene);
}

void PredictMode::Answer(std::optional<QPoint> at) {
  std::optional<PicturePixel> pixel;
  if (at) pixel = PicturePixel{at->x(), at->y()};
  if (!session_.Answer(pixel, context_.controls->Read().SpeedButton3Down, SystemDecimalSeparator()))
    return;
  UpdateActions();
  emit changed();
}

void PredictMode::Next() {
  if (!session_.Active() || !session_.View().revealed) return;
  const int width = context_.area->canvas().Width(), height = context_.area->canvas().Height();
  if (const std::optional<SceneControls> task = session_.Next(width, height))
    context_.controls->Set(*task);
  else
    Leave();
  UpdateActions();
}

void PredictMode::Skip() {
  if (!session_.Active() || session_.View().revealed) return;
  const int width = context_.area->canvas().Width(), height = context_.area->canvas().Height();
  if (const std::optional<SceneControls> task = session_.Skip(width, height))
    context_.controls->Set(*task);
  else
    Leave();
  UpdateActions();
}

void PredictMode::Leave() {
  if (!session_.Active()) return;
  const SceneControls before = session_.Leave();
  UpdateActions();
  context_.controls->Set(before);
}

}  // namespace foko
