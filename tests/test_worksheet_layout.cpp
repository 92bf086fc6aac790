#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/worksheet_layout.h"

namespace foko {
namespace {

// The tasks on each page, as "T:1,2,3" (task pages) and "A:1,2,3" (answer
// pages), numbered from 1.
std::vector<std::string> Pages(const WorksheetLayout& layout) {
  std::vector<std::string> out;
  for (const WorksheetPage& page : layout.pages) {
    std::string s = page.part == WorksheetPart::Tasks ? "T:" : "A:";
    for (size_t i = 0; i < page.cells.size(); ++i)
      s += (i ? "," : "") + std::to_string(page.cells[i].task + 1);
    out.push_back(s);
  }
  return out;
}

TEST(LayOutWorksheet, TaskPagesThenAnswerPagesThreeToAPage) {
  struct Case {
    const char* name;
    int count;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {"none", 0, {}},
      {"one task", 1, {"T:1", "A:1"}},
      {"a full page", 3, {"T:1,2,3", "A:1,2,3"}},
      {"one over a page", 4, {"T:1,2,3", "T:4", "A:1,2,3", "A:4"}},
      {"twelve",
       12,
       {"T:1,2,3", "T:4,5,6", "T:7,8,9", "T:10,11,12", "A:1,2,3", "A:4,5,6", "A:7,8,9",
        "A:10,11,12"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pages(LayOutWorksheet(c.count)), c.pages) << c.name;
}

TEST(LayOutWorksheet, EverythingOnTheA4PageWithinItsMarginsAndApart) {
  const WorksheetLayout layout = LayOutWorksheet(12);
  EXPECT_NEAR(layout.width, 595.28, 0.01);
  EXPECT_NEAR(layout.height, 841.89, 0.01);
  const double margin = 15 * 72 / 25.4;
  auto inside = [&](const WorksheetRect& r) {
    return r.left >= margin - 1e-9 && r.top >= margin - 1e-9 &&
           r.right() <= layout.width - margin + 1e-9 && r.bottom() <= layout.height - margin + 1e-9;
  };
  for (const WorksheetPage& page : layout.pages) {
    EXPECT_TRUE(inside(page.heading));
    double below = page.heading.bottom();  // everything so far ends above this
    for (const WorksheetCell& cell : page.cells) {
      EXPECT_TRUE(inside(cell.heading)) << cell.task;
      EXPECT_TRUE(inside(cell.picture)) << cell.task;
      EXPECT_GE(cell.heading.top, below) << cell.task;
      EXPECT_GE(cell.picture.top, cell.heading.bottom()) << cell.task;
      below = cell.picture.bottom();
      // The lines to write on lie under the picture, on the page.
      EXPECT_EQ(cell.rules.size(), page.part == WorksheetPart::Tasks ? 2u : 0u);
      for (const double y : cell.rules) {
        EXPECT_GT(y, below) << cell.task;
        below = y;
      }
      EXPECT_LE(below, layout.height - margin) << cell.task;
      // The picture is the window's pixels at 96 per inch, in points.
      EXPECT_DOUBLE_EQ(cell.picture.width, 510);
      EXPECT_DOUBLE_EQ(cell.picture.height, 180);
    }
  }
}

TEST(LayOutWorksheet, AnAnswerStandsWhereItsTaskStands) {
  for (const int count : {1, 5, 12}) {
    const WorksheetLayout layout = LayOutWorksheet(count);
    std::vector<const WorksheetCell*> task(static_cast<size_t>(count)),
        answer(static_cast<size_t>(count));
    for (const WorksheetPage& page : layout.pages)
      for (const WorksheetCell& cell : page.cells)
        (page.part == WorksheetPart::Tasks ? task : answer)[static_cast<size_t>(cell.task)] = &cell;
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(task[static_cast<size_t>(i)] && answer[static_cast<size_t>(i)])
          << count << " " << i;
      EXPECT_EQ(task[static_cast<size_t>(i)]->heading, answer[static_cast<size_t>(i)]->heading);
      EXPECT_EQ(task[static_cast<size_t>(i)]->picture, answer[static_cast<size_t>(i)]->picture);
    }
  }
}

}  // namespace
}  // namespace foko
