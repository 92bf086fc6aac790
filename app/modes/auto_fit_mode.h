// «Вписывать автоматически» in the picture's menu, beside «Вписать»: while
// it is checked, the scale is fitted as «Вписать» (Ctrl+F) fits it whenever
// a picture is drawn after a change of what the picture must hold — the
// object's distance or heights (sliders, positions, dragging), the lens,
// the object, F — of the zoom, or of the area's size (the window's size).
// Opening a scene file is such a change when it brings any of these.
//
// A scale typed by hand (or turned with the wheel, or fitted) changes none
// of them: it is kept until the next change of that kind. Fitting itself
// writes only k, so it never fits again. While a task keeps its scene the
// task frames it: nothing is fitted, and what the task changed is not
// counted, so the scene given back after the task is fitted only if the
// area or the zoom changed meanwhile. Checking the entry fits at once. The
// choice is remembered for the user.
#pragma once

#include <QSize>
#include <functional>
#include <optional>
#include <string>

#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "app/zoom_memory.h"

namespace foko {

class AutoFitMode : public WindowMode {
  Q_OBJECT
 public:
  // fit: «Вписать» as the window does it; keepsScene: whether a mode
  // keeps the scene now (a task), when nothing is fitted.
  AutoFitMode(const ModeContext& context, AutoFitMemory memory, std::function<void()> fit,
              std::function<bool()> keepsScene, QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override { return {action_}; }
  // On while checked; it draws nothing of its own.
  bool Active() const override;
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn) override;

 private:
  // What a fitted scale depends on, as the last picture was drawn.
  struct Framing {
    QSize area;  // in picture pixels
    int zoom = 0;
    bool diverging = false, point = false;
    std::string focalLength;  // as typed
    int distance = 0, height1 = 0, height3 = 0;
    friend bool operator==(const Framing&, const Framing&) = default;
  };
  // Fits once the drawing under way has ended (a fit redraws).
  void AskForFit();

  ModeContext context_;
  AutoFitMemory memory_;
  std::function<void()> fit_;
  std::function<bool()> keepsScene_;
  QAction* action_ = nullptr;  // checkable
  std::optional<Framing> last_;
  bool asked_ = false;  // a fit is on its way
};

}  // namespace foko
