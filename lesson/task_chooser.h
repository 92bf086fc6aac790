// Tasks for «Проверь себя» and for worksheets: scenes chosen from a seed, so
// that the same seed gives the same tasks on every machine.
//
// A series is planned before its numbers are chosen (PlanTasks), so that a
// class meets every case in turn:
// - the allowed places come in a block of ten, repeated: any ten tasks in a
//   row hold each place equally often (twice each of five; with three
//   places 4, 3 and 3), and no place follows itself when two or more are
//   allowed;
// - with both lenses allowed, any ten tasks in a row hold the diverging lens
//   two or three times (at most a third), once in each half of the first
//   ten;
// - no task has the lens, object kind and place of the one before it, unless
//   the choice allows only one place and one kind; such tasks still differ
//   in their numbers.
// The numbers of a task (ChooseTask) keep the object at least 0,3 F from the
// lens and the image where the picture shows it, and the labels apart
// (TaskLabelsApart).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/canvas.h"
#include "scene/controls.h"
#include "scene/positions.h"
#include "scene/solve.h"

namespace foko {

// Which scenes a task may have. At least one lens, one place and one object
// kind must be allowed, or no task is chosen.
struct TaskChoice {
  bool converging = true;
  bool diverging = true;
  std::array<bool, 5> places{true, true, true, true, true};  // kClassicPositions order
  bool segment = true;
  bool point = false;
};

// What a task is before its numbers are chosen.
struct TaskPlan {
  Place place = Place::Beyond2F;
  bool diverging = false;
  bool segment = true;
  friend bool operator==(const TaskPlan&, const TaskPlan&) = default;
};

// The plans of tasks 1 … count of a series. Variant 2 of a seed is another
// series whose task n stands at another place than task n of variant 1
// wherever the choice allows two places.
std::vector<TaskPlan> PlanTasks(const TaskChoice& choice, uint64_t seed, int count,
                                int variant = 1);

struct Task {
  SceneControls controls;  // the controls set as for this task
  Place place;             // where its object stands
};

// The decimal separator a task's edits are written with (the user's, which
// the chooser keeps): a comma in F or k, else a point. Whoever solves a
// task's controls again reads them with it.
char TaskSeparator(const SceneControls& controls);

// The picture a task is chosen for.
struct TaskFrame {
  int width = 0, height = 0;  // picture pixels
  // The scale: as «Вписать» sets it (FitScaleText) for the picture less
  // `band` at the top and at the bottom; otherwise the base's k.
  bool fitted = false;
  // Picture pixels between the left and right edges and the object or its
  // image, and between the top and bottom edges and them.
  int margin = 0;
  int band = 0;
  // The bottom band holds the lines under a task's picture: no label in it.
  bool lines = false;
  // The answer shows the information panel: no label and neither the
  // object nor its image under one of its texts.
  bool panel = false;
};

// Picture pixels at the bottom of a task's picture that the lines under it
// take (three lines, TaskLines), and as many at the top.
inline constexpr int kTaskLinesBand = 64;

// The frame of a task in the window and on the web page: fitted to the
// picture of width × height, clear of the lines under it and of the panel.
TaskFrame LessonTaskFrame(int width, int height);

// Task n (from 1) of a series for the frame. base gives the edits (F, and k
// unless the frame is fitted; decimals) and the check boxes; the chooser
// sets lens, object kind and the three sliders, and for a fitted frame k.
// The distance comes from the planned class: at 2F and at F exactly,
// 2,2 F … 4 F beyond 2F, 1,3 F … 1,8 F between F and 2F and 0,3 F …
// 0,7 F inside F (an image at most 3⅓ times the object). The tallest of
// object and image fills 70 … 95 % of the frame's height as far as its
// width lets it (a fitted frame) or of the room the scale leaves (a kept
// one); the object, its image (and for a point the points where its rays
// meet the lens) stand inside the frame's margins, and the labels are
// apart. None when the edits cannot be read or no numbers of the planned
// task fit the frame.
std::optional<Task> ChooseTask(const TaskChoice& choice, const SceneControls& base,
                               const TaskFrame& frame, uint64_t seed, int n, int variant = 1);

// Tasks 1 … count of the series; fewer (none, too) where a task does not
// fit: the series ends there.
std::vector<Task> ChooseTasks(const TaskChoice& choice, const SceneControls& base,
                              const TaskFrame& frame, uint64_t seed, int count, int variant = 1);

// A text drawn on a picture, as the recording of a drawing keeps it.
struct DrawnText {
  Pixel x = 0, y = 0;  // top-left corner
  int pointSize = 8;
  std::string text;
  bool panel = false;  // a text of the information panel
};

// Boxes of texts and lines on a picture, right and bottom excluded.
struct TextBox {
  Pixel left = 0, top = 0, right = 0, bottom = 0;
  bool Meets(const TextBox& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};
// The box a text of the drawing font takes: its advance widths and one
// line's height.
TextBox BoxOf(const DrawnText& text);
// The box of a label (capital letters and digits): its advance widths and
// the rows its letters ink (FormulaCapitalRows), what the eye reads.
TextBox InkOf(const DrawnText& text);

// The labels of a picture apart: the ink boxes of the object's labels (A, B),
// its image's (A1, B1: the letter with its subscript) and the focal marks'
// (F, 2F) meet neither each other nor another's line (the object's, the
// image's), with a pixel between. `texts` are the picture's texts in the
// order drawn (the panel's are passed by); `object` and `image` the boxes
// of the object's line (or dot) and its image's. With the image standing on
// a focal mark (at 2F) its foot's label B1 is let stand on the mark's
// label: both name the same point.
bool TaskLabelsApart(const std::vector<DrawnText>& texts, const TextBox& object,
                     const std::optional<TextBox>& image, bool imageOnAMark);

}  // namespace foko
