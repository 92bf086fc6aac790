/*
 * StepCanvas lists the step marks in the order their calls first reach Passes and lets through
 * only the calls of the first shown_ listed steps, so one run of the construction draws any prefix
 * of the picture. StepCaption picks a caption from a fixed table: it takes the first row that
 * matches the mark, the object kind, the lens, and where A1 stands against F. DrawStep runs the
 * redraw callback through a StepCanvas, takes the step count from the listed marks, clamps the
 * view's step to it, and then writes that step's caption over the drawing before Flush.
 * StepsPicture drives DrawStep with the label-enabled controls from StepsControls and reports the
 * count to the facts. ClampStep and StepAfter keep every step number within 1 … count.
 */
#include "lesson/steps.h"

#include <algorithm>
#include <array>

namespace foko {

// A mark keeps the index of its first listing, so a later call under an earlier mark still belongs
// to that step. Example: with shown_ = 2 and steps_ = {Given, ParallelRay}, a FocusRay call is
// appended at index 2 and dropped because 2 < 2 is false.
bool StepCanvas::Passes() {
  auto at = std::find(steps_.begin(), steps_.end(), current_);
  if (at == steps_.end()) at = steps_.insert(steps_.end(), current_);
  return at - steps_.begin() < shown_;
}

// Each call sets current_ for every drawing call that follows, until the next mark.
void StepCanvas::Step(StepMark mark) {
  // The panel's lines on the image belong to the panel's step.
  current_ = mark == StepMark::PanelImage ? StepMark::Panel : mark;
  // A statement is a step with nothing drawn: the caption says it.
  const bool statement = current_ == StepMark::NoImage || current_ == StepMark::NoFocusRay;
  // A statement draws nothing, so Passes would never list it; it is listed here instead, and only
  // once, so a repeated statement mark continues its step.
  if (statement && std::find(steps_.begin(), steps_.end(), current_) == steps_.end())
    steps_.push_back(current_);
  // The inner canvas gets the unmapped mark, so it still sees PanelImage apart from Panel.
  ForwardingCanvas::Step(mark);
}

namespace {

enum class Object { Any, Segment, Point };
enum class Lens { Any, Converging, Diverging };
// Where the object stands against the front focus.
enum class Where { Any, BeyondF, AtF, InsideF };

// A row fits when its mark is equal and each of object, lens and where is either Any or equal to
// the scene's value.
struct CaptionRow {
  StepMark mark;
  Object object;
  Lens lens;
  Where where;
  std::string_view text;  // UTF-8
};

// Both the AtF focus ray and the NoFocusRay statement show this same text.
constexpr std::string_view kFocusRayMisses =
    "Точка A лежит в фокальной плоскости: луч из A через передний фокус на линзу не падает";

// Every caption of the mode; the first row that fits the scene is taken.
// A line that would not fit a large zoom is broken in two with '\n'.
// A real image is formed only by a converging lens with the object beyond
// its focus; the rows of the virtual image follow those of the real one.
constexpr std::array kCaptions = {
    CaptionRow{
        StepMark::Given, Object::Segment, Lens::Converging, Where::Any,
        "Дано: собирающая линза, её главная оптическая ось, фокусы F, точки 2F и предмет AB"},
    CaptionRow{StepMark::Given, Object::Segment, Lens::Diverging, Where::Any,
               "Дано: рассеивающая линза, её главная оптическая ось, мнимые фокусы F, точки 2F и "
               "предмет AB"},
    CaptionRow{StepMark::Given, Object::Point, Lens::Converging, Where::Any,
               "Дано: собирающая линза, её главная оптическая ось, фокусы F, точки 2F\n"
               "и светящаяся точка A на оси"},
    CaptionRow{StepMark::Given, Object::Point, Lens::Diverging, Where::Any,
               "Дано: рассеивающая линза, её главная оптическая ось, мнимые фокусы F, точки 2F\n"
               "и светящаяся точка A на оси"},

    CaptionRow{StepMark::ParallelRay, Object::Any, Lens::Any, Where::Any,
               "Из точки A направим на линзу луч, параллельный главной оптической оси"},
    CaptionRow{StepMark::ParallelRefracted, Object::Any, Lens::Converging, Where::Any,
               "Луч, параллельный главной оптической оси,\n"
               "после преломления в собирающей линзе проходит через задний фокус"},
    CaptionRow{StepMark::ParallelRefracted, Object::Any, Lens::Diverging, Where::Any,
               "Луч, параллельный главной оптической оси, после преломления в рассеивающей линзе\n"
               "идёт так, что продолжение преломлённого луча проходит через передний фокус"},
    CaptionRow{StepMark::FocusRay, Object::Any, Lens::Any, Where::BeyondF,
               "Луч, прошедший через передний фокус, после линзы идёт параллельно главной "
               "оптической оси"},
    // Drawn only for a typed F of zero or below; with F above zero the ray
    // is no step and the statement below says it.
    CaptionRow{StepMark::FocusRay, Object::Any, Lens::Any, Where::AtF, kFocusRayMisses},
    CaptionRow{StepMark::FocusRay, Object::Any, Lens::Any, Where::InsideF,
               "Луч, продолжение которого проходит через передний фокус,\n"
               "после линзы идёт параллельно главной оптической оси"},
    CaptionRow{StepMark::NoFocusRay, Object::Any, Lens::Any, Where::Any, kFocusRayMisses},
    CaptionRow{StepMark::CentreRay, Object::Any, Lens::Any, Where::Any,
               "Луч, проходящий через оптический центр линзы, не преломляется"},

    CaptionRow{StepMark::PointRays, Object::Any, Lens::Any, Where::Any,
               "Из светящейся точки A проведём к линзе произвольный луч AC"},
    CaptionRow{StepMark::SecondaryAxes, Object::Any, Lens::Any, Where::Any,
               "Проведём побочную оптическую ось — прямую через оптический центр, параллельную "
               "лучу AC"},
    CaptionRow{StepMark::FocalPlane, Object::Any, Lens::Converging, Where::Any,
               "Проведём фокальную плоскость — через задний фокус перпендикулярно главной "
               "оптической оси"},
    CaptionRow{StepMark::FocalPlane, Object::Any, Lens::Diverging, Where::Any,
               "Проведём фокальную плоскость — через передний фокус перпендикулярно главной "
               "оптической оси"},
    CaptionRow{StepMark::PointRefracted, Object::Any, Lens::Converging, Where::AtF,
               "Преломлённый луч проходит через точку D на фокальной плоскости\n"
               "и идёт параллельно главной оптической оси"},
    CaptionRow{StepMark::PointRefracted, Object::Any, Lens::Converging, Where::Any,
               "Преломлённый луч проходит через точку D, где побочная ось пересекает фокальную "
               "плоскость"},
    CaptionRow{StepMark::PointRefracted, Object::Any, Lens::Diverging, Where::Any,
               "Продолжение преломлённого луча проходит через точку D,\n"
               "где побочная ось пересекает фокальную плоскость"},

    CaptionRow{StepMark::Image, Object::Segment, Lens::Converging, Where::BeyondF,
               "Изображение A1 точки A — точка пересечения преломлённых лучей;\n"
               "A1B1 — действительное изображение"},
    CaptionRow{StepMark::Image, Object::Segment, Lens::Any, Where::Any,
               "Изображение A1 точки A — точка пересечения продолжений преломлённых лучей;\n"
               "A1B1 — мнимое изображение"},
    CaptionRow{StepMark::Image, Object::Point, Lens::Converging, Where::BeyondF,
               "Изображение A1 — точка пересечения преломлённого луча с главной оптической осью;\n"
               "изображение действительное"},
    CaptionRow{StepMark::Image, Object::Point, Lens::Any, Where::Any,
               "Изображение A1 — точка пересечения продолжения преломлённого луча\n"
               "с главной оптической осью; изображение мнимое"},
    CaptionRow{StepMark::NoImage, Object::Segment, Lens::Any, Where::Any,
               "Предмет в фокусе: преломлённые лучи параллельны и не пересекаются — "
               "изображения нет"},
    CaptionRow{StepMark::NoImage, Object::Point, Lens::Any, Where::Any,
               "Точка A в фокусе: преломлённые лучи параллельны и не пересекаются — "
               "изображения нет"},
};

}  // namespace

std::string_view StepCaption(StepMark mark, bool pointObject, bool diverging, double A1, double F) {
  const Object object = pointObject ? Object::Point : Object::Segment;
  const Lens lens = diverging ? Lens::Diverging : Lens::Converging;
  // Compares exactly. Example: A1 = 5 and F = 5 give AtF; A1 = 7.5 and F = 5 give BeyondF.
  const Where where = A1 > F ? Where::BeyondF : A1 == F ? Where::AtF : Where::InsideF;
  for (const CaptionRow& row : kCaptions) {
    if (row.mark == mark && (row.object == Object::Any || row.object == object) &&
        (row.lens == Lens::Any || row.lens == lens) &&
        (row.where == Where::Any || row.where == where))
      return row.text;
  }
  // Marks that no row names, such as the panel, get an empty caption, and DrawStepCaption draws
  // nothing for it.
  return {};
}

void DrawStepCaption(Canvas& c, std::string_view caption) {
  if (caption.empty()) return;
  const CanvasFill keptFill = c.fill;
  const CanvasFont keptFont = c.font;
  // Without a box: a box would hide the lower arrows of the lens, which
  // tell the lens's kind.
  c.fill.solid = false;
  c.font = kStepCaptionFont;
  // The number of lines is the count of '\n' plus one, so a caption without a break is one line.
  const auto lines = static_cast<Pixel>(std::count(caption.begin(), caption.end(), '\n') + 1);
  Pixel y = static_cast<Pixel>(c.Height()) - 22 - (lines - 1) * kStepCaptionLeading;
  for (size_t start = 0; start <= caption.size(); y += kStepCaptionLeading) {
    // For the last line find gives npos, and end becomes the caption's size; start then passes the
    // size and ends the loop.
    const size_t end = std::min(caption.find('\n', start), caption.size());
    c.Text(8, y, caption.substr(start, end - start));
    start = end + 1;
  }
  // Restoring the fill and font lets the caller keep drawing with the state it had before the
  // caption.
  c.fill = keptFill;
  c.font = keptFont;
}

RedrawResult DrawStep(StepView& view, Canvas& canvas, const TScene& scene, bool pointObject,
                      const std::function<RedrawResult(Canvas&)>& draw) {
  StepCanvas steps(canvas, view.step);
  const RedrawResult result = draw(steps);
  const std::vector<StepMark>& marks = steps.Steps();
  // The count is at least 1 even when no step was listed, so ClampStep and the step keys always
  // have a range.
  view.count = std::max<int>(1, static_cast<int>(marks.size()));
  // A step beyond the count has already let every step through in Passes; clamping it names the
  // last step, whose caption is then drawn.
  view.step = ClampStep(view.step, view.count);
  // A red line of a bad input stands where the caption would.
  if (result.outcome != RedrawOutcome::Drawn || marks.empty()) return result;
  // This index is valid here because marks is not empty and view.step lies in 1 … marks.size().
  const StepMark mark = marks[static_cast<std::size_t>(view.step - 1)];
  DrawStepCaption(canvas, StepCaption(mark, pointObject, scene.LensSign == '-', scene.A1, scene.F));
  // The caption reaches the inner canvas only with this Flush, after the drawing's own calls.
  canvas.Flush();
  return result;
}

SceneControls StepsControls(const SceneControls& controls) {
  SceneControls shown = controls;
  // Only these four label and point boxes are switched on; the five ray boxes stay as the user
  // ticked them.
  for (Check box : {Check::LabelsAB, Check::PointC, Check::PointD, Check::LabelsA1B1})
    shown.checks[box] = true;
  return shown;
}

RedrawResult StepsPicture::Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                                PictureFacts& facts) const {
  const SceneControls shown = StepsControls(picture.controls);
  // The view is local, so step_ itself stays as constructed and only facts carry the clamped
  // outcome.
  StepView view{step_, 1};
  const RedrawResult result = DrawStep(view, canvas, scene, shown.SpeedButton4Down, [&](Canvas& c) {
    return SpeedButton1Click(shown, picture.decimalSeparator, scene, picture.styles, c);
  });
  facts.stepCount = view.count;
  // The whole scene is shown once the step reaches the count.
  facts.wholeScene = view.step >= view.count;
  return result;
}

// A count below 1 counts as 1. Example: ClampStep(0, 0) is 1.
int ClampStep(int step, int count) {
  return std::clamp(step, 1, std::max(count, 1));
}

int StepAfter(StepKey key, int step, int count) {
  switch (key) {
    case StepKey::Next:
      // Clamping before the move makes a stale step count from the last one. Example: step 9 with
      // count 7 goes to 7 with Next and to 6 with Previous.
      return ClampStep(ClampStep(step, count) + 1, count);
    case StepKey::Previous:
      return ClampStep(ClampStep(step, count) - 1, count);
    case StepKey::First:
      return 1;
    case StepKey::Last:
      // Last leaves the switch and takes the count itself, clamped to 1 when the count is 0 or
      // less.
      break;
  }
  return ClampStep(count, count);
}

}  // namespace foko
