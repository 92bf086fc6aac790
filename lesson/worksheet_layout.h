// Where a worksheet puts its tasks and its answers on A4 pages: the task
// pages first, then the answer pages, each answer in the place its task has
// on its page. A pure rule in points (1/72 inch, from the page's top-left
// corner), the same for the PDF file and the printer.
#pragma once

#include <vector>

namespace foko {

// Tasks on one page, one under another, across the page's width.
inline constexpr int kWorksheetTasksPerPage = 3;
// Every task and answer is a picture of this many picture pixels (the
// screen's pixels at 96 per inch), three quarters of a point each: 510 × 180
// points, as large as three fit on a page with room to write under each.
inline constexpr int kWorksheetPictureWidth = 680;
inline constexpr int kWorksheetPictureHeight = 240;
inline constexpr double kWorksheetPointsPerPixel = 72.0 / 96.0;

struct WorksheetRect {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  friend bool operator==(const WorksheetRect&, const WorksheetRect&) = default;
};

enum class WorksheetPart { Tasks, Answers };

struct WorksheetCell {
  int task = 0;               // 0-based: the task's number less one
  WorksheetRect heading;      // the line that names the task
  WorksheetRect picture;      // the scene, kWorksheetPicture… pixels scaled to points
  std::vector<double> rules;  // task pages: heights of the lines to write the answer on
};

struct WorksheetPage {
  WorksheetPart part = WorksheetPart::Tasks;
  WorksheetRect heading;  // the page's title at the left, its number at the right
  std::vector<WorksheetCell> cells;
};

struct WorksheetLayout {
  double width = 0, height = 0;  // the page, portrait A4
  std::vector<WorksheetPage> pages;
};

// The pages for taskCount tasks (none for a count below 1).
WorksheetLayout LayOutWorksheet(int taskCount);

}  // namespace foko
