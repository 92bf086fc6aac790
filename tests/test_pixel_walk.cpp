#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "raster/pixel_walk.h"

namespace foko {
namespace {

using Pixels = std::vector<std::pair<Pixel, Pixel>>;

// The pixels of a one-pixel line on a w × h area, in walking order.
Pixels Walk(Pixel x1, Pixel y1, Pixel x2, Pixel y2, int64_t w = 100, int64_t h = 100) {
  Pixels out;
  const auto axes = AxesOf(x1, y1, x2, y2, w, h, 0);
  if (axes) WalkLine(*axes, [&](int64_t, Pixel x, Pixel y) { out.emplace_back(x, y); });
  return out;
}

struct LineCase {
  const char* name;
  Pixel x1, y1, x2, y2;
  Pixels want;  // in walking order: along x, or along y when steep
};

const LineCase kLines[] = {
    {"one_point", 5, 5, 5, 5, {{5, 5}}},
    {"horizontal", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
    {"vertical", 4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
    {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {"antidiagonal", 1, 4, 4, 1, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},
    // Rounded to the nearest row; the tie in the middle goes to the far end.
    {"shallow_tie_in_the_middle", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
    // Ties at a quarter and three quarters go to the nearer end.
    {"shallow_ties_beside_the_ends", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}},
    {"shallow_no_ties", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {"steep_falling", 3, 0, 1, 5, {{3, 0}, {3, 1}, {2, 2}, {2, 3}, {1, 4}, {1, 5}}},
    // Only the pixels inside the area: the line enters at x = 0, leaves at y = 99.
    {"clipped_to_the_area", -2, 95, 4, 101, {{0, 97}, {1, 98}, {2, 99}}},
    {"outside_the_area", -10, -10, -1, -5, {}},
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class PixelWalkLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(PixelWalkLines, SetsExactlyTheRoundedPixels) {
  const LineCase& c = GetParam();
  EXPECT_EQ(Walk(c.x1, c.y1, c.x2, c.y2), c.want);
}

// Given from its other end, a line has the same pixels; mirrored across its
// major axis or turned a quarter, it has mirrored pixels. (The lines are
// moved well inside a larger area for this, so that none is clipped.)
TEST_P(PixelWalkLines, IgnoresDirectionAndMirrorsExactly) {
  const LineCase& c = GetParam();
  const auto walk = [](Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
    std::set<std::pair<Pixel, Pixel>> out;
    for (const auto& [x, y] : Walk(x1 + 100, y1 + 100, x2 + 100, y2 + 100, 300, 300))
      out.insert({x - 100, y - 100});
    return out;
  };
  const auto want = walk(c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(walk(c.x2, c.y2, c.x1, c.y1), want);
  const bool steep = std::abs(c.y2 - c.y1) >= std::abs(c.x2 - c.x1);
  std::set<std::pair<Pixel, Pixel>> mirrored, turned;
  if (!steep) {
    for (const auto& [x, y] : walk(c.x1, -c.y1, c.x2, -c.y2)) mirrored.insert({x, -y});
  } else {
    for (const auto& [x, y] : walk(-c.x1, c.y1, -c.x2, c.y2)) mirrored.insert({-x, y});
  }
  EXPECT_EQ(mirrored, want);
  if (std::abs(c.y2 - c.y1) != std::abs(c.x2 - c.x1)) {
    for (const auto& [x, y] : walk(c.y1, c.x1, c.y2, c.x2)) turned.insert({y, x});
    EXPECT_EQ(turned, want);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PixelWalkLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A ray running off towards the integer limits keeps its slope near the area
// and costs only the pixels that show.
TEST(PixelWalk, HugeCoordinatesAreClippedNotWrapped) {
  constexpr Pixel kFar = Pixel{1} << 62;
  const Pixels p = Walk(-kFar, -kFar, kFar, kFar);
  ASSERT_EQ(p.size(), 100u);
  for (Pixel i = 0; i < 100; ++i) EXPECT_EQ(p[i], std::make_pair(i, i));
  EXPECT_TRUE(Walk(-kFar, -5, kFar, -5).empty());
  EXPECT_EQ(Walk(kFar, 40, -kFar, 40).size(), 100u);
}

// The parameter t counts half steps from the middle; dots sit at |t| = k ×
// period + (length mod 2), in pairs about the middle of an odd length.
TEST(PixelWalk, DotsSitAtWholePeriodsFromTheMiddle) {
  const struct {
    const char* name;
    Pixel x2;
    std::vector<int64_t> t;
  } cases[] = {
      {"even_length", 40, {0, 16, 32, -16, -32}},
      {"odd_length", 41, {1, 17, 33, -1, -17, -33}},
  };
  for (const auto& c : cases) {
    const auto axes = AxesOf(10, 50, 10 + c.x2, 50, 100, 100, 4);
    ASSERT_TRUE(axes) << c.name;
    std::vector<int64_t> t;
    WalkDots(*axes, 16, [&](int64_t ti, Pixel x, Pixel y) {
      t.push_back(ti);
      EXPECT_EQ(2 * (x - 10) - c.x2, ti) << c.name;
      EXPECT_EQ(y, 50) << c.name;
    });
    EXPECT_EQ(t, c.t) << c.name;
  }
}

}  // namespace
}  // namespace foko
