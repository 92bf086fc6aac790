// A text of hundreds of characters (a value of 1e300 shown in full) is cut a
// few characters past the right edge, so that laying out what cannot show
// costs nothing. Each character is counted a pixel narrower than it is,
// which more than covers the closed-up letters and kerning: every
// character kept in front of the cut is laid out as before. Both raster
// canvases cut alike, so that they show the same characters.
#pragma once

#include <algorithm>
#include <cstddef>

namespace foko {

// How many of a text's n characters to keep when `room` pixels are left to
// the right edge; advanceOf(i) is the advance of character i alone.
template <typename AdvanceOf>
size_t KeptCharacters(size_t n, int room, AdvanceOf advanceOf) {
  constexpr size_t kLong = 64, kBeyond = 8;
  if (n <= kLong) return n;
  long long advance = 0;
  for (size_t i = 0; i < n; ++i) {
    if (advance > room) return std::min(n, i + kBeyond);
    advance += std::max(advanceOf(i) - 1, 0);
  }
  return n;
}

}  // namespace foko
