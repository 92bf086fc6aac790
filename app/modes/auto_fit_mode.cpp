/*
 * Offers a checkable entry that, while on, fits the scale again whenever a redraw's framing
 * differs from the last one. The checked state comes from and goes to the given memory, and
 * AskForFit queues the fit so it runs after the drawing, with one request pending at most.
 */
#include "app/modes/auto_fit_mode.h"

#include <QAction>
#include <QMetaObject>

#include "app/drawing_area.h"

namespace foko {

AutoFitMode::AutoFitMode(const ModeContext& context, AutoFitMemory memory,
                         std::function<void()> fit, std::function<bool()> keepsScene,
                         QObject* parent)
    : WindowMode(parent),
      context_(context),
      memory_(std::move(memory)),
      fit_(std::move(fit)),
      keepsScene_(std::move(keepsScene)) {
  action_ = ModeAction(context.window, QStringLiteral("Вписывать автоматически"));
  action_->setCheckable(true);
  // Without a load function the entry starts unchecked.
  action_->setChecked(memory_.load && memory_.load());
  connect(action_, &QAction::toggled, this, [this](bool on) {
    if (memory_.save) memory_.save(on);
    if (on) AskForFit();
  });
}

bool AutoFitMode::Active() const {
  return action_->isChecked();
}

void AutoFitMode::Drawn(const LessonPicture& picture, const DrawnPicture&) {
  // A task frames its own scene; what it sets is not the user's change.
  if (keepsScene_ && keepsScene_()) return;
  const SceneControls& c = picture.controls;
  const AreaCanvas& canvas = context_.area->canvas();
  const Framing now{canvas.PictureSize(), picture.zoom, c.SpeedButton2Down,
                    c.SpeedButton4Down,   c.Edit1,      c.TrackBar1,
                    c.TrackBar2,          c.TrackBar3};
  // The first redraw counts as a change, since no framing was kept yet.
  const bool changed = !last_ || !(*last_ == now);
  last_ = now;
  if (changed && Active()) AskForFit();
}

void AutoFitMode::AskForFit() {
  // asked_ folds several changes before the queued call into one fit.
  if (asked_ || !fit_) return;
  asked_ = true;
  // Not inside the drawing that found the change: the fit writes k, and
  // that draws again.
  QMetaObject::invokeMethod(
      this,
      [this] {
        asked_ = false;
        // Checked again when the call runs, since the entry may have been switched off or a task
        // started meanwhile.
        if (Active() && !(keepsScene_ && keepsScene_())) fit_();
      },
      Qt::QueuedConnection);
}

}  // namespace foko
