#include "scene/redraw.h"

#include "scene/primitives.h"
#include "scene/real.h"
#include "scene/solve.h"

namespace foko {
namespace {

constexpr std::string_view kCheckFocus = "проверьте значение в поле ввода \"Фокус\"";
constexpr std::string_view kCheckScale = "проверьте значение в поле ввода \"Коэффициент\"";
constexpr std::string_view kCheckBoth =
    "проверьте значения в полях ввода \"Фокус\" и \"Коэффициент\"";

std::string Line(std::string_view cause, std::string_view check) {
  return std::string(cause) + ": " + std::string(check);
}

RedrawResult InputError(Canvas& canvas, std::string_view message) {
  ShowInputError(canvas, message);
  canvas.Flush();
  return {RedrawOutcome::InputError, std::string(message)};
}

}  // namespace

// Only the focal length and the scale are unbounded; the sliders are not.
// The drawing divides only by the scale; a coordinate too large comes from
// either field (a focal length too small for the scale, too).
std::string FaultLine(const std::exception& error, const TScene& scene) {
  const auto* fault = dynamic_cast<const DrawFault*>(&error);
  if (!fault) return Line("Рисунок не может быть построен", kCheckBoth);
  switch (fault->cause()) {
    case FaultCause::DivisionByZero:
      // Say which value is zero where one is, as a teacher would.
      if (scene.K == 0) return Line("Коэффициент равен нулю", kCheckScale);
      if (scene.F == 0) return Line("Фокус равен нулю", kCheckFocus);
      return Line("Деление на ноль", kCheckBoth);
    case FaultCause::TooLarge:
      return Line("Слишком большое значение для экрана", kCheckBoth);
    case FaultCause::NotANumber:
      break;
  }
  return Line("Значение не является числом", kCheckBoth);
}

void ShowInputError(Canvas& c, std::string_view message) {
  c.font = CanvasFont{0x0000FF, true, 12};  // pure red, bold
  c.Text(8, static_cast<Pixel>(c.Height()) - 24, message);
  c.font = CanvasFont{0, false, 8};
}

RedrawResult SpeedButton1Click(const SceneControls& controls, char decimalSeparator, TScene& scene,
                               const StyleSet& styles, Canvas& canvas,
                               const Constructions& constructions) {
  // A failed field ends the handler: earlier fields keep their new values,
  // later ones their old, and the picture is not redrawn.
  if (const auto error = ReadControlsInto(controls, decimalSeparator, scene))
    return InputError(canvas, *error);

  DrawContext ctx{canvas, scene, styles, controls.checks, decimalSeparator};
  try {
    if (controls.SpeedButton3Down) {
      SolveInto(ctx, true);
      constructions.segment(ctx);
    }
    if (controls.SpeedButton4Down) {
      SolveInto(ctx, false);
      constructions.point(ctx);
    }
  } catch (const DrawFault& fault) {
    // What was drawn up to the fault stays on the canvas; the window puts
    // its last complete picture back under the red line.
    canvas.Flush();
    return {RedrawOutcome::Fault, FaultLine(fault, scene)};
  }
  canvas.Flush();
  return {};
}

}  // namespace foko
