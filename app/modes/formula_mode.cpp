/*
 * Shows or hides the lens-formula overlay with F8. The checked state is loaded from memory when
 * the mode is made, and each change is saved. Over builds the overlay in the notation asked for at
 * that moment, or a1, a2 when no function is given.
 */
#include "app/modes/formula_mode.h"

#include <QAction>

#include "lesson/formula.h"

namespace foko {

FormulaMode::FormulaMode(const ModeContext& context, FormulaMemory memory,
                         std::function<Notation()> notation, QObject* parent)
    : WindowMode(parent), memory_(std::move(memory)), notation_(std::move(notation)) {
  action_ = ModeAction(context.window, QStringLiteral("Формула линзы"), {QKeySequence(Qt::Key_F8)});
  action_->setCheckable(true);
  // With no load function the entry starts unchecked. It is set before the toggled connection, so
  // nothing is saved back here.
  action_->setChecked(memory_.load && memory_.load());
  connect(action_, &QAction::toggled, this, [this](bool shown) {
    if (memory_.save) memory_.save(shown);
    emit changed();
  });
}

bool FormulaMode::Active() const {
  return action_->isChecked();
}

void FormulaMode::Leave() {
  action_->setChecked(false);
}

std::shared_ptr<const PictureOverlay> FormulaMode::Over() const {
  return std::make_shared<FormulaOverlay>(notation_ ? notation_() : Notation::A1A2);
}

}  // namespace foko
