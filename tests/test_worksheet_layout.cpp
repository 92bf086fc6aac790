#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/worksheet_layout.h"

namespace foko {
namespace {

// The tasks on each page, as "T:1,2,3" (task pages) and "A:1,2,3" (answer
// pages), numbered from 1; a two-variant sheet's pages with their variant
// ("T2:1"), problems as "P:1,2" and the problems' answers as "+P".
std::vector<std::string> Pages(const WorksheetLayout& layout, bool variants = false) {
  std::vector<std::string> out;
  for (const WorksheetPage& page : layout.pages) {
    std::string s = page.part == WorksheetPart::Tasks ? "T" : "A";
    if (variants) s += std::to_string(page.variant);
    s += ":";
    for (size_t i = 0; i < page.cells.size(); ++i)
      s += (i ? "," : "") + std::to_string(page.cells[i].task + 1);
    if (!page.problems.empty()) s += "P:";
    for (size_t i = 0; i < page.problems.size(); ++i)
      s += (i ? "," : "") + std::to_string(page.problems[i].problem + 1);
    if (page.problemAnswers) s += "+P";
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

// Each variant's task pages and its problems, then each variant's answers
// with the problems' answers under the last task's answer where there is
// room, else on a page of their own.
TEST(LayOutWorksheet, VariantsInTurnWithTheirProblems) {
  EXPECT_EQ(Pages(LayOutWorksheet(4, 2, 4), true),
            (std::vector<std::string>{"T1:1,2,3", "T1:4", "T1:P:1,2,3,4", "T2:1,2,3", "T2:4",
                                      "T2:P:1,2,3,4", "A1:1,2,3", "A1:4+P", "A2:1,2,3", "A2:4+P"}));
  EXPECT_EQ(Pages(LayOutWorksheet(3, 2), true),
            (std::vector<std::string>{"T1:1,2,3", "T2:1,2,3", "A1:1,2,3", "A2:1,2,3"}));
  EXPECT_EQ(Pages(LayOutWorksheet(3, 1, 4), true),
            (std::vector<std::string>{"T1:1,2,3", "T1:P:1,2,3,4", "A1:1,2,3", "A1:+P"}));
}

TEST(LayOutWorksheet, EverythingOnTheA4PageWithinItsMarginsAndApart) {
  for (const WorksheetLayout& layout :
       {LayOutWorksheet(12), LayOutWorksheet(5, 2, 4), LayOutWorksheet(3, 1, 4)}) {
    EXPECT_NEAR(layout.width, 595.28, 0.01);
    EXPECT_NEAR(layout.height, 841.89, 0.01);
    const double margin = 15 * 72 / 25.4;
    auto inside = [&](const WorksheetRect& r) {
      return r.left >= margin - 1e-9 && r.top >= margin - 1e-9 &&
             r.right() <= layout.width - margin + 1e-9 &&
             r.bottom() <= layout.height - margin + 1e-9;
    };
    for (const WorksheetPage& page : layout.pages) {
      EXPECT_TRUE(inside(page.heading));
      EXPECT_TRUE(inside(page.line));
      EXPECT_GE(page.line.top, page.heading.bottom());
      double below = page.line.bottom();  // everything so far ends above this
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
        // An answer's texts under its picture, kWorksheetAnswerLines lines of
        // at least 9 points.
        if (page.part == WorksheetPart::Answers) {
          EXPECT_TRUE(inside(cell.texts)) << cell.task;
          EXPECT_GE(cell.texts.top, cell.picture.bottom()) << cell.task;
          EXPECT_GE(cell.texts.height, 9.0 * kWorksheetAnswerLines) << cell.task;
          below = cell.texts.bottom() - 1e-9;  // the next cell starts where it ends
        }
      }
      for (const WorksheetProblemCell& cell : page.problems) {
        EXPECT_TRUE(inside(cell.text)) << cell.problem;
        EXPECT_GE(cell.text.top, below) << cell.problem;
        below = cell.text.bottom();
        for (const double y : cell.rules) {
          EXPECT_GT(y, below) << cell.problem;
          below = y;
        }
        EXPECT_LE(below, layout.height - margin) << cell.problem;
      }
      if (page.problemAnswers) {
        EXPECT_TRUE(inside(*page.problemAnswers));
        EXPECT_GE(page.problemAnswers->top, below);
      }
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
