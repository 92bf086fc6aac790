#include <gtest/gtest.h>

#include <limits>

#include "app/outer_size.h"

namespace foko {
namespace {

TEST(ClientSizeForOuter, TheFrameComesOffTheOuterSize) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Row {
    const char* name;
    int outerWidth, outerHeight;
    FrameMargins frame;
    ClientSize want;
  };
  const Row rows[] = {
      {"no window manager: client = outer", 953, 524, {}, {953, 524}},
      {"frame and caption at design", 953, 524, {4, 28, 4, 4}, {945, 492}},
      {"frame and caption at the minimum", 920, 500, {4, 28, 4, 4}, {912, 468}},
      {"each side its own", 920, 500, {1, 2, 3, 4}, {916, 494}},
      {"negative margins count as none", 953, 524, {-5, -20, 0, -1}, {953, 524}},
      {"a frame as large as the window", 10, 10, {5, 5, 5, 5}, {0, 0}},
      {"a frame larger than the window", 10, 10, {8, 8, 8, 8}, {0, 0}},
      {"margins whose sum leaves int", 953, 524, {kMax, kMax, kMax, kMax}, {0, 0}},
      {"a negative outer size", -7, -1, {1, 1, 1, 1}, {0, 0}},
      {"the largest outer size", kMax, kMax, {1, 2, 3, 4}, {kMax - 4, kMax - 6}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ClientSize got = ClientSizeForOuter(row.outerWidth, row.outerHeight, row.frame);
    EXPECT_EQ(got.width, row.want.width);
    EXPECT_EQ(got.height, row.want.height);
  }
}

}  // namespace
}  // namespace foko
