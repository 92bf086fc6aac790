// «Обозначения»: the letters of the lens formula (F8) and the graphs (F9),
// a1, a2 as the panel writes them or d, f as the 11th-grade textbooks, in a
// submenu of the picture's menu. The choice is remembered for the user; the
// panel keeps its letters whatever it is.
#pragma once

#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "app/zoom_memory.h"
#include "lesson/notation.h"

class QMenu;

namespace foko {

class NotationMode : public WindowMode {
  Q_OBJECT
 public:
  NotationMode(const ModeContext& context, NotationMemory memory, QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override;
  // A choice, not a tool that is on: it draws nothing of its own.
  bool Active() const override { return false; }

  Notation Current() const;

 private:
  NotationMemory memory_;
  QMenu* menu_ = nullptr;
  QAction* a1a2_ = nullptr;  // checkable, exclusive with df_
  QAction* df_ = nullptr;
};

}  // namespace foko
