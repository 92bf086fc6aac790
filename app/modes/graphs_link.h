// «Графики» (F9): the graphs window beside the main one, following the
// scene of each picture drawn; a press on a graph moves the distance
// slider. F9 again, or closing it, hides it. While a task asks where the
// image is, the graphs show their curves alone.
#pragma once

#include <QPointer>
#include <functional>

#include "app/graphs_window.h"
#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "lesson/notation.h"

namespace foko {

class GraphsLink : public WindowMode {
  Q_OBJECT
 public:
  // hidesImage: whether the picture keeps back where the image is now (a
  // task asks); notation: the letters of the graphs now. Empty: never, and
  // a1, a2.
  GraphsLink(const ModeContext& context, GraphsWindowEnv env, std::function<bool()> hidesImage = {},
             std::function<Notation()> notation = {}, QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override { return {action_}; }
  bool Active() const override { return graphs_ && graphs_->isVisible(); }
  void Leave() override { action_->setChecked(false); }
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn) override;

  // The graphs window, made when first shown.
  GraphsWindow* Graphs() const { return graphs_; }

 private:
  void Show(bool shown);

  // The scene of the last complete picture as the graphs show it now.
  GraphScene Shown() const;

  ModeContext context_;
  GraphsWindowEnv env_;
  std::function<bool()> hidesImage_;
  std::function<Notation()> notation_;
  QAction* action_ = nullptr;  // checked while the window is shown
  QPointer<GraphsWindow> graphs_;
  // The last picture drawn completely, for a window opened later.
  bool drawn_ = false;
  TScene scene_;
  char decimalSeparator_ = ',';
  int zoom_ = 100;
};

}  // namespace foko
