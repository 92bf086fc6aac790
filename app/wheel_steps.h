// Turns the plain mouse wheel over a widget into whole steps; Ctrl+wheel is
// left to the widget itself.
#pragma once

#include <QObject>
#include <functional>

namespace foko {

// One notch of an ordinary wheel; a high-resolution wheel sends parts of it.
inline constexpr int kWheelNotch = 120;

class WheelSteps : public QObject {
 public:
  // steps > 0: the wheel turned away from the user.
  WheelSteps(QObject* parent, std::function<void(int steps)> onSteps)
      : QObject(parent), onSteps_(std::move(onSteps)) {}

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(int)> onSteps_;
  int pending_ = 0;  // eighths of a degree not yet a whole step
};

}  // namespace foko
