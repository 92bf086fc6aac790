#include "app/outer_size.h"

#include <algorithm>
#include <cstdint>

namespace foko {
namespace {

// outer less the two margins, in 64 bits so that no sum overflows; the
// result lies in 0 … outer and so fits an int.
int Inner(int outer, int before, int after) {
  const int64_t inner = int64_t{outer} - std::max(before, 0) - std::max(after, 0);
  return static_cast<int>(std::clamp<int64_t>(inner, 0, std::max(outer, 0)));
}

}  // namespace

ClientSize ClientSizeForOuter(int outerWidth, int outerHeight, const FrameMargins& frame) {
  return {Inner(outerWidth, frame.left, frame.right), Inner(outerHeight, frame.top, frame.bottom)};
}

}  // namespace foko
