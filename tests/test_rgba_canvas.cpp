// The canvas without a toolkit against the desktop's: the same drawing calls
// on RgbaCanvas and QImageCanvas give the same pixels, down to whole
// pictures with their texts (laid out by Qt here, by the browser on the
// web page).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "lesson/graphs.h"
#include "lesson/predict.h"
#include "raster/rgba_canvas.h"
#include "render/qimage_canvas.h"
#include "render/qt_style.h"
#include "scene/redraw.h"

namespace foko {
namespace {

// Texts laid out by Qt in the drawing font, one layer per glyph, so that
// glyphs that overlap blend twice where they meet, as in QPainter.
class QtTextRenderer : public TextRenderer {
 public:
  // Reports the ascent and the line height of the Qt font that stands for the canvas font, so the
  // RGBA canvas places its baseline exactly where QPainter would.
  FontBox Box(const CanvasFont& f) override {
    const QFontMetrics fm(Font(f));
    return {fm.ascent(), fm.height()};
  }
  // Measures one code point as a one-character QString; fromUcs4 is given length 1, so the
  // char32_t is read as a single UCS-4 unit.
  int CharAdvance(const CanvasFont& f, char32_t c) override {
    return QFontMetrics(Font(f)).horizontalAdvance(QString::fromUcs4(&c, 1));
  }
  // Lays out each string once per bold flag and point size and keeps it. The colour is not in the
  // key because Font drops it and the layers are plain coverage. The returned reference stays
  // valid after later insertions, since std::map never moves its nodes.
  const TextImage& Image(const CanvasFont& f, std::string_view utf8) override {
    const auto key = std::make_tuple(f.bold, f.pointSize, std::string(utf8));
    auto found = cache_.find(key);
    if (found == cache_.end()) found = cache_.emplace(key, LayOut(Font(f), utf8)).first;
    return found->second;
  }

 private:
  // Builds the QFont with the colour field set to 0, so fonts that differ only in colour give one
  // and the same QFont and one cache entry.
  static QFont Font(const CanvasFont& f) { return DrawingFont(CanvasFont{0, f.bold, f.pointSize}); }

  // Takes the whole string's advance from QFontMetrics and the glyphs and their x positions from a
  // one-line QTextLayout, so the glyphs are shaped as drawText would shape them. Each glyph then
  // becomes its own coverage layer.
  static TextImage LayOut(const QFont& font, std::string_view utf8) {
    const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFontMetrics fm(font);
    TextImage out;
    out.advance = fm.horizontalAdvance(s);
    QTextLayout layout(s, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Each glyph drawn alone onto white with the baseline on a whole pixel,
    // as drawText puts it.
    const int pad = 2 * fm.height();
    // The pad of two line heights on every side leaves room for ink that overhangs the pen
    // position or the line box. For a 16-pixel line the pad is 32, and the baseline lies at y = 32
    // + ascent.
    const QPoint origin(pad, pad + fm.ascent());
    // There is one image per glyph. Drawing the whole run into one image would blend overlapping
    // glyphs once, not twice.
    for (const QGlyphRun& run : layout.glyphRuns()) {
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Each glyph's image is as wide as the whole text plus both pads, so a glyph at any x
        // position of the run still fits.
        QImage im(out.advance + 2 * pad, fm.height() + 2 * pad, QImage::Format_RGB32);
        im.fill(Qt::white);
        QGlyphRun one;
        one.setRawFont(run.rawFont());
        one.setGlyphIndexes({glyphs[i]});
        // The glyph's y is set to 0 so that every glyph sits on the integer baseline at origin.
        // Only its fractional x from the layout is kept.
        one.setPositions({QPointF(positions[i].x(), 0)});
        {
          QPainter p(&im);
          p.setPen(Qt::black);
          p.drawGlyphRun(origin, one);
        }
        out.layers.push_back(Coverage(im, origin));
      }
    }
    return out;
  }

