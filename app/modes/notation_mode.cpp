#include "app/modes/notation_mode.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace foko {

NotationMode::NotationMode(const ModeContext& context, NotationMemory memory, QObject* parent)
    : WindowMode(parent), memory_(std::move(memory)) {
  menu_ = new QMenu(QStringLiteral("Обозначения"), context.window);
  a1a2_ = ModeAction(context.window, QStringLiteral("a1, a2 (как на панели)"));
  df_ = ModeAction(context.window, QStringLiteral("d, f (как в учебнике 11 класса)"));
  auto* group = new QActionGroup(this);
  for (QAction* a : {a1a2_, df_}) {
    a->setCheckable(true);
    group->addAction(a);
    menu_->addAction(a);
  }
  const Notation start = memory_.load ? memory_.load() : Notation::A1A2;
  (start == Notation::DF ? df_ : a1a2_)->setChecked(true);
  for (QAction* a : {a1a2_, df_})
    connect(a, &QAction::triggered, this, [this] {
      if (memory_.save) memory_.save(Current());
      emit changed();
    });
}

QList<QAction*> NotationMode::MenuActions() const {
  return {menu_->menuAction()};
}

Notation NotationMode::Current() const {
  return df_->isChecked() ? Notation::DF : Notation::A1A2;
}

}  // namespace foko
