#include "app/wheel_steps.h"

#include <QWheelEvent>
#include <algorithm>

namespace foko {

bool WheelSteps::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (wheel->modifiers() & Qt::ControlModifier) return QObject::eventFilter(watched, event);
  // However far one event claims to turn, a hundred notches at most.
  const int delta = std::clamp(wheel->angleDelta().y(), -100 * kWheelNotch, 100 * kWheelNotch);
  // Turning back drops what was gathered the other way.
  if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0)) pending_ = 0;
  pending_ += delta;
  const int steps = pending_ / kWheelNotch;
  pending_ -= steps * kWheelNotch;
  if (steps != 0 && onSteps_) onSteps_(steps);
  wheel->accept();
  return true;
}

}  // namespace foko