  // Black on white read back as coverage, cut to the inked pixels.
  static CoverageMask Coverage(const QImage& im, QPoint origin) {
    // The bounds start inverted, so the first inked pixel sets all four. If x1 is still -1
    // afterwards, nothing was inked.
    int x0 = im.width(), y0 = im.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x)
        if (qRed(im.pixel(x, y)) != 255)
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    CoverageMask m;
    // A glyph without ink, such as a space, gives an empty mask.
    if (x1 < 0) return m;
    // Left and top are offsets from the pen position on the baseline. Ink above the baseline has a
    // negative top.
    m.left = x0 - origin.x(), m.top = y0 - origin.y();
    m.width = x1 - x0 + 1, m.height = y1 - y0 + 1;
    // The coverage values are stored row by row over the cut box: 255 where the pixel is fully
    // black, 0 where it is white.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        m.coverage.push_back(static_cast<uint8_t>(255 - qRed(im.pixel(x, y))));
    return m;
  }

  // Keyed by bold flag, point size and text. Entries are never evicted, so one renderer keeps
  // every text it has laid out.
  std::map<std::tuple<bool, int, std::string>, TextImage> cache_;
};

// The two canvases side by side, drawn alike.
class Twin {
 public:
  // The buffer starts filled with a non-white pattern, so any pixel the RGBA canvas fails to write
  // shows up against Qt's white. The stride of 4 × width makes the rows tightly packed, which is
  // what Rgb assumes.
  Twin(int width, int height)
      : w_(width),
        h_(height),
        qt_(QSize(width, height)),
        buffer_(static_cast<size_t>(width) * static_cast<size_t>(height), 0x12345678),
        rgba_(Bytes(), width, height, int64_t{4} * width, &text_) {}

  // Calls draw with each canvas, which starts as the other was left.
  template <typename Draw>
  void Both(Draw draw) {
    // The same drawing code runs on each canvas through its Canvas base, first on Qt's and then on
    // the RGBA one.
    draw(static_cast<Canvas&>(qt_));
    draw(static_cast<Canvas&>(rgba_));
    // Both canvases are flushed so that anything they hold back is in their pixels before
    // Difference reads them.
    qt_.Flush();
    rgba_.Flush();
  }

  // Where the pictures differ: empty when they do not.
  std::string Difference() const {
    const QImage& im = qt_.image();
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        // The alpha byte of Qt's pixel is masked off, because Rgb returns only red, green and
        // blue.
        const QRgb want = im.pixel(x, y) & 0xFFFFFF;
        const QRgb got = Rgb(x, y);
        if (want == got) continue;
        // Every differing pixel is counted, but only the first five are listed, so a large
        // mismatch still gives a short message.
        if (count++ < 5)
          out << " (" << x << "," << y << ") qt " << std::hex << want << " rgba " << got
              << std::dec;
      }
    }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ:" + out.str();
  }

  // The RGBA canvas's pixel as 0xRRGGBB.
  QRgb Rgb(int x, int y) const {
    // The pixel at (x, y) starts at byte 4 × (y × width + x), with red, green, blue and alpha in
    // that order. They are packed here into 0xRRGGBB to compare with a QRgb.
    const auto* p = reinterpret_cast<const uint8_t*>(buffer_.data()) + 4 * (y * w_ + x);
    return (QRgb{p[0]} << 16) | (QRgb{p[1]} << 8) | p[2];
  }
  uint8_t Alpha(int x, int y) const {
    return reinterpret_cast<const uint8_t*>(buffer_.data())[4 * (y * w_ + x) + 3];
  }

 private:
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(buffer_.data()); }

  int w_, h_;
  QtTextRenderer text_;
  QImageCanvas qt_;
  std::vector<uint32_t> buffer_;
  // Members are built in declaration order. text_ and buffer_ come before rgba_, so the renderer
  // and the bytes exist when rgba_ takes their addresses.
  RgbaCanvas rgba_;
};

CanvasPen Pen(TColor color, int32_t width, bool dotted) {
  return CanvasPen{color, width, dotted ? PenStyle::psDot : PenStyle::psSolid};
}

