// The hints of the controls, in the window and on the web page. What a check box or a slider
// stands for depends on the object kind and the lens, so the hints are
// chosen anew whenever those change; all their texts live here.
#pragma once

#include <array>
#include <string>

#include "scene/controls.h"

namespace foko {

// Keys that press SpeedButton1 … SpeedButton4 (the buttons take no focus);
// their hints name them.
inline constexpr std::array<const char*, 4> kSpeedButtonKeys = {"F2", "F3", "F4", "F5"};

// UTF-8 hints, by control.
struct ControlHints {
  std::array<std::string, 4> SpeedButton;  // SpeedButton1 … SpeedButton4
  std::array<std::string, 3> TrackBar;     // TrackBar1 … TrackBar3
  std::array<std::string, 3> Edit;         // Edit1 … Edit3
  PerCheck<std::string> CheckBox;
  std::string Button1;
};

ControlHints HintsFor(bool pointObject, bool diverging);

}  // namespace foko
