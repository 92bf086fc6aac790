// «Справка» (F1) in the picture's menu: opens the help window beside the
// main one and keeps it up to date with each picture drawn (the lens and
// object chosen, the menu's entries, the mode on, the zoom). A mode rather
// than a dialog of the window's: the host tells it of every change through
// the same news it gives the other tools, and its entry joins the menu
// like theirs. F1 again, Esc in its window, or closing it, hides it.
#pragma once

#include <QPointer>
#include <functional>

#include "app/dialogs/help_window.h"
#include "app/mode_host.h"
#include "app/modes/mode_context.h"

namespace foko {

class HelpMode : public WindowMode {
  Q_OBJECT
 public:
  // onNow: the entries of the mode on now whose keys come first (the steps,
  // a task), its switch first; empty when none.
  HelpMode(const ModeContext& context, std::function<QList<QAction*>()> onNow,
           QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override { return {action_}; }
  bool Active() const override { return help_ && help_->isVisible(); }
  void Leave() override { action_->setChecked(false); }
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn) override;

  // The help window, made when first shown.
  HelpWindow* Window() const { return help_; }

 private:
  void Show(bool shown);
  // The help as the window stands now.
  void Refresh();
  // Sizes and places the window beside the main one for the zoom.
  void Place();

  ModeContext context_;
  std::function<QList<QAction*>()> onNow_;
  QAction* action_ = nullptr;  // checked while the window is shown
  QPointer<HelpWindow> help_;
  int zoom_ = 100;
  int placedZoom_ = 0;       // the zoom the window was last sized for
  bool refreshing_ = false;  // a refresh is on its way
};

}  // namespace foko
