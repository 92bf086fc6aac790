#include "scene/construction.h"

namespace foko {

// Placeholder until the point construction lands.
void RisPoint(DrawContext& ctx) {
  RisLinza(ctx);
  RisInfo(ctx, false);
}

}  // namespace foko
