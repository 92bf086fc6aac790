// The picture: lens with axis and marks, the two constructions and the
// information panel. The constructions draw the scene's solved geometry;
// the lens picture sets the lens centre X0, Y0 of the scene.
#pragma once

#include "scene/canvas.h"
#include "scene/scene.h"
#include "scene/solve.h"

namespace foko {

struct DrawContext {
  Canvas& canvas;
  TScene& scene;
  const StyleSet& styles;
  CheckSet checks{};            // ticked check boxes
  char decimalSeparator = ',';  // the user's locale, for the panel's numbers
  // What the constructions draw: SolveGeometry of the scene, whose image
  // (StoreImage) the panel reads.
  SceneGeometry geometry{};
};

// Solves the scene's geometry into the context and stores its image in the
// scene: what a redraw does before it draws a construction.
void SolveInto(DrawContext& ctx, bool segment);

// Clears the area, sets X0/Y0 to its centre, draws axis, marks and lens.
void RisLinza(DrawContext& ctx);
// Construction for the segment object from ctx.geometry; ends with the
// information panel.
void RisLine(DrawContext& ctx);
// Construction for the point object from ctx.geometry; ends with the
// information panel.
void RisPoint(DrawContext& ctx);
// The information panel over the finished picture.
void RisInfo(DrawContext& ctx, bool IsSegment);

}  // namespace foko
