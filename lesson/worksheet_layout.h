// Where a worksheet puts its tasks and its answers on A4 pages: for each
// variant its task pages (and a page of problems with numbers), then for
// each variant its answer pages, each answer in the place its task has on
// its page, the problems' answers after them. A pure rule in points (1/72
// inch, from the page's top-left corner), the same for the PDF file and
// the printer.
#pragma once

#include <optional>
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
// Lines of an answer's description under its picture (WorksheetAnswerLines).
inline constexpr int kWorksheetAnswerLines = 4;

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
  WorksheetRect texts;        // answer pages: the description under the picture
};

// A problem with numbers on a task page: its text, then lines to solve it on.
struct WorksheetProblemCell {
  int problem = 0;  // 0-based
  WorksheetRect text;
  std::vector<double> rules;
};

struct WorksheetPage {
  WorksheetPart part = WorksheetPart::Tasks;
  int variant = 1;        // 1 or 2
  WorksheetRect heading;  // the page's title at the left, its number at the right
  // The row under the title: the variant of a two-variant sheet and, on
  // task pages, the line for the name, the class and the date.
  WorksheetRect line;
  std::vector<WorksheetCell> cells;
  std::vector<WorksheetProblemCell> problems;
  // Answer pages: the answers of the variant's problems.
  std::optional<WorksheetRect> problemAnswers;
};

struct WorksheetLayout {
  double width = 0, height = 0;  // the page, portrait A4
  std::vector<WorksheetPage> pages;
};

// The pages for taskCount tasks in each of `variants` variants (1 or 2),
// with problemCount problems with numbers in each; none for a task count
// below 1.
WorksheetLayout LayOutWorksheet(int taskCount, int variants = 1, int problemCount = 0);

}  // namespace foko
