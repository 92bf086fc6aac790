#include "lesson/formula.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "scene/real.h"
#include "scene/solve.h"
#include "util/decimal.h"
#include "util/rational.h"

namespace foko {
namespace {

// A typeset minus: a hyphen is shorter and sits low.
constexpr const char* kMinus = "−";
constexpr const char* kEquals = "=";
constexpr const char* kApprox = "≈";

// How many levels of digits a length is tried with before a row that does
// not check says "≈" (see LengthDigits::Places).
constexpr int kLevels = 11;

FormulaPiece Word(std::string text) {
  return {std::move(text), {}, {}};
}

FormulaPiece Fraction(std::string numerator, std::string denominator) {
  return {{}, std::move(numerator), std::move(denominator)};
}

// How a length can be written: the decimals that write it exactly, judged
// at the 15 significant digits a double holds for sure (7.5 takes 1, 0.1
// takes 1, 60/7 takes 14), and those that give it three significant digits.
struct LengthDigits {
  int32_t exact = 0;
  int32_t threeSignificant = 0;

  // The decimals at a level of digits. A length that the panel's decimals
  // write exactly keeps them (5,00; 0,10). Any other gets the panel's
  // decimals, but at least three significant digits, at level 0 already:
  // with F = 0,1 and one decimal, a1 = 0,174 and a2 = 0,235 written as 0,2
  // would check both lens rows and make Г = 1,000, where it is 1,35. Each
  // level adds one decimal; a length stops at the decimals that write it
  // exactly (7,5 at 0 decimals, never 7,50), and at 18.
  int32_t Places(int level, int32_t panelPlaces) const {
    if (exact <= panelPlaces) return panelPlaces;
    return std::min({std::max(panelPlaces, threeSignificant) + level, exact, 18});
  }
};

LengthDigits DigitsOf(double v) {
  const Decimal d = ExactDecimal(std::fabs(v));
  std::string digits = d.digits;
  int exponent = d.exponent;
  constexpr size_t kSure = 15;
  if (digits.size() > kSure) {
    const bool up = digits[kSure] >= '5';
    digits.resize(kSure);
    if (up) {
      size_t i = kSure;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i > 0) {
        ++digits[i - 1];
      } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  LengthDigits l;
  l.exact = digits == "0" ? 0 : std::max(0, static_cast<int>(digits.size()) - 1 - exponent);
  l.threeSignificant = 2 - d.exponent;
  return l;
}

// A number as the formula writes it, and its value as written.
struct Written {
  std::string text;       // with a typeset minus
  std::string magnitude;  // without it
  int32_t places = 0;
  std::optional<Rational> value;  // none: not a number (never for a finite one)
  bool Zero() const { return !value || value->IsZero(); }
};

// Numbers as the formula writes them: lengths as the panel does (more
// digits where a row needs them), values worked out from the written
// lengths (reciprocals, Г) with two decimals more, since a reciprocal of a
// length of a few units is a fraction of one. Worked out exactly from the
// digits written, as a student who checks the row does.
struct Numbers {
  int32_t lengthPlaces;
  int32_t derivedPlaces;
  char separator;

  Written Length(double v, int32_t places) const {
    Written w;
    w.places = places;
    w.magnitude = FormatValue(std::fabs(v), w.places, separator);
    w.text = v < 0 ? kMinus + w.magnitude : w.magnitude;
    w.value = Rational::FromDecimal(w.text, separator);
    return w;
  }
  std::string Rounded(const Rational& v, int32_t places) const {
    std::string t = v.Rounded(places, separator);
    return t.starts_with('-') ? kMinus + t.substr(1) : t;
  }
  Written Derived(const Rational& v) const {
    Written w;
    w.places = derivedPlaces;
    w.text = Rounded(v, derivedPlaces);
    w.magnitude =
        w.text.starts_with(kMinus) ? w.text.substr(std::string_view(kMinus).size()) : w.text;
    w.value = Rational::FromDecimal(w.text, separator);
    return w;
  }
};

std::vector<FormulaPiece> LensLetters(const NotationLetters& l) {
  return {Fraction("1", "F"), Word(kEquals), Fraction("1", l.object), Word("+"),
          Fraction("1", l.image)};
}

// The lengths of the lens formula, F signed as the formula takes it.
struct Distances {
  Written F, a1, a2;
};

// What the rows of a scene with an image say at one level of digits for the
// distances and one for the heights, and whether each checks.
struct Attempt {
  Distances d;
  Written h, himage;              // a segment's heights
  Written x, y;                   // 1/F and 1/a1 + 1/a2 worked out
  Written g;                      // Г from the distances
  bool distancesWritten = false;  // no distance written as 0
  bool lensChecks = false;        // a2 worked out from F and a1 is the a2 written
  bool sumChecks = false;         // x and y are the same number
  bool heightsWritten = false;    // h not written as 0
  bool heightsCheck = false;      // H/h rounds to g
};

// A length and how it can be written.
struct Length {
  double value;
  LengthDigits digits;
};

Length LengthOf(double v) {
  return {v, DigitsOf(v)};
}

void TryDistances(const Numbers& n, const Length (&d)[3], const std::array<int32_t, 3>& places,
                  Attempt& t) {
  t.d = {n.Length(d[0].value, places[0]), n.Length(d[1].value, places[1]),
         n.Length(d[2].value, places[2])};
  t.distancesWritten = !t.d.F.Zero() && !t.d.a1.Zero() && !t.d.a2.Zero();
  if (!t.distancesWritten) return;
  const Rational &Fv = *t.d.F.value, &a1v = *t.d.a1.value, &a2v = *t.d.a2.value;
  // The first row as a student checks it: a2 = F·a1 / (a1 − F) from the
  // numbers written, rounded to the places of the a2 written.
  const Rational apart = a1v - Fv;
  t.lensChecks = !apart.IsZero() && n.Rounded(Fv * a1v / apart, t.d.a2.places) == t.d.a2.text;
  t.x = n.Derived(Rational(1) / Fv);
  t.y = n.Derived(Rational(1) / a1v + Rational(1) / a2v);
  t.sumChecks = t.x.text == t.y.text;
  t.g = n.Derived(a2v.Abs() / a1v);
}

void TryHeights(const Numbers& n, const Length (&h)[2], const std::array<int32_t, 2>& places,
                Attempt& t) {
  t.h = n.Length(h[0].value, places[0]);
  t.himage = n.Length(h[1].value, places[1]);
  t.heightsWritten = !t.h.Zero();
  t.heightsCheck = t.heightsWritten && t.himage.value &&
                   n.Derived(*t.himage.value / *t.h.value).text == t.g.text;
}

// The places of the lengths at each level, each set once: a level that
// writes the same places as the one before is passed over. visit returns
// true to stop.
template <size_t N, typename Visit>
void EachLevel(const Length (&lengths)[N], int32_t panelPlaces, Visit&& visit) {
  std::array<int32_t, N> last{};
  for (int level = 0; level < kLevels; ++level) {
    std::array<int32_t, N> places;
    for (size_t i = 0; i < N; ++i) places[i] = lengths[i].digits.Places(level, panelPlaces);
    if (level > 0 && places == last) continue;
    last = places;
    if (visit(level, places)) return;
  }
}

// The digits of a scene with an image. The distances take the first level
// at which the rows of the lens formula check, else the last tried (its
// numbers come nearest; the rows say "≈"). Then the heights take the first
// level at which Г's row checks, else level 0 (three significant digits).
// A row that checks at level 0 keeps its digits: Г's row never
// adds digits to the distances the rows above it show, since Г is worked
// out from those. None when no level writes the distances without a 0
// (lengths too small for 18 decimals).
std::optional<Attempt> ChooseDigits(const Numbers& n, double F, double a1, double a2, bool segment,
                                    double h, double himage) {
  const Length distances[3] = {LengthOf(F), LengthOf(a1), LengthOf(a2)};
  std::optional<Attempt> chosen, written;
  EachLevel(distances, n.lengthPlaces, [&](int, const std::array<int32_t, 3>& places) {
    Attempt t;
    TryDistances(n, distances, places, t);
    if (!t.distancesWritten) return false;
    written = t;
    if (!t.lensChecks || !t.sumChecks) return false;
    chosen = std::move(t);
    return true;
  });
  if (!chosen) chosen = written;
  if (!chosen || !segment) return chosen;
  const Length heights[2] = {LengthOf(h), LengthOf(himage)};
  Attempt t = *chosen;
  bool checks = false;
  EachLevel(heights, n.lengthPlaces, [&](int, const std::array<int32_t, 2>& places) {
    TryHeights(n, heights, places, t);
    return checks = t.heightsCheck;
  });
  if (!checks) {
    // Beyond the panel's digits, three significant ones at least.
    TryHeights(
        n, heights,
        {heights[0].digits.Places(0, n.lengthPlaces), heights[1].digits.Places(0, n.lengthPlaces)},
        t);
    if (!t.heightsWritten)
      EachLevel(heights, n.lengthPlaces, [&](int, const std::array<int32_t, 2>& places) {
        TryHeights(n, heights, places, t);
        return t.heightsWritten;
      });
  }
  return t;
}

}  // namespace

FormulaContent ComposeFormula(const TScene& s, bool IsSegment, char decimalSeparator,
                              Notation notation) {
  const NotationLetters letters = LettersOf(notation);
  const std::string object = letters.object, image = letters.image;
  const int32_t places = ShownDecimals(s.Digits);
  const Numbers n{places, std::min(places + 2, 18), decimalSeparator};
  FormulaContent out;
  out.rows.push_back({LensLetters(letters), {}});
  // The first row's numbers; set before any further row is added.
  auto lensNumbers = [&out](std::vector<FormulaPiece> pieces) {
    out.rows.front().numbers = std::move(pieces);
  };
  auto finish = [&out, notation] { out.notes.push_back(SignConvention(notation)); };

  if (!FocalLengthUsable(s.F) || !(s.A1 >= 0)) {
    // A focal length typed as 0 or below: the picture draws it mirrored,
    // the formula does not build on it.
    out.notes.push_back(kFocalLengthWithoutSign);
    finish();
    return out;
  }

  if (s.A1 == 0) {
    // Both reciprocals grow without bound as the object comes to the lens;
    // the construction puts the image onto the object.
    const std::string both = object + " = 0, " + image + " = 0: ";
    out.notes.push_back(both + (IsSegment ? "изображение совпадает с предметом, Г = 1"
                                          : "изображение совпадает с точкой A"));
    out.notes.push_back("1/" + object + " и 1/" + image + " не определены — формула неприменима");
    finish();
    return out;
  }

  const bool converging = s.LensSign != '-';
  const double F = converging ? s.F : -s.F;  // signed, as the formula takes it

  // F and a1 at the first level that writes neither as 0.
  auto givenDistances = [&]() -> std::optional<std::pair<Written, Written>> {
    const Length given[2] = {LengthOf(F), LengthOf(s.A1)};
    std::optional<std::pair<Written, Written>> out;
    EachLevel(given, places, [&](int, const std::array<int32_t, 2>& p) {
      Written f = n.Length(F, p[0]), a1 = n.Length(s.A1, p[1]);
      if (f.Zero() || a1.Zero()) return false;
      out = std::make_pair(std::move(f), std::move(a1));
      return true;
    });
    return out;
  };

  if (converging && s.A1 == s.F) {
    // In the front focus the refracted rays run parallel: 1/a2 = 0.
    if (const auto given = givenDistances()) {
      const auto& [f, a1] = *given;
      lensNumbers({Fraction("1", f.text), Word(kEquals), Fraction("1", a1.text), Word("+"),
                   Fraction("1", image)});
      const Written x = n.Derived(Rational(1) / *f.value);
      const Written z = n.Derived(Rational(1) / *a1.value);
      // The difference of the two numbers written, as a student takes it.
      const Written rest = n.Derived(*x.value - *z.value);
      out.rows.push_back({{},
                          {Fraction("1", image), Word(kEquals), Word(x.text), Word(kMinus),
                           Word(z.text), Word(kEquals), Word(rest.text)}});
    }
    out.notes.push_back(image + " → ∞: лучи после линзы параллельны, изображения нет");
    finish();
    return out;
  }

  if (s.A2 == 0) {
    // No ray met another: the construction has no image to measure.
    if (const auto given = givenDistances())
      lensNumbers({Fraction("1", given->first.text), Word(kEquals),
                   Fraction("1", given->second.text), Word("+"), Fraction("1", image)});
    out.notes.push_back(notation == Notation::DF
                            ? "Высота предмета h = 0 — изображение не построено"
                            : "Высота предмета h1 = h3 = 0 — изображение не построено");
    finish();
    return out;
  }

  const bool virtualImage = NatureOf(s) == ImageNature::Virtual;
  const double a2 = virtualImage ? -s.A2 : s.A2;
  // Г by the heights of AB, or of A'B' when AB has no height. A point has
  // no height.
  const bool upper = s.H1 > 0;
  const double h = upper ? s.H1 : s.H3, himage = upper ? s.H2 : s.H4;
  const std::optional<Attempt> t = ChooseDigits(n, F, s.A1, a2, IsSegment, h, himage);
  if (!t) {
    // Lengths too small to write with 18 decimals: the formula in letters.
    finish();
    return out;
  }
  auto sign = [](bool checks) { return Word(checks ? kEquals : kApprox); };
  lensNumbers({Fraction("1", t->d.F.text), sign(t->lensChecks), Fraction("1", t->d.a1.text),
               Word("+"), Fraction("1", t->d.a2.text)});
  out.rows.push_back({{}, {Word(t->x.text), sign(t->sumChecks), Word(t->y.text)}});

  const FormulaPiece distances = Fraction(t->d.a2.magnitude, t->d.a1.text);
  const std::string absImage = "|" + image + "|";
  if (IsSegment) {
    const std::vector<FormulaPiece> heightLetters =
        notation == Notation::DF
            ? std::vector<FormulaPiece>{Fraction("H", "h")}
            : std::vector<FormulaPiece>{Fraction(upper ? "h2" : "h4", upper ? "h1" : "h3")};
    std::vector<FormulaPiece> row = {Word("Г"), Word(kEquals)};
    row.insert(row.end(), heightLetters.begin(), heightLetters.end());
    row.push_back(Word(kEquals));
    row.push_back(Fraction(absImage, object));
    out.rows.push_back({std::move(row),
                        {Fraction(t->himage.text, t->h.text), sign(t->heightsCheck), distances,
                         Word(kEquals), Word(t->g.text)}});
  } else {
    out.rows.push_back({{Word("Г"), Word(kEquals), Fraction(absImage, object)},
                        {distances, Word(kEquals), Word(t->g.text)}});
  }
  finish();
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
    {U'=', 1196}, {U'>', 1196}, {U'|', 532},  {U'F', 1251}, {U'H', 1479}, {U'a', 1139},
    {U'd', 1139}, {U'f', 569},  {U'h', 1139}, {U'i', 455},  {U'n', 1139}, {U'«', 1139},
    {U'»', 1139}, {U'Г', 1109}, {U'И', 1472}, {U'Р', 1366}, {U'С', 1479}, {U'Ф', 1557},
    {U'а', 1139}, {U'б', 1173}, {U'в', 1088}, {U'г', 747},  {U'д', 1195}, {U'е', 1139},
    {U'ж', 1370}, {U'з', 939},  {U'и', 1144}, {U'й', 1144}, {U'к', 896},  {U'л', 1195},
    {U'м', 1408}, {U'н', 1131}, {U'о', 1139}, {U'п', 1109}, {U'р', 1139}, {U'с', 1024},
    {U'т', 938},  {U'у', 1024}, {U'ф', 1685}, {U'х', 1024}, {U'ц', 1173}, {U'ч', 1067},
    {U'ш', 1643}, {U'щ', 1685}, {U'ъ', 1280}, {U'ы', 1472}, {U'ь', 1067}, {U'э', 1045},
    {U'ю', 1536}, {U'я', 1109}, {U'ё', 1139}, {U'—', 2048}, {U'→', 2048}, {U'−', 1196},
    {U'∞', 1460}, {U'≈', 1124},
};
constexpr int kDigitUnits = 1139;
constexpr int kUnitsPerEm = 2048;
// The font's ascent and line height in 1/2048 em.
constexpr int kAscentUnits = 1854;
constexpr int kHeightUnits = 2288;
// The height of its capital letters, in 1/2048 em.
constexpr int kCapitalUnits = 1409;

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
    if (!pieces[i].IsFraction() && (pieces[i].text == kEquals || pieces[i].text == kApprox))
      return i;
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

int32_t FormulaLineHeight(int pointSize) {
  return ScaledUp(kHeightUnits, PixelsOf(pointSize));
}

FormulaRows FormulaCapitalRows(int pointSize) {
  const int pixels = PixelsOf(pointSize);
  const int32_t baseline = ScaledUp(kAscentUnits, pixels);
  return {baseline - ScaledUp(kCapitalUnits, pixels), baseline};
}

std::vector<FormulaBox> PanelBoxes(const InfoPanel& panel, int width) {
  const int32_t line = FormulaLineHeight(CanvasFont{}.pointSize);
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

void RisFormula(Canvas& c, const TScene& s, bool IsSegment, char decimalSeparator,
                Notation notation) {
  const FormulaContent content = ComposeFormula(s, IsSegment, decimalSeparator, notation);
  const std::vector<FormulaBox> panel =
      PanelBoxes(ComposeInfo(s, IsSegment, decimalSeparator), c.Width());
  DrawFormula(c, LayOutFormula(content, c.Width(), c.Height(), panel));
}

void FormulaOverlay::DrawOver(const LessonPicture& picture, const TScene& scene,
                              Canvas& canvas) const {
  RisFormula(canvas, scene, !picture.controls.SpeedButton4Down, picture.decimalSeparator,
             notation_);
}

}  // namespace foko
