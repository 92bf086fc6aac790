// The scale k as the user changes it without typing: a wheel step over the
// picture and fitting the object and its image into the drawing area. Both
// give the text for the k edit, written as a user would type it.
#pragma once

#include <optional>
#include <string>

#include "scene/real.h"
#include "scene/scene.h"

namespace foko {

// One wheel step multiplies or divides k by this.
inline constexpr Real kScaleStep = 1.25;
// Fitting leaves this share of the way from the lens (and from the axis) to
// the edge of the area free beyond the farthest point.
// (One tenth, rounded once to a Real.)
inline const Real kFitMargin = Real(1) / 10;

// k after the given number of wheel steps (positive: larger, negative:
// smaller), each rounded to two significant digits, halves away from zero.
// Empty when k is zero or not finite, or when the result would be.
std::optional<std::string> ScaleStepText(double k, int steps, char decimalSeparator);

// The room the fit fills in a picture of width × height pixels: from the
// lens centre (width / 2, height / 2) to the nearer edge, less the margin;
// none when the picture has no room. A task is sized by it too.
struct FitRoom {
  Real x, y;
};
std::optional<FitRoom> FitRoomOf(int width, int height);

// The largest k at which the object and its image, as the last construction
// found them, stand inside the area with the margin. For a segment object
// the points are the ends of AB, A'B' and their images; for a point object
// the point, its image and the points C and C' where its rays meet the lens.
// A2, H2 and H4 are the construction's magnitudes (0: no image). Empty when
// nothing of the scene is away from the lens centre.
std::optional<Real> FitScale(const TScene& scene, bool pointObject, int width, int height);

// FitScale rounded down to two significant digits, so that it still fits.
std::optional<std::string> FitScaleText(const TScene& scene, bool pointObject, int width,
                                        int height, char decimalSeparator);

}  // namespace foko
