// Text of the information panel: a pure choice from the scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"

namespace foko {

struct InfoLeftLine {
  int32_t y;         // pixel row at x = 0
  std::string text;  // UTF-8
};

struct InfoRightLine {
  int32_t offset;  // left edge at (area width − offset)
  int32_t shrink;  // 0: next line 16 px lower; 4: 12 px lower
  std::string text;
  friend bool operator==(const InfoRightLine&, const InfoRightLine&) = default;
};

struct InfoPanel {
  std::vector<InfoLeftLine> left;
  std::vector<InfoRightLine> right;
};

// Without withImage, only what is known before the construction: F, a1,
// the heights of the object, the lens and where the object stands.
InfoPanel ComposeInfo(const TScene& s, bool IsSegment, char decimalSeparator,
                      bool withImage = true);

// "%.*f" with Digits decimals (2 when Digits is outside 0..18), at most 18
// significant digits, further places written as zeros, the given decimal
// separator, no thousands separator.
std::string FormatValue(double v, int32_t Digits, char decimalSeparator);
// The decimals FormatValue writes for Digits: Digits when 0..18, else 2.
int32_t ShownDecimals(int32_t Digits);

// Names the scene in a few words for a file name: the lens and where the
// object stands, in the classes of the panel, as "собирающая линза, предмет
// между F и 2F" (a point object is "светящаяся точка").
std::string SceneTitle(bool diverging, bool IsSegment, double A1, double F);

}  // namespace foko
