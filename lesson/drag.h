// Moving the object by hand: which part of the object a pointer press grabs,
// and which slider positions a drag of it comes to. Pure functions of the
// scene as the last drawing left it; no widgets here.
#pragma once

#include <cstdint>
#include <optional>

#include "scene/controls.h"

namespace foko {

enum class DragObjectKind { Segment, Point };

// What the picture on the area was drawn from.
struct DragScene {
  int32_t X0 = 0;  // pixel of the lens centre
  int32_t Y0 = 0;  // pixel row of the axis
  double K = 0;    // pixels per length unit
  double F = 0;
  double A1 = 0;  // object distance
  double H1 = 0;  // height of A (segment) or of C (point)
  double H3 = 0;  // height of A' (segment) or of C' (point)
  DragObjectKind kind = DragObjectKind::Segment;
};

// Which sliders a drag moves. With both heights (A and A', or C and C', in
// the same place) the direction decides: up moves the first, down the second.
struct DragGrip {
  bool distance = false;  // horizontal motion → TrackBar1
  bool height1 = false;   // vertical motion → TrackBar2
  bool height3 = false;   // vertical motion → TrackBar3
  bool Any() const { return distance || height1 || height3; }
  friend bool operator==(const DragGrip&, const DragGrip&) = default;
};

// New slider positions; a slider the drag does not move is left empty.
struct DragPositions {
  std::optional<int> TrackBar1;
  std::optional<int> TrackBar2;
  std::optional<int> TrackBar3;
  friend bool operator==(const DragPositions&, const DragPositions&) = default;
};

// How near (in pixels) the pointer must be to grab a part of the object.
inline constexpr int kGrabRadius = 5;

// What a press at pixel (x, y) grabs. Segment: the ends A and A' move with
// their height and distance, the rest of AB and A'B' with the distance only.
// Point: the object point moves with the distance, C and C' on the lens with
// their heights. The nearest part wins; parts in the same place grab
// together. Nothing is grabbed when the scene cannot be drawn (a scale of 0,
// values beyond the pixel range).
DragGrip HitObject(const DragScene& scene, int64_t x, int64_t y);

// The slider positions for a grip taken at (pressX, pressY) on `scene` when
// the pointer is at (x, y): the grabbed part follows the pointer by the
// pointer's motion, rounded to the nearest slider step and kept within the
// slider's range. The distance is not moved when F is 0.
DragPositions DragObject(const DragScene& scene, const DragGrip& grip, int64_t pressX,
                         int64_t pressY, int64_t x, int64_t y);

}  // namespace foko
