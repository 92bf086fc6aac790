// The main window's layout rule: where every control and every label of the
// two rulers goes for a given client size. Pure; no toolkit involved.
#pragma once

#include <array>
#include <cstdint>

#include "scene/controls.h"
#include "scene/real.h"

namespace foko {

struct LayoutRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

struct LayoutPoint {
  int left = 0, top = 0;
  friend bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

// The rulers beside the sliders: one label per focal length under TrackBar1,
// one per 5 height units beside TrackBar2.
inline constexpr int kHeightRulerStep = 5;
inline constexpr int kDistanceRulerLabels = kDistanceMax / kPositionsPerFocalLength + 1;
inline constexpr int kHeightRulerLabels =
    kHeightMax / (kHeightRulerStep * kPositionsPerHeightUnit) + 1;

// Size of the window as designed, and the smallest it may become.
inline constexpr int kDesignWidth = 953, kDesignHeight = 524;
inline constexpr int kMinWidth = 920, kMinHeight = 500;

struct MainLayout {
  LayoutRect Label1, Label2;
  LayoutRect SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4;
  LayoutRect TrackBar1, TrackBar2, TrackBar3;
  LayoutRect Edit1, Edit2, Edit3;
  PerCheck<LayoutRect> CheckBox;
  LayoutRect Button1;
  std::array<LayoutPoint, kDistanceRulerLabels> DistanceRuler;  // "0", "1F" … "10F"
  std::array<LayoutPoint, kHeightRulerLabels> HeightRuler;      // "0", "5" … "20"
};

// Every control at its design place; the ruler labels at the top-left corner.
MainLayout DesignLayout();

// The layout for a client area of clientWidth × clientHeight pixels. Sizes
// never go below 0, and results that would leave the int range saturate.
MainLayout FormResize(int clientWidth, int clientHeight);

// v rounded to the nearest integer, halves to the even one (2.5 → 2,
// 3.5 → 4, −2.5 → −2); NaN gives 0, values beyond ±2^62 saturate.
int64_t RoundHalfEven(Real v);

}  // namespace foko
