// Where the object stands against F and 2F: the five positions of every
// textbook's table, the panel's classes, and the distance slider's position
// that puts the object at each.
#pragma once

#include <array>

#include "scene/controls.h"
#include "scene/real.h"

namespace foko {

enum class Place { Beyond2F, At2F, Between, AtF, InsideF };

// Exact comparisons: the distance slider lands exactly on F and 2F, and a
// hair off is the neighbouring class. An object at the lens (A1 = 0) is
// InsideF here; callers that tell it apart check A1 first.
inline Place PlaceOf(double A1, double F) {
  const Real F2 = 2 * Real{F};
  if (F2 < A1) return Place::Beyond2F;
  if (F2 == A1) return Place::At2F;
  if (A1 > F && F2 > A1) return Place::Between;
  if (A1 == F) return Place::AtF;
  return Place::InsideF;
}

struct ClassicPosition {
  Place place;
  int distance;       // TrackBar1 position (a1 = position / 50 × F)
  const char* words;  // UTF-8, where the object stands, as the menu names it
};

// In the textbooks' order, far to near: Ctrl+1 … Ctrl+5.
inline constexpr std::array<ClassicPosition, 5> kClassicPositions = {{
    {Place::Beyond2F, 3 * kPositionsPerFocalLength, "за двойным фокусом"},
    {Place::At2F, 2 * kPositionsPerFocalLength, "в двойном фокусе"},
    {Place::Between, 3 * kPositionsPerFocalLength / 2, "между F и 2F"},
    {Place::AtF, kPositionsPerFocalLength, "в фокусе"},
    {Place::InsideF, kPositionsPerFocalLength / 2, "между фокусом и линзой"},
}};

}  // namespace foko
