// «По шагам» (F6): the picture built one step at a time. Right or Space
// shows the next step, Left the one before, Home the first, End all of
// them; Esc or F6 gives the whole picture again. The step is kept through
// any change of the controls.
#pragma once

#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "lesson/steps.h"

namespace foko {

class StepsMode : public WindowMode {
  Q_OBJECT
 public:
  StepsMode(const ModeContext& context, QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override;
  bool Active() const override { return on_; }
  bool Exclusive() const override { return true; }
  void Leave() override { SetOn(false); }
  std::shared_ptr<const PictureMode> Instead() const override;
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn) override;

  // Enters or leaves the mode.
  void SetOn(bool on);
  // The step shown (1: the given scene) and how many the scene had at the
  // last drawing.
  const StepView& View() const { return view_; }

 private:
  void GoTo(StepKey key);
  void UpdateActions();

  bool on_ = false;
  StepView view_;
  QAction* toggle_ = nullptr;  // «По шагам», checked in the mode
  QAction* next_ = nullptr;
  QAction* previous_ = nullptr;
  QAction* first_ = nullptr;
  QAction* last_ = nullptr;
  QAction* leave_ = nullptr;
};

}  // namespace foko
