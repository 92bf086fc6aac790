#include "lesson/worksheet_layout.h"

#include <algorithm>

namespace foko {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kPageWidth = 210 * kPointsPerMm;
constexpr double kPageHeight = 297 * kPointsPerMm;
// Wide enough for any printer's unprintable edge.
constexpr double kMargin = 15 * kPointsPerMm;
constexpr double kLine = 14;           // a line of text (11-point type)
constexpr double kPageHeadingGap = 8;  // below the page's title, and below the name's row
constexpr double kCellHeadingGap = 4;  // between a task's line and its picture
constexpr double kTextsGap = 3;        // between an answer's picture and its description
constexpr double kRuleSpacing = 18;    // handwriting lines below a task's picture
constexpr int kRules = 2;
// A problem: three lines of text, then lines to solve it on.
constexpr double kProblemText = 3 * kLine;
constexpr int kProblemRules = 5;
constexpr double kProblemGap = 12;
// The problems' answers: a heading and two lines a problem, 9-point type.
constexpr double kAnswerLine = 11;

}  // namespace

WorksheetLayout LayOutWorksheet(int taskCount, int variants, int problemCount) {
  WorksheetLayout layout;
  layout.width = kPageWidth;
  layout.height = kPageHeight;
  if (taskCount < 1) return layout;
  variants = std::clamp(variants, 1, 2);
  problemCount = std::max(problemCount, 0);

  const double contentWidth = kPageWidth - 2 * kMargin;
  const double pictureWidth = kWorksheetPictureWidth * kWorksheetPointsPerPixel;
  const double pictureHeight = kWorksheetPictureHeight * kWorksheetPointsPerPixel;
  const double bottom = kPageHeight - kMargin;
  const WorksheetRect pageHeading{kMargin, kMargin, contentWidth, kLine};
  const WorksheetRect line{kMargin, pageHeading.bottom() + kPageHeadingGap, contentWidth, kLine};
  const double cellsTop = line.bottom() + kPageHeadingGap;
  // The cells share the page's height evenly, so a page of one task has it
  // where a full page has its first.
  const double cellHeight = (bottom - cellsTop) / kWorksheetTasksPerPage;
  const int pagesPerVariant = (taskCount + kWorksheetTasksPerPage - 1) / kWorksheetTasksPerPage;
  const double answersHeight = kAnswerLine * (1 + 2 * problemCount);

  auto page = [&](WorksheetPart part, int variant) {
    WorksheetPage p;
    p.part = part;
    p.variant = variant;
    p.heading = pageHeading;
    p.line = line;
    return p;
  };
  for (const WorksheetPart part : {WorksheetPart::Tasks, WorksheetPart::Answers}) {
    for (int variant = 1; variant <= variants; ++variant) {
      for (int p = 0; p < pagesPerVariant; ++p) {
        WorksheetPage sheet = page(part, variant);
        for (int row = 0; row < kWorksheetTasksPerPage; ++row) {
          const int task = p * kWorksheetTasksPerPage + row;
          if (task >= taskCount) break;
          WorksheetCell cell;
          cell.task = task;
          const double top = cellsTop + row * cellHeight;
          cell.heading = {kMargin, top, contentWidth, kLine};
          cell.picture = {kMargin + (contentWidth - pictureWidth) / 2,
                          cell.heading.bottom() + kCellHeadingGap, pictureWidth, pictureHeight};
          if (part == WorksheetPart::Tasks) {
            for (int r = 1; r <= kRules; ++r)
              cell.rules.push_back(cell.picture.bottom() + r * kRuleSpacing);
          } else {
            const double textsTop = cell.picture.bottom() + kTextsGap;
            cell.texts = {cell.picture.left, textsTop, pictureWidth, top + cellHeight - textsTop};
          }
          sheet.cells.push_back(cell);
        }
        layout.pages.push_back(sheet);
      }
      if (problemCount == 0) continue;
      if (part == WorksheetPart::Tasks) {
        // The problems on a page of their own, each with room to solve it.
        WorksheetPage sheet = page(part, variant);
        double top = cellsTop;
        for (int i = 0; i < problemCount; ++i) {
          WorksheetProblemCell cell;
          cell.problem = i;
          cell.text = {kMargin, top, contentWidth, kProblemText};
          for (int r = 1; r <= kProblemRules; ++r)
            cell.rules.push_back(std::min(cell.text.bottom() + r * kRuleSpacing, bottom));
          top = cell.text.bottom() + kProblemRules * kRuleSpacing + kProblemGap;
          sheet.problems.push_back(cell);
        }
        layout.pages.push_back(sheet);
      } else {
        // Under the variant's last answer where there is room, else on a
        // page of their own.
        WorksheetPage& last = layout.pages.back();
        const double free = cellsTop + static_cast<double>(last.cells.size()) * cellHeight;
        if (bottom - free >= answersHeight) {
          last.problemAnswers = WorksheetRect{kMargin, free, contentWidth, bottom - free};
        } else {
          WorksheetPage sheet = page(part, variant);
          sheet.problemAnswers = WorksheetRect{kMargin, cellsTop, contentWidth, bottom - cellsTop};
          layout.pages.push_back(sheet);
        }
      }
    }
  }
  return layout;
}

}  // namespace foko
