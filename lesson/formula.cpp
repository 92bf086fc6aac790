#include "lesson/formula.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "scene/real.h"
#include "scene/solve.h"

namespace foko {
namespace {

// A typeset minus: a hyphen is shorter and sits low.
constexpr const char* kMinus = "−";

FormulaPiece Word(std::string text) {
  return {std::move(text), {}, {}};
}

FormulaPiece Fraction(std::string numerator, std::string denominator) {
  return {{}, std::move(numerator), std::move(denominator)};
}

// Numbers as the formula writes them: lengths as the panel does, values
// worked out from them (reciprocals, Г) with two decimals more, since a
// reciprocal of a length of a few units is a fraction of one.
struct Numbers {
  int32_t digits;
  char separator;

  std::string Signed(double v, int32_t places) const {
    const std::string magnitude = FormatValue(std::fabs(v), places, separator);
    return v < 0 ? kMinus + magnitude : magnitude;
  }
  std::string Length(double v) const { return Signed(v, digits); }
  std::string Derived(Real v) const {
    return Signed(ToDouble(v), std::min(ShownDecimals(digits) + 2, 18));
  }
};

std::vector<FormulaPiece> LensLetters() {
  return {Fraction("1", "F"), Word("="), Fraction("1", "a1"), Word("+"), Fraction("1", "a2")};
}

}  // namespace

FormulaContent ComposeFormula(const TScene& s, bool IsSegment, char decimalSeparator) {
  const Numbers n{s.Digits, decimalSeparator};
  FormulaContent out;
  out.rows.push_back({LensLetters(), {}});
  // The first row's numbers; set before any further row is added.
  auto lensNumbers = [&out](std::vector<FormulaPiece> pieces) {
    out.rows.front().numbers = std::move(pieces);
  };

  if (!(s.F > 0) || !(s.A1 >= 0)) {
    // A focal length typed as 0 or below: the panel shows it, the formula
    // has nothing to say about it.
    out.notes.push_back("Модуль фокусного расстояния |F| должен быть больше нуля");
    out.notes.push_back(kSignConvention);
    return out;
  }

  const bool converging = s.LensSign != '-';
  const double F = converging ? s.F : -s.F;  // signed, as the formula takes it
  const std::string a1 = n.Length(s.A1);

  if (s.A1 == 0) {
    // Both reciprocals grow without bound as the object comes to the lens;
    // the construction puts the image onto the object.
    out.notes.push_back(IsSegment ? "a1 = 0, a2 = 0: изображение совпадает с предметом, Г = 1"
                                  : "a1 = 0, a2 = 0: изображение совпадает с точкой A");
    out.notes.push_back("1/a1 и 1/a2 не определены — формула неприменима");
    out.notes.push_back(kSignConvention);
    return out;
  }

  if (converging && s.A1 == s.F) {
    // In the front focus the refracted rays run parallel: 1/a2 = 0.
    lensNumbers(
        {Fraction("1", n.Length(F)), Word("="), Fraction("1", a1), Word("+"), Fraction("1", "a2")});
    const Real rest = 1 / Real{F} - 1 / Real{s.A1};
    out.rows.push_back({{},
                        {Fraction("1", "a2"), Word("="), Word(n.Derived(1 / Real{F})), Word(kMinus),
                         Word(n.Derived(1 / Real{s.A1})), Word("="), Word(n.Derived(rest))}});
    out.notes.push_back("a2 → ∞: лучи после линзы параллельны, изображения нет");
    out.notes.push_back(kSignConvention);
    return out;
  }

  if (s.A2 == 0) {
    // No ray met another: the construction has no image to measure.
    lensNumbers(
        {Fraction("1", n.Length(F)), Word("="), Fraction("1", a1), Word("+"), Fraction("1", "a2")});
    out.notes.push_back("Изображение не построено: h1 = h3 = 0");
    out.notes.push_back(kSignConvention);
    return out;
  }

  const bool virtualImage = NatureOf(s) == ImageNature::Virtual;
  const double a2 = virtualImage ? -s.A2 : s.A2;
  lensNumbers({Fraction("1", n.Length(F)), Word("="), Fraction("1", a1), Word("+"),
               Fraction("1", n.Length(a2))});
  out.rows.push_back(
      {{},
       {Word(n.Derived(1 / Real{F})), Word("="), Word(n.Derived(1 / Real{s.A1} + 1 / Real{a2}))}});

  // Г as the ratio of the distances; for a segment also of the heights,
  // those of AB, or of A'B' when AB has no height. A point has no height.
  const std::string distances = n.Length(s.A2);
  const Real g = Real{s.A2} / s.A1;
  if (IsSegment) {
    const bool upper = s.H1 > 0;
    const double h = upper ? s.H1 : s.H3, himage = upper ? s.H2 : s.H4;
    out.rows.push_back({{Word("Г"), Word("="), Fraction(upper ? "h2" : "h4", upper ? "h1" : "h3"),
                         Word("="), Fraction("|a2|", "a1")},
                        {Fraction(n.Length(himage), n.Length(h)), Word("="),
                         Fraction(distances, a1), Word("="), Word(n.Derived(g))}});
  } else {
    out.rows.push_back({{Word("Г"), Word("="), Fraction("|a2|", "a1")},
                        {Fraction(distances, a1), Word("="), Word(n.Derived(g))}});
  }
  out.notes.push_back(kSignConvention);
  return out;
}

namespace {

// Advance widths of the drawing font (Liberation Sans, Arial's metrics) in
// 1/2048 em, for every character the overlay writes. Others count as a digit.
struct Advance {
  char32_t c;
  int units;
};
constexpr Advance kAdvances[] = {
    {U' ', 569},  {U'!', 569},  {U'(', 682},  {U')', 682},  {U'+', 1196}, {U',', 569},
    {U'-', 682},  {U'.', 569},  {U'/', 569},  {U':', 569},  {U';', 569},  {U'<', 1196},
    {U'=', 1196}, {U'>', 1196}, {U'|', 532},  {U'F', 1251}, {U'a', 1139}, {U'f', 569},
    {U'h', 1139}, {U'i', 455},  {U'n', 1139}, {U'Г', 1109}, {U'И', 1472}, {U'Ф', 1557},
    {U'а', 1139}, {U'б', 1173}, {U'в', 1088}, {U'г', 747},  {U'д', 1195}, {U'е', 1139},
    {U'ж', 1370}, {U'з', 939},  {U'и', 1144}, {U'й', 1144}, {U'к', 896},  {U'л', 1195},
    {U'м', 1408}, {U'н', 1131}, {U'о', 1139}, {U'п', 1109}, {U'р', 1139}, {U'с', 1024},
    {U'т', 938},  {U'у', 1024}, {U'ф', 1685}, {U'х', 1024}, {U'ц', 1173}, {U'ч', 1067},
    {U'ш', 1643}, {U'щ', 1685}, {U'ъ', 1280}, {U'ы', 1472}, {U'ь', 1067}, {U'э', 1045},
    {U'ю', 1536}, {U'я', 1109}, {U'ё', 1139}, {U'—', 2048}, {U'→', 2048}, {U'−', 1196},
    {U'∞', 1460},
};
constexpr int kDigitUnits = 1139;
constexpr int kUnitsPerEm = 2048;
// The font's ascent and line height in 1/2048 em.
constexpr int kAscentUnits = 1854;
constexpr int kHeightUnits = 2288;

int UnitsOf(char32_t c) {
  for (const Advance& a : kAdvances)
    if (a.c == c) return a.units;
  return kDigitUnits;
}

// Pixels of a point size at 96 dpi, as the canvases set the font.
int PixelsOf(int pointSize) {
  return std::max(1, static_cast<int>(std::lround(pointSize * 96.0 / 72.0)));
}

int32_t ScaledUp(int64_t units, int pixels) {
  return static_cast<int32_t>((units * pixels + kUnitsPerEm - 1) / kUnitsPerEm);
}

// Vertical measures of a row in the formula's font, in pixels from its top.
struct RowMetrics {
  int pixels = PixelsOf(kFormulaPointSize);
  int ascent = ScaledUp(kAscentUnits, pixels);  // the digits' baseline
  int height = ScaledUp(kHeightUnits, pixels);  // one line of text
  int bar = ascent + 3;                         // a fraction's bar
  // The top of a text whose maths axis (the middle of "=", 0.345 em above
  // the baseline) lies on the bar.
  int middle = bar - ascent + (pixels * 345 + 500) / 1000;
  int fractionRow = bar + height + 3;  // numerator, bar, denominator, space
  int textRow = height + 3;
  int gap = (pixels + 2) / 4;    // around "=" and "+"
  int overhang = 2;              // of a bar past its longer line
  int columns = pixels * 3 / 2;  // between letters and numbers
  int noteRow = ScaledUp(kHeightUnits, PixelsOf(kFormulaNotePointSize)) + 1;
};

bool HasFraction(const std::vector<FormulaPiece>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(),
                     [](const FormulaPiece& p) { return p.IsFraction(); });
}

int32_t PieceWidth(const FormulaPiece& p, const RowMetrics& m) {
  if (!p.IsFraction()) return FormulaTextWidth(p.text, kFormulaPointSize);
  return std::max(FormulaTextWidth(p.numerator, kFormulaPointSize),
                  FormulaTextWidth(p.denominator, kFormulaPointSize)) +
         2 * m.overhang;
}

// Width of the pieces [0, end) with their gaps, the gap after the last too
// when `trailingGap`.
int32_t PiecesWidth(const std::vector<FormulaPiece>& pieces, size_t end, const RowMetrics& m,
                    bool trailingGap) {
  int32_t w = 0;
  for (size_t i = 0; i < end; ++i) w += PieceWidth(pieces[i], m) + m.gap;
  if (end > 0 && !trailingGap) w -= m.gap;
  return w;
}

size_t FirstEquals(const std::vector<FormulaPiece>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i)
    if (!pieces[i].IsFraction() && pieces[i].text == "=") return i;
  return pieces.size();
}

