#include "lesson/graphs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "scene/clip.h"
#include "scene/info_panel.h"
#include "scene/positions.h"
#include "scene/real.h"
#include "scene/solve.h"

namespace foko {
namespace {

// What each plot shows of its vertical quantity.
constexpr double kDistanceLo = -5, kDistanceHi = 5;  // a2 / |F|
constexpr double kGammaLo = 0, kGammaHi = 5;         // Г
// Samples of a curve across the whole a1 axis.
constexpr int kCurveSteps = 1000;
// How far a drawn chord of a curve may pass from it, in the canvas's finest
// parts of a pixel (its device pixels where it paints magnified).
const Real kChordError = Real{2} / 10;

// Colours, 0x00BBGGRR.
constexpr TColor kBlack = 0x000000;
constexpr TColor kGrid = 0xE4E4E4;
constexpr TColor kCurrentLens = 0xFF0000;  // blue, like the object
constexpr TColor kOtherLens = 0xA8A8A8;
constexpr TColor kScenePoint = 0x0000FF;  // red
constexpr TColor kNote = 0x707070;

// Text rows are 14 pixels apart in the 8-point font, whose figures are
// about 6 pixels wide.
constexpr int kRow = 14;
constexpr int kCharWidth = 6;

// Margins of the plots: tick labels at the left, air at the right.
constexpr int kLeft = 40, kRight = 20;
// From the top: title, values, then the first plot; between the plots the
// tick labels, the second title and values; at the bottom the tick labels,
// the axis title and the sign convention.
constexpr int kTop = 40, kBetween = 56, kBottom = 56;

// Within a few axis lengths of any plot.
Real Held(Real p) {
  return std::clamp(p, Real{-1e7}, Real{1e7});
}

Pixel Clamped(Real p) {
  return static_cast<Pixel>(llround(Held(p)));  // well inside int64
}

struct RealPixel {
  Real x, y;
};

// A value's pixel before rounding.
Real PixelOf(const PlotAxis& a, double value) {
  const Real t = std::clamp((Real{value} - a.lo) / (Real{a.hi} - a.lo), Real{-4}, Real{5});
  return a.from + t * (static_cast<Real>(a.to) - a.from);
}

// The points of a polyline to keep so that no dropped one lies farther than
// `error` from the chord that replaces it (Douglas and Peucker), in order.
std::vector<size_t> Simplified(const std::vector<RealPixel>& points, Real error) {
  std::vector<bool> keep(points.size(), false);
  if (points.empty()) return {};
  keep.front() = keep.back() = true;
  std::vector<std::pair<size_t, size_t>> spans = {{0, points.size() - 1}};
  while (!spans.empty()) {
    const auto [from, to] = spans.back();
    spans.pop_back();
    if (to <= from + 1) continue;
    const RealPixel& a = points[from];
    const RealPixel& b = points[to];
    const Real dx = b.x - a.x, dy = b.y - a.y;
    const Real length = hypot(dx, dy);
    size_t farthest = from;
    Real most = -1;
    for (size_t i = from + 1; i < to; ++i) {
      const RealPixel& q = points[i];
      const Real d = length > 0 ? fabs(dx * (q.y - a.y) - dy * (q.x - a.x)) / length
                                : hypot(q.x - a.x, q.y - a.y);
      if (d > most) most = d, farthest = i;
    }
    if (most <= error) continue;
    keep[farthest] = true;
    spans.push_back({from, farthest});
    spans.push_back({farthest, to});
  }
  std::vector<size_t> kept;
  for (size_t i = 0; i < points.size(); ++i)
    if (keep[i]) kept.push_back(i);
  return kept;
}

// Characters of a UTF-8 text, for centring and right-aligning it.
int TextWidth(const std::string& utf8) {
  int chars = 0;
  for (const char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++chars;
  return chars * kCharWidth;
}

std::string TickText(int value) {
  // A real minus sign, as in print.
  return value < 0 ? "\u2212" + std::to_string(-value) : std::to_string(value);
}

struct Pen {
  TColor color;
  int32_t width;
  PenStyle style;
};

void SetPen(Canvas& c, Pen p) {
  c.pen = CanvasPen{p.color, p.width, p.style};
}

void SetFont(Canvas& c, TColor color, bool bold) {
  c.font = CanvasFont{color, bold, 8};
}

struct Frame {
  Pixel left, top, right, bottom;
};

Frame FrameOf(const GraphPanel& p) {
  return {p.x.from, p.y.to, p.x.to, p.y.from};
}

void Line(Canvas& c, const GraphPanel& p, double x1, double y1, double x2, double y2) {
  c.Line(p.x.ToPixel(x1), p.y.ToPixel(y1), p.x.ToPixel(x2), p.y.ToPixel(y2));
}

// Grid at every whole unit, the frame, the tick labels and the axis name.
void DrawAxes(Canvas& c, const GraphPanel& p, const char* name) {
  const Frame f = FrameOf(p);
  SetPen(c, {kGrid, 1, PenStyle::psSolid});
  for (int x = static_cast<int>(std::ceil(p.x.lo)); x <= p.x.hi; ++x)
    Line(c, p, x, p.y.lo, x, p.y.hi);
  for (int y = static_cast<int>(std::ceil(p.y.lo)); y <= p.y.hi; ++y)
    Line(c, p, p.x.lo, y, p.x.hi, y);
  SetPen(c, {kBlack, 1, PenStyle::psSolid});
  c.Line(f.left, f.top, f.right, f.top);
  c.Line(f.right, f.top, f.right, f.bottom);
  c.Line(f.right, f.bottom, f.left, f.bottom);
  c.Line(f.left, f.bottom, f.left, f.top);
  // The a1 axis itself where it lies inside the frame.
  if (p.y.lo < 0 && p.y.hi > 0) Line(c, p, p.x.lo, 0, p.x.hi, 0);

  SetFont(c, kBlack, false);
  for (int x = static_cast<int>(std::ceil(p.x.lo)); x <= p.x.hi; ++x) {
    const std::string t = TickText(x);
    c.Text(p.x.ToPixel(x) - TextWidth(t) / 2, f.bottom + 3, t);
  }
  for (int y = static_cast<int>(std::ceil(p.y.lo)); y <= p.y.hi; ++y) {
    const std::string t = TickText(y);
    c.Text(f.left - 5 - TextWidth(t), p.y.ToPixel(y) - kRow / 2, t);
  }
  SetFont(c, kBlack, true);
  c.Text(f.left + 4, f.top + 2, name);
}

void DrawCurve(Canvas& c, const GraphPanel& p, double (*f)(bool, double), bool converging,
               Pen pen) {
  SetPen(c, pen);
  const int fine = std::max(1, c.Fineness());
  const std::vector<double> breaks = converging ? std::vector<double>{1} : std::vector<double>{};
  for (const Polyline& piece :
       SampleCurve(f, converging, p.x.lo, p.x.hi, p.y.lo, p.y.hi, breaks, kCurveSteps)) {
    std::vector<RealPixel> points;
    points.reserve(piece.size());
    for (const PlotPoint& v : piece) points.push_back({PixelOf(p.x, v.x), PixelOf(p.y, v.y)});
    // Long chords where the curve is nearly straight: whole-pixel ends a
    // pixel or two apart would show as steps once the picture is magnified.
    // A canvas finer than its pixels (magnified, or vectors) gets the
    // chords' ends where they are, and chords as close to the curve in its
    // own parts of a pixel: ends rounded to whole pixels would show there
    // as corners.
    const std::vector<size_t> kept = Simplified(points, kChordError / fine);
    for (size_t i = 1; i < kept.size(); ++i) {
      const RealPixel& a = points[kept[i - 1]];
      const RealPixel& b = points[kept[i]];
      if (fine == 1)
        c.Line(Clamped(a.x), Clamped(a.y), Clamped(b.x), Clamped(b.y));
      else
        c.FineLine(ToDouble(Held(a.x)), ToDouble(Held(a.y)), ToDouble(Held(b.x)),
                   ToDouble(Held(b.y)));
    }
  }
}

// Text at a value point, moved by (dx, dy) pixels.
void Note(Canvas& c, const GraphPanel& p, double x, double y, int dx, int dy, TColor color,
          const std::string& text) {
  SetFont(c, color, false);
  c.Text(p.x.ToPixel(x) + dx, p.y.ToPixel(y) + dy, text);
}

// The asymptote a1 = F, dotted, named at its foot on the right, where
// neither curve comes near.
void DrawA1Asymptote(Canvas& c, const GraphPanel& p, TColor color, const std::string& object) {
  SetPen(c, {color, 1, PenStyle::psDot});
  Line(c, p, 1, p.y.lo, 1, p.y.hi);
  Note(c, p, 1, p.y.lo, 4, -kRow - 2, color, object + " = F");
}

// The scene's point; one beyond the plot stays on its edge, hollow.
void DrawPoint(Canvas& c, const GraphPanel& p, double x, double y) {
  const bool inside = y >= p.y.lo && y <= p.y.hi;
  const Pixel px = p.x.ToPixel(x), py = p.y.ToPixel(std::clamp(y, p.y.lo, p.y.hi));
  SetPen(c, {kScenePoint, 1, PenStyle::psSolid});
  c.fill = CanvasFill{inside ? kScenePoint : 0xFFFFFF, true};
  c.Ellipse(px - 4, py - 4, px + 5, py + 5);
  c.fill = CanvasFill{};
}

// Where a1 stands now: a dotted line across the plot.
void DrawCursor(Canvas& c, const GraphPanel& p, double x) {
  SetPen(c, {kScenePoint, 1, PenStyle::psDot});
  Line(c, p, x, p.y.lo, x, p.y.hi);
}

}  // namespace

Pixel PlotAxis::ToPixel(double value) const {
  if (std::isnan(value)) return from;
  return Clamped(PixelOf(*this, value));
}

double PlotAxis::ToValue(Pixel pixel) const {
  if (to == from) return lo;
  return static_cast<double>(Real{lo} + (static_cast<Real>(pixel) - from) /
                                            (static_cast<Real>(to) - from) * (Real{hi} - lo));
}

GraphLayout LayoutGraphs(int width, int height) {
  GraphLayout l;
  l.width = std::max(width, 1);
  l.height = std::max(height, 1);
  const Pixel left = kLeft, right = std::max<Pixel>(left + 10, l.width - kRight);
  // Three fifths of the height for a2, which spans twice Г's range.
  const int plots = std::max(20, l.height - kTop - kBetween - kBottom);
  const int upper = plots * 3 / 5, lower = plots - upper;
  const Pixel top1 = kTop, bottom1 = top1 + upper;
  const Pixel top2 = bottom1 + kBetween, bottom2 = top2 + lower;
  l.distance = {{0, kGraphA1Max, left, right}, {kDistanceLo, kDistanceHi, bottom1, top1}};
  l.magnification = {{0, kGraphA1Max, left, right}, {kGammaLo, kGammaHi, bottom2, top2}};
  return l;
}

int DistancePositionAt(const PlotAxis& x, Pixel column) {
  const Real position = Real{x.ToValue(column)} * kPositionsPerFocalLength;
  if (!(position > 0)) return 0;
  if (position >= kDistanceMax) return kDistanceMax;
  return static_cast<int>(lround(position));
}

double ImageDistanceRatio(bool converging, double u) {
  const Real a1 = u;
  // 1/a2 = 1/F − 1/a1 with F = ±1.
  if (converging) return static_cast<double>(a1 / (a1 - 1));
  return static_cast<double>(-a1 / (a1 + 1));
}

double MagnificationOf(bool converging, double u) {
  const Real a1 = u;
  if (converging) return static_cast<double>(1 / fabs(a1 - 1));
  return static_cast<double>(1 / (a1 + 1));
}

std::vector<Polyline> SampleCurve(double (*f)(bool, double), bool converging, double lo, double hi,
                                  double yLo, double yHi, const std::vector<double>& breaks,
                                  int steps) {
  std::vector<Polyline> pieces;
  Polyline piece;
  auto close = [&] {
    if (piece.size() >= 2) pieces.push_back(piece);
    piece.clear();
  };
  std::optional<PlotPoint> prev;
  steps = std::max(steps, 1);
  for (int i = 0; i <= steps; ++i) {
    const double x = i == steps ? hi : static_cast<double>(Real{lo} + (Real{hi} - lo) * i / steps);
    const double y = f(converging, x);
    if (!std::isfinite(y)) {
      close();
      prev.reset();
      continue;
    }
    const PlotPoint here{x, y};
    const bool broken = prev && std::any_of(breaks.begin(), breaks.end(),
                                            [&](double b) { return prev->x < b && b < x; });
    if (broken) close();
    if (prev && !broken) {
      Real x1 = prev->x, y1 = prev->y, x2 = x, y2 = y;
      if (ClipSegment(x1, y1, x2, y2, lo, yLo, hi, yHi)) {
        const PlotPoint a{static_cast<double>(x1), static_cast<double>(y1)};
        const PlotPoint b{static_cast<double>(x2), static_cast<double>(y2)};
        // A piece goes on only from where it stopped; a curve that comes
        // back into the box starts a new one.
        if (piece.empty() || !(piece.back() == a)) {
          close();
          piece.push_back(a);
        }
        piece.push_back(b);
      }
    }
    prev = here;
  }
  close();
  return pieces;
}

GraphScene GraphSceneOf(const TScene& s, char decimalSeparator, Notation notation) {
  GraphScene g;
  g.notation = notation;
  g.converging = s.LensSign != '-';
  if (!FocalLengthUsable(s.F)) {
    // Drawn mirrored in the picture; the graphs do not build on it.
    g.note = kFocalLengthWithoutSign;
    return g;
  }
  g.shown = true;
  const NotationLetters letters = LettersOf(notation);
  const std::string object = letters.object, image = letters.image;
  const Real F = s.F, A1 = s.A1;
  g.u = static_cast<double>(A1 / F);
  const int32_t gammaDigits =
      (s.Digits >= 0 && s.Digits <= 18) ? std::min(18, s.Digits + 2) : s.Digits;
  auto value = [&](double v) { return FormatValue(v, s.Digits, decimalSeparator); };
  g.values = "F = " + value(g.converging ? s.F : -s.F) + "; " + object + " = " + value(s.A1) + "; ";
  const ImageNature nature = NatureOf(s);
  const bool atFocus = nature == ImageNature::None;
  if (s.A1 == 0) {
    // The image stands where the object does, as large.
    g.v = 0;
    g.gamma = 1;
    g.values += image + " = " + value(0);
  } else if (s.A2 > 0) {
    const bool virtualImage = nature == ImageNature::Virtual;
    const double a2 = virtualImage ? -s.A2 : s.A2;
    g.v = static_cast<double>(Real{a2} / F);
    g.gamma = static_cast<double>(Real{s.A2} / A1);
    g.values += image + " = " + value(a2);
  } else if (atFocus) {
    g.values += image + " → ∞ (изображения нет)";
  } else {
    g.values += "изображение не построено";
  }
  if (g.gamma)
    g.gammaValues = "Г = " + FormatValue(*g.gamma, gammaDigits, decimalSeparator);
  else
    g.gammaValues = atFocus ? "Г → ∞" : "Г: изображение не построено";
  return g;
}

GraphScene CurvesOnly(const GraphScene& scene) {
  GraphScene g;
  g.converging = scene.converging;
  g.notation = scene.notation;
  return g;
}

void DrawGraphs(Canvas& c, const GraphLayout& l, const GraphScene& scene) {
  c.Clear();
  const GraphPanel& d = l.distance;
  const GraphPanel& m = l.magnification;
  const bool conv = scene.converging;
  const NotationLetters letters = LettersOf(scene.notation);
  const std::string object = letters.object, image = letters.image;
  const TColor convColor = conv ? kCurrentLens : kOtherLens;
  const TColor divColor = conv ? kOtherLens : kCurrentLens;
  const Pen convPen{convColor, conv ? 2 : 1, PenStyle::psSolid};
  const Pen divPen{divColor, conv ? 1 : 2, PenStyle::psSolid};

  // Titles and the scene's numbers above each plot.
  SetFont(c, kBlack, true);
  c.Text(d.x.from, 4, "Расстояние до изображения: 1/F = 1/" + object + " + 1/" + image);
  c.Text(m.x.from, FrameOf(d).bottom + 22,
         scene.notation == Notation::DF ? "Увеличение: Г = H/h = |f|/d"
                                        : "Увеличение: Г = h2/h1 = |a2|/a1");
  if (scene.shown) {
    SetFont(c, kScenePoint, false);
    c.Text(d.x.from, 4 + kRow, scene.values);
    c.Text(m.x.from, FrameOf(d).bottom + 22 + kRow, scene.gammaValues);
  } else if (!scene.note.empty()) {
    SetFont(c, kScenePoint, false);
    c.Text(d.x.from, 4 + kRow, scene.note);
  }

  DrawAxes(c, d, (image + "/|F|").c_str());
  DrawAxes(c, m, "Г");

  // Which images lie where.
  Note(c, d, 5, 4.8, 0, 0, kNote, "изображение действительное");
  Note(c, d, 5, -4.2, 0, 0, kNote, "изображение мнимое");
  SetPen(c, {kNote, 1, PenStyle::psDot});
  Line(c, m, m.x.lo, 1, m.x.hi, 1);
  Note(c, m, 8.6, 1, 0, -kRow - 1, kNote, "Г = 1");
  Note(c, m, 5, 4.8, 0, 0, kNote, "изображение увеличенное");
  Note(c, m, 5, 1, 0, 3, kNote, "изображение уменьшенное");

  // Asymptotes: a1 = F and a2 = F of the converging lens, a2 = F (F < 0)
  // of the diverging one; the current lens's drawn over the other's.
  auto convAsymptotes = [&] {
    DrawA1Asymptote(c, d, convColor, object);
    DrawA1Asymptote(c, m, convColor, object);
    SetPen(c, {convColor, 1, PenStyle::psDot});
    Line(c, d, d.x.lo, 1, d.x.hi, 1);
    Note(c, d, 0, 1, 4, -kRow - 1, convColor, image + " = F");
  };
  auto divAsymptotes = [&] {
    SetPen(c, {divColor, 1, PenStyle::psDot});
    Line(c, d, d.x.lo, -1, d.x.hi, -1);
    Note(c, d, 8.6, -1, 0, 3, divColor, image + " = F");
  };
  auto convCurves = [&] {
    DrawCurve(c, d, ImageDistanceRatio, true, convPen);
    DrawCurve(c, m, MagnificationOf, true, convPen);
    Note(c, d, 6, ImageDistanceRatio(true, 6), 0, -kRow - 3, convColor, "собирающая");
  };
  auto divCurves = [&] {
    DrawCurve(c, d, ImageDistanceRatio, false, divPen);
    DrawCurve(c, m, MagnificationOf, false, divPen);
    Note(c, d, 6, -1, 0, 3, divColor, "рассеивающая");
  };
  if (conv) {
    divAsymptotes();
    divCurves();
    convAsymptotes();
    convCurves();
  } else {
    convAsymptotes();
    convCurves();
    divAsymptotes();
    divCurves();
  }

  if (scene.shown) {
    const double u = std::clamp(scene.u, d.x.lo, d.x.hi);
    DrawCursor(c, d, u);
    DrawCursor(c, m, u);
    if (scene.v) DrawPoint(c, d, u, *scene.v);
    if (scene.gamma) DrawPoint(c, m, u, *scene.gamma);
  }

  // Under the lower plot: what the a1 axis carries, and the signs.
  SetFont(c, kBlack, true);
  c.Text(m.x.from, l.height - 38, object + "/|F| — расстояние до предмета в фокусных расстояниях");
  SetFont(c, kNote, false);
  c.Text(m.x.from, l.height - 22, "Знаки: " + SignConvention(scene.notation));
}

bool OnGraphPlot(const GraphLayout& l, Pixel x, Pixel y) {
  // How far beside a plot's frame a press still counts as on it, and how
  // far below it (the tick labels of a1).
  constexpr int kReach = 6, kLabelsBelow = 20;
  for (const GraphPanel* panel : {&l.distance, &l.magnification}) {
    if (x >= panel->x.from - kReach && x <= panel->x.to + kReach && y >= panel->y.to - kReach &&
        y <= panel->y.from + kLabelsBelow)
      return true;
  }
  return false;
}

}  // namespace foko
