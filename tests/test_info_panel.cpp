/*
 * Tests the information panel of the lens scene. FormatValue turns a number into text with a
 * chosen count of decimals and separator. ComposeInfo builds a left column of values and a right
 * column of lines that classify the object and its image from a TScene, RisInfo draws both columns
 * on a canvas, and SceneTitle names the scene. Tests that compose text pin the C locale first
 * through LocalePinned, so results do not vary with the locale the tests start in. PanelScene,
 * ConvergingClasses and ExpectRows let each class of object position be checked against the same
 * eight class-dependent lines of the right column.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "scene/construction.h"
#include "scene/info_panel.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

class LocalePinned : public ::testing::Test {
 protected:
  // Runs before each test of both aliased fixtures, so every test formats numbers with a
  // point-based locale, whatever the process had before.
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

using FormatValueTest = LocalePinned;

// Digits outside 0..18 (here -1 and 19) fall back to 2 decimals. Exact halves round away from zero
// (2.5 gives 3, -0.125 gives -0,13), while values whose binary form lies just below the half, like
// 2.675, round down.
TEST_F(FormatValueTest, Table) {
  struct Case {
    const char* name;
    double v;
    // Count of decimals asked for; it is passed on unchanged, so out-of-range values test the
    // fallback.
    int32_t digits;
    // Written in place of the decimal point; with 0 decimals no separator appears at all.
    char sep;
    const char* expected;
  };
  const Case cases[] = {
      {"two decimals, comma", 7.5, 2, ',', "7,50"},
      {"0 decimals: no separator", 5, 0, ',', "5"},
      {"0 decimals round", 7.5, 0, ',', "8"},
      {"-1 means 2 decimals", 3.75, -1, ',', "3,75"},
      {"19 means 2 decimals", 3.75, 19, ',', "3,75"},
      {"18 decimals within the significant digits", 0.1, 18, '.', "0.100000000000000006"},
      {"18 decimals beyond the significant digits are zeros", 12345.678, 18, ',',
       "12345,677999999999900000"},
      {"rounded at the asked place", 2.675, 2, '.', "2.67"},  // 2.67499999… in binary
      // Exact halves go up, as rounded by hand.
      {"half up at two places (a2 at 9F)", 5.625, 2, ',', "5,63"},
      {"half up at 0 places, odd", 14.5, 0, ',', "15"},
      {"half up at 0 places, even", 2.5, 0, ',', "3"},
      {"half up to one", 0.5, 0, ',', "1"},
      {"just under half stays down", 9.995, 2, ',', "9,99"},  // 9.99499999… in binary
      {"carry into a new digit", 99.875, 2, ',', "99,88"},
      {"carry through nines", 9.96875, 1, ',', "10,0"},
      {"negative half away from zero", -0.125, 2, ',', "-0,13"},
      {"below half a place", 0.004, 2, ',', "0,00"},
      {"no thousands separator", 1234567.3, 1, ',', "1234567,3"},
      {"zero with 18 decimals", 0, 18, ',', "0,000000000000000000"},
      {"negative", -3.125, 3, ',', "-3,125"},
      // The nearest double is 123456789012345685803008.
      {"integer part beyond 18 digits", 123456789012345678901234.0, 1, ',',
       "123456789012345686000000,0"},
      {"power of ten beyond 18 digits", 1e20, 2, '.', "100000000000000000000.00"},
  };
  // Each failure names its row, since one loop checks every case.
  for (const Case& tc : cases)
    EXPECT_EQ(FormatValue(tc.v, tc.digits, tc.sep), tc.expected) << tc.name;
}

using ComposeInfoTest = LocalePinned;

// F = 5 makes F and 2F = 10 the class boundaries used by every ComposeInfo test below. A1 shows as
// a1 and A2 as a2. LensSign '+' gives the converging-lens line and '-' the diverging one. Heights
// keep their defaults unless a test sets them.
TScene PanelScene(char sign, double A1, double A2) {
  TScene s;
  s.F = 5;
  s.K = 10;
  s.Digits = 2;
  s.LensSign = sign;
  s.A1 = A1;
  s.A2 = A2;
  return s;
}

TEST_F(ComposeInfoTest, StartValuesWholePanel) {
  TScene s = PanelScene('+', 15, 7.5);
  s.H1 = 15;
  s.H2 = 7.5;
  const InfoPanel p = ComposeInfo(s, true, ',');
  // Asserted first, so the loop below never reads past the five expected entries.
  ASSERT_EQ(p.left.size(), 5u);
  const std::pair<int32_t, const char*> left[] = {{0, "F = 5,00"},
                                                  {16, "a1 = 15,00"},
                                                  {32, "a2 = 7,50"},
                                                  {48, "h1 = 15,00"},
                                                  {64, "h2 = 7,50"}};
  for (size_t i = 0; i < p.left.size(); ++i) {
    EXPECT_EQ(p.left[i].y, left[i].first);
    EXPECT_EQ(p.left[i].text, left[i].second);
  }
  const std::vector<InfoRightLine> right = {
      {100, 0, "Собирающая линза"},
      {130, 4, "Расположение предмета:"},
      {188, 4, "за двойным фокусным расстоянием"},
      {43, 0, "(a1 > 2F)"},
      {149, 4, "Расположение изображения:"},
      {188, 4, "между фокусом и двойным фокусом"},
      {129, 4, "по другую сторону линзы"},
      {61, 0, "(F < a2 < 2F)"},
      {73, 4, "Изображение:"},
      {86, 4, "действительное,"},
      {74, 4, "перевернутое,"},
      {70, 0, "уменьшенное"},
  };
  EXPECT_EQ(p.right, right);
}

// «Проверь себя» asks where the image is: the panel keeps only what is known
// before the construction, as the whole panel has it.
TEST_F(ComposeInfoTest, WithoutImageKeepsOnlyTheObjectAndTheLens) {
  // The last argument false asks for the panel without the image. For a segment the left column
  // keeps F, a1, h1 and h3; for a point it keeps only F and a1.
  for (const bool segment : {true, false}) {
    TScene s = PanelScene('+', 7.5, 15);
    s.H1 = 2;
    s.H2 = 4;
    s.H3 = 1;
    s.H4 = 2;
    const InfoPanel whole = ComposeInfo(s, segment, ',');
    const InfoPanel asked = ComposeInfo(s, segment, ',', false);
    std::vector<std::string> left;
    for (const InfoLeftLine& line : asked.left) left.push_back(line.text);
    if (segment)
      EXPECT_EQ(left,
                (std::vector<std::string>{"F = 5,00", "a1 = 7,50", "h1 = 2,00", "h3 = 1,00"}));
    else
      EXPECT_EQ(left, (std::vector<std::string>{"F = 5,00", "a1 = 7,50"}));
    // Lens kind, the object heading, the object position and its relation: here A1 = 7.5 lies
    // between F and 2F.
    ASSERT_EQ(asked.right.size(), 4u);
    EXPECT_EQ(asked.right,
              std::vector<InfoRightLine>(whole.right.begin(), whole.right.begin() + 4));
    EXPECT_EQ(asked.right[3].text, "(F < a1 < 2F)");
  }
}

// One expected right-column line: its offset from the right edge and its text; the spacing field
// is not checked here.
struct Piece {
  int32_t offset;
  const char* text;
};

// Lines 3, 4 (object), 6, 7, 8 (image) and 10, 11, 12 (character) of the
// right column.
constexpr size_t kRowLines[] = {2, 3, 5, 6, 7, 9, 10, 11};

// The i-th piece is compared with right line kRowLines[i], and failures number lines from 1 as the
// column reads. Twelve lines are required first, so every index in kRowLines is valid.
void ExpectRows(const InfoPanel& p, const std::vector<Piece>& expected) {
  ASSERT_EQ(p.right.size(), 12u);
  for (size_t i = 0; i < expected.size(); ++i) {
    const InfoRightLine& line = p.right[kRowLines[i]];
    EXPECT_EQ(line.text, expected[i].text) << "line " << kRowLines[i] + 1;
    EXPECT_EQ(line.offset, expected[i].offset) << "line " << kRowLines[i] + 1;
  }
}

struct ClassCase {
  const char* name;
  double A1, A2;  // with F = 5
  std::vector<Piece> rows;
};

// Built once on the first call and kept for the program's life, so both class tests share one
// table by reference.
const std::vector<ClassCase>& ConvergingClasses() {
  static const std::vector<ClassCase> cases = {
      {"beyond 2F",
       15,
       7.5,
       {{188, "за двойным фокусным расстоянием"},
        {43, "(a1 > 2F)"},
        {188, "между фокусом и двойным фокусом"},
        {129, "по другую сторону линзы"},
        {61, "(F < a2 < 2F)"},
        {86, "действительное,"},
        {74, "перевернутое,"},
        {70, "уменьшенное"}}},
      {"at 2F",
       10,
       10,
       {{94, "в двойном фокусе"},
        {43, "(a1 = 2F)"},
        {94, "в двойном фокусе"},
        {129, "по другую сторону линзы"},
        {43, "(a2 = 2F)"},
        {86, "действительное,"},
        {74, "перевернутое,"},
        {189, "по величине равно самому предмету"}}},
      {"between F and 2F",
       7.5,
       15,
       {{266, "между двойным фокусным расстоянием и фокусом"},
        {61, "(F < a1 < 2F)"},
        {188, "за двойным фокусным расстоянием"},
        {129, "по другую сторону линзы"},
        {43, "(a2 > 2F)"},
        {86, "действительное,"},
        {74, "перевернутое,"},
        {65, "увеличенное"}}},
      {"at F",
       5,
       0,
       {{47, "в фокусе"},
        {37, "(a1 = F)"},
        {61, "отсутствует"},
        {163, "(изображение в бесконечности)"},
        {16, "( - )"},
        {61, "отсутствует"},
        {0, ""},
        {0, ""}}},
      {"inside F",
       2.5,
       5,
       {{130, "между фокусом и линзой"},
        {37, "(a1 < F)"},
        {76, "за предметом,"},
        {198, "по ту же сторону линзы, что и предмет"},
        {37, "(a2 = F)"},
        {44, "мнимое,"},
        {42, "прямое,"},
        {65, "увеличенное"}}},
  };
  return cases;
}

// The converging lens always heads the column at offset 100. The "at F" case (A2 = 0) still fills
// twelve lines, its last two empty.
TEST_F(ComposeInfoTest, ConvergingLensByObjectClass) {
  for (const ClassCase& tc : ConvergingClasses()) {
    SCOPED_TRACE(tc.name);
    const InfoPanel p = ComposeInfo(PanelScene('+', tc.A1, tc.A2), true, ',');
    EXPECT_EQ(p.right[0], (InfoRightLine{100, 0, "Собирающая линза"}));
    ExpectRows(p, tc.rows);
  }
}

TEST_F(ComposeInfoTest, DivergingLensKeepsTheImageRowsForEveryClass) {
  for (const ClassCase& tc : ConvergingClasses()) {
    SCOPED_TRACE(tc.name);
    // A2 = A1·5/(A1+5) is the image distance of a diverging lens with F = 5. For example, A1 = 15
    // gives 75/20 = 3.75 and A1 = 5 gives 2.5, both below F. So the image rows are the same for
    // every class, while the object rows match the converging table.
    const InfoPanel p = ComposeInfo(PanelScene('-', tc.A1, tc.A1 * 5 / (tc.A1 + 5)), true, ',');
    EXPECT_EQ(p.right[0], (InfoRightLine{112, 0, "Рассеивающая линза"}));
    ExpectRows(p, {tc.rows[0],
                   tc.rows[1],
                   {145, "между предметом и линзой,"},
                   {198, "по ту же сторону линзы, что и предмет"},
                   {37, "(a2 < F)"},
                   {44, "мнимое,"},
                   {42, "прямое,"},
                   {70, "уменьшенное"}});
  }
}

TEST_F(ComposeInfoTest, VirtualImageRelationFollowsTheImageDistance) {
  struct Case {
    const char* name;
    double A2;
    InfoRightLine expected;
  };
  const Case cases[] = {
      {"a2 = 2F", 10, {43, 0, "(a2 = 2F)"}}, {"F < a2 < 2F", 7, {61, 0, "(F < a2 < 2F)"}},
      {"a2 = F", 5, {37, 0, "(a2 = F)"}},    {"a2 < F", 3, {37, 0, "(a2 < F)"}},
      {"a2 > 2F", 12, {43, 0, "(a2 > 2F)"}},
  };
  for (const Case& tc : cases)
    EXPECT_EQ(ComposeInfo(PanelScene('+', 2.5, tc.A2), true, ',').right[7], tc.expected) << tc.name;
}

TEST_F(ComposeInfoTest, NoToleranceAroundFAnd2F) {
  struct Case {
    const char* name;
    double A1;
    const char* relation;
  };
  const Case cases[] = {
      {"a hair beyond 2F", std::nextafter(10.0, 11.0), "(a1 > 2F)"},
      {"a hair inside 2F", std::nextafter(10.0, 0.0), "(F < a1 < 2F)"},
      {"a hair beyond F", std::nextafter(5.0, 6.0), "(F < a1 < 2F)"},
      {"a hair inside F", std::nextafter(5.0, 0.0), "(a1 < F)"},
  };
  for (const Case& tc : cases)
    EXPECT_EQ(ComposeInfo(PanelScene('+', tc.A1, 1), true, ',').right[3].text, tc.relation)
        << tc.name;
}

// A point object gives ten right lines, ending in one word for the image's character. The left
// column lists no heights, so every left line lies above row 48 even though all four heights are
// 3.
TEST_F(ComposeInfoTest, PointObjectShowsOneCharacterLineWithoutComma) {
  struct Case {
    const char* name;
    char sign;
    double A1, A2;
    InfoRightLine last;
  };
  const Case cases[] = {
      {"real image", '+', 15, 7.5, {83, 4, "действительное"}},
      {"virtual image, converging", '+', 2.5, 5, {41, 4, "мнимое"}},
      {"virtual image, diverging", '-', 15, 3.75, {41, 4, "мнимое"}},
      {"object in the focus: written whole", '+', 5, 0, {61, 4, "отсутствует"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TScene s = PanelScene(tc.sign, tc.A1, tc.A2);
    s.H1 = s.H2 = s.H3 = s.H4 = 3;
    const InfoPanel p = ComposeInfo(s, false, ',');
    ASSERT_EQ(p.right.size(), 10u);
    EXPECT_EQ(p.right.back(), tc.last);
    for (const InfoLeftLine& line : p.left) EXPECT_LT(line.y, 48) << line.text;  // no heights
  }
}

// Each value has a fixed row 16 apart: F 0, a1 16, a2 32, h1 48, h2 64, h3 80, h4 96. A value left
// out leaves its row blank, so the lines after it keep their rows: with H1 = 0, h3 and h4 still
// sit at 80 and 96.
TEST_F(ComposeInfoTest, LeftColumnLinesKeepTheirRows) {
  struct Case {
    const char* name;
    double A2, H1, H2, H3, H4;
    bool segment;
    std::vector<int32_t> rows;
  };
  const Case cases[] = {
      {"segment, every value", 7.5, 15, 7.5, 3, 1.5, true, {0, 16, 32, 48, 64, 80, 96}},
      {"no image: a2, h2, h4 left out", 0, 15, 0, 3, 0, true, {0, 16, 48, 80}},
      {"H3 = 0 leaves rows 80 and 96 blank", 7.5, 15, 7.5, 0, 0, true, {0, 16, 32, 48, 64}},
      {"H1 = 0", 7.5, 0, 0, 3, 1.5, true, {0, 16, 32, 80, 96}},
      {"point object: no heights", 7.5, 15, 7.5, 3, 1.5, false, {0, 16, 32}},
  };
  for (const Case& tc : cases) {
    TScene s = PanelScene('+', 15, tc.A2);
    s.H1 = tc.H1, s.H2 = tc.H2, s.H3 = tc.H3, s.H4 = tc.H4;
    std::vector<int32_t> rows;
    for (const InfoLeftLine& line : ComposeInfo(s, tc.segment, ',').left) rows.push_back(line.y);
    EXPECT_EQ(rows, tc.rows) << tc.name;
  }
}

// Digits applies to every left value: with 0 decimals 7.5 rounds up to 8, and -1 and 19 fall back
// to 2.
TEST_F(ComposeInfoTest, DigitsApplyToEveryValue) {
  struct Case {
    int32_t digits;
    const char* F;
    const char* a2;
  };
  const Case cases[] = {{0, "F = 5", "a2 = 8"},
                        {-1, "F = 5,00", "a2 = 7,50"},
                        {19, "F = 5,00", "a2 = 7,50"},
                        {18, "F = 5,000000000000000000", "a2 = 7,500000000000000000"}};
  for (const Case& tc : cases) {
    TScene s = PanelScene('+', 15, 7.5);
    s.Digits = tc.digits;
    const InfoPanel p = ComposeInfo(s, true, ',');
    EXPECT_EQ(p.left[0].text, tc.F) << tc.digits;
    EXPECT_EQ(p.left[2].text, tc.a2) << tc.digits;
  }
}

TEST_F(ComposeInfoTest, RisInfoWritesBothColumnsWithoutBackground) {
  // With A2 = 0 the panel still has twelve right lines, so the count of text calls below includes
  // the empty ones.
  TScene s = PanelScene('+', 5, 0);  // at F: lines 11 and 12 are empty but still advance
  RecordingCanvas canvas(920, 420);
  // Every text call must record a non-solid fill, so the panel draws no background box whatever
  // fill was set before.
  canvas.fill = {0x00BB00, true};  // as a dot leaves it
  const StyleSet styles = DefaultStyles;
  DrawContext ctx{canvas, s, styles, {}, ','};
  RisInfo(ctx, true);
  const auto texts = canvas.Of(CanvasCall::kText);
  const InfoPanel p = ComposeInfo(s, true, ',');
  // One text call per panel line, left column first; the loops below rely on this order.
  ASSERT_EQ(texts.size(), p.left.size() + p.right.size());
  for (size_t i = 0; i < p.left.size(); ++i) {
    EXPECT_EQ(texts[i].x1, 0);
    EXPECT_EQ(texts[i].y1, p.left[i].y);
  }
  const int32_t tops[] = {0, 16, 28, 40, 56, 68, 80, 92, 108, 120, 132, 144};
  for (size_t i = 0; i < p.right.size(); ++i) {
    const CanvasCall& t = texts[p.left.size() + i];
    // Right lines are right-aligned by their offset: the lens line at offset 100 starts at 920 −
    // 100 = 820.
    EXPECT_EQ(t.x1, 920 - p.right[i].offset) << t.text;
    EXPECT_EQ(t.y1, tops[i]) << t.text;
    EXPECT_EQ(t.text, p.right[i].text);
  }
  for (const CanvasCall& t : texts) EXPECT_FALSE(t.fill.solid) << t.text;
}

// The title names the class the panel shows, so that pictures of the classic
// positions get names of their own.
TEST(SceneTitle, Table) {
  // SceneTitle takes the lens kind, whether the object is a segment, A1 and F, and names the same
  // classes as the panel. A1 = 0 gives «у линзы», and a point object is called «светящаяся точка».
  struct Row {
    bool diverging, segment;
    double A1;
    const char* want;
  };
  const Row rows[] = {
      {false, true, 30, "собирающая линза, предмет за двойным фокусом"},
      {false, true, 10, "собирающая линза, предмет в двойном фокусе"},
      {false, true, 7.5, "собирающая линза, предмет между F и 2F"},
      {false, true, 5, "собирающая линза, предмет в фокусе"},
      {false, true, 2.5, "собирающая линза, предмет между фокусом и линзой"},
      {false, true, 0, "собирающая линза, предмет у линзы"},
      {true, true, 7.5, "рассеивающая линза, предмет между F и 2F"},
      {true, true, 0, "рассеивающая линза, предмет у линзы"},
      {false, false, 7.5, "собирающая линза, светящаяся точка между F и 2F"},
      {true, false, 2.5, "рассеивающая линза, светящаяся точка между фокусом и линзой"},
  };
  // F is passed as 5, so 10 and 5 are the 2F and F boundaries in the table.
  for (const Row& r : rows) EXPECT_EQ(SceneTitle(r.diverging, r.segment, r.A1, 5), r.want);
}

}  // namespace
}  // namespace foko