// --- Lines -----------------------------------------------------------------

struct Segment {
  const char* name;
  Pixel x1, y1, x2, y2;
};

// kFar, 2^40, lies far outside any 32-bit range. kHuge is half the largest Pixel, so the span from
// -kHuge to kHuge, 2 × kHuge, still fits in a Pixel.
constexpr Pixel kFar = Pixel{1} << 40, kHuge = std::numeric_limits<Pixel>::max() / 2;

// The segments cover both directions, single points, ends past the area, a line along the edge,
// and lines whose ends lie far beyond the area, crossing it or missing it.
const Segment kSegments[] = {
    {"horizontal", 5, 40, 110, 40},
    {"vertical", 60, 3, 60, 85},
    {"diagonal", 10, 10, 80, 80},
    {"shallow", 3, 20, 117, 47},
    {"steep_reversed", 70, 88, 52, 2},
    {"odd_length", 20, 30, 33, 30},
    {"one_point", 50, 50, 50, 50},
    {"two_points", 50, 50, 51, 51},
    {"ends_outside", -40, -25, 160, 120},
    {"along_the_edge", 0, 0, 119, 0},
    {"far_off_through", -kFar, 45, kFar, 46},
    {"far_off_steep", 61, -kFar, 59, kFar},
    {"huge_through", -kHuge, -kHuge, kHuge, kHuge},
    {"far_off_missing", -kFar, -kFar, -kFar + 10, kFar},
};

// The widths include 0, a negative one and the largest 32-bit width, besides ordinary and wide
// ones.
const int32_t kWidths[] = {0, 1, 2, 3, 7, 50, -7, std::numeric_limits<int32_t>::max()};

// There are 14 segments × 8 widths × 2 styles, which makes 224 comparisons, each on a fresh pair
// of canvases.
TEST(RgbaCanvas, LinesOfEveryPenGiveTheDesktopsPixels) {
  for (const Segment& s : kSegments) {
    for (const int32_t width : kWidths) {
      for (const bool dotted : {false, true}) {
        Twin twin(120, 90);
        twin.Both([&](Canvas& c) {
          c.pen = Pen(0x00C08040, width, dotted);
          c.Line(s.x1, s.y1, s.x2, s.y2);
        });
        EXPECT_EQ(twin.Difference(), "")
            << s.name << ", width " << width << (dotted ? ", dotted" : ", solid");
      }
    }
  }
}

TEST(RgbaCanvas, LinesOverLinesAndWidePensThatCoverTheArea) {
  // A pen wide enough to cover the area leaves rows pending in one colour;
  // what lands on them later must find them written.
  Twin twin(120, 90);
  // The order of the calls is the point of this test. The thin dotted line, the red line and the
  // grey pixel land on rows that the 400-pixel pen covers from edge to edge, and the last wide
  // dotted pen lands on top of them all.
  twin.Both([](Canvas& c) {
    c.pen = Pen(0x0000FF, 400, false);
    c.Line(-10, 45, 130, 45);
    c.pen = Pen(0x00FF00, 1, true);
    c.Line(0, 10, 119, 80);
    c.pen = Pen(0xFF0000, 5, false);
    c.Line(30, 0, 30, 89);
    c.SetPixel(3, 3, 0x808080);
    c.pen = Pen(0x00FFFF, 90, true);
    c.Line(0, 0, 119, 0);
  });
  EXPECT_EQ(twin.Difference(), "");
}

// --- Ellipses --------------------------------------------------------------

