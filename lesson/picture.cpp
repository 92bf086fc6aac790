#include "lesson/picture.h"

#include <algorithm>
#include <exception>

namespace foko {

DrawnPicture DrawLessonPicture(const LessonPicture& picture, Canvas& canvas, TScene scene) {
  DrawnPicture drawn;
  drawn.scene = scene;
  try {
    if (picture.mode)
      drawn.result = picture.mode->Draw(picture, drawn.scene, canvas, drawn.facts);
    else
      drawn.result = SpeedButton1Click(picture.controls, picture.decimalSeparator, drawn.scene,
                                       picture.styles, canvas);
    // Over a red line the last complete picture is kept as it was.
    if (drawn.result.outcome != RedrawOutcome::Drawn) return drawn;
    std::vector<const PictureOverlay*> overlays;
    for (const auto& overlay : picture.overlays)
      if (overlay && (drawn.facts.wholeScene || !overlay->NeedsWholeScene()))
        overlays.push_back(overlay.get());
    std::stable_sort(
        overlays.begin(), overlays.end(),
        [](const PictureOverlay* a, const PictureOverlay* b) { return a->Order() < b->Order(); });
    for (const PictureOverlay* overlay : overlays) overlay->DrawOver(picture, drawn.scene, canvas);
  } catch (const std::exception& e) {
    // Nothing may escape into the caller's event loop: whatever the drawing
    // could not finish is a fault of this picture.
    drawn.result = {RedrawOutcome::Fault, FaultLine(e, drawn.scene)};
  }
  return drawn;
}

}  // namespace foko