void PlacePieces(const std::vector<FormulaPiece>& pieces, Pixel x, Pixel top, bool fractions,
                 const RowMetrics& m, FormulaLayout& out) {
  const Pixel textTop = fractions ? top + m.middle : top;
  for (const FormulaPiece& p : pieces) {
    const int32_t w = PieceWidth(p, m);
    if (p.IsFraction()) {
      const int32_t wn = FormulaTextWidth(p.numerator, kFormulaPointSize);
      const int32_t wd = FormulaTextWidth(p.denominator, kFormulaPointSize);
      out.texts.push_back({x + (w - wn) / 2, top, kFormulaPointSize, p.numerator});
      out.bars.push_back({x, x + w - 1, top + m.bar});
      out.texts.push_back({x + (w - wd) / 2, top + m.bar, kFormulaPointSize, p.denominator});
    } else {
      out.texts.push_back({x, textTop, kFormulaPointSize, p.text});
    }
    x += w + m.gap;
  }
}

}  // namespace

int32_t FormulaTextWidth(std::string_view utf8, int pointSize) {
  int64_t units = 0;
  // UTF-8 decoded leniently: a stray byte counts as one character.
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (size_t k = 1; k < len && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    units += UnitsOf(c);
    i += len;
  }
  return ScaledUp(units, PixelsOf(pointSize));
}

