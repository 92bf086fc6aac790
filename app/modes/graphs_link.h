// «Графики» (F9): the graphs window beside the main one, following the
// scene of each picture drawn; a press on a graph moves the distance
// slider. F9 again, or closing it, hides it.
#pragma once

#include <QPointer>

#include "app/graphs_window.h"
#include "app/mode_host.h"
#include "app/modes/mode_context.h"

namespace foko {

class GraphsLink : public WindowMode {
  Q_OBJECT
 public:
  GraphsLink(const ModeContext& context, GraphsWindowEnv env, QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override { return {action_}; }
  bool Active() const override { return graphs_ && graphs_->isVisible(); }
  void Leave() override { action_->setChecked(false); }
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn) override;

  // The graphs window, made when first shown.
  GraphsWindow* Graphs() const { return graphs_; }

 private:
  void Show(bool shown);

  ModeContext context_;
  GraphsWindowEnv env_;
  QAction* action_ = nullptr;  // checked while the window is shown
  QPointer<GraphsWindow> graphs_;
  // The last picture drawn completely, for a window opened later.
  bool drawn_ = false;
  GraphScene scene_;
  int zoom_ = 100;
};

}  // namespace foko
