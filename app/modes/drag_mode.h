// Dragging the object with the pointer: sideways along the axis, up and down
// at A or A' for its height, C or C' along the lens for a point object. The
// sliders follow, and the picture is drawn once per move.
#pragma once

#include <QPoint>
#include <functional>

#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "lesson/drag.h"

namespace foko {

class DragMode : public WindowMode {
  Q_OBJECT
 public:
  // allowed: whether the modes on let the object be dragged now.
  DragMode(const ModeContext& context, std::function<bool()> allowed, QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override { return {}; }
  // Always at hand, unless another mode keeps the object in place.
  bool Active() const override { return true; }
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn) override;

  // What the picture on the area was drawn from, for grabbing its object.
  DragScene CurrentDragScene() const;

 private:
  bool CanGrab(QPoint at) const;

  ModeContext context_;
  std::function<bool()> allowed_;
  // The area shows a completed drawing of the scene's values (not a red
  // line over an older one): only then can its object be grabbed.
  bool drawn_ = false;
  TScene scene_;
  DragObjectKind kind_ = DragObjectKind::Segment;
  // The hold on the object: the scene at the press, what was grabbed, where.
  DragScene held_;
  DragGrip grip_;
  QPoint pressAt_;
};

}  // namespace foko
