#include "app/modes/steps_mode.h"

#include <QAction>
#include <utility>

namespace foko {

StepsMode::StepsMode(const ModeContext& context, QObject* parent) : WindowMode(parent) {
  QWidget* w = context.window;
  toggle_ = ModeAction(w, QStringLiteral("По шагам"), {QKeySequence(Qt::Key_F6)});
  toggle_->setCheckable(true);
  connect(toggle_, &QAction::triggered, this, &StepsMode::SetOn);
  next_ = ModeAction(w, QStringLiteral("Следующий шаг"),
                     {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Space)});
  previous_ = ModeAction(w, QStringLiteral("Предыдущий шаг"), {QKeySequence(Qt::Key_Left)});
  first_ = ModeAction(w, QStringLiteral("Первый шаг"), {QKeySequence(Qt::Key_Home)});
  last_ = ModeAction(w, QStringLiteral("Все шаги"), {QKeySequence(Qt::Key_End)});
  leave_ = ModeAction(w, QStringLiteral("Весь рисунок сразу"), {QKeySequence(Qt::Key_Escape)});
  const std::pair<QAction*, StepKey> moves[] = {{next_, StepKey::Next},
                                                {previous_, StepKey::Previous},
                                                {first_, StepKey::First},
                                                {last_, StepKey::Last}};
  for (const auto& [a, key] : moves)
    connect(a, &QAction::triggered, this, [this, key = key] { GoTo(key); });
  connect(leave_, &QAction::triggered, this, [this] { SetOn(false); });
  UpdateActions();
}

QList<QAction*> StepsMode::MenuActions() const {
  return {toggle_, next_, previous_, first_, last_, leave_};
}

std::shared_ptr<const PictureMode> StepsMode::Instead() const {
  return std::make_shared<StepsPicture>(view_.step);
}

void StepsMode::SetOn(bool on) {
  if (on) {
    view_ = StepView{};
    on_ = true;
    emit started();
  } else {
    on_ = false;
  }
  UpdateActions();
  emit changed();
}

void StepsMode::GoTo(StepKey key) {
  if (!on_) return;
  view_.step = StepAfter(key, view_.step, view_.count);
  emit changed();
}

void StepsMode::Drawn(const LessonPicture& picture, const DrawnPicture& drawn) {
  if (!on_ || !picture.mode || drawn.facts.stepCount < 1) return;
  view_.count = drawn.facts.stepCount;
  view_.step = ClampStep(view_.step, view_.count);
  UpdateActions();
}

void StepsMode::UpdateActions() {
  toggle_->setChecked(on_);
  toggle_->setText(on_ ? QStringLiteral("По шагам (шаг %1 из %2)").arg(view_.step).arg(view_.count)
                       : QStringLiteral("По шагам"));
  // Out of the mode the keys are the controls' own (arrows move a slider,
  // Space ticks a box).
  for (QAction* a : {next_, previous_, first_, last_, leave_}) {
    a->setVisible(on_);
    a->setEnabled(on_);
  }
}

}  // namespace foko
