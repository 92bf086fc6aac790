// The redraw handler: reads the controls' values into the scene and draws it.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "scene/canvas.h"
#include "scene/construction.h"
#include "scene/controls.h"
#include "scene/input.h"
#include "scene/scene.h"

namespace foko {

enum class RedrawOutcome { Drawn, InputError, Fault };

struct RedrawResult {
  RedrawOutcome outcome = RedrawOutcome::Drawn;
  std::string message;  // UTF-8; the red line's text
};

// Writes the message as the red line at the bottom-left of the area.
void ShowInputError(Canvas& c, std::string_view message);

// The red line for a drawing of the scene that stopped with this error: the
// cause and the edits to check.
std::string FaultLine(const std::exception& error, const TScene& scene);

// The two constructions the handler chooses between (replaceable in tests).
struct Constructions {
  void (*segment)(DrawContext&) = RisLine;
  void (*point)(DrawContext&) = RisPoint;
};

// The whole redraw handler. On an input error the red line is drawn and the
// scene keeps what was converted before it; on a fault the drawing stops
// where it is and the result carries the red line, for the caller to write
// over the picture it keeps.
RedrawResult SpeedButton1Click(const SceneControls& controls, char decimalSeparator, TScene& scene,
                               const StyleSet& styles, Canvas& canvas,
                               const Constructions& constructions = {});

}  // namespace foko
