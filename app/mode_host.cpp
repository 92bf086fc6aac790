/*
 * Keeps the modes in adding order and answers the window by asking the modes that are on. Compose
 * folds their drawings into one picture, the queries combine their answers, and Started ends the
 * other exclusive modes.
 */
#include "app/mode_host.h"

#include <algorithm>

namespace foko {

void ModeHost::Add(WindowMode* mode) {
  mode->setParent(this);
  modes_.push_back(mode);
  connect(mode, &WindowMode::started, this, [this, mode] { Started(mode); });
  connect(mode, &WindowMode::changed, this, &ModeHost::redraw);
}

void ModeHost::Started(WindowMode* mode) {
  // One exclusive mode at a time: the steps would show a task's answer, a
  // task would hide what the steps show.
  if (!mode->Exclusive()) return;
  for (WindowMode* other : modes_)
    if (other != mode && other->Exclusive() && other->Active()) other->Leave();
}

LessonPicture ModeHost::Compose(LessonPicture picture) const {
  for (const WindowMode* mode : modes_) {
    if (!mode->Active()) continue;
    // A later active mode's Instead replaces an earlier one's, while every Over is kept, in adding
    // order.
    if (auto instead = mode->Instead()) picture.mode = std::move(instead);
    if (auto over = mode->Over()) picture.overlays.push_back(std::move(over));
  }
  return picture;
}

bool ModeHost::Click(QPoint picturePixel) {
  // any_of stops at the first mode that takes the click, so modes added earlier are offered it
  // first.
  return std::any_of(modes_.begin(), modes_.end(),
                     [&](WindowMode* mode) { return mode->Active() && mode->Click(picturePixel); });
}

bool ModeHost::KeepsScene() const {
  return std::any_of(modes_.begin(), modes_.end(),
                     [](const WindowMode* mode) { return mode->Active() && mode->KeepsScene(); });
}

bool ModeHost::LetsDrag() const {
  // With no mode on, or none added, dragging is allowed.
  return std::all_of(modes_.begin(), modes_.end(),
                     [](const WindowMode* mode) { return !mode->Active() || mode->LetsDrag(); });
}

bool ModeHost::HidesImage() const {
  return std::any_of(modes_.begin(), modes_.end(),
                     [](const WindowMode* mode) { return mode->Active() && mode->HidesImage(); });
}

void ModeHost::Drawn(const LessonPicture& picture, const DrawnPicture& drawn) {
  for (WindowMode* mode : modes_) mode->Drawn(picture, drawn);
}

}  // namespace foko
