#include "scene/construction.h"

namespace foko {

// Placeholder until the segment construction lands.
void RisLine(DrawContext& ctx) {
  RisLinza(ctx);
  RisInfo(ctx, true);
}

}  // namespace foko
