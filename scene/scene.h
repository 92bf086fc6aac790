// The one scene state of the program and the line styles it is drawn with.
#pragma once

#include <array>
#include <cstdint>

#include "scene/controls.h"

namespace foko {

// Scene state, rebuilt from the controls on every redraw. A2, H2, H4 hold
// magnitudes; 0 means that the construction found no image.
struct TScene {
  double F = 0;   // focal length (magnitude; the kind is LensSign)
  double A1 = 0;  // object distance
  double A2 = 0;  // image distance
  double H1 = 0;  // object height h1 (AB)
  double H2 = 0;  // image height h2
  double H3 = 0;  // object height h3 (A'B')
  double H4 = 0;  // image height h4
  double K = 0;   // pixels per length unit
  int32_t Digits = 0;
  int32_t X0 = 0;  // pixel of the lens centre
  int32_t Y0 = 0;  // pixel row of the optical axis
  int32_t RedrawCountdown = 0;
  char LensSign = '\0';  // '+' converging, '-' diverging
};

// Colour as 0x00BBGGRR: red in the low byte.
using TColor = uint32_t;

enum class PenStyle { psSolid, psDot };

struct TLineStyle {
  TColor Color = 0;
  int32_t Width = 1;
  bool Solid = true;  // false: dotted
  friend bool operator==(const TLineStyle&, const TLineStyle&) = default;
};

// Indexes of the six style slots, in their fixed order.
enum StyleSlot : int { AxisStyle, TickStyle, LensStyle, ObjectStyle, ImageStyle, RayStyle };
inline constexpr int kStyleCount = 6;
using StyleSet = std::array<TLineStyle, kStyleCount>;

inline constexpr StyleSet DefaultStyles = {{
    {0, 1, true},          // axis: black
    {255, 1, true},        // focal tick marks: red
    {128, 1, true},        // lens: dark red
    {16711680, 3, true},   // object: blue
    {16711680, 3, false},  // image: blue, dotted
    {32768, 1, true},      // rays: green
}};

}  // namespace foko
