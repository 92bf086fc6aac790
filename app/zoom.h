// The presentation zoom of the picture: its steps, and where the user's
// choice is remembered between sessions.
#pragma once

#include <array>
#include <functional>

namespace foko {

// The zoom steps in per cent, smallest first; the first is the picture at
// its own pixel size.
inline constexpr std::array<int, 5> kZoomSteps{100, 125, 150, 200, 300};

// The zoom `steps` steps up (positive) or down (negative) from `current`,
// stopping at the ends. A value between steps counts as lying between its
// neighbours: one step up goes to the next one above it.
int StepZoom(int current, int steps);
// `percent` when it is one of the steps, otherwise 100 (a damaged or
// foreign value in the user's preferences).
int KnownZoom(int percent);

// Where the window finds the zoom it opens at and keeps the one the user
// chooses. Empty functions: 100 %, nothing remembered.
struct ZoomMemory {
  std::function<int()> load;
  std::function<void(int)> save;
};

// The user's own preferences (QSettings, organisation and application
// "Фокорама": ~/.config/Фокорама/Фокорама.conf on Linux), apart from the
// program's settings file.
ZoomMemory UserZoomMemory();

// Where the window finds whether the lens formula is shown over the picture,
// and keeps the user's choice. Empty functions: off, nothing remembered.
struct FormulaMemory {
  std::function<bool()> load;
  std::function<void(bool)> save;
};

// Beside the zoom in the user's own preferences (`[picture] formula`).
FormulaMemory UserFormulaMemory();

}  // namespace foko
