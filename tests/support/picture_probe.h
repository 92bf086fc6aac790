// Looking at the window's picture the way a user would.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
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

// 2 × 2 blocks (at even coordinates) whose four pixels are not all alike: a
// picture magnified by pixel doubling has none, one drawn at device pixels
// many.
inline int MixedBlocks(const QImage& image, QRect within) {
  int mixed = 0;
  for (int y = within.top() & ~1; y + 1 <= within.bottom(); y += 2)
    for (int x = within.left() & ~1; x + 1 <= within.right(); x += 2) {
      const QRgb p = image.pixel(x, y);
      if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
          image.pixel(x + 1, y + 1) != p)
        ++mixed;
    }
  return mixed;
}

}  // namespace foko
