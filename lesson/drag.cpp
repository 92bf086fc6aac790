#include "lesson/drag.h"

#include <cmath>
#include <limits>
#include <vector>

#include "scene/real.h"

namespace foko {
namespace {

// Parts of the picture this far out cannot be under the pointer, and
// differences of such coordinates cannot overflow.
constexpr Real kFar = Real(int64_t{1} << 60);  // 2^60
// Pointer positions come from a widget; anything larger is no position.
constexpr int64_t kPointerMax = int64_t{1} << 40;

// origin + R(v × K) (sign +1) or origin − R(v × K) (sign −1), rounded like
// the drawing rounds (halves to even, product at extended precision); empty
// when it lies beyond any pointer position.
std::optional<int64_t> PixelOf(int32_t origin, int sign, double v, double K) {
  const Real r = nearbyint(Real{v} * K);
  if (!(r > -kFar && r < kFar)) return std::nullopt;  // also NaN
  return static_cast<int64_t>(origin) + sign * static_cast<int64_t>(r);
}

struct Candidate {
  int64_t x, y;
  DragGrip grip;
};

// Squared distance from (x, y) to the column x = cx between rows top and
// bottom, or empty when it is beyond the grab radius.
std::optional<int64_t> NearColumn(int64_t x, int64_t y, int64_t cx, int64_t top, int64_t bottom) {
  const int64_t dx = x - cx;
  const int64_t dy = y < top ? top - y : (y > bottom ? y - bottom : 0);
  if (dx < -kGrabRadius || dx > kGrabRadius || dy > kGrabRadius) return std::nullopt;
  const int64_t d2 = dx * dx + dy * dy;
  if (d2 > int64_t{kGrabRadius} * kGrabRadius) return std::nullopt;
  return d2;
}

// The nearest candidates within the radius, their grips merged.
DragGrip Nearest(const std::vector<Candidate>& candidates, int64_t x, int64_t y) {
  DragGrip grip;
  std::optional<int64_t> best;
  for (const Candidate& c : candidates) {
    const auto d2 = NearColumn(x, y, c.x, c.y, c.y);
    if (!d2) continue;
    if (!best || *d2 < *best) {
      best = d2;
      grip = c.grip;
    } else if (*d2 == *best) {
      grip.distance |= c.grip.distance;
      grip.height1 |= c.grip.height1;
      grip.height3 |= c.grip.height3;
    }
  }
  return grip;
}

bool Finite(const DragScene& s) {
  return std::isfinite(s.K) && std::isfinite(s.F) && std::isfinite(s.A1) && std::isfinite(s.H1) &&
         std::isfinite(s.H3);
}

// A slider position for value v: the nearest whole position within
// [0, max]; empty when v is not a number or infinite.
std::optional<int> Position(Real v, int max) {
  if (!isfinite(v)) return std::nullopt;
  if (v < 0) v = 0;
  if (v > max) v = max;
  return static_cast<int>(nearbyint(v));
}

}  // namespace

DragGrip HitObject(const DragScene& s, int64_t x, int64_t y) {
  if (s.K == 0 || !Finite(s)) return {};
  if (x > kPointerMax || x < -kPointerMax || y > kPointerMax || y < -kPointerMax) return {};
  // With F = 0 every distance puts the object at the lens; it has no
  // distance to set.
  const bool movable = s.F != 0;
  const auto column = PixelOf(s.X0, 1, -s.A1, s.K);
  const auto top = PixelOf(s.Y0, -1, s.H1, s.K);
  const auto bottom = PixelOf(s.Y0, -1, -s.H3, s.K);

  std::vector<Candidate> parts;
  if (s.kind == DragObjectKind::Segment) {
    if (!column) return {};
    if (top) parts.push_back({*column, *top, {movable, true, false}});
    if (bottom) parts.push_back({*column, *bottom, {movable, false, true}});
    const DragGrip end = Nearest(parts, x, y);
    if (end.Any()) return end;
    // The rest of AB and A'B' (an end beyond the pixel range reaches far).
    const int64_t from = top ? std::min(*top, int64_t{s.Y0}) : static_cast<int64_t>(-kFar);
    const int64_t to = bottom ? std::max(*bottom, int64_t{s.Y0}) : static_cast<int64_t>(kFar);
    if (movable && NearColumn(x, y, *column, from, to)) return {true, false, false};
    return {};
  }
  if (column && movable) parts.push_back({*column, s.Y0, {true, false, false}});
  if (top) parts.push_back({s.X0, *top, {false, true, false}});
  if (bottom) parts.push_back({s.X0, *bottom, {false, false, true}});
  return Nearest(parts, x, y);
}

DragPositions DragObject(const DragScene& s, const DragGrip& grip, int64_t pressX, int64_t pressY,
                         int64_t x, int64_t y) {
  DragPositions out;
  if (s.K == 0 || !Finite(s)) return out;
  const Real K = s.K;
  // The pointer's motion in scene units: right and up are positive.
  const Real right = (static_cast<Real>(x) - pressX) / K;
  const Real up = (static_cast<Real>(pressY) - y) / K;

  if (grip.distance && s.F != 0) {
    // The object stands at x = −A1.
    out.TrackBar1 = Position((s.A1 - right) / s.F * kPositionsPerFocalLength, kDistanceMax);
  }
  Real h1 = s.H1, h3 = s.H3;
  if (grip.height1 && grip.height3) {
    if (up >= 0)
      h1 += up;
    else
      h3 -= up;
  } else {
    h1 += up;
    h3 -= up;  // A' and C' lie below the axis
  }
  if (grip.height1) out.TrackBar2 = Position(h1 * kPositionsPerHeightUnit, kHeightMax);
  if (grip.height3) out.TrackBar3 = Position(h3 * kPositionsPerHeightUnit, kHeightMax);
  return out;
}

}  // namespace foko
