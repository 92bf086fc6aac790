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
#include "scene/scene.h"

namespace foko {

// What the main window's controls hold, as read at the moment of a redraw.
struct SceneControls {
  std::string Edit1 = kStartFocalLength;       // focal length
  std::string Edit2 = kStartScale;             // scale k
  std::string Edit3 = kStartDecimals;          // decimals
  int TrackBar1 = kStartDistance;              // distance, 0 … kDistanceMax
  int TrackBar2 = kStartHeight1;               // height h1, 0 … kHeightMax
  int TrackBar3 = kStartHeight3;               // height h3, 0 … kHeightMax
  bool SpeedButton2Down = kStartDiverging;     // diverging lens
  bool SpeedButton3Down = !kStartPointObject;  // segment object
  bool SpeedButton4Down = kStartPointObject;   // point object
  CheckSet checks = kStartChecks;
  friend bool operator==(const SceneControls&, const SceneControls&) = default;
};

enum class RedrawOutcome { Drawn, InputError, Fault };

struct RedrawResult {
  RedrawOutcome outcome = RedrawOutcome::Drawn;
  std::string message;  // UTF-8; the red line's text
};

// Strict decimal input: optional blanks, sign, digits with at most one
// decimalSeparator, optional exponent, blanks. Fails on anything else and on
// values too large for a double.
std::optional<double> TextToFloat(std::string_view text, char decimalSeparator);
// Optional blanks and sign, decimal digits, blanks; fails outside int32.
std::optional<int32_t> TextToInt32(std::string_view text);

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
