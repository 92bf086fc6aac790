#include "lesson/worksheet_layout.h"

namespace foko {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kPageWidth = 210 * kPointsPerMm;
constexpr double kPageHeight = 297 * kPointsPerMm;
// Wide enough for any printer's unprintable edge.
constexpr double kMargin = 15 * kPointsPerMm;
constexpr double kLine = 14;           // a line of text (11-point type)
constexpr double kPageHeadingGap = 8;  // below the page's title
constexpr double kCellHeadingGap = 4;  // between a task's line and its picture
constexpr double kRuleSpacing = 18;    // handwriting lines below a task's picture
constexpr int kRules = 2;

}  // namespace

WorksheetLayout LayOutWorksheet(int taskCount) {
  WorksheetLayout layout;
  layout.width = kPageWidth;
  layout.height = kPageHeight;
  if (taskCount < 1) return layout;

  const double contentWidth = kPageWidth - 2 * kMargin;
  const double pictureWidth = kWorksheetPictureWidth * kWorksheetPointsPerPixel;
  const double pictureHeight = kWorksheetPictureHeight * kWorksheetPointsPerPixel;
  const WorksheetRect pageHeading{kMargin, kMargin, contentWidth, kLine};
  const double cellsTop = pageHeading.bottom() + kPageHeadingGap;
  // The cells share the page's height evenly, so a page of one task has it
  // where a full page has its first.
  const double cellHeight = (kPageHeight - kMargin - cellsTop) / kWorksheetTasksPerPage;

  const int pagesPerPart = (taskCount + kWorksheetTasksPerPage - 1) / kWorksheetTasksPerPage;
  for (const WorksheetPart part : {WorksheetPart::Tasks, WorksheetPart::Answers}) {
    for (int p = 0; p < pagesPerPart; ++p) {
      WorksheetPage page;
      page.part = part;
      page.heading = pageHeading;
      for (int row = 0; row < kWorksheetTasksPerPage; ++row) {
        const int task = p * kWorksheetTasksPerPage + row;
        if (task >= taskCount) break;
        WorksheetCell cell;
        cell.task = task;
        const double top = cellsTop + row * cellHeight;
        cell.heading = {kMargin, top, contentWidth, kLine};
        cell.picture = {kMargin + (contentWidth - pictureWidth) / 2,
                        cell.heading.bottom() + kCellHeadingGap, pictureWidth, pictureHeight};
        if (part == WorksheetPart::Tasks)
          for (int r = 1; r <= kRules; ++r)
            cell.rules.push_back(cell.picture.bottom() + r * kRuleSpacing);
        page.cells.push_back(cell);
      }
      layout.pages.push_back(page);
    }
  }
  return layout;
}

}  // namespace foko