TEST(RgbaCanvas, TheCoresEllipsesGiveTheDesktopsPixels) {
  struct Case {
    const char* name;
    Pixel left, top, size;
  };
  const Case cases[] = {
      {"inside", 20, 20, 0},
      {"cut_by_the_left_edge", -3, 30, 0},
      {"cut_by_the_bottom_right_corner", 52, 44, 0},
      {"outside", 70, 10, 0},
  };
  // The boxes are size × size from left and top on a 60 × 50 area. With size 15, the corner box
  // reaches 67 × 59, past both far edges, and the box at x 70 lies wholly to the right.
  for (const Pixel size : {5, 9, 15}) {
    for (const Case& c : cases) {
      for (const bool solid : {false, true}) {
        Twin twin(60, 50);
        twin.Both([&](Canvas& canvas) {
          canvas.pen = Pen(0x0000FF, 1, false);
          canvas.fill = CanvasFill{0xFF8000, solid};
          canvas.Ellipse(c.left, c.top, c.left + size, c.top + size);
        });
        EXPECT_EQ(twin.Difference(), "")
            << size << "×" << size << " " << c.name << (solid ? ", filled" : "");
      }
    }
  }
}

TEST(RgbaCanvas, EllipsesOfEveryBoxFromThreePixelsOn) {
  // The outline and the fill of boxes 3 … 40 wide and high, and of a few
  // large ones far past the area. Each on new canvases: a flat ellipse
  // reaches past its box, where the desktop's canvas does not look for ink
  // to whiten (the program draws no such ellipse).
  const auto draw = [](Pixel left, Pixel top, Pixel w, Pixel h, bool solid) {
    // Each box is drawn on new canvases, as the comment above requires.
    Twin twin(60, 50);
    twin.Both([&](Canvas& c) {
      c.pen = Pen(0x000080, 1, false);
      c.fill = CanvasFill{0x00FF00, solid};
      c.Ellipse(left, top, left + w, top + h);
    });
    return twin.Difference();
  };
  // That makes 38 × 38 boxes, each drawn as an outline and filled, 2888 pictures in all. ASSERT
  // stops at the first one that differs.
  for (Pixel w = 3; w <= 40; ++w)
    for (Pixel h = 3; h <= 40; ++h)
      for (const bool solid : {false, true})
        ASSERT_EQ(draw(5, 4, w, h, solid), "") << w << "×" << h << (solid ? ", filled" : "");
  // The large boxes reach far past the area. The last spans x from -1000 to 1000 and y from -1960
  // to 40, so only the bottom of its outline, near the left edge, crosses the area.
  for (const auto& [left, top, w, h] : {std::tuple{-100, -30, 301, 121},
                                        {-400, -200, 1001, 401},
                                        {-20, -500, 121, 1001},
                                        {-1000, -1960, 2000, 2000}})
    for (const bool solid : {false, true})
      EXPECT_EQ(draw(left, top, w, h, solid), "") << w << "×" << h << (solid ? ", filled" : "");
}

TEST(RgbaCanvas, AnEllipseTooNarrowToRoundStaysInItsBox) {
  // QPainter's pixels for such boxes follow no rule; the canvas fills the
  // box with the outline's colour and touches nothing outside it.
  for (const auto& [w, h] : {std::pair{1, 6}, {2, 6}, {6, 2}, {1, 1}, {0, 5}}) {
    Twin twin(20, 20);
    twin.Both([&](Canvas& c) {
      c.pen = Pen(0x0000FF, 1, false);
      c.Ellipse(5, 5, 5 + w, 5 + h);
    });
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        // The box is half-open: columns 5 to 5 + w - 1 and rows 5 to 5 + h - 1.
        const bool inBox = x >= 5 && x < 5 + w && y >= 5 && y < 5 + h;
        EXPECT_EQ(twin.Rgb(x, y), inBox ? 0xFF0000u : 0xFFFFFFu)
            << w << "×" << h << " at " << x << "," << y;
      }
  }
}

// --- Bands and pixels -----------------------------------------------------

