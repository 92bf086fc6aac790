#include "scene/redraw.h"

#include "scene/construction.h"

namespace foko {

// Placeholders until the redraw handler lands.
void ShowInputError(Canvas&, std::string_view) {}

RedrawResult SpeedButton1Click(const SceneControls& controls, char decimalSeparator, TScene& scene,
                               const StyleSet& styles, Canvas& canvas) {
  DrawContext ctx{canvas, scene, styles, controls.checks, decimalSeparator};
  RisLinza(ctx);
  canvas.Flush();
  return {};
}

}  // namespace foko