std::vector<FormulaBox> PanelBoxes(const InfoPanel& panel, int width) {
  const int32_t line = ScaledUp(kHeightUnits, PixelsOf(CanvasFont{}.pointSize));
  std::vector<FormulaBox> boxes;
  for (const InfoLeftLine& l : panel.left)
    boxes.push_back({0, l.y, FormulaTextWidth(l.text, CanvasFont{}.pointSize), l.y + line});
  // PlotInfoLine's steps: 16 pixels down, less the line's shrink.
  int32_t y = 0;
  for (const InfoRightLine& r : panel.right) {
    if (!r.text.empty()) boxes.push_back({Pixel{width} - r.offset, y, Pixel{width}, y + line});
    y += 16 - r.shrink;
  }
  return boxes;
}

FormulaLayout LayOutFormula(const FormulaContent& content, int width, int height,
                            const std::vector<FormulaBox>& keepClear) {
  const RowMetrics m;
  // The letters' column, then the numbers' with their first "=" in line.
  int32_t letters = 0, beforeEquals = 0;
  for (const FormulaRow& r : content.rows) {
    letters = std::max(letters, PiecesWidth(r.letters, r.letters.size(), m, false));
    beforeEquals = std::max(beforeEquals, PiecesWidth(r.numbers, FirstEquals(r.numbers), m, true));
  }
  const int32_t numbersAt = letters > 0 ? letters + m.columns : 0;

  FormulaLayout out;
  Pixel top = 0, right = 0;
  for (const FormulaRow& r : content.rows) {
    const bool fractions = HasFraction(r.letters) || HasFraction(r.numbers);
    PlacePieces(r.letters, 0, top, fractions, m, out);
    const Pixel x =
        numbersAt + beforeEquals - PiecesWidth(r.numbers, FirstEquals(r.numbers), m, true);
    PlacePieces(r.numbers, x, top, fractions, m, out);
    right = std::max<Pixel>({right, PiecesWidth(r.letters, r.letters.size(), m, false),
                             x + PiecesWidth(r.numbers, r.numbers.size(), m, false)});
    top += fractions ? m.fractionRow : m.textRow;
  }
  for (const std::string& note : content.notes) {
    out.texts.push_back({0, top, kFormulaNotePointSize, note});
    right = std::max<Pixel>(right, FormulaTextWidth(note, kFormulaNotePointSize));
    top += m.noteRow;
  }

  // The lower-right corner, a little off the edges; left along the bottom
  // past any text of the panel it would cover.
  constexpr Pixel kMargin = 6;
  const Pixel corner = Pixel{width} - kMargin - right;
  Pixel left = corner;
  const Pixel bottom = Pixel{height} - kMargin / 2;
  for (;;) {
    const FormulaBox box{left, bottom - top, left + right, bottom};
    Pixel clearOf = left;
    for (const FormulaBox& b : keepClear)
      if (box.Meets(b)) clearOf = std::min(clearOf, b.left - kMargin - right);
    if (clearOf == left) break;
    left = clearOf;
    if (left < 0) {
      left = corner;  // nowhere clear: the corner after all
      break;
    }
  }
  const Pixel dy = bottom - top;
  for (FormulaText& t : out.texts) {
    t.x += left;
    t.y += dy;
  }
  for (FormulaBar& b : out.bars) {
    b.left += left;
    b.right += left;
    b.y += dy;
  }
  out.box = {left, dy, left + right, bottom};
  return out;
}