TEST(RgbaCanvas, CheckerBandsGiveTheDesktopsPixels) {
  struct Case {
    const char* name;
    Pixel left, top, right, bottom;
  };
  // The bands' corners are inclusive. "one_pixel" has equal corners, and "odd_corner" starts at an
  // odd position, which tests the checkerboard's phase.
  const Case cases[] = {
      {"inside", 10, 10, 30, 14},      {"odd_corner", 11, 13, 40, 13},
      {"edge_to_edge", 0, 20, 79, 26}, {"past_every_edge", -10, -10, 200, 200},
      {"one_pixel", 5, 6, 5, 6},
  };
  for (const Case& band : cases) {
    Twin twin(80, 60);
    twin.Both([&](Canvas& c) {
      c.pen = Pen(0x00FF00, 1, false);
      c.Line(0, 22, 79, 22);  // a band over a line, and a line over the band
      c.CheckerBand(band.left, band.top, band.right, band.bottom, 0x0000FF);
      c.pen = Pen(0xFF0000, 1, true);
      c.Line(40, 0, 40, 59);
      // (-1, 5) lies outside the area and must change nothing on either canvas. (79, 59) is the
      // last pixel of the 80 × 60 area.
      c.SetPixel(-1, 5, 0);
      c.SetPixel(79, 59, 0x00FFFF);
    });
    EXPECT_EQ(twin.Difference(), "") << band.name;
  }
}

// --- Texts -----------------------------------------------------------------

TEST(RgbaCanvas, TextsGiveTheDesktopsPixels) {
  struct Case {
    const char* name;
    CanvasFont font;
    CanvasFill fill;
    Pixel x, y;
    std::string text;
  };
  // The long text is 307 characters, far wider than the 200-pixel area, so both canvases must cut
  // it alike.
  const std::string longText = "F = " + std::string(300, '9') + ",00";
  const Case cases[] = {
      {"panel_text", CanvasFont{}, CanvasFill{}, 10, 10, "Фокусное расстояние F = 5,00"},
      {"on_a_box", CanvasFont{0x000080, false, 8}, CanvasFill{0x00FFFF, true}, 10, 10,
       "a1 = 15,00"},
      {"red_line_bold", CanvasFont{0x0000FF, true, 12}, CanvasFill{}, 0, 60, "Проверьте F и k"},
      {"over_lines_in_colour", CanvasFont{0x008000, false, 8}, CanvasFill{}, 28, 26, "A1 B1 F 2F"},
      {"cut_by_the_edges", CanvasFont{}, CanvasFill{0xC0C0C0, true}, -7, -5, "Линза собирающая"},
      {"past_the_bottom", CanvasFont{}, CanvasFill{}, 150, 85, "Изображение"},
      {"long_number_cut_at_the_right", CanvasFont{}, CanvasFill{}, 20, 40, longText},
      {"empty", CanvasFont{}, CanvasFill{0x00FF00, true}, 5, 5, ""},
  };
  for (const Case& t : cases) {
    Twin twin(200, 90);
    twin.Both([&](Canvas& c) {
      c.pen = Pen(0xFF00FF, 1, false);
      // The magenta lines put coloured pixels under the texts, so the glyphs' soft edges are
      // compared where they blend with colour and not only with white.
      for (Pixel y = 20; y < 50; y += 3) c.Line(0, y, 199, y + 20);
      c.font = t.font;
      c.fill = t.fill;
      c.Text(t.x, t.y, t.text);
    });
    EXPECT_EQ(twin.Difference(), "") << t.name;
  }
}

