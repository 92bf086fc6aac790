/*
 * Links the drawing area's drag hooks to the scene's object. Drawn keeps each picture's scene.
 * grab freezes that scene as held_ and records the grip and the press point. Each move turns the
 * offset from the press into slider positions, always worked out from the scene at the press
 * rather than from pictures drawn during the drag.
 */
#include "app/modes/drag_mode.h"

#include "app/controls_panel.h"
#include "app/drawing_area.h"

namespace foko {

DragMode::DragMode(const ModeContext& context, std::function<bool()> allowed, QObject* parent)
    : WindowMode(parent), context_(context), allowed_(std::move(allowed)) {
  DragHooks hooks;
  hooks.canGrab = [this](QPoint at) { return CanGrab(at); };
  hooks.grab = [this](QPoint at) {
    // Refuses for the same reasons as CanGrab: the last picture was not a complete drawing, or the
    // modes that are on forbid dragging.
    if (!drawn_ || (allowed_ && !allowed_())) return false;
    held_ = CurrentDragScene();
    grip_ = HitObject(held_, at.x(), at.y());
    pressAt_ = at;
    return grip_.Any();
  };
  hooks.drag = [this](QPoint at) {
    const DragPositions to = DragObject(held_, grip_, pressAt_.x(), pressAt_.y(), at.x(), at.y());
    context_.controls->SetSliders(to.TrackBar1, to.TrackBar2, to.TrackBar3);
  };
  hooks.release = [this] { grip_ = {}; };
  context.area->SetDragHooks(std::move(hooks));
}

bool DragMode::CanGrab(QPoint at) const {
  return drawn_ && (!allowed_ || allowed_()) && HitObject(CurrentDragScene(), at.x(), at.y()).Any();
}

void DragMode::Drawn(const LessonPicture& picture, const DrawnPicture& drawn) {
  // A failed drawing still replaces the scene, but drawn_ turns false, so grabbing waits for the
  // next complete picture.
  drawn_ = drawn.result.outcome == RedrawOutcome::Drawn;
  scene_ = drawn.scene;
  kind_ = picture.controls.SpeedButton4Down ? DragObjectKind::Point : DragObjectKind::Segment;
}

DragScene DragMode::CurrentDragScene() const {
  const TScene& s = scene_;
  return DragScene{s.X0, s.Y0, s.K, s.F, s.A1, s.H1, s.H3, kind_};
}

}  // namespace foko
