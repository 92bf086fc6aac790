// The lens formula over the picture («Формула линзы»): 1/F = 1/a1 + 1/a2 and
// the magnification Г with the scene's numbers put in and both sides worked
// out, typeset with stacked fractions in the picture's lower-right corner.
// What it says is a pure choice from the scene; where it stands is a pure
// rule of the area's size and the information panel; drawing it goes through
// the canvas, so it zooms, exports and prints with the picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/picture.h"
#include "scene/canvas.h"
#include "scene/info_panel.h"
#include "scene/scene.h"

namespace foko {

// One piece of a formula row: a text, or a stacked fraction (numerator over a
// bar over denominator) when the numerator is not empty.
struct FormulaPiece {
  std::string text;
  std::string numerator, denominator;
  bool IsFraction() const { return !numerator.empty(); }
  friend bool operator==(const FormulaPiece&, const FormulaPiece&) = default;
};

// A row in two columns: the formula in letters, and the same formula with the
// scene's numbers (or their values worked out). The first "=" of every row's
// numbers stands in one column.
struct FormulaRow {
  std::vector<FormulaPiece> letters;
  std::vector<FormulaPiece> numbers;
  friend bool operator==(const FormulaRow&, const FormulaRow&) = default;
};

struct FormulaContent {
  std::vector<FormulaRow> rows;
  // Plain lines under the rows, in the panel's font: what a special scene
  // means, and last the sign convention.
  std::vector<std::string> notes;
};

// The sign convention of the school textbooks, the overlay's last line.
inline constexpr const char* kSignConvention =
    "a2 < 0 — изображение мнимое; F < 0 — линза рассеивающая";

// What the overlay says for the scene as the last redraw left it (A2, H2, H4
// as the construction found them). Lengths are written as the panel writes
// them (FormatValue with Digits), with a minus for a virtual image's a2 and a
// diverging lens's F; reciprocals and Г carry two decimals more.
FormulaContent ComposeFormula(const TScene& s, bool IsSegment, char decimalSeparator);

// Point sizes of the formula's rows and of the notes.
inline constexpr int kFormulaPointSize = 10;
inline constexpr int kFormulaNotePointSize = 8;

// The width in pixels that a text takes in the drawing font at a point size,
// from the font's advance widths; rounded up, never less than drawn.
int32_t FormulaTextWidth(std::string_view utf8, int pointSize);

struct FormulaText {
  Pixel x = 0, y = 0;  // top-left corner
  int pointSize = kFormulaPointSize;
  std::string text;
  friend bool operator==(const FormulaText&, const FormulaText&) = default;
};

struct FormulaBar {
  Pixel left = 0, right = 0, y = 0;  // both ends included
  friend bool operator==(const FormulaBar&, const FormulaBar&) = default;
};

struct FormulaBox {
  Pixel left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
  bool Meets(const FormulaBox& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

struct FormulaLayout {
  std::vector<FormulaText> texts;
  std::vector<FormulaBar> bars;
  FormulaBox box;  // all of it
};

// Where the panel's texts stand on an area of that width (left lines from
// x = 0, right lines ending at the right edge), as RisInfo writes them.
std::vector<FormulaBox> PanelBoxes(const InfoPanel& panel, int width);

// The content laid out in the lower-right corner of a width × height area.
// Where that would cover a text of the panel, it moves left along the bottom
// until it clears the panel's right column; when no place at the bottom is
// clear, it stays in the corner.
FormulaLayout LayOutFormula(const FormulaContent& content, int width, int height,
                            const std::vector<FormulaBox>& keepClear);

// Draws the laid-out formula in black; the canvas's pen, fill and font are
// left as they were.
void DrawFormula(Canvas& c, const FormulaLayout& layout);

// All of the above for the picture just drawn on the canvas.
void RisFormula(Canvas& c, const TScene& s, bool IsSegment, char decimalSeparator);

// The formula over the lesson picture, when it shows the whole scene.
class FormulaOverlay : public PictureOverlay {
 public:
  void DrawOver(const LessonPicture& picture, const TScene& scene, Canvas& canvas) const override;
};

}  // namespace foko