// RgbaCanvas lists each text it writes with its position and the box of its drawn part. A text
// wholly outside the area is not listed, and Clear empties the list.
TEST(RgbaCanvas, ListsItsTextsWithTheirBoxesUntilCleared) {
  std::vector<uint32_t> buffer(300 * 60);
  QtTextRenderer text;
  RgbaCanvas c(reinterpret_cast<uint8_t*>(buffer.data()), 300, 60, 4 * 300, &text);
  const QFontMetrics fm(DrawingFont(CanvasFont{}));
  const std::string longText(200, '9');
  c.Text(10, 5, "F = 5,00");
  c.Text(200, 30, longText);  // cut past the right edge
  // 1 << 22 is far below the 60 rows, so this text writes nothing and must not be listed.
  c.Text(5, 1 << 22, "far below: not written");
  ASSERT_EQ(c.Texts().size(), 2u);
  const PlacedText& first = c.Texts()[0];
  EXPECT_EQ(std::tie(first.x, first.y, first.utf8),
            std::make_tuple(10, 5, std::string("F = 5,00")));
  // The listed width is the Qt advance of the whole string, and the height is the font's line
  // height.
  EXPECT_EQ(first.width, fm.horizontalAdvance("F = 5,00"));
  EXPECT_EQ(first.height, fm.height());
  const std::string& cut = c.Texts()[1].utf8;
  // The long text starts at x 200 on a 300-pixel area, so its cut part must be shorter than the
  // text but still wider than the 100 pixels left to the edge.
  EXPECT_LT(cut.size(), longText.size());
  EXPECT_GT(fm.horizontalAdvance(QString::fromStdString(cut)), 100) << "reaches the edge";
  c.Clear();
  EXPECT_TRUE(c.Texts().empty());
}

// --- The buffer ------------------------------------------------------------

TEST(RgbaCanvas, WritesRedGreenBlueAlphaWithinItsRowsOnly) {
  // Rows longer than the picture (an ImageData of a larger canvas): the
  // bytes past each row's width keep what they held; the picture is opaque.
  constexpr int kW = 6, kH = 3, kStride = 40;
  // The buffer has 40 / 4 × 3 = 30 words. Every byte starts as 0xA5, so any byte that is written
  // shows.
  std::vector<uint32_t> words(kStride / 4 * kH, 0xA5A5A5A5);
  auto* bytes = reinterpret_cast<uint8_t*>(words.data());
  // There is no text renderer, so Text must write nothing. The checks below, that every unset byte
  // is white, prove it.
  RgbaCanvas c(bytes, kW, kH, kStride, nullptr);
  // A TColor holds red in its lowest byte, so 0x00332211 is written as the bytes 11 22 33 and an
  // opaque alpha.
  c.SetPixel(1, 1, 0x00332211);  // TColor: red 0x11, green 0x22, blue 0x33
  c.Text(0, 0, "nothing without a renderer");
  c.Flush();
  // Pixel (1, 1) starts one stride into the buffer plus 4 bytes.
  const uint8_t* p = bytes + kStride + 4;
  EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0xFF}));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kStride; ++x) {
      const uint8_t b = bytes[y * kStride + x];
      const bool set = y == 1 && x >= 4 && x < 8;
      // The picture's 6 pixels use bytes 0 to 23 of each 40-byte row. Bytes 24 to 39 must keep
      // their 0xA5.
      if (x >= 4 * kW) {
        EXPECT_EQ(b, 0xA5) << "past the row: " << x << "," << y;
      } else if (!set) {
        EXPECT_EQ(b, 0xFF) << "white: " << x << "," << y;
      }
    }
  }
}

// --- Whole pictures --------------------------------------------------------

constexpr CheckSet kNone{};
// All ten boxes are checked.
constexpr CheckSet kAll{{true, true, true, true, true, true, true, true, true, true}};

// SpeedButton3Down and SpeedButton4Down are always opposite, so exactly one of the two object
// kinds is chosen.
SceneControls Scene(bool diverging, bool point, int distance, int h1, int h3, CheckSet checks) {
  SceneControls c;
  c.SpeedButton2Down = diverging;
  c.SpeedButton3Down = !point;
  c.SpeedButton4Down = point;
  c.TrackBar1 = distance;
  c.TrackBar2 = h1;
  c.TrackBar3 = h3;
  c.checks = checks;
  return c;
}

// The redraw as the window makes it: a fault's red line over what was drawn.
void Redraw(Canvas& c, const SceneControls& controls, const StyleSet& styles) {
  // Each redraw gets a fresh TScene, but it draws on a canvas that keeps the previous picture.
  // Only a Fault outcome adds the red line.
  TScene scene;
  const RedrawResult r = SpeedButton1Click(controls, ',', scene, styles, c);
  if (r.outcome == RedrawOutcome::Fault) ShowInputError(c, r.message);
}

