// Looking at the window's picture the way a user would.
#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>

namespace foko {

// Pure red pixels in the band where the red line of a bad input goes.
inline int RedLinePixels(const QImage& image) {
  int n = 0;
  const int top = image.height() - 24;
  for (int y = std::max(0, top); y < std::min(image.height(), top + 20); ++y)
    for (int x = 8; x < std::min(image.width(), 500); ++x)
      if (QColor(image.pixel(x, y)) == QColor(255, 0, 0)) ++n;
  return n;
}

}  // namespace foko
