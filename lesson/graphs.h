// The graphs window's picture: the image distance a2 and the magnification Г
// against the object distance a1, both in units of the focal length, with
// the current scene marked on each. Everything here is pure: the layout, the
// value ↔ pixel mapping, the sampled curves and the drawing on any canvas
// (the window, PNG, SVG and PDF draw the same calls).
//
// Signs as in the school textbooks: a2 < 0 for a virtual image, F < 0 for a
// diverging lens. The axes carry a1 / |F| and a2 / |F|, so the diverging
// lens's asymptote a2 = F lies at −1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lesson/notation.h"
#include "scene/canvas.h"
#include "scene/controls.h"
#include "scene/scene.h"

namespace foko {

// A linear map of values lo … hi onto pixels from … to (to < from for an
// axis that points up).
struct PlotAxis {
  double lo = 0, hi = 1;
  Pixel from = 0, to = 1;

  // The pixel of a value, rounded; values far off the axis are held a few
  // axis lengths away, so the pixel always fits.
  Pixel ToPixel(double value) const;
  // The value at a pixel (the inverse of ToPixel before rounding).
  double ToValue(Pixel pixel) const;
};

// One plot: its horizontal and vertical axes span its frame.
struct GraphPanel {
  PlotAxis x, y;
};

// The two plots, a2 / |F| above Г, laid out on an area of width × height.
struct GraphLayout {
  int width = 0, height = 0;
  GraphPanel distance;       // a2 / |F| against a1 / |F|
  GraphPanel magnification;  // Г against a1 / |F|
};

// The area the window lays the graphs out for at 100 %, and the least one.
inline constexpr int kGraphWidth = 520, kGraphHeight = 620;
inline constexpr int kGraphMinWidth = 440, kGraphMinHeight = 420;

// The a1 / |F| the distance slider reaches: 0 … 10.
inline constexpr double kGraphA1Max = static_cast<double>(kDistanceMax) / kPositionsPerFocalLength;

GraphLayout LayoutGraphs(int width, int height);

// The distance slider's position for a pixel column of a plot: a1 / |F| × 50
// rounded to the nearest position, clamped to 0 … kDistanceMax.
int DistancePositionAt(const PlotAxis& x, Pixel column);
// Whether a press at (x, y) is on one of the plots (or near enough: its
// edges, the labels below it), so that it picks a distance.
bool OnGraphPlot(const GraphLayout& layout, Pixel x, Pixel y);

// The curves of the lens formula for a1 = u·|F| (u ≥ 0): a2 / |F| (signed;
// infinite for a converging lens at u = 1) and Г = |a2| / a1 (1 at u = 0).
double ImageDistanceRatio(bool converging, double u);
double MagnificationOf(bool converging, double u);

struct PlotPoint {
  double x = 0, y = 0;
  friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};
using Polyline = std::vector<PlotPoint>;

// The curve y = f(x) for x in lo … hi in `steps` equal steps, as pieces inside
// the box lo … hi × yLo … yHi: a piece ends where the curve leaves the box,
// at a value that is not finite, and at every break (an asymptote), which
// no piece crosses.
std::vector<Polyline> SampleCurve(double (*f)(bool, double), bool converging, double lo, double hi,
                                  double yLo, double yHi, const std::vector<double>& breaks,
                                  int steps);

// The current scene as the graphs show it, from the scene the last redraw
// computed.
struct GraphScene {
  bool shown = false;                  // false: the curves alone
  bool converging = true;              // which lens's curves are drawn in full colour
  Notation notation = Notation::A1A2;  // the letters of the titles and numbers
  // Without a point: a line said where the numbers stand (F typed with a
  // sign), or nothing.
  std::string note;
  double u = 0;                 // a1 / |F|
  std::optional<double> v;      // a2 / |F|; none where there is no image
  std::optional<double> gamma;  // Г; none likewise
  // The numbers as the panel writes them (Digits, the decimal separator).
  std::string values;       // "F = 5,00; a1 = 15,00; a2 = 7,50"
  std::string gammaValues;  // "Г = 0,5000"
};

// a2 takes its sign from the kind of image (virtual: negative), F from the
// lens. An object at F of a converging lens has no image ("a2 → ∞"); one
// whose construction found none (heights 0) likewise shows no point. F
// typed at 0 or below shows no point but kFocalLengthWithoutSign.
GraphScene GraphSceneOf(const TScene& s, char decimalSeparator, Notation notation = Notation::A1A2);

// The scene while a task asks where the image is: the curves alone, the
// task's lens in colour, no point, no line where a1 stands, no numbers.
GraphScene CurvesOnly(const GraphScene& scene);

// The whole picture: both plots with grid, axes, asymptotes, curves, the
// scene's point and the texts. Starts by clearing the canvas.
void DrawGraphs(Canvas& c, const GraphLayout& layout, const GraphScene& scene);

}  // namespace foko
