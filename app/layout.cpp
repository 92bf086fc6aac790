#include "app/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace foko {
namespace {

int Sat(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Size(int64_t v) {
  return Sat(std::max<int64_t>(v, 0));
}

}  // namespace

int64_t RoundHalfEven(Real v) {
  if (std::isnan(v)) return 0;
  // 2^62 keeps the arithmetic below and the callers' sums inside int64.
  constexpr Real kLimit = 4611686018427387904.0L;
  if (v >= kLimit) return static_cast<int64_t>(kLimit);
  if (v <= -kLimit) return -static_cast<int64_t>(kLimit);
  const Real low = std::floor(v);
  const Real frac = v - low;
  auto n = static_cast<int64_t>(low);
  if (frac > 0.5 || (frac == 0.5 && n % 2 != 0)) ++n;
  return n;
}

MainLayout DesignLayout() {
  MainLayout d;
  d.Label1 = {80, 0, 841, 409};
  d.SpeedButton1 = {8, 416, 97, 25};
  d.SpeedButton2 = {104, 416, 97, 25};
  d.SpeedButton3 = {8, 440, 97, 22};
  d.SpeedButton4 = {104, 440, 97, 22};
  d.Label2 = {208, 456, 189, 13};
  d.TrackBar1 = {208, 416, 721, 30};
  d.TrackBar2 = {0, 0, 30, 409};
  d.TrackBar3 = {32, 0, 30, 409};
  d.Edit1 = {230, 448, 49, 21};
  d.Edit2 = {308, 448, 49, 21};
  d.Edit3 = {404, 448, 49, 21};
  // Two rows of five: «Л. 1» … «Л. 5» above, «Т. O» … «Л. A1B1» below.
  for (const Check box : kChecks) {
    const int i = static_cast<int>(PerCheck<LayoutRect>::Index(box));
    const int column = i % 5;
    const int top = i < 5 ? 448 : 464;
    const int width = box == Check::LabelsA1B1 ? 65 : 49;
    d.CheckBox[box] = {464 + 48 * column, top, width, 17};
  }
  d.Button1 = {760, 448, 161, 25};
  return d;
}

MainLayout FormResize(int clientWidth, int clientHeight) {
  MainLayout l = DesignLayout();
  const int64_t cw = clientWidth, ch = clientHeight;

  l.Label1.width = Size(cw - l.Label1.left);
  l.Label1.height = Size(ch - 80);
  l.Label2.top = Sat(ch - l.Label2.height - 14);
  l.Button1.left = Sat(cw - l.Button1.width - 8);
  l.Button1.top = Sat(ch - l.Button1.height - 4);
  l.Edit1.top = Sat(ch - l.Edit1.height - 8);
  l.Edit2.top = l.Edit3.top = l.Edit1.top;
  const int height = l.CheckBox[Check::Ray1].height;
  const int firstRow = Sat(ch - height - 16);
  const int secondRow = Sat(int64_t{firstRow} + height - 2);
  for (const Check box : kChecks) l.CheckBox[box].top = box < Check::PointO ? firstRow : secondRow;
  l.SpeedButton1.top = l.SpeedButton2.top = Sat(ch - 2 * int64_t{l.SpeedButton1.height} - 16);
  l.SpeedButton3.top = l.SpeedButton4.top = Sat(ch - l.SpeedButton3.height - 16);
  l.TrackBar1.top = Sat(ch - 75);
  l.TrackBar1.width = Size(cw - l.TrackBar1.left);
  l.TrackBar2.height = l.TrackBar3.height = Size(ch - 68);

  // One focal length (50 positions) of the distance slider in pixels; the
  // slider's thumb travels its width less 22. S and T are kept as doubles
  // and i × S is formed in Real, as every real value of the program.
  const double s = ToDouble((static_cast<Real>(l.TrackBar1.width) - 22) /
                            (Real{kDistanceMax} / kPositionsPerFocalLength));
  const int rulerTop = Sat(int64_t{l.TrackBar1.top} + l.TrackBar1.height);
  for (int i = 0; i < kDistanceRulerLabels; ++i) {
    int64_t left = l.TrackBar1.left + 5 + RoundHalfEven(i * Real{s});
    if (i == 0) left = l.TrackBar1.left + 8;
    if (i == kDistanceRulerLabels - 1) left -= 4;  // "10F" is the widest caption
    l.DistanceRuler[static_cast<size_t>(i)] = {Sat(left), rulerTop};
  }

  const double t = ToDouble((static_cast<Real>(l.TrackBar2.height) - 22) /
                            (Real{kHeightMax} / (kHeightRulerStep * kPositionsPerHeightUnit)));
  const int rulerLeft = l.TrackBar3.left + l.TrackBar3.width;
  for (int i = 0; i < kHeightRulerLabels; ++i)
    l.HeightRuler[static_cast<size_t>(i)] = {rulerLeft, Sat(RoundHalfEven(i * Real{t}) + 4)};
  return l;
}

}  // namespace foko
