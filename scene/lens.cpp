#include "scene/construction.h"

namespace foko {

// Placeholder until the lens picture lands.
void RisLinza(DrawContext& ctx) {
  ctx.canvas.Clear();
  ctx.scene.X0 = ctx.canvas.Width() / 2;
  ctx.scene.Y0 = ctx.canvas.Height() / 2;
}

}  // namespace foko
