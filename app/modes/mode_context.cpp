#include "app/modes/mode_context.h"

#include <QAction>

namespace foko {

QAction* ModeAction(QObject* parent, const QString& text, QList<QKeySequence> keys) {
  auto* a = new QAction(text, parent);
  a->setShortcuts(keys);
  a->setShortcutContext(Qt::WindowShortcut);
  return a;
}

}  // namespace foko
