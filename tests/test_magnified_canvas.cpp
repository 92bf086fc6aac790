// The picture magnified onto device pixels: at scale 1 the raster canvas's
// own pixels; at 2 each picture pixel a block, a one-pixel line two pixels
// wide with its dots twice as long, nothing blended.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/magnified_canvas.h"
#include "scene/redraw.h"

namespace foko {
namespace {

struct Device {
  Device(int w, int h) : pixels(static_cast<size_t>(w) * h, 0), canvas(nullptr, 0, 0, 0, nullptr) {
    canvas.SetBuffer(reinterpret_cast<uint8_t*>(pixels.data()), w, h, int64_t{4} * w);
  }
  bool Inked(int x, int y) {
    canvas.Flush();
    return pixels[static_cast<size_t>(y) * canvas.Width() + x] != 0xFFFFFFFF;
  }
  std::vector<uint32_t> pixels;
  RgbaCanvas canvas;
};

TEST(MagnifiedCanvas, AtScaleOneTheDesktopsPixels) {
  Device plain(920, 420), magnified(920, 420);
  SceneControls c;
  c.checks.fill(true);
  TScene a, b;
  SpeedButton1Click(c, ',', a, DefaultStyles, plain.canvas);
  MagnifiedCanvas m(magnified.canvas, 920, 420, 1);
  SpeedButton1Click(c, ',', b, DefaultStyles, m);
  plain.canvas.Flush();
  magnified.canvas.Flush();
  EXPECT_EQ(plain.pixels, magnified.pixels);
}

TEST(MagnifiedCanvas, AtScaleTwoPixelsBecomeBlocks) {
  Device d(200, 100);
  MagnifiedCanvas m(d.canvas, 100, 50, 2);
  m.Clear();
  m.pen = {0x0000FF, 1, PenStyle::psSolid};
  m.Line(10, 20, 40, 20);  // picture row 20 → device rows 40 and 41
  for (int x : {20, 50, 81}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(d.Inked(x, 40));
    EXPECT_TRUE(d.Inked(x, 41));
    EXPECT_FALSE(d.Inked(x, 39));
    EXPECT_FALSE(d.Inked(x, 42));
  }
  EXPECT_FALSE(d.Inked(19, 40));
  EXPECT_FALSE(d.Inked(82, 40));
  m.SetPixel(5, 5, 0xFF0000);
  EXPECT_TRUE(d.Inked(10, 10) && d.Inked(11, 11) && d.Inked(10, 11) && d.Inked(11, 10));
  EXPECT_FALSE(d.Inked(12, 10));

  // Dotted: three picture pixels on, three off, so six device pixels each
  // (the dot at the middle, laid out from there to both sides, may be
  // one longer).
  m.pen = {0x0000FF, 1, PenStyle::psDot};
  m.Line(0, 40, 99, 40);
  std::vector<int> runs;
  int run = 0;
  for (int x = 10; x < 190; ++x) {
    if (d.Inked(x, 80)) {
      ++run;
    } else if (run) {
      runs.push_back(run);
      run = 0;
    }
  }
  ASSERT_GT(runs.size(), 10u);
  runs.erase(runs.begin());  // cut by where the count began
  int six = 0;
  for (int r : runs) six += r == 6;
  EXPECT_GE(six, static_cast<int>(runs.size()) - 1);
}

// A curve's piece may start inside a pixel: at 4 device pixels to a picture
// pixel, a line a quarter pixel lower lands one device row lower, where a
// line between whole pixels would not move.
TEST(MagnifiedCanvas, FineLinesKeepTheirFractions) {
  Device d(400, 200);
  MagnifiedCanvas m(d.canvas, 100, 50, 4);
  EXPECT_EQ(m.Fineness(), 4);
  m.Clear();
  m.pen = {0x0000FF, 1, PenStyle::psSolid};
  m.FineLine(10, 20, 40, 20);        // device rows 80 … 83 (the block of row 20)
  m.FineLine(10, 30.25, 40, 30.25);  // one device row lower than row 30's block
  EXPECT_TRUE(d.Inked(100, 80));
  EXPECT_FALSE(d.Inked(100, 120));
  EXPECT_TRUE(d.Inked(100, 121) && d.Inked(100, 124));
  EXPECT_EQ(MagnifiedCanvas(d.canvas, 100, 50, 1).Fineness(), 1);
}

TEST(MagnifiedCanvas, WidePensAndDotsGrow) {
  Device d(200, 100);
  MagnifiedCanvas m(d.canvas, 100, 50, 2);
  m.Clear();
  m.pen = {0x00AA00, 3, PenStyle::psSolid};
  m.Line(10, 25, 90, 25);  // 3 picture pixels: 6 device rows around row 51
  int rows = 0;
  for (int y = 40; y < 60; ++y) rows += d.Inked(100, y);
  EXPECT_EQ(rows, 6);
  m.Clear();
  m.pen = {0, 1, PenStyle::psSolid};
  m.fill = {0, true};
  m.Ellipse(20, 20, 25, 25);  // a dot 5 pixels across: 10 device pixels
  int across = 0;
  for (int x = 30; x < 60; ++x) across += d.Inked(x, 45);
  EXPECT_EQ(across, 10);
}

}  // namespace
}  // namespace foko
