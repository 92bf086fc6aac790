// The presentation zoom of the picture: its steps in per cent.
#pragma once

#include <array>

namespace foko {

// The zoom steps in per cent, smallest first; the first is the picture at
// its own pixel size.
inline constexpr std::array<int, 5> kZoomSteps{100, 125, 150, 200, 300};

// The zoom `steps` steps up (positive) or down (negative) from `current`,
// stopping at the ends. A value between steps counts as lying between its
// neighbours: one step up goes to the next one above it.
int StepZoom(int current, int steps);
// `percent` when it is one of the steps, otherwise 100 (a damaged or
// foreign value in the user's preferences or a scene file).
int KnownZoom(int percent);

}  // namespace foko
