// The picture: lens with axis and marks, the two constructions and the
// information panel. Each call draws onto the canvas and updates the scene.
#pragma once

#include "scene/canvas.h"
#include "scene/scene.h"

namespace foko {

struct DrawContext {
  Canvas& canvas;
  TScene& scene;
  const StyleSet& styles;
  CheckSet checks{};            // ticked check boxes
  char decimalSeparator = ',';  // the user's locale, for the panel's numbers
  // «Проверь себя» asks where the image is: the panel leaves it out.
  bool imageHidden = false;
};

// Clears the area, sets X0/Y0 to its centre, draws axis, marks and lens.
void RisLinza(DrawContext& ctx);
// Construction for the segment object; ends with the information panel.
void RisLine(DrawContext& ctx);
// Construction for the point object; ends with the information panel.
void RisPoint(DrawContext& ctx);
// The information panel over the finished picture.
void RisInfo(DrawContext& ctx, bool IsSegment);

}  // namespace foko
