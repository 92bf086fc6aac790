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

#include "lesson/notation.h"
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

// What the overlay says for the scene as the last redraw left it (A2, H2, H4
// as the construction found them), in the letters of the notation.
//
// Every row can be checked by hand: a student who works a row out from the
// numbers written in it and above it gets the number written, to its last
// digit, or the row says "≈" instead of "=". The first row checks when a2,
// worked out from the F and a1 written (a2 = F·a1 / (a1 − F)) and rounded to
// the places of the a2 written, is the a2 written; the second when 1/F and
// 1/a1 + 1/a2, worked out from the lengths written and rounded, are the
// same number; Г is worked out from the distances written, and "h2/h1 ="
// checks when h2/h1 rounds to it. Lengths are written as the panel writes
// them (FormatValue with Digits), with a minus for a virtual image's a2 and
// a diverging lens's F, but with at least three significant digits unless
// the panel's digits write them exactly (5,00 and 0,10 stay). Where a row
// would not check, or a length under a bar would be written as 0, the
// lengths get one decimal more at a time, a few times at most, a length
// that is exact with fewer decimals staying exact (7,5, not 7,50). The
// distances get them first, the heights after. Reciprocals and Г carry two
// decimals more than the panel.
//
// A focal length of 0 or below (typed with a sign) gets the formula in
// letters and kFocalLengthWithoutSign.
FormulaContent ComposeFormula(const TScene& s, bool IsSegment, char decimalSeparator,
                              Notation notation = Notation::A1A2);

// Point sizes of the formula's rows and of the notes.
inline constexpr int kFormulaPointSize = 10;
inline constexpr int kFormulaNotePointSize = 8;

// The width in pixels that a text takes in the drawing font at a point size,
// from the font's advance widths; rounded up, never less than drawn.
int32_t FormulaTextWidth(std::string_view utf8, int pointSize);
// The height in pixels of one line of the drawing font at a point size.
int32_t FormulaLineHeight(int pointSize);
// The rows that capital letters and digits of the drawing font ink, below
// a text's top: from the cap height to the baseline (bottom excluded).
struct FormulaRows {
  int32_t top = 0, bottom = 0;
};
FormulaRows FormulaCapitalRows(int pointSize);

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
void RisFormula(Canvas& c, const TScene& s, bool IsSegment, char decimalSeparator,
                Notation notation = Notation::A1A2);

// The formula over the lesson picture, when it shows the whole scene.
class FormulaOverlay : public PictureOverlay {
 public:
  explicit FormulaOverlay(Notation notation = Notation::A1A2) : notation_(notation) {}
  void DrawOver(const LessonPicture& picture, const TScene& scene, Canvas& canvas) const override;

 private:
  Notation notation_;
};

}  // namespace foko
