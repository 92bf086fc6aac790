/*
 * Draws on a QImageCanvas backed by a real QImage and reads the pixels back, pinning down what the
 * Qt back end actually paints: colours, pen widths, round caps, dot patterns, text boxes, clipping
 * and image sharing. At reads a pixel without its alpha byte, and Inked gathers every non-white
 * pixel of a rectangle; most checks compare these as sets. LensPicture draws the lens part of the
 * construction for either lens sign and returns the flushed image. The last test, outside the
 * namespaces, measures the info panel's right-column texts with the drawing font and with a
 * missing family.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>
#include <set>
#include <utility>

#include "render/image_memory.h"
#include "render/qimage_canvas.h"
#include "render/qt_style.h"
#include "scene/construction.h"
#include "scene/info_panel.h"
#include "scene/primitives.h"

namespace foko {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Masking away alpha lets results compare against the plain 0xRRGGBB constants below.
QRgb At(const QImage& im, int x, int y) {
  return im.pixel(x, y) & 0xFFFFFF;
}
QRgb At(const QImageCanvas& c, int x, int y) {
  return At(c.image(), x, y);
}
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kDarkRed = 0x800000;

// Every pixel that is not white, in a window of the image.
PixelSet Inked(const QImage& c, int x0, int y0, int x1, int y1) {
  PixelSet out;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (At(c, x, y) != kWhite) out.insert({x, y});
  return out;
}
PixelSet Inked(const QImageCanvas& c, int x0, int y0, int x1, int y1) {
  return Inked(c.image(), x0, y0, x1, y1);
}

// F = 5 and K = 10 put the focal marks 50 pixels either side of the lens. The tests below find the
// lens column at 460 and the axis row at 210.
QImage LensPicture(char sign) {
  QImageCanvas c(QSize(920, 420));
  TScene s;
  s.F = 5;
  s.K = 10;
  s.LensSign = sign;
  DrawContext ctx{c, s, DefaultStyles};
  RisLinza(ctx);
  c.Flush();
  return c.image();
}

// Marks stand at 460 ± 50 and 460 ± 100, each covering rows 205 to 215 and nothing at 204. The
// lens is exactly one pixel wide, since 459 and 461 stay white, and runs from row 40 to row 380.
TEST(QImageCanvas, LensPictureHasItsColoursWhereExpected) {
  const QImage c = LensPicture('+');
  for (int x : {0, 100, 300, 459 - 20, 700, 919})
    EXPECT_EQ(At(c, x, 210), kBlack) << "axis x=" << x;
  for (int x : {360, 410, 510, 560}) {
    for (int y = 205; y <= 215; ++y) EXPECT_EQ(At(c, x, y), kRed) << "mark " << x << "," << y;
    EXPECT_EQ(At(c, x, 204), kWhite) << "above mark " << x;
  }
  for (int y = 40; y <= 380; ++y) EXPECT_EQ(At(c, 460, y), kDarkRed) << "lens row " << y;
  const std::pair<int, int> white[] = {{460, 39},  {460, 381}, {459, 100}, {461, 300}, {100, 100},
                                       {800, 300}, {450, 61},  {470, 359}, {410, 150}, {5, 5}};
  for (const auto& [x, y] : white) EXPECT_EQ(At(c, x, y), kWhite) << x << "," << y;
}

// 920 − x and 420 − y reflect about the lens column 460 and the axis row 210. So each head must be
// symmetric left to right, and the lower head must be the upper one's reflection.
TEST(QImageCanvas, ArrowHeadsAreMirrorImages) {
  for (char sign : {'+', '-'}) {
    const QImage c = LensPicture(sign);
    const PixelSet upper = Inked(c, 440, 10, 480, 70);
    ASSERT_FALSE(upper.empty());
    PixelSet mirroredX, mirroredY;
    for (const auto& [x, y] : upper) mirroredX.insert({920 - x, y});
    EXPECT_EQ(upper, mirroredX) << sign << ": left and right wings";
    const PixelSet lower = Inked(c, 440, 350, 480, 410);
    for (const auto& [x, y] : lower) mirroredY.insert({x, 420 - y});
    EXPECT_EQ(upper, mirroredY) << sign << ": upper and lower heads";
    // The wings end 10 pixels beside the lens, at their rows.
    const int wing = sign == '+' ? 60 : 20;
    EXPECT_EQ(At(c, 450, wing), kDarkRed) << sign;
    EXPECT_EQ(At(c, 470, wing), kDarkRed) << sign;
  }
}

// Scene (1, 1) maps to (60, 40). The expected disc is the 5 × 5 square minus its four corners,
// where dx² + dy² = 8. The style colour 16711680 (0xFF0000) reads back as 0x0000FF, because canvas
// colours keep red in the low byte, the reverse of QRgb.
TEST(QImageCanvas, SolidDotIsAFilledFivePixelCircle) {
  QImageCanvas c(QSize(100, 100));
  TScene s;
  s.K = 10;
  s.X0 = 50;
  s.Y0 = 50;
  PlotDot(c, s, TLineStyle{16711680, 3, true}, 1, 1);  // pixel (60, 40)
  c.Flush();
  PixelSet expected;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (dx * dx + dy * dy < 8) expected.insert({60 + dx, 40 + dy});
  EXPECT_EQ(Inked(c, 0, 0, 99, 99), expected);
  for (const auto& [x, y] : expected) EXPECT_EQ(At(c, x, y), 0x0000FFu) << x << "," << y;
}

TEST(QImageCanvas, TextGetsABoxOnlyWithASolidFill) {
  QImageCanvas c(QSize(200, 60));
  // A solid fill paints a box behind the text in the fill colour. Clearing solid afterwards
  // affects only the later call.
  c.fill = CanvasFill{0x00FF00, true};
  c.Text(10, 5, "a");
  c.fill.solid = false;
  c.Text(10, 35, "a");
  c.Flush();
  // The box's corner above the small letter is the fill; without a fill the
  // corner stays white while the letter itself is drawn.
  EXPECT_EQ(At(c, 10, 5), 0x00FF00u);
  EXPECT_EQ(At(c, 10, 35), kWhite);
  EXPECT_FALSE(Inked(c, 10, 35, 30, 55).empty());
  EXPECT_TRUE(Inked(c, 0, 0, 9, 59).empty()) << "nothing left of the text";
}

// The second call uses the error font at size 12, against the window's 8, and its canvas colour
// 0x0000FF reads back as kRed. reddest counts only pixels exactly equal to kRed, so at least one
// must carry the pure colour.
TEST(QImageCanvas, ErrorFontIsBiggerThanTheWindowFont) {
  QImageCanvas c(QSize(400, 60));
  c.Text(0, 0, "Фокус");
  c.font = CanvasFont{0x0000FF, true, 12};
  c.Text(0, 30, "Фокус");
  c.Flush();
  const PixelSet small = Inked(c, 0, 0, 399, 29), big = Inked(c, 0, 30, 399, 59);
  ASSERT_FALSE(small.empty());
  ASSERT_FALSE(big.empty());
  EXPECT_GT(big.size(), small.size());
  EXPECT_GT(big.rbegin()->first, small.rbegin()->first) << "wider";
  int reddest = 0;
  for (const auto& [x, y] : big) reddest += At(c, x, y) == kRed;
  EXPECT_GT(reddest, 0);
}

// Each line is drawn forward, backward and mirrored about x = 49.5 (99 − x), and all three must
// ink the same pixels. This holds for dotted lines too, so the dash pattern cannot depend on which
// end comes first. Solid lines must also include both end pixels, even for the one-pixel line.
TEST(QImageCanvas, ThinLinesIgnoreDirectionAndMirrorExactly) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{"slope 2", 50, 10, 60, 30},    {"slope 1/2", 20, 40, 60, 60},
                        {"slope 3/7", 10, 5, 80, 35},   {"diagonal", 30, 30, 70, 70},
                        {"horizontal", 10, 50, 90, 50}, {"one pixel", 40, 40, 40, 40}};
  for (const auto& tc : cases) {
    for (PenStyle style : {PenStyle::psSolid, PenStyle::psDot}) {
      QImageCanvas forward(QSize(100, 100)), backward(QSize(100, 100)), mirror(QSize(100, 100));
      for (QImageCanvas* c : {&forward, &backward, &mirror}) c->pen = CanvasPen{0, 1, style};
      forward.Line(tc.x1, tc.y1, tc.x2, tc.y2);
      backward.Line(tc.x2, tc.y2, tc.x1, tc.y1);
      mirror.Line(99 - tc.x1, tc.y1, 99 - tc.x2, tc.y2);
      const PixelSet f = Inked(forward, 0, 0, 99, 99);
      PixelSet m;
      for (const auto& [x, y] : Inked(mirror, 0, 0, 99, 99)) m.insert({99 - x, y});
      EXPECT_EQ(f, Inked(backward, 0, 0, 99, 99)) << tc.name;
      EXPECT_EQ(f, m) << tc.name;
      if (style == PenStyle::psSolid) {
        EXPECT_TRUE(f.count({tc.x1, tc.y1}) && f.count({tc.x2, tc.y2})) << tc.name << ": ends";
      }
    }
  }
}

// Widths 0 and 1 both give one column, and even widths add their extra column on the left (width
// 2: 49–50, width 4: 48–51). Width 3 has a round cap reaching one row above the start at row 10
// and no further. Dots run 3 on, 3 off from the middle x = 20: 19–21, then 13–15 and 25–27,
// leaving 10–12 and 28–30 blank.
TEST(QImageCanvas, PenWidthsAndDots) {
  struct Case {
    const char* name;
    CanvasPen pen;
    int x1, y1, x2, y2;
    int row;  // the row whose inked columns are checked
    std::set<int> columns;
  };
  const Case cases[] = {
      {"width 0 is one pixel", {0, 0, PenStyle::psSolid}, 50, 10, 50, 90, 50, {50}},
      {"width 1", {0, 1, PenStyle::psSolid}, 50, 10, 50, 90, 50, {50}},
      {"width 2", {0, 2, PenStyle::psSolid}, 50, 10, 50, 90, 50, {49, 50}},
      {"width 3 centred", {0, 3, PenStyle::psSolid}, 50, 10, 50, 90, 50, {49, 50, 51}},
      {"width 3 round end", {0, 3, PenStyle::psSolid}, 50, 10, 50, 90, 9, {49, 50, 51}},
      {"width 3 nothing beyond the cap", {0, 3, PenStyle::psSolid}, 50, 10, 50, 90, 8, {}},
      {"width 4", {0, 4, PenStyle::psSolid}, 50, 10, 50, 90, 50, {48, 49, 50, 51}},
      {"dotted: 3 on, 3 off from the middle",
       {0, 1, PenStyle::psDot},
       10,
       50,
       30,
       50,
       50,
       {13, 14, 15, 19, 20, 21, 25, 26, 27}},
      {"dotted width 3: round dots",
       {0, 3, PenStyle::psDot},
       10,
       50,
       30,
       50,
       50,
       {13, 14, 15, 19, 20, 21, 25, 26, 27}},
  };
  for (const auto& tc : cases) {
    QImageCanvas c(QSize(100, 100));
    c.pen = tc.pen;
    c.Line(tc.x1, tc.y1, tc.x2, tc.y2);
    c.Flush();
    std::set<int> columns;
    for (int x = 0; x < 100; ++x)
      if (At(c, x, tc.row) != kWhite) columns.insert(x);
    EXPECT_EQ(columns, tc.columns) << tc.name;
  }
}

// The ends lie near the int64 limits, far beyond int, yet the lines must still cross the whole
// image. The width 3 lines at row 60 and column 73 cover 59–61 and 72–74, hence the checks at 61
// and 74.
TEST(QImageCanvas, HugeCoordinatesAreClippedNotWrapped) {
  QImageCanvas c(QSize(100, 100));
  for (int width : {1, 3}) {
    c.pen = CanvasPen{0, width, PenStyle::psSolid};
    c.Line(-4'000'000'000'000'000'000LL, 20 * width, 4'000'000'000'000'000'000LL, 20 * width);
    c.Line(70 + width, 9'000'000'000'000'000'000LL, 70 + width, -9'000'000'000'000'000'000LL);
  }
  c.Flush();
  for (int x : {0, 50, 99}) EXPECT_EQ(At(c, x, 20), kBlack) << x;
  for (int x : {0, 50, 99}) EXPECT_EQ(At(c, x, 61), kBlack) << x;
  for (int y : {0, 99}) EXPECT_EQ(At(c, 71, y), kBlack) << y;
  for (int y : {0, 99}) EXPECT_EQ(At(c, 74, y), kBlack) << y;
}

// The window keeps its last complete picture to show it again under a red
// line: drawings after it must leave the kept copy alone, and a picture put
// back must show exactly, also when drawn on again.
TEST(QImageCanvas, KeptPicturesStayAsTheyWereAndComeBackExactly) {
  // draw starts with Clear, so each picture must equal the same drawing on a fresh canvas, with
  // nothing left of the row drawn before.
  auto draw = [](QImageCanvas& c, Pixel row) {
    c.Clear();
    c.pen = CanvasPen{0x0000FF, 3, PenStyle::psSolid};
    c.Line(0, row, 99, row);
    c.Text(5, row + 5, "AB");
  };
  auto alone = [&draw](Pixel row) {
    QImageCanvas c(QSize(100, 60));
    draw(c, row);
    // copy() gives the result pixels of its own, independent of the canvas that ends with the
    // lambda.
    return c.image().copy();
  };
  QImageCanvas canvas(QSize(100, 60));
  QImage kept;
  for (Pixel row : {10, 20, 30, 40}) {
    SCOPED_TRACE(row);
    // A deep copy, so any write into pixels that kept shares with the canvas shows up in the
    // comparison.
    const QImage before = kept.copy();
    draw(canvas, row);
    EXPECT_EQ(canvas.image(), alone(row));
    EXPECT_EQ(kept, before);
    if (row == 30) {
      // This drawing "failed": the kept one comes back and gets a line.
      canvas.SetPicture(kept);
      EXPECT_EQ(canvas.image(), alone(20));
      canvas.pen = CanvasPen{0x00FF00, 1, PenStyle::psSolid};
      canvas.Line(0, 55, 99, 55);
      // The line must land on the restored row-20 picture, and kept must still equal the row-20
      // picture afterwards. So drawing after SetPicture changed only the canvas's own pixels.
      EXPECT_EQ(At(canvas, 50, 55), 0x00FF00u);
      EXPECT_EQ(kept, alone(20));
    } else {
      // Under QImage's implicit sharing this assignment shares pixels. The next draw must leave
      // kept as it was, which the comparison with before checks.
      kept = canvas.image();
    }
  }
}

// A pen two billion pixels wide, on a short segment lying outside the image, must still cover all
// 100 × 100 pixels.
TEST(QImageCanvas, PenWiderThanTheAreaCoversIt) {
  QImageCanvas c(QSize(100, 100));
  c.pen = CanvasPen{0, 2'000'000'000, PenStyle::psSolid};
  c.Line(-50, -50, -40, -40);
  c.Flush();
  EXPECT_EQ(Inked(c, 0, 0, 99, 99).size(), 100u * 100u);
}

// The pictures' buffers (large ones in memory of their own) behave as any
// image: their size and rows, drawing on them, and a copy kept while the
// buffer is drawn on again keeps its pixels.
TEST(NewPictureImage, IsAnImageOfItsSizeThatCopiesOnWrite) {
  struct Row {
    const char* name;
    QSize size;
  };
  const Row rows[] = {{"small", {920, 420}}, {"4K", {3840, 2160}}, {"odd width", {1921, 1081}}};
  for (const Row& r : rows) {
    QImage image = NewPictureImage(r.size, QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull()) << r.name;
    EXPECT_EQ(image.size(), r.size) << r.name;
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << r.name;
    // Rows carry no padding, even for the odd width 1921: 1921 · 4 = 7684 bytes per line.
    EXPECT_EQ(image.bytesPerLine(), qsizetype{r.size.width()} * 4) << r.name;
    image.fill(Qt::white);
    // A shallow copy: painting on image must first give image pixels of its own, as the corner
    // checks show.
    const QImage kept = image;
    {
      QPainter p(&image);
      p.fillRect(QRect(QPoint(0, 0), r.size), Qt::black);
    }
    EXPECT_EQ(kept.pixel(r.size.width() - 1, r.size.height() - 1), qRgb(255, 255, 255)) << r.name;
    EXPECT_EQ(image.pixel(r.size.width() - 1, r.size.height() - 1), qRgb(0, 0, 0)) << r.name;
  }
}

}  // namespace
}  // namespace foko

// The right column stands at fixed offsets from the right edge: every text it
// can show must end before that edge, or the projector shows it cut off. The
// same holds on a system without the drawing font, whose stand-in face runs
// wider.
TEST(QImageCanvas, EveryRightColumnTextFitsBeforeTheRightEdge) {
  using namespace foko;
  // The missing family makes Qt substitute another face. Each combination of lens sign, distances
  // A1 and A2, segment or point, two decimals and a comma yields right-column lines, and every
  // line's advance must fit within its offset. checked guards against the loops measuring nothing.
  for (const char* family : {kDrawingFontFamily, "No Such Face"}) {
    const QFontMetricsF fm(DrawingFont(CanvasFont{}, QString::fromLatin1(family)));
    int checked = 0;
    for (char lens : {'+', '-'})
      for (double a1 : {15.0, 10.0, 7.5, 5.0, 2.5})
        for (double a2 : {15.0, 10.0, 7.5, 5.0, 2.5})
          for (bool segment : {true, false}) {
            TScene s;
            s.F = 5, s.A1 = a1, s.A2 = a2, s.LensSign = lens, s.Digits = 2;
            for (const InfoRightLine& line : ComposeInfo(s, segment, ',').right) {
              const double width = fm.horizontalAdvance(QString::fromStdString(line.text));
              EXPECT_LE(width, line.offset) << family << ": " << line.text;
              ++checked;
            }
          }
    EXPECT_GT(checked, 0);
  }
}
