/*
 * Moves a zoom percentage step by step along kZoomSteps and maps values that are not steps to the
 * first.
 */
#include "lesson/zoom.h"

#include <algorithm>

namespace foko {

int StepZoom(int current, int steps) {
  const int n = static_cast<int>(kZoomSteps.size());
  steps = std::clamp(steps, -n, n);  // more steps than there are change nothing
  int z = current;
  for (; steps > 0; --steps) {
    // Strictly above z: 130 and 125 both step up to 150.
    const auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), z);
    z = above == kZoomSteps.end() ? kZoomSteps.back() : *above;
  }
  for (; steps < 0; ++steps) {
    // Just below z: 130 and 150 both step down to 125.
    const auto notBelow = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), z);
    z = notBelow == kZoomSteps.begin() ? kZoomSteps.front() : *(notBelow - 1);
  }
  return z;
}

int KnownZoom(int percent) {
  return std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end()
             ? percent
             : kZoomSteps[0];
}

}  // namespace foko
