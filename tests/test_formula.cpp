/*
 * Tests the formula overlay. ComposeFormula turns a solved TScene into rows of letters and numbers
 * plus notes, LayOutFormula places the pieces on the drawing area clear of the value panel, and
 * DrawFormula puts them on a canvas. Expectations are written as text through Written, with a
 * fraction as [numerator/denominator] and a row's letters and numbers joined by ‖. Besides table
 * cases, one sweep checks every row with exact 128-bit decimal arithmetic, as a student would by
 * hand. Another compares the formula's numbers with the panel the redraw writes.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <clocale>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lesson/formula.h"
#include "render/qt_style.h"
#include "scene/positions.h"
#include "scene/redraw.h"
#include "scene/solve.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// The drawing area at the window's design size.
constexpr int kAreaWidth = 873, kAreaHeight = 443;

// Every test using this fixture starts in the C locale, whatever the environment sets. The decimal
// separator is passed to the code explicitly.
class LocalePinned : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

// One row's pieces as text: a fraction as [numerator/denominator].
std::string Written(const std::vector<FormulaPiece>& pieces) {
  // Pieces are joined by single spaces. A fraction is written as [n/d] and any other piece as its
  // text.
  std::string out;
  for (const FormulaPiece& p : pieces) {
    if (!out.empty()) out += ' ';
    out += p.IsFraction() ? "[" + p.numerator + "/" + p.denominator + "]" : p.text;
  }
  return out;
}

// A row as "letters ‖ numbers".
std::vector<std::string> Written(const FormulaContent& c) {
  std::vector<std::string> rows;
  for (const FormulaRow& r : c.rows)
    rows.push_back(Written(r.letters) + " ‖ " + Written(r.numbers));
  return rows;
}

// F stays 5 and the lens sign goes in LensSign. A1 and A2 hold distances without sign, so a
// virtual image's a2 gets its minus from the scene. For example '+', a1 = 2,5: 1/a2 = 0,2 − 0,4 =
// −0,2, so A2 = 5 is written −5,00.
TScene Scene(char sign, double A1, double A2, double H1 = 0, double H2 = 0, double H3 = 0,
             double H4 = 0) {
  TScene s;
  s.F = 5;
  s.K = 10;
  s.Digits = 2;
  s.LensSign = sign;
  s.A1 = A1;
  s.A2 = A2;
  s.H1 = H1;
  s.H2 = H2;
  s.H3 = H3;
  s.H4 = H4;
  return s;
}

// The scene as the redraw solves it from F typed, the decimals, the
// distance slider and the lens, the heights at their start.
TScene Solved(const char* F, int decimals, int position, bool diverging = false) {
  // The controls are filled as the window would be: Edit1 the typed F, Edit3 the decimals,
  // TrackBar1 the distance slider, SpeedButton2Down the diverging lens. An unsolved result gives a
  // default TScene, which the table rows would then fail on.
  SceneControls controls;
  controls.SpeedButton2Down = diverging;
  controls.Edit1 = F;
  controls.Edit3 = std::to_string(decimals);
  controls.TrackBar1 = position;
  const Solution solution = Solve(controls, ',');
  return solution.solved ? solution.solved->scene : TScene{};
}

using ComposeFormulaTest = LocalePinned;

TEST_F(ComposeFormulaTest, ScenesAndTheirSpecialCases) {
  const std::string lens = "[1/F] = [1/a1] + [1/a2]";
  const std::string convention = SignConvention(Notation::A1A2);
  struct Case {
    const char* name;
    TScene scene;
    bool segment;
    char separator;
    std::vector<std::string> rows;
    std::vector<std::string> notes;
  };
  // With Digits = 0, a2 = 7,5 must still be written 7,5 and not rounded to 8.
  TScene digits0 = Scene('+', 15, 7.5, 15, 7.5);
  digits0.Digits = 0;
  TScene digits0at2F = Scene('+', 10, 10, 15, 15);
  digits0at2F.Digits = 0;
  // a2 = F·a1/(a1 − F) = 12/−2,6 ≈ −4,615, stored as its magnitude and written −4,62.
  TScene digits0inside = Scene('+', 2.4, 2.4 * 5 / 2.6, 16.8, 16.8 * 5 / 2.6);
  digits0inside.Digits = 0;
  // F = 0,1 and a1 = 0,002 give a2 = 0,0002/−0,098 ≈ −0,0020408. h2 = 15·0,1/0,098 ≈ 15,306 is
  // written 15,3.
  TScene smallF = Scene('+', 0.002, 0.1 / 49, 15, 15 * 0.1 / 0.098);
  smallF.F = 0.1;
  smallF.Digits = 0;
  TScene zeroF = Scene('+', 0, 0);
  zeroF.F = 0;
  // As the construction leaves a mirrored scene: a1 = 3F < 0.
  TScene negativeF = Scene('+', -15, 7.5, 15, 7.5);
  negativeF.F = -5;
  // Special cases in the table: A2 = 0 with A1 = F is the front focus, where the letter a2 stays
  // and a focus row follows. A1 = 0 gives only the letters row. F of 0 or below gives
  // kFocalLengthWithoutSign. The sign convention note is last in every case.
  const Case cases[] = {
      {"converging, beyond 2F (the start)",
       Scene('+', 15, 7.5, 15, 7.5),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/15,00] + [1/7,50]", " ‖ 0,2000 = 0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [7,50/15,00] = [7,50/15,00] = 0,5000"},
       {convention}},
      {"at 2F: Г = 1",
       Scene('+', 10, 10, 15, 15),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/10,00] + [1/10,00]", " ‖ 0,2000 = 0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [15,00/15,00] = [10,00/10,00] = 1,0000"},
       {convention}},
      {"inside F: a virtual image, a2 < 0",
       Scene('+', 2.5, 5, 15, 30),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/2,50] + [1/−5,00]", " ‖ 0,2000 = 0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [30,00/15,00] = [5,00/2,50] = 2,0000"},
       {convention}},
      {"diverging: F < 0 and a2 < 0",
       Scene('-', 15, 3.75, 15, 3.75),
       true,
       ',',
       {lens + " ‖ [1/−5,00] = [1/15,00] + [1/−3,75]", " ‖ −0,2000 = −0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [3,75/15,00] = [3,75/15,00] = 0,2500"},
       {convention}},
      {"diverging with the object at F: an image like any other",
       Scene('-', 5, 2.5, 15, 7.5),
       true,
       ',',
       {lens + " ‖ [1/−5,00] = [1/5,00] + [1/−2,50]", " ‖ −0,2000 = −0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [7,50/15,00] = [2,50/5,00] = 0,5000"},
       {convention}},
      {"at F: a2 → ∞",
       Scene('+', 5, 0, 15, 0),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/5,00] + [1/a2]", " ‖ [1/a2] = 0,2000 − 0,2000 = 0,0000"},
       {"a2 → ∞: лучи после линзы параллельны, изображения нет", convention}},
      {"segment at the lens",
       Scene('+', 0, 0, 15, 15),
       true,
       ',',
       {lens + " ‖ "},
       {"a1 = 0, a2 = 0: изображение совпадает с предметом, Г = 1",
        "1/a1 и 1/a2 не определены — формула неприменима", convention}},
      {"point at the lens, diverging",
       Scene('-', 0, 0, 15),
       false,
       ',',
       {lens + " ‖ "},
       {"a1 = 0, a2 = 0: изображение совпадает с точкой A",
        "1/a1 и 1/a2 не определены — формула неприменима", convention}},
      {"point: Г by the distances only",
       Scene('+', 15, 7.5, 15),
       false,
       ',',
       {lens + " ‖ [1/5,00] = [1/15,00] + [1/7,50]", " ‖ 0,2000 = 0,2000",
        "Г = [|a2|/a1] ‖ [7,50/15,00] = 0,5000"},
       {convention}},
      {"segment of A'B' only: h4/h3",
       Scene('+', 15, 7.5, 0, 0, 10, 5),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/15,00] + [1/7,50]", " ‖ 0,2000 = 0,2000",
        "Г = [h4/h3] = [|a2|/a1] ‖ [5,00/10,00] = [7,50/15,00] = 0,5000"},
       {convention}},
      {"no rays (h1 = h3 = 0): no a2",
       Scene('+', 15, 0),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/15,00] + [1/a2]"},
       {"Высота предмета h1 = h3 = 0 — изображение не построено", convention}},
      {"no decimals: a2 = 7,5 exactly, not 8, a point for the separator",
       digits0,
       true,
       '.',
       {lens + " ‖ [1/5] = [1/15] + [1/7.5]", " ‖ 0.20 = 0.20",
        "Г = [h2/h1] = [|a2|/a1] ‖ [7.5/15] = [7.5/15] = 0.50"},
       {convention}},
      {"no decimals at 2F: exact with the panel's digits, as they were",
       digits0at2F,
       true,
       ',',
       {lens + " ‖ [1/5] = [1/10] + [1/10]", " ‖ 0,20 = 0,20",
        "Г = [h2/h1] = [|a2|/a1] ‖ [15/15] = [10/10] = 1,00"},
       {convention}},
      {"diverging at 2F: a2 = −3,333, so that 1/10 − 1/3,333 gives −0,2000",
       Scene('-', 10, 10.0 / 3, 15, 5),
       true,
       ',',
       {lens + " ‖ [1/−5,00] = [1/10,00] + [1/−3,333]", " ‖ −0,2000 = −0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [5,00/15,00] = [3,333/10,00] = 0,3333"},
       {convention}},
      {"a1 = 2,4F: the lens rows check with the panel's digits and keep them; Г is worked "
       "out from them and the heights only come near it",
       Scene('+', 12, 60.0 / 7, 15, 75.0 / 7),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/12,00] + [1/8,57]", " ‖ 0,2000 = 0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [10,71/15,00] ≈ [8,57/12,00] = 0,7142"},
       {convention}},
      {"a1 = F/50: a2 to the digits that give 0,2000 again, never 1/−0,10",
       Scene('+', 0.1, 5.0 / 49, 15, 750.0 / 49),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/0,10] + [1/−0,102041]", " ‖ 0,2000 = 0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [15,306/15,00] = [0,102041/0,10] = 1,0204"},
       {convention}},
      {"F = 0,1 with no decimals: no 0 under a bar",
       smallF,
       true,
       ',',
       {lens + " ‖ [1/0,1] = [1/0,002] + [1/−0,0020408]", " ‖ 10,00 = 10,00",
        "Г = [h2/h1] = [|a2|/a1] ‖ [15,3/15] = [0,0020408/0,002] = 1,02"},
       {convention}},
      // With the rows above, every classic position of both lenses at F = 5
      // and two decimals, written as the panel writes them but where a row
      // needs more.
      {"converging, between F and 2F",
       Solved("5", 2, 75),
       true,
       ',',
       {lens + " ‖ [1/5,00] = [1/7,50] + [1/15,00]", " ‖ 0,2000 = 0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [30,00/15,00] = [15,00/7,50] = 2,0000"},
       {convention}},
      {"diverging, between F and 2F",
       Solved("5", 2, 75, true),
       true,
       ',',
       {lens + " ‖ [1/−5,00] = [1/7,50] + [1/−3,00]", " ‖ −0,2000 = −0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [6,00/15,00] = [3,00/7,50] = 0,4000"},
       {convention}},
      {"diverging, inside F",
       Solved("5", 2, 25, true),
       true,
       ',',
       {lens + " ‖ [1/−5,00] = [1/2,50] + [1/−1,6667]", " ‖ −0,2000 = −0,2000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [10,00/15,00] = [1,6667/2,50] = 0,6667"},
       {convention}},
      {"F = 0,1, one decimal, a1 = 1,74F: three significant digits, not 0,2/0,2 = 1,000",
       Solved("0,1", 1, 87),
       true,
       ',',
       {lens + " ‖ [1/0,1] = [1/0,174] + [1/0,23514]", " ‖ 10,000 = 10,000",
        "Г = [h2/h1] = [|a2|/a1] ‖ [20,27/15,0] = [0,23514/0,174] = 1,351"},
       {convention}},
      {"no decimals, heights that cannot come to Г: three significant digits, not 32/17",
       digits0inside,
       true,
       ',',
       {lens + " ‖ [1/5] = [1/2,4] + [1/−4,62]", " ‖ 0,20 = 0,20",
        "Г = [h2/h1] = [|a2|/a1] ‖ [32,3/16,8] ≈ [4,62/2,4] = 1,93"},
       {convention}},
      {"F typed as 0", zeroF, true, ',', {lens + " ‖ "}, {kFocalLengthWithoutSign, convention}},
      {"F typed as −5: drawn mirrored, the formula does not build on it",
       negativeF,
       true,
       ',',
       {lens + " ‖ "},
       {kFocalLengthWithoutSign, convention}},
  };
  // The first row's "=" needs a2 written to enough digits that 1/a1 + 1/a2 rounds back to 1/F. At
  // 2F diverging, 3,33 would give 0,1 − 0,3003 = −0,2003, so −3,333 is written. In the 2,4F row
  // the heights give 10,71/15,00 = 0,7140 against Г = 8,57/12,00 = 0,71417 → 0,7142, so that row
  // says "≈".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FormulaContent f = ComposeFormula(c.scene, c.segment, c.separator);
    EXPECT_EQ(Written(f), c.rows);
    EXPECT_EQ(f.notes, c.notes);
  }
}

// d, f as the 11th-grade textbooks write them: the same numbers and signs
// under other letters, H/h for either half of the segment.
TEST_F(ComposeFormulaTest, InTheTextbooksLettersDAndF) {
  // Same scenes in the DF notation. The letters change, the sign convention note names f, and the
  // numbers must match those of A1A2.
  const std::string lens = "[1/F] = [1/d] + [1/f]";
  const std::string convention = "f < 0 — изображение мнимое; F < 0 — линза рассеивающая";
  EXPECT_EQ(SignConvention(Notation::DF), convention);
  struct Case {
    const char* name;
    TScene scene;
    bool segment;
    std::vector<std::string> rows;
    std::vector<std::string> notes;
  };
  TScene zeroF = Scene('+', 0, 0);
  zeroF.F = 0;
  const Case cases[] = {
      {"converging, beyond 2F",
       Scene('+', 15, 7.5, 15, 7.5),
       true,
       {lens + " ‖ [1/5,00] = [1/15,00] + [1/7,50]", " ‖ 0,2000 = 0,2000",
        "Г = [H/h] = [|f|/d] ‖ [7,50/15,00] = [7,50/15,00] = 0,5000"},
       {convention}},
      {"A'B' only: still H/h",
       Scene('+', 15, 7.5, 0, 0, 10, 5),
       true,
       {lens + " ‖ [1/5,00] = [1/15,00] + [1/7,50]", " ‖ 0,2000 = 0,2000",
        "Г = [H/h] = [|f|/d] ‖ [5,00/10,00] = [7,50/15,00] = 0,5000"},
       {convention}},
      {"diverging, a point: f < 0, F < 0",
       Scene('-', 15, 3.75, 15),
       false,
       {lens + " ‖ [1/−5,00] = [1/15,00] + [1/−3,75]", " ‖ −0,2000 = −0,2000",
        "Г = [|f|/d] ‖ [3,75/15,00] = 0,2500"},
       {convention}},
      {"at F: f → ∞",
       Scene('+', 5, 0, 15, 0),
       true,
       {lens + " ‖ [1/5,00] = [1/5,00] + [1/f]", " ‖ [1/f] = 0,2000 − 0,2000 = 0,0000"},
       {"f → ∞: лучи после линзы параллельны, изображения нет", convention}},
      {"at the lens",
       Scene('+', 0, 0, 15, 15),
       true,
       {lens + " ‖ "},
       {"d = 0, f = 0: изображение совпадает с предметом, Г = 1",
        "1/d и 1/f не определены — формула неприменима", convention}},
      {"F typed as 0", zeroF, true, {lens + " ‖ "}, {kFocalLengthWithoutSign, convention}},
      {"no height: h, as the notation names it",
       Scene('+', 15, 0),
       true,
       {lens + " ‖ [1/5,00] = [1/15,00] + [1/f]"},
       {"Высота предмета h = 0 — изображение не построено", convention}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FormulaContent f = ComposeFormula(c.scene, c.segment, ',', Notation::DF);
    EXPECT_EQ(Written(f), c.rows);
    EXPECT_EQ(f.notes, c.notes);
    // The numbers are those of the panel's letters.
    const FormulaContent a = ComposeFormula(c.scene, c.segment, ',', Notation::A1A2);
    ASSERT_EQ(a.rows.size(), f.rows.size());
    for (size_t i = 0; i < f.rows.size(); ++i) {
      std::string numbers = Written(f.rows[i].numbers);
      // The "/f]" or "/a2]" forms only occur where the letter stands instead of a number, as at F.
      // All of them are swapped so the rows compare.
      for (size_t at; (at = numbers.find("/f]")) != std::string::npos;)
        numbers.replace(at, 3, "/a2]");
      EXPECT_EQ(numbers, Written(a.rows[i].numbers));
    }
  }
}

// Exact decimal arithmetic of the test's own, to check the rows as a student
// would: a number as written is m / 10^p, kept in 128-bit integers. An
// overflow fails the test rather than let a row pass unchecked.
__extension__ typedef __int128 Wide;

// An overflow is reported and 0 is returned, so the caller's arithmetic goes on without undefined
// behaviour while the test still fails.
Wide Checked(bool overflow, Wide result) {
  if (overflow) ADD_FAILURE() << "beyond 128 bits";
  return overflow ? 0 : result;
}
Wide Mul(Wide a, Wide b) {
  Wide r = 0;
  const bool overflow = __builtin_mul_overflow(a, b, &r);
  return Checked(overflow, r);
}
Wide Add(Wide a, Wide b) {
  Wide r = 0;
  const bool overflow = __builtin_add_overflow(a, b, &r);
  return Checked(overflow, r);
}
// Built with Mul, so many places also go through the overflow check.
Wide PowerOfTen(int p) {
  Wide r = 1;
  for (int i = 0; i < p; ++i) r = Mul(r, 10);
  return r;
}
// Works on magnitudes, e.g. Gcd(−6, 4): (6, 4) → (4, 2) → (2, 0) → 2. Both zero gives 1, so
// Reduced never divides by zero.
Wide Gcd(Wide a, Wide b) {
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  while (b != 0) a = std::exchange(b, a % b);
  return a == 0 ? 1 : a;
}

// A number as written: m / 10^places.
struct WrittenNumber {
  Wide m = 0;
  int places = 0;
  bool operator==(const WrittenNumber&) const = default;
};

// "−0,102041" (a typeset minus, the comma) as written; none for letters.
std::optional<WrittenNumber> Parse(std::string text) {
  // The minus is the typeset multibyte sign, so an ASCII '-' makes the parse fail. Only the first
  // comma counts as the decimal point. "−0,102041" gives m = −102041 with 6 places. "7,50" keeps
  // its trailing zero as m = 750 with 2 places, so 0,20 and 0,2000 are different WrittenNumbers.
  bool negative = false;
  if (text.rfind("−", 0) == 0) {
    negative = true;
    text.erase(0, std::string("−").size());
  }
  WrittenNumber w;
  bool point = false, digits = false;
  for (const char ch : text) {
    if (ch == ',' && !point) {
      point = true;
    } else if (ch >= '0' && ch <= '9') {
      w.m = Add(Mul(w.m, 10), ch - '0');
      digits = true;
      if (point) ++w.places;
    } else {
      return std::nullopt;
    }
  }
  // An empty text or a lone comma is no number. Letters such as "a2" fail earlier, at their first
  // character.
  if (!digits) return std::nullopt;
  if (negative) w.m = -w.m;
  return w;
}

struct Ratio {
  Wide num, den;  // den ≠ 0
};
Ratio Reduced(Wide num, Wide den) {
  const Wide g = Gcd(num, den);
  // The sign is moved to the numerator so den stays positive, which RoundsTo's cross-multiplied
  // bounds need. Reduced(3, −6): g = 3, so the result is {−1, 2}.
  return den < 0 ? Ratio{-num / g, -den / g} : Ratio{num / g, den / g};
}
Ratio Of(const WrittenNumber& w) {
  return Reduced(w.m, PowerOfTen(w.places));
}
Ratio operator+(Ratio a, Ratio b) {
  return Reduced(Add(Mul(a.num, b.den), Mul(b.num, a.den)), Mul(a.den, b.den));
}
Ratio operator-(Ratio a, Ratio b) {
  return a + Ratio{-b.num, b.den};
}
Ratio operator*(Ratio a, Ratio b) {
  return Reduced(Mul(a.num, b.num), Mul(a.den, b.den));
}
Ratio operator/(Ratio a, Ratio b) {
  return Reduced(Mul(a.num, b.den), Mul(a.den, b.num));
}
Ratio Abs(Ratio a) {
  // After Reduced only the numerator can be negative.
  return {a.num < 0 ? -a.num : a.num, a.den};
}

// Whether r rounded to w's places, a half away from zero, is w.
bool RoundsTo(Ratio r, const WrittenNumber& w) {
  // For m > 0, r rounds to m/10^p when (m − ½)/10^p ≤ r < (m + ½)/10^p. Both sides are multiplied
  // by 2·10^p·den, which is positive. A negative m moves the inclusive end so halves go away from
  // zero, and m = 0 excludes both ends. Example: r = 1/8 written 0,13: 200 ≤ 200 < 216, so it
  // holds.
  const Wide scaled = Mul(Mul(2, r.num), PowerOfTen(w.places));  // 2·r·10^p·den
  const Wide lo = Mul(2 * w.m - 1, r.den), hi = Mul(2 * w.m + 1, r.den);
  if (w.m > 0) return lo <= scaled && scaled < hi;
  if (w.m < 0) return lo < scaled && scaled <= hi;
  return lo < scaled && scaled < hi;
}

std::string SignFor(bool checks) {
  // A row's sign is right only when it is "=" exactly where the written numbers check.
  return checks ? "=" : "≈";
}

// The rows of a formula worked out by hand from the numbers they write:
// what a student would find wrong, or "" when each "=" checks and each "≈"
// stands where a "=" would not.
std::string CheckedByHand(const FormulaContent& f) {
  // The first row's numbers are [1/F] = [1/a1] + [1/a2]: fractions at 0, 2 and 4, signs at 1 and
  // 3. An empty row means only letters were written, as at the lens or with F of 0 or less.
  const std::vector<FormulaPiece>& lens = f.rows.at(0).numbers;
  if (lens.empty()) return "";  // the formula in letters only
  if (lens.size() != 5) return "first row: " + Written(lens);
  const auto F = Parse(lens[0].denominator), a1 = Parse(lens[2].denominator);
  if (!F || !a1) return "F or a1 not a number: " + Written(lens);
  if (F->m == 0 || a1->m == 0) return "0 under a bar: " + Written(lens);
  const auto a2 = Parse(lens[4].denominator);
  // a2 not a number means its letter stands. With a single row, the no-height case, the only claim
  // is the letters' "=".
  if (!a2) {
    // In the front focus: 1/a2 = 1/F − 1/a1, worked out.
    if (f.rows.size() == 1) return lens[1].text == "=" ? "" : "no image, no claim";
    const std::vector<FormulaPiece>& r = f.rows.at(1).numbers;
    if (r.size() != 7) return "focus row: " + Written(r);
    const auto x = Parse(r[2].text), z = Parse(r[4].text), rest = Parse(r[6].text);
    if (!x || !z || !rest) return "focus row: " + Written(r);
    // x and z must be 1/F and 1/a1 rounded as written. The rest must be x − z of the written
    // numbers, e.g. 0,2000 − 0,2000 = 0,0000.
    if (!RoundsTo(Ratio{1, 1} / Of(*F), *x) || !RoundsTo(Ratio{1, 1} / Of(*a1), *z))
      return "focus row rounds wrong: " + Written(r);
    if (!RoundsTo(Of(*x) - Of(*z), *rest) || r[1].text != "=" || r[5].text != "=")
      return "focus row does not subtract: " + Written(r);
    return "";
  }
  if (a2->m == 0) return "0 under a bar: " + Written(lens);
  // The first row: a2 = F·a1 / (a1 − F) from the numbers written.
  const Ratio apart = Of(*a1) - Of(*F);
  // The written F and a1 decide the sign: F = 5, a1 = 12 gives 60/7 = 8,5714…, which rounds to the
  // written 8,57, so "=". a1 = F leaves apart = 0 and can only give "≈".
  const bool lensChecks = apart.num != 0 && RoundsTo(Of(*F) * Of(*a1) / apart, *a2);
  if (lens[1].text != SignFor(lensChecks)) return "first row's sign: " + Written(lens);
  // The second: 1/F and 1/a1 + 1/a2 worked out and rounded as written.
  const std::vector<FormulaPiece>& sums = f.rows.at(1).numbers;
  if (sums.size() != 3) return "second row: " + Written(sums);
  const auto x = Parse(sums[0].text), y = Parse(sums[2].text);
  if (!x || !y) return "second row: " + Written(sums);
  // Each side is rounded to its own written places, e.g. 1/12 + 1/8,57 ≈ 0,20002 → 0,2000. The
  // sign is "=" only when both sides are written identically, places included.
  if (!RoundsTo(Ratio{1, 1} / Of(*F), *x)) return "1/F rounds wrong: " + Written(sums);
  if (!RoundsTo(Ratio{1, 1} / Of(*a1) + Ratio{1, 1} / Of(*a2), *y))
    return "1/a1 + 1/a2 rounds wrong: " + Written(sums);
  if (sums[1].text != SignFor(*x == *y)) return "second row's sign: " + Written(sums);
  // Г: from the distances written above, and the heights to it.
  const std::vector<FormulaPiece>& g = f.rows.at(2).numbers;
  if (g.size() != 5) return "Г row: " + Written(g);
  // Г uses |a2|, so the minus is dropped before comparing texts. The Г row must repeat the
  // distances exactly as written above.
  const std::string a2Magnitude = lens[4].denominator.rfind("−", 0) == 0
                                      ? lens[4].denominator.substr(std::string("−").size())
                                      : lens[4].denominator;
  if (g[2].numerator != a2Magnitude || g[2].denominator != lens[2].denominator)
    return "Г row's distances are not those above: " + Written(g);
  const auto gamma = Parse(g[4].text), H = Parse(g[0].numerator), h = Parse(g[0].denominator);
  if (!gamma || !H || !h) return "Г row: " + Written(g);
  if (h->m == 0) return "0 under a bar: " + Written(g);
  // Г must be |a2|/a1 rounded to its places. The written heights only decide whether the first
  // sign is "=" or "≈".
  if (g[3].text != "=" || !RoundsTo(Abs(Of(*a2)) / Of(*a1), *gamma))
    return "Г rounds wrong: " + Written(g);
  if (g[1].text != SignFor(RoundsTo(Of(*H) / Of(*h), *gamma))) return "Г row's sign: " + Written(g);
  return "";
}

TEST_F(ComposeFormulaTest, EveryRowChecksByHandOrSaysApproximately) {
  // Every distance, both lenses, a small, the usual and a fractional F, 0 to
  // 5 decimals; heights vary with the distance, AB of no height among them
  // (then A'B' gives Г).
  int reported = 0;
  // Covers 3 F values, 2 lenses, 6 decimal settings and every slider position. Only the first ten
  // problems are printed in full, and the final EXPECT counts all of them.
  for (const char* F : {"0,1", "5", "17,5"})
    for (const bool diverging : {false, true})
      for (int digits = 0; digits <= 5; ++digits)
        for (int position = 0; position <= kDistanceMax; ++position) {
          SceneControls controls;
          controls.Edit1 = F;
          controls.Edit3 = std::to_string(digits);
          controls.TrackBar1 = position;
          // Height position·7 mod (kHeightMax + 1) varies with the distance and is 0 whenever
          // position·7 is a multiple of kHeightMax + 1.
          controls.TrackBar2 = position * 7 % (kHeightMax + 1);
          controls.TrackBar3 = 70;
          controls.SpeedButton2Down = diverging;
          const Solution solution = Solve(controls, ',');
          ASSERT_TRUE(solution.solved);
          const TScene& scene = solution.solved->scene;
          const FormulaContent f = ComposeFormula(scene, true, ',');
          const std::string problem = CheckedByHand(f);
          // The overlay still fits the design-size area.
          const FormulaLayout l = LayOutFormula(
              f, kAreaWidth, kAreaHeight, PanelBoxes(ComposeInfo(scene, true, ','), kAreaWidth));
          // A negative left edge means the laid-out formula runs off the design-size area.
          if ((!problem.empty() || l.box.left < 0) && ++reported <= 10)
            ADD_FAILURE() << "F = " << F << (diverging ? ", diverging" : ", converging")
                          << ", decimals " << digits << ", position " << position << ": " << problem
                          << " (left " << l.box.left << ")";
        }
  EXPECT_EQ(reported, 0);
}

// A length of the formula and the panel's: the same number to the panel's
// digits (the formula's may have more).
void ExpectSameToThePanelsDigits(const std::string& formula, const std::string& panel) {
  const auto f = Parse(formula), p = Parse(panel);
  ASSERT_TRUE(f && p) << formula << " / " << panel;
  // |f − p| ≤ half a unit of each one's last place.
  const Ratio d = Abs(Of(*f) - Of(*p));
  const Ratio slack =
      Ratio{1, Mul(2, PowerOfTen(p->places))} + Ratio{1, Mul(2, PowerOfTen(f->places))};
  EXPECT_TRUE(Mul(d.num, slack.den) <= Mul(slack.num, d.den)) << formula << " / " << panel;
  // The formula may add digits but never drop the panel's.
  EXPECT_GE(f->places, p->places) << formula << " / " << panel;
}

// The panel's value of `name` ("a1" …) as the redraw wrote it, or "".
std::string PanelValue(const RecordingCanvas& c, const std::string& name) {
  // Panel values are drawn at x = 0 as "name = value". The first match wins, and "" means the
  // panel did not write it.
  const std::string prefix = name + " = ";
  for (const CanvasCall& call : c.Of(CanvasCall::kText))
    if (call.x1 == 0 && call.text.rfind(prefix, 0) == 0) return call.text.substr(prefix.size());
  return {};
}

// The redraw writes magnitudes, so a minus is added where F or a2 is negative. Position 0 is the
// object at the lens, and kPositionsPerFocalLength is the front focus, where the converging lens
// has no a2.
TEST_F(ComposeFormulaTest, AgreesWithThePanelAlongTheWholeDistanceSlider) {
  for (const bool diverging : {false, true}) {
    for (const bool point : {false, true}) {
      for (int position = 0; position <= kDistanceMax; ++position) {
        SCOPED_TRACE(testing::Message() << (diverging ? "diverging" : "converging")
                                        << (point ? ", point" : ", segment") << " at " << position);
        SceneControls controls;
        controls.TrackBar1 = position;
        controls.TrackBar3 = 70;  // both halves of the segment, both rays of the point
        controls.SpeedButton2Down = diverging;
        controls.SpeedButton3Down = !point;
        controls.SpeedButton4Down = point;
        TScene scene;
        RecordingCanvas canvas(kAreaWidth, kAreaHeight);
        ASSERT_EQ(SpeedButton1Click(controls, ',', scene, DefaultStyles, canvas).outcome,
                  RedrawOutcome::Drawn);
        const std::string F = PanelValue(canvas, "F"), a1 = PanelValue(canvas, "a1"),
                          a2 = PanelValue(canvas, "a2");
        const FormulaContent f = ComposeFormula(scene, !point, ',');
        const std::vector<FormulaPiece>& numbers = f.rows[0].numbers;
        if (position == 0) {  // at the lens: the statement, no numbers
          EXPECT_TRUE(numbers.empty());
          EXPECT_TRUE(a2.empty());
          continue;
        }
        ASSERT_EQ(numbers.size(), 5u);
        ExpectSameToThePanelsDigits(numbers[0].denominator, (diverging ? "−" : "") + F);
        ExpectSameToThePanelsDigits(numbers[2].denominator, a1);
        if (a2.empty()) {  // only in the front focus of the converging lens
          EXPECT_TRUE(!diverging && position == kPositionsPerFocalLength);
          EXPECT_EQ(numbers[4].denominator, "a2");
          continue;
        }
        // a2 is negative for every diverging position, and for a converging lens with the object
        // inside F.
        const bool virtualImage = diverging || position < kPositionsPerFocalLength;
        ExpectSameToThePanelsDigits(numbers[4].denominator, (virtualImage ? "−" : "") + a2);
        ASSERT_EQ(f.rows.size(), 3u);
        const std::vector<FormulaPiece>& g = f.rows[2].numbers;
        // For a point the Г row starts with |a2|/a1. For a segment the heights come first and the
        // distances are third.
        const FormulaPiece& distances = point ? g[0] : g[2];
        ExpectSameToThePanelsDigits(distances.numerator, a2);
        ExpectSameToThePanelsDigits(distances.denominator, a1);
        if (!point) {
          ExpectSameToThePanelsDigits(g[0].numerator, PanelValue(canvas, "h2"));
          ExpectSameToThePanelsDigits(g[0].denominator, PanelValue(canvas, "h1"));
        }
        // And the overlay drawn over the picture writes those numbers.
        RecordingCanvas overlay(kAreaWidth, kAreaHeight);
        // The overlay drawn over the picture must write the three denominators.
        RisFormula(overlay, scene, !point, ',');
        for (const std::string& value :
             {numbers[0].denominator, numbers[2].denominator, numbers[4].denominator})
          EXPECT_FALSE(overlay.Texts(value).empty()) << value;
      }
    }
  }
}

// The formula of the start scene, laid out on the design-size area.
FormulaLayout StartLayout(int width = kAreaWidth, int height = kAreaHeight) {
  // The start scene: a1 = 15, a2 = 7,5, heights 15 and 7,5. The panel's boxes are passed so the
  // layout can keep clear of them.
  const TScene s = Scene('+', 15, 7.5, 15, 7.5);
  return LayOutFormula(ComposeFormula(s, true, ','), width, height,
                       PanelBoxes(ComposeInfo(s, true, ','), width));
}

// && evaluates nth-- only for matching texts, so nth counts matches from 0.
const FormulaText* TextAt(const FormulaLayout& l, const std::string& text, size_t nth = 0) {
  for (const FormulaText& t : l.texts)
    if (t.text == text && nth-- == 0) return &t;
  return nullptr;
}

using LayOutFormulaTest = LocalePinned;

TEST_F(LayOutFormulaTest, FractionsAreStackedOverACentredBar) {
  const FormulaLayout l = StartLayout();
  // 1/F, 1/a1, 1/a2 in letters and numbers; h2/h1, |a2|/a1 in letters and numbers.
  ASSERT_EQ(l.bars.size(), 10u);
  for (const FormulaBar& bar : l.bars) {
    // The texts just above and just below the bar, over its middle.
    const FormulaText *over = nullptr, *under = nullptr;
    for (const FormulaText& t : l.texts) {
      const Pixel middle = t.x + FormulaTextWidth(t.text, t.pointSize) / 2;
      // Doubled values keep the centre test in integers and allow it to be off by one pixel.
      if (std::abs(2 * middle - (bar.left + bar.right)) > 2) continue;
      if (t.y + 15 == bar.y) over = &t;
      if (t.y == bar.y) under = &t;
    }
    ASSERT_TRUE(over && under) << bar.left << "," << bar.y;
    const int32_t longer = std::max(FormulaTextWidth(over->text, kFormulaPointSize),
                                    FormulaTextWidth(under->text, kFormulaPointSize));
    EXPECT_EQ(bar.right - bar.left + 1, longer + 4) << over->text << "/" << under->text;
  }
  // The "=" of the numbers stand in one column: 1/5,00 = …, 0,2000 = …, 7,50/15,00 = ….
  // (Of the seven "=", the 2nd, 3rd and 6th.)
  const FormulaText* first = TextAt(l, "=", 1);
  ASSERT_TRUE(first && TextAt(l, "=", 2) && TextAt(l, "=", 5));
  EXPECT_EQ(TextAt(l, "=", 2)->x, first->x);
  EXPECT_EQ(TextAt(l, "=", 5)->x, first->x);
  // "=" and "+" sit on the bar's height, not on the numerator's.
  EXPECT_EQ(TextAt(l, "=", 0)->y, l.bars[0].y - 8);
}

// The layout keeps its bottom 3 pixels above the area's bottom. In the corner its right edge is 6
// pixels from the area's right. At half size it moves left to clear the panel; at a third of the
// size there is no clear place and it stays in the corner.
TEST_F(LayOutFormulaTest, TakesTheLowerRightCornerOrTheNearestPlaceClearOfThePanel) {
  struct Case {
    const char* name;
    int width, height;
    bool inCorner, clear;
  };
  const Case cases[] = {
      {"design size at 100 %: the corner is clear", kAreaWidth, kAreaHeight, true, true},
      {"at 200 %: left of the right column", kAreaWidth / 2, kAreaHeight / 2, false, true},
      {"at 300 %: nowhere clear, the corner", kAreaWidth / 3, kAreaHeight / 3, true, false},
  };
  const TScene s = Scene('+', 15, 7.5, 15, 7.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FormulaBox> panel = PanelBoxes(ComposeInfo(s, true, ','), c.width);
    const FormulaLayout l = StartLayout(c.width, c.height);
    EXPECT_EQ(l.box.bottom, c.height - 3);
    EXPECT_EQ(l.box.right == c.width - 6, c.inCorner);
    EXPECT_EQ(std::none_of(panel.begin(), panel.end(),
                           [&](const FormulaBox& b) { return b.Meets(l.box); }),
              c.clear);
    // Every text must fit inside the box, whichever place was chosen.
    for (const FormulaText& t : l.texts) {
      EXPECT_GE(t.x, l.box.left) << t.text;
      EXPECT_LE(t.x + FormulaTextWidth(t.text, t.pointSize), l.box.right) << t.text;
    }
  }
}

TEST_F(LayOutFormulaTest, PanelBoxesStandWhereThePanelIsWritten) {
  for (const bool point : {false, true}) {
    SceneControls controls;
    controls.TrackBar3 = 70;
    controls.SpeedButton3Down = !point;
    controls.SpeedButton4Down = point;
    TScene scene;
    RecordingCanvas canvas(kAreaWidth, kAreaHeight);
    SpeedButton1Click(controls, ',', scene, DefaultStyles, canvas);
    const std::vector<FormulaBox> boxes = PanelBoxes(ComposeInfo(scene, !point, ','), kAreaWidth);
    size_t panelTexts = 0;
    // Each panel text needs a box at the same top-left, and the counts must match, so there are no
    // boxes without text.
    for (const CanvasCall& t : canvas.Of(CanvasCall::kText)) {
      // The panel: the values at the left edge and the right column; labels
      // of points stand elsewhere.
      if (t.x1 != 0 && t.x1 < kAreaWidth - 300) continue;
      if (t.text.empty()) continue;
      ++panelTexts;
      EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const FormulaBox& b) {
        return b.left == t.x1 && b.top == t.y1;
      })) << t.text;
    }
    EXPECT_EQ(panelTexts, boxes.size());
  }
}

TEST_F(LayOutFormulaTest, WidthsAreTheDrawingFontsRoundedUp) {
  // Every text the overlay writes, in the scenes of the table and along the
  // slider, against the font the canvases draw with.
  std::vector<std::pair<std::string, int>> texts;
  // (At 120 Г's row says "≈".)
  for (int position : {0, 25, 50, 75, 100, 120, 150, 333, 500})
    for (const bool diverging : {false, true})
      for (const bool point : {false, true})
        for (const Notation notation : {Notation::A1A2, Notation::DF}) {
          SceneControls controls;
          controls.TrackBar1 = position;
          controls.SpeedButton2Down = diverging;
          controls.SpeedButton3Down = !point;
          controls.SpeedButton4Down = point;
          TScene scene;
          RecordingCanvas canvas(kAreaWidth, kAreaHeight);
          SpeedButton1Click(controls, ',', scene, DefaultStyles, canvas);
          for (const FormulaText& t : LayOutFormula(ComposeFormula(scene, !point, ',', notation),
                                                    kAreaWidth, kAreaHeight, {})
                                          .texts)
            texts.push_back({t.text, t.pointSize});
        }
  texts.push_back(
      {"Высота предмета h1 = h3 = 0 — изображение не построено", kFormulaNotePointSize});
  texts.push_back({kFocalLengthWithoutSign, kFormulaNotePointSize});
  // The counted width must never be below Qt's advance, so nothing drawn overflows the box. It may
  // be larger only by 5 %, 0.3 per character and 2. A 100-pixel text of 10 characters may count up
  // to 110.
  for (const auto& [text, points] : texts) {
    const QFontMetricsF fm(DrawingFont(CanvasFont{0, false, points}));
    const double drawn = fm.horizontalAdvance(QString::fromStdString(text));
    const int32_t counted = FormulaTextWidth(text, points);
    EXPECT_GE(counted, drawn - 0.01) << text;
    // The drawing font closes the letters up a little, and hinting narrows
    // some digits at small sizes; the count does neither, but is not far off.
    EXPECT_LE(counted, drawn * 1.05 + 0.3 * QString::fromStdString(text).size() + 2) << text;
  }
}

TEST_F(LayOutFormulaTest, DrawnInBlackLeavingTheCanvasAsItWas) {
  RecordingCanvas c(kAreaWidth, kAreaHeight);
  // Canvas state is set to unusual values first, so the test can show that DrawFormula puts it
  // back.
  c.pen = CanvasPen{0x00FF00, 3, PenStyle::psDot};
  c.fill = CanvasFill{0x123456, true};
  c.font = CanvasFont{0x0000FF, true, 12};
  const FormulaLayout l = StartLayout();
  DrawFormula(c, l);
  const std::vector<CanvasCall> texts = c.Of(CanvasCall::kText);
  ASSERT_EQ(texts.size(), l.texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, l.texts[i].text);
    EXPECT_EQ(texts[i].font, (CanvasFont{0, false, l.texts[i].pointSize}));
    // On white: a ray behind a text does not strike it through.
    EXPECT_EQ(texts[i].fill, (CanvasFill{0xFFFFFF, true}));
  }
  // The bars come last, so that no text's white covers one.
  ASSERT_EQ(c.Of(CanvasCall::kLine).size(), l.bars.size());
  for (size_t i = 0; i < l.bars.size(); ++i) {
    // The lines must follow all texts: the first texts.size() calls are the texts, then one line
    // per bar, each a 1-pixel solid black horizontal line.
    const CanvasCall& line = c.calls[texts.size() + i];
    ASSERT_EQ(line.kind, CanvasCall::kLine);
    EXPECT_EQ(line.pen, (CanvasPen{0, 1, PenStyle::psSolid}));
    EXPECT_EQ(std::vector<Pixel>({line.x1, line.x2, line.y1, line.y2}),
              std::vector<Pixel>({l.bars[i].left, l.bars[i].right, l.bars[i].y, l.bars[i].y}));
  }
  EXPECT_EQ(c.pen, (CanvasPen{0x00FF00, 3, PenStyle::psDot}));
  EXPECT_EQ(c.fill, (CanvasFill{0x123456, true}));
  EXPECT_EQ(c.font, (CanvasFont{0x0000FF, true, 12}));
}

}  // namespace
}  // namespace foko
