// The step-by-step mode: the picture built one step at a time, with the rule
// of each step in a caption line. The constructions mark where each step
// begins (Canvas::Step); StepCanvas lets the first steps through and drops
// the rest, so every step is drawn by the one construction code and the
// last step is the whole picture (with the labels the captions name).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "lesson/picture.h"
#include "scene/canvas.h"
#include "scene/forwarding_canvas.h"
#include "scene/redraw.h"
#include "scene/scene.h"

namespace foko {

// Passes the calls of the first `shown` steps to the inner canvas and drops
// the others. A step is listed when one of its calls draws (a mark whose box
// is ticked but which draws nothing in this scene is no step) or when it is
// a statement (NoImage, NoFocusRay). A mark seen again continues its step,
// wherever it stands in the list. The inner canvas gets the pen, fill and
// font each passed call was made with, and at Flush those a full drawing
// leaves.
class StepCanvas : public ForwardingCanvas {
 public:
  StepCanvas(Canvas& inner, int shown) : ForwardingCanvas(inner), shown_(shown) {}

  void Step(StepMark mark) override;

  // The steps of the scene so far, in the order they were first drawn.
  const std::vector<StepMark>& Steps() const { return steps_; }

 protected:
  // Lists the current step; true when its calls go through.
  bool Passes() override;

 private:
  int shown_;
  StepMark current_ = StepMark::Given;
  std::vector<StepMark> steps_;
};

// The caption of a step: its rule in a textbook's words for the lens, the
// object kind and where the object stands (A1 against F). Empty for the
// panel, the last step, so that it shows the whole picture unchanged.
std::string_view StepCaption(StepMark mark, bool pointObject, bool diverging, double A1, double F);

// The captions' font: dark blue, a size larger than the labels, to be read
// from the back row.
inline constexpr CanvasFont kStepCaptionFont{0x800000, false, 10};
// Rows from one caption line to the next.
inline constexpr int kStepCaptionLeading = 17;

// Writes the caption above the bottom edge, its lines (a long caption is
// broken with '\n') over the picture; the canvas's fill and font are left
// as they were.
void DrawStepCaption(Canvas& c, std::string_view caption);

// What the mode shows: the step (1: the given scene) and how many steps
// the scene had at the last drawing.
struct StepView {
  int step = 1;
  int count = 1;
};

// Draws the scene (draw: the redraw handler on the canvas it is given)
// through a StepCanvas showing view.step steps, then that step's caption.
// The view takes the scene's step count and keeps its step within it.
// scene is the one draw updates, read after it for the caption.
RedrawResult DrawStep(StepView& view, Canvas& canvas, const TScene& scene, bool pointObject,
                      const std::function<RedrawResult(Canvas&)>& draw);

// The controls the mode draws with: the user's, with the labels of every
// point the captions name switched on (A and B, C, D, the image A1B1); the
// rays stay as ticked.
SceneControls StepsControls(const SceneControls& controls);

// The picture of the step-by-step mode: the first `step` steps of the
// scene drawn with StepsControls and that step's caption (the last step,
// beyond the count too, is the whole picture so drawn).
class StepsPicture : public PictureMode {
 public:
  explicit StepsPicture(int step) : step_(step) {}
  RedrawResult Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                    PictureFacts& facts) const override;

 private:
  int step_;
};

// The keys of the mode.
enum class StepKey { Next, Previous, First, Last };

// The step a key leads to, among 1 … count.
int StepAfter(StepKey key, int step, int count);
// A step kept through a change of the scene, within 1 … count.
int ClampStep(int step, int count);

}  // namespace foko
