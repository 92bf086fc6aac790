#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "lesson/formula.h"
#include "render/qt_style.h"
#include "scene/redraw.h"
#include "tests/support/recording_canvas.h"

namespace foko {
namespace {

// The drawing area at the window's design size.
constexpr int kAreaWidth = 873, kAreaHeight = 443;

class LocalePinned : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

// One row's pieces as text: a fraction as [numerator/denominator].
std::string Written(const std::vector<FormulaPiece>& pieces) {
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

using ComposeFormulaTest = LocalePinned;

TEST_F(ComposeFormulaTest, ScenesAndTheirSpecialCases) {
  const std::string lens = "[1/F] = [1/a1] + [1/a2]";
  const std::string convention = kSignConvention;
  struct Case {
    const char* name;
    TScene scene;
    bool segment;
    char separator;
    std::vector<std::string> rows;
    std::vector<std::string> notes;
  };
  TScene digits0 = Scene('+', 15, 7.5, 15, 7.5);
  digits0.Digits = 0;
  TScene zeroF = Scene('+', 0, 0);
  zeroF.F = 0;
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
       {"Изображение не построено: h1 = h3 = 0", convention}},
      {"no decimals, a point for the separator",
       digits0,
       true,
       '.',
       {lens + " ‖ [1/5] = [1/15] + [1/8]", " ‖ 0.20 = 0.20",
        "Г = [h2/h1] = [|a2|/a1] ‖ [8/15] = [8/15] = 0.50"},
       {convention}},
      {"F typed as 0",
       zeroF,
       true,
       ',',
       {lens + " ‖ "},
       {"Модуль фокусного расстояния |F| должен быть больше нуля", convention}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FormulaContent f = ComposeFormula(c.scene, c.segment, c.separator);
    EXPECT_EQ(Written(f), c.rows);
    EXPECT_EQ(f.notes, c.notes);
  }
}

// The panel's value of `name` ("a1" …) as the redraw wrote it, or "".
std::string PanelValue(const RecordingCanvas& c, const std::string& name) {
  const std::string prefix = name + " = ";
  for (const CanvasCall& call : c.Of(CanvasCall::kText))
    if (call.x1 == 0 && call.text.rfind(prefix, 0) == 0) return call.text.substr(prefix.size());
  return {};
}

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
        EXPECT_EQ(numbers[0].denominator, (diverging ? "−" : "") + F);
        EXPECT_EQ(numbers[2].denominator, a1);
        if (a2.empty()) {  // only in the front focus of the converging lens
          EXPECT_TRUE(!diverging && position == kPositionsPerFocalLength);
          EXPECT_EQ(numbers[4].denominator, "a2");
          continue;
        }
        const bool virtualImage = diverging || position < kPositionsPerFocalLength;
        EXPECT_EQ(numbers[4].denominator, (virtualImage ? "−" : "") + a2);
        // The construction's a2 satisfies the formula to the digits shown.
        ASSERT_EQ(f.rows.size(), 3u);
        EXPECT_EQ(f.rows[1].numbers[0].text, f.rows[1].numbers[2].text);
        const std::vector<FormulaPiece>& g = f.rows[2].numbers;
        if (point) {
          EXPECT_EQ(g[0], (FormulaPiece{{}, a2, a1}));
        } else {
          EXPECT_EQ(g[0], (FormulaPiece{{}, PanelValue(canvas, "h2"), PanelValue(canvas, "h1")}));
          EXPECT_EQ(g[2], (FormulaPiece{{}, a2, a1}));
        }
        // And the overlay drawn over the picture writes those numbers.
        RecordingCanvas overlay(kAreaWidth, kAreaHeight);
        RisFormula(overlay, scene, !point, ',');
        for (const std::string& value : {a1, a2, (diverging ? "−" : "") + F})
          EXPECT_FALSE(overlay.Texts(value).empty()) << value;
      }
    }
  }
}

// The formula of the start scene, laid out on the design-size area.
FormulaLayout StartLayout(int width = kAreaWidth, int height = kAreaHeight) {
  const TScene s = Scene('+', 15, 7.5, 15, 7.5);
  return LayOutFormula(ComposeFormula(s, true, ','), width, height,
                       PanelBoxes(ComposeInfo(s, true, ','), width));
}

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
  for (int position : {0, 25, 50, 75, 100, 150, 333, 500})
    for (const bool diverging : {false, true})
      for (const bool point : {false, true}) {
        SceneControls controls;
        controls.TrackBar1 = position;
        controls.SpeedButton2Down = diverging;
        controls.SpeedButton3Down = !point;
        controls.SpeedButton4Down = point;
        TScene scene;
        RecordingCanvas canvas(kAreaWidth, kAreaHeight);
        SpeedButton1Click(controls, ',', scene, DefaultStyles, canvas);
        for (const FormulaText& t :
             LayOutFormula(ComposeFormula(scene, !point, ','), kAreaWidth, kAreaHeight, {}).texts)
          texts.push_back({t.text, t.pointSize});
      }
  texts.push_back({"Изображение не построено: h1 = h3 = 0", kFormulaNotePointSize});
  texts.push_back(
      {"Модуль фокусного расстояния |F| должен быть больше нуля", kFormulaNotePointSize});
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