// The grid is 2 × 2 × 7 distances × 3 height pairs × 3 check sets, which makes the 252 pictures
// counted at the end.
TEST(RgbaCanvas, WholePicturesOfTheCoreAreTheDesktops) {
  // One pair of canvases for the whole grid: each picture is drawn over the
  // last, as in the window, so whitening what the last one drew counts too.
  Twin twin(920, 420);
  int pictures = 0;
  for (const bool diverging : {false, true}) {
    for (const bool point : {false, true}) {
      for (const int distance : {0, 25, 50, 75, 100, 150, 400}) {
        for (const auto& [h1, h3] : {std::pair{150, 0}, {0, 0}, {200, 120}}) {
          for (const CheckSet& checks : {kStartChecks, kAll, kNone}) {
            const SceneControls c = Scene(diverging, point, distance, h1, h3, checks);
            twin.Both([&](Canvas& canvas) { Redraw(canvas, c, DefaultStyles); });
            ++pictures;
            // ASSERT stops at the first differing picture, since every later picture would be
            // drawn over the wrong one.
            ASSERT_EQ(twin.Difference(), "")
                << (diverging ? "diverging" : "converging") << (point ? ", point" : ", segment")
                << ", distance " << distance << ", heights " << h1 << "/" << h3;
          }
        }
      }
    }
  }
  EXPECT_EQ(pictures, 252);
}

TEST(RgbaCanvas, ItsChangesCoverEveryPixelThatChanged) {
  // A page copies only the changed rectangles onto its canvas: whatever
  // one picture after another changes must lie in them, and a slider moved
  // a little must not change the whole area.
  constexpr int kW = 920, kH = 420;
  std::vector<uint32_t> buffer(kW * kH);
  QtTextRenderer text;
  RgbaCanvas c(reinterpret_cast<uint8_t*>(buffer.data()), kW, kH, 4 * kW, &text);
  // A pixel is covered if it lies in any region, with each region's right and bottom edges
  // excluded.
  const auto inside = [](const std::vector<InkMap::Region>& regions, int x, int y) {
    for (const InkMap::Region& r : regions)
      if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
  };
  StyleSet huge = DefaultStyles;
  huge[RayStyle].Width = std::numeric_limits<int32_t>::max();
  struct Step {
    const char* name;
    SceneControls controls;
    StyleSet styles;
  };
  SceneControls moved = Scene(false, false, 152, 150, 0, kStartChecks);
  SceneControls bad = moved;
  // A scale of "0" makes the redraw fault, so this step only writes the red line over the picture
  // before it.
  bad.Edit2 = "0";
  const Step steps[] = {
      {"start", Scene(false, false, 150, 150, 0, kStartChecks), DefaultStyles},
      {"slider moved", moved, DefaultStyles},
      {"point object, every box", Scene(true, true, 60, 150, 90, kAll), DefaultStyles},
      {"rays wider than the area", Scene(true, true, 60, 150, 90, kAll), huge},
      {"back to the start", Scene(false, false, 150, 150, 0, kStartChecks), DefaultStyles},
      {"a fault's red line", bad, DefaultStyles},
  };
  const auto area = [](const std::vector<InkMap::Region>& regions) {
    int64_t sum = 0;
    for (const InkMap::Region& r : regions) sum += r.width * r.height;
    return sum;
  };
  // The first changes of a new canvas cover the whole area, 920 × 420 = 386400 pixels, because its
  // buffer held anything.
  EXPECT_EQ(area(c.TakeChanges()), kW * kH) << "a new canvas: whatever the buffer held";
  std::vector<uint32_t> before = buffer;
  for (const Step& step : steps) {
    Redraw(c, step.controls, step.styles);
    const std::vector<InkMap::Region> changes = c.TakeChanges();
    int changed = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (buffer[y * kW + x] != before[y * kW + x]) {
          ++changed;
          // Every pixel that differs from the last picture must lie in one of the regions reported
          // for this step.
          ASSERT_TRUE(inside(changes, x, y)) << step.name << ": " << x << "," << y;
        }
    EXPECT_GT(changed, 0) << step.name;
    if (step.name == std::string("slider moved")) {
      // Moving the slider from 150 to 152 must report less than a quarter of the area, that is
      // under 96600 pixels.
      EXPECT_LT(area(changes), kW * kH / 4);
    }
    before = buffer;
  }
}

