// «Графики» (F9): the graphs window beside the main one, following the
// scene of each picture drawn; a press on a graph moves the distance
// slider. F9 again, or closing it, hides it. While a task asks where the
// image is, the graphs show their curves alone; while a task keeps its
// scene, presses on the graphs and the lens and object keys there do
// nothing.
#pragma once

#include <QPointer>
#include <functional>

#include "app/graphs_window.h"
#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "lesson/notation.h"

namespace foko {

// What the graphs ask the window's other modes, each at the moment; an
// empty function answers false, and a1, a2.
struct GraphsQueries {
  // Whether the picture keeps back where the image is now (a task asks).
  std::function<bool()> hidesImage;
  // Whether a mode keeps the scene as it set it (a task).
  std::function<bool()> keepsScene;
  // The letters of the graphs now.
  std::function<Notation()> notation;
};

class GraphsLink : public WindowMode {
  Q_OBJECT
 public:
  GraphsLink(const ModeContext& context, GraphsWindowEnv env, GraphsQueries queries = {},
             QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override { return {action_}; }
  bool Active() const override { return graphs_ && graphs_->isVisible(); }
  void Leave() override { action_->setChecked(false); }
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn) override;

  // The graphs window, made when first shown.
  GraphsWindow* Graphs() const { return graphs_; }

 private:
  void Show(bool shown);
  // Sizes and places the window beside the main one for the zoom.
  void Place();
  bool SceneKept() const { return queries_.keepsScene && queries_.keepsScene(); }

  // The scene of the last complete picture as the graphs show it now.
  GraphScene Shown() const;

  ModeContext context_;
  GraphsWindowEnv env_;
  GraphsQueries queries_;
  QAction* action_ = nullptr;  // checked while the window is shown
  QPointer<GraphsWindow> graphs_;
  // The last picture drawn completely, for a window opened later.
  bool drawn_ = false;
  TScene scene_;
  char decimalSeparator_ = ',';
  int zoom_ = 100;
  int placedZoom_ = 0;  // the zoom the window was last sized for
};

}  // namespace foko