void DrawFormula(Canvas& c, const FormulaLayout& layout) {
  const CanvasPen pen = c.pen;
  const CanvasFill fill = c.fill;
  const CanvasFont font = c.font;
  // Each text on white, so that a ray passing behind it does not strike it
  // through; the bars after the texts, which they would cover.
  c.fill = CanvasFill{0xFFFFFF, true};
  c.font = CanvasFont{};
  for (const FormulaText& t : layout.texts) {
    c.font.pointSize = t.pointSize;
    c.Text(t.x, t.y, t.text);
  }
  c.pen = CanvasPen{};  // black, one pixel, solid
  for (const FormulaBar& b : layout.bars) c.Line(b.left, b.y, b.right, b.y);
  c.pen = pen;
  c.fill = fill;
  c.font = font;
  c.Flush();
}

void RisFormula(Canvas& c, const TScene& s, bool IsSegment, char decimalSeparator) {
  const FormulaContent content = ComposeFormula(s, IsSegment, decimalSeparator);
  const std::vector<FormulaBox> panel =
      PanelBoxes(ComposeInfo(s, IsSegment, decimalSeparator), c.Width());
  DrawFormula(c, LayOutFormula(content, c.Width(), c.Height(), panel));
}

void FormulaOverlay::DrawOver(const LessonPicture& picture, const TScene& scene,
                              Canvas& canvas) const {
  RisFormula(canvas, scene, !picture.controls.SpeedButton4Down, picture.decimalSeparator);
}

}  // namespace foko