// One pair of canvases is kept for all cases, so each picture, faults included, is drawn over the
// last.
TEST(RgbaCanvas, PicturesOfOddInputsAndStylesAreTheDesktops) {
  StyleSet wide = DefaultStyles, dotted = DefaultStyles;
  for (TLineStyle& s : wide) s.Width = 7;
  for (TLineStyle& s : dotted) s.Width = 2, s.Solid = false;
  StyleSet huge = dotted;
  for (TLineStyle& s : huge) s.Width = std::numeric_limits<int32_t>::max();
  // Builds the controls of the start scene with all boxes checked, and puts the given texts into
  // the three edits.
  const auto edits = [](const char* f, const char* k, const char* digits) {
    SceneControls c = Scene(false, false, 150, 150, 0, kAll);
    c.Edit1 = f, c.Edit2 = k, c.Edit3 = digits;
    return c;
  };
  struct Case {
    const char* name;
    SceneControls controls;
    StyleSet styles;
  };
  const Case cases[] = {
      {"wide_pens", Scene(false, false, 150, 150, 60, kAll), wide},
      {"dotted_pens", Scene(true, true, 75, 150, 60, kAll), dotted},
      {"pens_wider_than_the_area", Scene(false, true, 150, 150, 0, kAll), huge},
      {"not_a_number", edits("пять", "10", "2"), DefaultStyles},
      {"k_zero", edits("5", "0", "2"), DefaultStyles},
      {"k_huge", edits("5", "1e300", "2"), DefaultStyles},
      {"k_tiny", edits("5", "1e-300", "2"), DefaultStyles},
      {"eighteen_digits", edits("1e300", "1e-300", "18"), DefaultStyles},
  };
  Twin twin(640, 360);
  for (const Case& t : cases) {
    twin.Both([&](Canvas& c) { Redraw(c, t.controls, t.styles); });
    EXPECT_EQ(twin.Difference(), "") << t.name;
  }
}

TEST(RgbaCanvas, GraphsAndATasksRingAreTheDesktops) {
  // The graphs' point (9 × 9) and a task's ring (15 × 15) in their pictures.
  Twin twin(700, 500);
  for (const bool diverging : {false, true}) {
    TScene scene;
    SceneControls controls = Scene(diverging, false, 120, 150, 0, kStartChecks);
    {
      // This redraw is run only to fill the scene that GraphSceneOf reads. Its canvas is thrown
      // away.
      QImageCanvas rehearsal(QSize(700, 500));
      SpeedButton1Click(controls, ',', scene, DefaultStyles, rehearsal);
    }
    const GraphScene graph = GraphSceneOf(scene, ',');
    twin.Both([&](Canvas& c) { DrawGraphs(c, LayoutGraphs(700, 500), graph); });
    EXPECT_EQ(twin.Difference(), "") << "graphs, " << (diverging ? "diverging" : "converging");

    TaskView view;
    view.revealed = true;
    // The mark is set in scene coordinates. The task view is revealed and carries a verdict, so
    // its ring and its text are drawn too.
    view.mark = ScenePoint{-10, 4};
    view.verdict = {"Неверно: изображение действительное."};
    twin.Both([&](Canvas& c) {
      // RedrawTask gets a fresh scene on each canvas, so both draw from the same state.
      TScene s;
      RedrawTask(view, controls, ',', s, DefaultStyles, c);
    });
    EXPECT_EQ(twin.Difference(), "") << "task, " << (diverging ? "diverging" : "converging");
  }
}

}  // namespace
}  // namespace foko
