// What both constructions draw with: the styles and check boxes of the
// redraw, and shorthands for segments and labels in scene coordinates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/construction.h"
#include "scene/primitives.h"

namespace foko {

struct Sketch {
  explicit Sketch(DrawContext& ctx)
      : c(ctx.canvas),
        s(ctx.scene),
        object(ctx.styles[ObjectStyle]),
        image(ctx.styles[ImageStyle]),
        ray(ctx.styles[RayStyle]),
        checks(ctx.checks) {}

  bool checked(Check box) const { return checks[box]; }
  // The calls that follow are the step this box switches on; with the box
  // off they stay in the step before.
  void step(Check box, StepMark mark) const {
    if (checked(box)) c.Step(mark);
  }
  void segment(const TLineStyle& st, PenStyle pen, double x1, double y1, double x2,
               double y2) const {
    PlotSegment(c, s, st, pen, x1, y1, x2, y2);
  }
  void label(int32_t dx, int32_t dy, const char* text, double x, double y) const {
    PlotLabel(c, s, dx, dy, text, x, y);
  }

  Canvas& c;
  TScene& s;
  const TLineStyle& object;
  const TLineStyle& image;
  const TLineStyle& ray;
  const CheckSet& checks;
  static constexpr PenStyle solid = PenStyle::psSolid;
  static constexpr PenStyle dotted = PenStyle::psDot;
};

}  // namespace foko
