// «Проверь себя»: the student marks where the image of A will be before the
// construction is shown. What a task's picture shows, how an answer is
// judged and the lines the student reads; the window keeps the session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lesson/picture.h"
#include "lesson/task_chooser.h"
#include "scene/canvas.h"
#include "scene/redraw.h"

namespace foko {

// A mark this close to the image is right (picture pixels), where a tenth of
// the image's distance or height is less than a hand can point.
inline constexpr int kAnswerSlackPixels = 5;

struct ImageKind {
  bool real = false;
  bool inverted = false;  // not judged for a point: its image is on the axis
  friend bool operator==(const ImageKind&, const ImageKind&) = default;
};

enum class VerdictKind {
  Right,        // the mark within a tenth of the image's distance and height
  RightNone,    // «изображения нет» for an object in the focus
  WrongPlace,   // the kind of image right, the place not
  WrongKind,    // real for virtual, or upright for inverted
  NoImage,      // a mark where there is no image
  ImageMissed,  // «изображения нет» where there is one
};

struct Verdict {
  VerdictKind kind = VerdictKind::Right;
  bool right() const { return kind == VerdictKind::Right || kind == VerdictKind::RightNone; }
  // The mark less the image, scene units; an offset within its tolerance
  // is not worth naming and is left out of the words.
  double dx = 0, dy = 0;
  bool xOff = false, yOff = false;
  ImageKind image, marked;
  double imageDistance = 0;
};

// image: where the construction puts the image of A (ImageOfA); mark: where
// the student clicked, in scene units, none for «изображения нет». slack:
// kAnswerSlackPixels in scene units.
Verdict Judge(std::optional<ScenePoint> image, std::optional<ScenePoint> mark, bool segment,
              double slack);

// The verdict in words, one or two lines; numbers as the panel shows them.
std::vector<std::string> VerdictLines(const Verdict& v, bool segment, int32_t digits,
                                      char decimalSeparator);

// What a task's picture shows beyond the construction.
struct TaskView {
  bool revealed = false;
  int number = 1;            // the task's number in the session
  int right = 0, asked = 0;  // the tally so far
  int skipped = 0;           // tasks left unanswered
  // The lines under the picture name the keys; without a keyboard (a
  // tablet) the buttons under the picture say what they do.
  bool keys = true;
  bool segment = true;             // the object kind the answer was judged for
  std::optional<ScenePoint> mark;  // the click, once revealed
  bool verdictRight = false;
  std::vector<std::string> verdict;  // once revealed
};

// The lines under the picture: the question or the verdict, then the tally
// and the keys.
std::vector<std::string> TaskLines(const TaskView& view);

// The picture of a task (RedrawTask below): never the whole scene, so the
// formula does not stand over it.
class TaskPicture : public PictureMode {
 public:
  explicit TaskPicture(TaskView view) : view_(std::move(view)) {}
  RedrawResult Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                    PictureFacts& facts) const override;

 private:
  TaskView view_;
};

// A task's picture: before the answer only axis, marks, lens and the object
// with its label A, and the panel without the image; after it the whole
// construction as the check boxes have it, the image of A ringed, the mark
// crossed and the lines of TaskLines at the bottom.
RedrawResult RedrawTask(const TaskView& view, const SceneControls& controls, char decimalSeparator,
                        TScene& scene, const StyleSet& styles, Canvas& canvas);

// The parts of a task's picture, for the other pictures of a task (the
// class session's projector and a student's phone).
//
// The scene of a task: the question (revealed false) or the whole
// construction, as RedrawTask draws them; without the panel when withPanel
// is false (a phone's small picture has no room for it).
RedrawResult DrawTaskScene(bool revealed, const SceneControls& controls, char decimalSeparator,
                           TScene& scene, const StyleSet& styles, Canvas& canvas,
                           bool withPanel = true);
// The ring around the image of A, where there is one.
void DrawImageRing(Canvas& canvas, const TScene& scene, bool segment, const StyleSet& styles);
// A cross at a mark (scene units) in a colour.
void DrawMarkCross(Canvas& canvas, const TScene& scene, ScenePoint mark, TColor color);
// The colours of a task's lines and marks (0x00BBGGRR): the question, a
// right and a wrong answer.
inline constexpr TColor kTaskQuestionColor = 0x800000;  // dark blue
inline constexpr TColor kTaskRightColor = 0x008000;     // green
inline constexpr TColor kTaskWrongColor = 0x0000FF;     // red

// The lines at the bottom of a task's picture, in «Проверь себя» and on the
// class's projector: on white, 10 points, the last (the keys) plain black
// where the red line of a bad input stands, the others bold above it, the
// first in `first`, the rest in `rest`. The task chooser keeps the object
// and its labels out of the rows of kMaxTaskLines lines.
inline constexpr int kTaskLastLineUp = 24;  // pixels above the bottom
inline constexpr int kTaskLineStep = 18;
inline constexpr int kTaskLinePointSize = 10;
inline constexpr int kMaxTaskLines = 3;
static_assert(kTaskLinesBand >= kTaskLastLineUp + (kMaxTaskLines - 1) * kTaskLineStep);
void DrawTaskLines(Canvas& canvas, const std::vector<std::string>& lines, TColor first,
                   TColor rest);

}  // namespace foko
