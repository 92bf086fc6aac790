// The surface the scene is drawn on. Like a GDI canvas it keeps a current
// pen, fill and font that persist between calls: each drawing call finds the
// canvas as the previous one left it.
#pragma once

#include <cstdint>
#include <string_view>

#include "scene/scene.h"

namespace foko {

// Pixel coordinates may lie far outside the area (huge scales); the canvas
// clips, so only the visible part costs anything.
using Pixel = int64_t;

struct CanvasPen {
  TColor color = 0;
  int32_t width = 1;
  PenStyle style = PenStyle::psSolid;
  friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

struct CanvasFill {
  TColor color = 0xFFFFFF;
  bool solid = false;  // false: clear, text is written without background
  friend bool operator==(const CanvasFill&, const CanvasFill&) = default;
};

// What the drawing calls after a step mark show, for the step-by-step mode:
// the given scene, then the groups of rays the check boxes switch, the
// image, the panel. Drawing order decides the order of the steps.
enum class StepMark {
  Given,              // axis, focal marks, lens, object and its labels
  ParallelRay,        // segment: rays from A parallel to the axis, up to the lens
  ParallelRefracted,  // segment: their refracted rays and dotted extensions
  FocusRay,           // segment: rays through the front focus
  NoFocusRay,         // segment, A in the focal plane: that ray misses the lens, a statement
  CentreRay,          // segment: rays through the optical centre
  PointRays,          // point: rays from A to the lens
  SecondaryAxes,      // point: secondary axes parallel to them
  FocalPlane,         // point: the focal plane
  PointRefracted,     // point: the refracted rays through D
  Image,              // the image and its labels
  NoImage,            // no image: a statement, a step even though nothing is drawn
  Panel,              // the information panel: the lens and the object
  PanelImage,         // the panel's lines on the image (one step with Panel)
};

// The window font of the drawing area is a sans serif at 8 points, black.
struct CanvasFont {
  TColor color = 0;
  bool bold = false;
  int pointSize = 8;
  friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  CanvasPen pen;
  CanvasFill fill;
  CanvasFont font;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Fills the whole area white; leaves the fill clear and the font the
  // window font. The pen is left as it was.
  void Clear() {
    fill = CanvasFill{};
    font = CanvasFont{};
    FillWhite();
  }

  // A line with the current pen, both ends included.
  virtual void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) = 0;
  // In how many parts of a pixel the canvas shows where a line goes: 1 on
  // a raster canvas; where it paints its pixels magnified, the device
  // pixels to a pixel; more for vectors. A curve drawn as lines between
  // whole pixels shows corners on a canvas finer than 1.
  virtual int Fineness() const { return 1; }
  // A solid line with the current pen between points in fractions of a
  // pixel (a pixel's centre at its whole coordinates), for a canvas finer
  // than 1; one that is not draws the Line between the pixels they round to.
  virtual void FineLine(double x1, double y1, double x2, double y2) {
    Line(NearestPixel(x1), NearestPixel(y1), NearestPixel(x2), NearestPixel(y2));
  }
  // The pixel nearest to a coordinate, halves away from zero; beyond
  // ±2^53 held there, NaN at 0.
  static Pixel NearestPixel(double v) {
    constexpr double kFar = 9007199254740992.0;  // 2^53
    if (!(v == v)) return 0;
    const double held = v < -kFar ? -kFar : (v > kFar ? kFar : v);
    const double down = static_cast<double>(static_cast<Pixel>(held));  // towards zero
    const double rest = held - down;
    return static_cast<Pixel>(down) + (rest >= 0.5 ? 1 : (rest <= -0.5 ? -1 : 0));
  }
  // One pixel, set directly (no pen involved).
  virtual void SetPixel(Pixel x, Pixel y, TColor color) = 0;
  // The pixels with x + y even in columns left … right and rows top … bottom,
  // all inside the area: a checkerboard band. Pixel by pixel, column by
  // column, unless a canvas has a faster way to the same pixels.
  virtual void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) {
    for (Pixel x = left; x <= right; ++x)
      for (Pixel y = top + ((x + top) & 1); y <= bottom; y += 2) SetPixel(x, y, color);
  }
  // Ellipse in the rectangle [left, right) × [top, bottom), outlined with the
  // pen and filled when the fill is solid.
  virtual void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) = 0;
  // UTF-8 text in the current font with its top-left corner at (x, y); with a
  // solid fill the text's box is painted in the fill colour first.
  virtual void Text(Pixel x, Pixel y, std::string_view utf8) = 0;
  // Ends a run of drawing calls (a painter may be kept open between them).
  virtual void Flush() {}
  // The calls that follow belong to this step; only the step-by-step
  // canvas looks at it.
  virtual void Step(StepMark) {}

 protected:
  virtual void FillWhite() = 0;
};

}  // namespace foko
