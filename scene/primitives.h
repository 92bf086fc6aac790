// Mapping from scene coordinates to pixels, the drawing primitives and the
// geometric helpers of the constructions.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "scene/canvas.h"
#include "scene/real.h"
#include "scene/scene.h"

namespace foko {

// Why a redraw cannot be drawn.
enum class FaultCause {
  DivisionByZero,  // a conversion divides by the scale and it is 0
  TooLarge,        // a pixel coordinate beyond the integer range
  NotANumber,      // a coordinate that is no number at all
};

// A redraw that cannot be drawn (a scale of 0, coordinates beyond the integer
// range). The drawing stops where it is raised; what was drawn stays.
class DrawFault : public std::runtime_error {
 public:
  explicit DrawFault(FaultCause cause);
  FaultCause cause() const { return cause_; }

 private:
  FaultCause cause_;
};

// v rounded to the nearest integer, halves to the even one (R(2.5) = 2,
// R(-2.5) = -2). Throws DrawFault for NaN or a value outside int64.
int64_t R(Real v);
// R of the product a × b formed at extended precision.
int64_t RProduct(double a, double b);

// px = X0 + R(x × K), py = Y0 − R(y × K).
Pixel PixelX(const TScene& s, double x);
Pixel PixelY(const TScene& s, double y);

// a / b, rounded once, for the conversions that divide by the scale;
// DrawFault when b is 0.
double SceneDiv(double a, double b);

void PlotLine(Canvas& c, Pixel X1, Pixel Y1, Pixel X2, Pixel Y2, const TLineStyle& Style,
              PenStyle penStyle);
void PlotSegment(Canvas& c, const TScene& s, const TLineStyle& Style, PenStyle penStyle, double X1,
                 double Y1, double X2, double Y2);
void PlotDot(Canvas& c, const TScene& s, const TLineStyle& Style, double X, double Y);
void PlotLabel(Canvas& c, const TScene& s, int32_t DX, int32_t DY, std::string_view Text, double X,
               double Y);
void PlotInfoLine(Canvas& c, int32_t RightOffset, int32_t Shrink, int32_t& Y,
                  std::string_view Text);

// The line functions evaluate their formula in Real and round each named
// result once.
// y of the line through (X1, Y1), (X2, Y2) at x = V; 1000 for a vertical line.
double LineYAtX(double V, double X1, double Y1, double X2, double Y2);
// x of that line at y = V; 1000 for a horizontal line.
double LineXAtY(double V, double X1, double Y1, double X2, double Y2);
// Crossing of the line through (X1, Y1), (X2, Y2) with the line through
// (X3, Y3), (X4, Y4), whose first points lie at the same height. False, with
// X = Y = 0, when line 1 is vertical or the lines are parallel. The two
// cross products are rounded, then X, and Y is taken from the rounded X.
bool CrossLines(double& X, double& Y, double X1, double Y1, double X2, double Y2, double X3,
                double Y3, double X4, double Y4);

}  // namespace foko
