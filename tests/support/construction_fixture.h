// A scene on a recording canvas for the construction tests, with each style
// slot in its own colour so that the construction's calls can be told from
// the lens picture's.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "scene/construction.h"
#include "tests/support/recording_canvas.h"

namespace foko::testing {

inline constexpr TColor kObjectColor = 0x0000AA;
inline constexpr TColor kImageColor = 0x00BB00;
inline constexpr TColor kRayColor = 0xCC0000;

inline StyleSet DistinctStyles() {
  return {{{0x000001, 1, true},
           {0x000002, 1, true},
           {0x000003, 1, true},
           {kObjectColor, 3, true},
           {kImageColor, 3, true},
           {kRayColor, 1, true}}};
}

// Every check box on but "T. O" (the lens centre label belongs to the lens).
inline CheckSet AllChecks() {
  CheckSet checks;
  checks.fill(true);
  checks[Check::PointO] = false;
  return checks;
}

// F = 5, k = 10 on a 920 × 420 area: the lens centre is the pixel (460, 210).
inline TScene StartScene(char sign, double A1, double H1, double H3) {
  TScene s;
  s.F = 5;
  s.K = 10;
  s.Digits = 2;
  s.A1 = A1;
  s.H1 = H1;
  s.H3 = H3;
  s.LensSign = sign;
  // Stale values from an earlier redraw, which the construction overwrites.
  s.A2 = s.H2 = s.H4 = 99;
  return s;
}

inline std::string StyleName(TColor c) {
  if (c == kObjectColor) return "obj";
  if (c == kImageColor) return "img";
  if (c == kRayColor) return "ray";
  return "other";
}

inline std::string Pt(Pixel x, Pixel y) {
  return std::to_string(x) + "," + std::to_string(y);
}

// "ray dot 460,60 0,-1320", "ellipse img 533,208 538,213", "text A 298,54".
inline std::string Describe(const CanvasCall& c) {
  switch (c.kind) {
    case CanvasCall::kLine:
      return StyleName(c.pen.color) + (c.pen.style == PenStyle::psSolid ? " solid " : " dot ") +
             Pt(c.x1, c.y1) + " " + Pt(c.x2, c.y2);
    case CanvasCall::kEllipse:
      return "ellipse " + StyleName(c.fill.color) + " " + Pt(c.x1, c.y1) + " " + Pt(c.x2, c.y2);
    case CanvasCall::kText:
      return "text " + c.text + " " + Pt(c.x1, c.y1);
    case CanvasCall::kPixel:
      return "pixel " + Pt(c.x1, c.y1);
    case CanvasCall::kClear:
      break;
  }
  return "clear";
}

// The calls of the construction itself: from its first element (the object,
// always drawn right after the lens picture) up to the information panel
// (which starts with the focal length at the top-left corner).
inline std::vector<CanvasCall> ConstructionCalls(const RecordingCanvas& canvas) {
  const auto& calls = canvas.calls;
  auto first = std::find_if(calls.begin(), calls.end(), [](const CanvasCall& c) {
    return (c.kind == CanvasCall::kLine || c.kind == CanvasCall::kEllipse) &&
           c.pen.color == kObjectColor;
  });
  auto panel = std::find_if(first, calls.end(), [](const CanvasCall& c) {
    return c.kind == CanvasCall::kText && c.x1 == 0 && c.y1 == 0 && c.text.starts_with("F = ");
  });
  return {first, panel};
}

inline std::vector<std::string> Described(const std::vector<CanvasCall>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(Describe(c));
  return out;
}

inline bool HasPanel(const RecordingCanvas& canvas) {
  return std::any_of(canvas.calls.begin(), canvas.calls.end(), [](const CanvasCall& c) {
    return c.kind == CanvasCall::kText && c.text.starts_with("F = ");
  });
}

// calls without one occurrence of each of gone, in their order; a gone call
// that is not there is kept in the result as "missing: …" so that the
// comparison shows it.
inline std::vector<std::string> Without(std::vector<std::string> calls,
                                        const std::vector<std::string>& gone) {
  for (const std::string& g : gone) {
    const auto it = std::find(calls.begin(), calls.end(), g);
    if (it == calls.end())
      calls.push_back("missing: " + g);
    else
      calls.erase(it);
  }
  return calls;
}

// The calls of `more` that `fewer` lacks, when `fewer` is `more` with some
// calls left out in the same order; "not a subsequence" otherwise.
inline std::vector<std::string> Added(const std::vector<std::string>& fewer,
                                      const std::vector<std::string>& more) {
  std::vector<std::string> added;
  size_t i = 0;
  for (const std::string& c : more) {
    if (i < fewer.size() && fewer[i] == c)
      ++i;
    else
      added.push_back(c);
  }
  if (i != fewer.size()) return {"not a subsequence"};
  return added;
}

// One construction drawn on a fresh canvas.
struct Drawn {
  RecordingCanvas canvas{920, 420};
  StyleSet styles = DistinctStyles();
  TScene scene;
  std::vector<std::string> calls;  // the construction's own, described

  Drawn(void (*construct)(DrawContext&), const TScene& s, CheckSet checks = AllChecks())
      : scene(s) {
    DrawContext ctx{canvas, scene, styles, checks, ','};
    SolveInto(ctx, construct != RisPoint);
    construct(ctx);
    calls = Described(ConstructionCalls(canvas));
  }

  // What one check box adds to the construction: its calls, in order.
  static std::vector<std::string> Of(Check box, void (*construct)(DrawContext&), const TScene& s) {
    CheckSet without = AllChecks();
    without[box] = false;
    return Added(Drawn(construct, s, without).calls, Drawn(construct, s).calls);
  }

  long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
  // Whether a label with this text was written, anywhere.
  bool HasLabel(const std::string& text) const {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.starts_with("text " + text + " "); });
  }
  bool HasStyle(const std::string& style) const {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.starts_with(style + " ") || c.starts_with("ellipse " + style + " ");
    });
  }
};

}  // namespace foko::testing
