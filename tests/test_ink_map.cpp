// The ink map: whitening writes white over every pixel marked and nothing
// past a row, and a band marks every pixel it touches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/ink_map.h"

namespace foko {
namespace {

constexpr uint32_t kInk = 0x12345678, kWhite = 0xFFFFFFFF;

// A buffer of w × h ink pixels with a row of padding after each row (as an
// image's rows may have) that must never be written.
struct Buffer {
  int64_t w, h, stride;
  std::vector<uint32_t> px;
  Buffer(int64_t width, int64_t height)
      : w(width), h(height), stride(width + 1), px(static_cast<size_t>(stride * height), kInk) {}
  uint32_t& At(int64_t x, int64_t y) { return px[static_cast<size_t>(y * stride + x)]; }
  unsigned char* Bits() { return reinterpret_cast<unsigned char*>(px.data()); }
};

TEST(InkMap, WhitensWhatWasMarkedAndNothingPastTheRow) {
  struct Row {
    const char* name;
    int64_t width;
    int64_t x0, x1;              // marked on row 1
    int64_t whiteFrom, whiteTo;  // then white on row 1 (cells of 16)
  };
  const Row rows[] = {
      {"one pixel marks its cell", 100, 20, 20, 16, 31},
      {"the last cell of a row that is no multiple of 16", 100, 99, 99, 96, 99},
      {"a run across two words of cells", 2100, 1000, 1040, 992, 1055},
      {"the whole row", 2100, 0, 2099, 0, 2099},
      {"clipped at both ends", 50, -30, 400, 0, 49},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Buffer b(r.width, 3);
    InkMap ink;
    ink.Reset(b.w, b.h);
    ink.Clean();
    ink.Mark(r.x0, 1, r.x1, 1);
    ink.Whiten(b.Bits(), b.stride * 4);
    for (int64_t y = 0; y < b.h; ++y)
      for (int64_t x = 0; x <= b.w; ++x) {
        const bool white = y == 1 && x >= r.whiteFrom && x <= r.whiteTo;
        ASSERT_EQ(b.At(x, y), white ? kWhite : kInk) << x << "," << y;
      }
    // Whitened ink is gone: a second whitening writes nothing.
    b.At(r.whiteFrom, 1) = kInk;
    ink.Whiten(b.Bits(), b.stride * 4);
    EXPECT_EQ(b.At(r.whiteFrom, 1), kInk);
  }
}

TEST(InkMap, UnknownBufferIsWhitenedWhole) {
  Buffer b(1030, 4);
  InkMap ink;
  ink.Reset(b.w, b.h);
  ink.Whiten(b.Bits(), b.stride * 4);
  for (int64_t y = 0; y < b.h; ++y) {
    for (int64_t x = 0; x < b.w; ++x) ASSERT_EQ(b.At(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(b.At(b.w, y), kInk);
  }
}

// Every pixel whose square comes within r of the segment is marked.
TEST(InkMap, BandMarksEveryPixelItTouches) {
  struct Row {
    const char* name;
    double ax, ay, bx, by, r;
  };
  const Row rows[] = {
      {"steep", 30.5, -5, 41.5, 90.5, 1.5},
      {"shallow", -20, 10.5, 130, 14, 1},
      {"horizontal", 3, 40.5, 70, 40.5, 2},
      {"vertical", 60.5, 2, 60.5, 70, 2},
      {"a point", 50.5, 50.5, 50.5, 50.5, 4},
      {"wide and slanted", 10, 80, 90, 0, 25},
      {"ends beyond the area", -500, -400, 800, 700, 3},
      {"vertical, reaching into the next cell", 47.9, 10, 47.9, 20, 0.5},
      {"vertical, reaching into the cell before", 64.2, 10, 64.2, 20, 0.5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Buffer b(120, 100);
    InkMap ink;
    ink.Reset(b.w, b.h);
    ink.Clean();
    ink.MarkBand(r.ax, r.ay, r.bx, r.by, r.r);
    ink.Whiten(b.Bits(), b.stride * 4);
    const double dx = r.bx - r.ax, dy = r.by - r.ay, len2 = dx * dx + dy * dy;
    const auto within = [&](double px, double py) {
      double t = len2 > 0 ? ((px - r.ax) * dx + (py - r.ay) * dy) / len2 : 0;
      t = std::fmin(std::fmax(t, 0), 1);
      return std::hypot(px - (r.ax + t * dx), py - (r.ay + t * dy)) <= r.r;
    };
    int touched = 0;
    for (int64_t y = 0; y < b.h; ++y)
      for (int64_t x = 0; x < b.w; ++x) {
        // Points across the pixel's square, its edges included.
        bool touches = false;
        for (int i = 0; i <= 4 && !touches; ++i)
          for (int j = 0; j <= 4 && !touches; ++j)
            touches = within(x + std::fmin(i / 4.0, 0.999), y + std::fmin(j / 4.0, 0.999));
        if (!touches) continue;
        ++touched;
        ASSERT_EQ(b.At(x, y), kWhite) << x << "," << y;
      }
    EXPECT_GT(touched, 0);
  }
}

// The rectangles to copy: bands of rows, runs of marked cells joined
// across short gaps, clipped to the buffer.
TEST(InkMap, RegionsCoverTheMarkedCellsInBands) {
  using R = InkMap::Region;
  struct Row {
    const char* name;
    std::vector<R> marks;  // each marked as a rectangle of pixels
    std::vector<R> regions;
  };
  const Row rows[] = {
      {"nothing", {}, {}},
      {"one pixel: its cell over the band", {{20, 5, 1, 1}}, {{16, 0, 16, 8}}},
      {"cells two apart joined, four apart not",
       {{0, 9, 1, 1}, {48, 9, 1, 1}, {128, 9, 1, 1}},
       {{0, 8, 64, 8}, {128, 8, 16, 8}}},
      {"the last band and cell cut at the edges", {{195, 21, 5, 1}}, {{192, 16, 8, 6}}},
      {"a column through every band",
       {{100, 0, 1, 22}},
       {{96, 0, 16, 8}, {96, 8, 16, 8}, {96, 16, 16, 6}}},
  };
  for (const Row& r : rows) {
    InkMap ink;
    ink.Reset(200, 22);
    ink.Clean();
    for (const R& m : r.marks) ink.Mark(m.x, m.y, m.x + m.width - 1, m.y + m.height - 1);
    EXPECT_EQ(ink.Regions(8, 3), r.regions) << r.name;
  }
}

TEST(InkMap, UnitedMapsMarkWhatEitherMarks) {
  InkMap a, b, other;
  a.Reset(200, 10), b.Reset(200, 10), other.Reset(40, 10);
  a.Clean(), b.Clean();
  a.Mark(0, 0, 0, 0);
  b.Mark(100, 9, 100, 9);
  a.Unite(b);
  EXPECT_EQ(a.Regions(10, 1), (std::vector<InkMap::Region>{{0, 0, 16, 10}, {96, 0, 16, 10}}));
  // Of a map of another size nothing is known: all is marked.
  a.Unite(other);
  EXPECT_EQ(a.Regions(10, 1), (std::vector<InkMap::Region>{{0, 0, 200, 10}}));
}

}  // namespace
}  // namespace foko
