/*
 * Builds printed worksheets on top of the task chooser. WorksheetChoiceProblem gates a choice, and
 * WorksheetTasks then chooses a clamped number of tasks on a fixed, unfitted frame at the
 * worksheet's scale. WorksheetControls sets the check boxes for each kind of picture, and
 * DrawWorksheetPicture draws that picture with the information panel left out.
 * WorksheetAnswerLines turns the panel's texts into the lines printed under an answer, and the
 * remaining functions compose the sheet's headings.
 */
#include "lesson/worksheet.h"

#include <algorithm>
#include <memory>

#include "lesson/picture.h"
#include "scene/forwarding_canvas.h"
#include "scene/info_panel.h"

namespace foko {
namespace {

// A task's picture without the panel, which would name the image; an
// answer's without it too, its texts set under the picture.
class WithoutPanel : public PictureMode {
 public:
  // LeavingOut wraps the canvas and drops the steps marked Panel and PanelImage, forwarding
  // everything else to the real canvas.
  RedrawResult Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                    PictureFacts& facts) const override {
    facts.wholeScene = false;
    LeavingOut withoutPanel(canvas, {StepMark::Panel, StepMark::PanelImage});
    return SpeedButton1Click(picture.controls, picture.decimalSeparator, scene, picture.styles,
                             withoutPanel);
  }
};

bool Any(const std::array<bool, 5>& places) {
  return std::any_of(places.begin(), places.end(), [](bool b) { return b; });
}

}  // namespace

std::optional<std::string> WorksheetChoiceProblem(const TaskChoice& choice) {
  // Checked in this order: lens, then object kind, then place; the first gap found is the one
  // reported.
  if (!choice.converging && !choice.diverging) return "Выберите хотя бы одну линзу.";
  if (!choice.segment && !choice.point) return "Выберите хотя бы один вид предмета.";
  if (!Any(choice.places)) return "Выберите хотя бы одно положение предмета.";
  return std::nullopt;
}

SceneControls WorksheetBase() {
  SceneControls base;
  // Only k is set: the worksheet frame is not fitted, so the chooser keeps this scale.
  base.Edit2 = kWorksheetScale;
  return base;
}

TaskFrame WorksheetTaskFrame() {
  TaskFrame frame;
  frame.width = kWorksheetPictureWidth;
  frame.height = kWorksheetPictureHeight;
  // The remaining fields keep their defaults (not fitted, no lines band, no panel) because these
  // pictures are drawn without the panel.
  frame.margin = frame.band = 40;
  return frame;
}

std::vector<Task> WorksheetTasks(const WorksheetOptions& options, int variant) {
  // An invalid choice gives no tasks at all, rather than a series that ends at once.
  if (WorksheetChoiceProblem(options.choice)) return {};
  // ChooseTasks may still return fewer tasks than this count.
  const int count = std::clamp(options.count, kWorksheetTasksMin, kWorksheetTasksMax);
  return ChooseTasks(options.choice, WorksheetBase(), WorksheetTaskFrame(), options.seed, count,
                     variant);
}

std::vector<LensProblem> WorksheetProblems(const WorksheetOptions& options, int variant) {
  if (!options.problems) return {};
  return ChooseLensProblems(options.seed, variant);
}

SceneControls WorksheetControls(const Task& task, WorksheetPicture picture) {
  SceneControls controls = task.controls;
  // Every check box is cleared first so that none of the base's carry over; each kind of picture
  // then adds its own to the labels of A and B.
  controls.checks.fill(false);
  controls.checks[Check::LabelsAB] = true;
  switch (picture) {
    case WorksheetPicture::Task:
      break;
    case WorksheetPicture::TaskWithRays:
      controls.checks[Check::Ray1] = true;
      break;
    case WorksheetPicture::Answer:
      for (const Check ray : {Check::Ray1, Check::Ray2, Check::Ray3, Check::Ray4, Check::Ray5})
        controls.checks[ray] = true;
      controls.checks[Check::LabelsA1B1] = true;
      break;
  }
  return controls;
}

RedrawResult DrawWorksheetPicture(const Task& task, WorksheetPicture picture, char decimalSeparator,
                                  const StyleSet& styles, Canvas& canvas) {
  LessonPicture lesson;
  lesson.controls = WorksheetControls(task, picture);
  lesson.decimalSeparator = decimalSeparator;
  lesson.styles = styles;
  lesson.mode = std::make_shared<WithoutPanel>();
  return DrawLessonPicture(lesson, canvas).result;
}

std::vector<std::string> WorksheetAnswerLines(const Task& task, char decimalSeparator) {
  const SceneControls controls = WorksheetControls(task, WorksheetPicture::Answer);
  const Solution solution = Solve(controls, decimalSeparator);
  if (!solution.solved) return {};
  const InfoPanel panel =
      ComposeInfo(solution.solved->scene, controls.SpeedButton3Down, decimalSeparator);
  // The lens, then the values; a heading (a text ending in a colon) and
  // the texts under it make one line.
  std::vector<std::string> lines;
  // Appends to the last line after the gap, or starts it when it is empty; empty texts are
  // skipped. back() is valid because a line is always added before the first call.
  auto add = [&lines](const std::string& text, const char* gap) {
    if (text.empty()) return;
    if (lines.back().empty())
      lines.back() = text;
    else
      lines.back() += gap + text;
  };
  lines.emplace_back();
  // With right texts {L, H:, a, b} and left texts {v1, v2}, this gives "L     v1     v2" and "H: a
  // b". When right is empty, the first value starts the line with no gap.
  if (!panel.right.empty()) add(panel.right.front().text, "");
  for (const InfoLeftLine& value : panel.left) add(value.text, "     ");
  for (size_t i = 1; i < panel.right.size(); ++i) {
    const std::string& text = panel.right[i].text;
    if (!text.empty() && text.back() == ':') lines.emplace_back();
    add(text, " ");
  }
  return lines;
}

std::string WorksheetTaskNumber(int number) {
  return "Задание " + std::to_string(number) + ".";
}

std::string WorksheetAnswerHeading(int number) {
  return "Ответ к заданию " + std::to_string(number);
}

std::string WorksheetPageTitle(WorksheetPart part, uint64_t seed, int variant, int variants) {
  const bool tasks = part == WorksheetPart::Tasks;
  const std::string sheet =
      std::string(tasks ? "Карточки заданий № " : "Ответы к карточкам № ") + std::to_string(seed);
  // With fewer than two variants, no variant number is added.
  if (variants < 2) return sheet;
  return sheet + ", вариант " + std::to_string(variant);
}

std::string WorksheetTitle(uint64_t seed, int variants) {
  // A set of two or more variants gets a single title naming variants 1 and 2.
  if (variants < 2) return WorksheetPageTitle(WorksheetPart::Tasks, seed);
  return "Карточки заданий № " + std::to_string(seed) + ", варианты 1 и 2";
}

std::string WorksheetVariant(int variant) {
  return "Вариант " + std::to_string(variant);
}

std::string WorksheetProblemNumber(int number) {
  return "Задача " + std::to_string(number) + ".";
}

std::string WorksheetPageNumber(int page, int pages) {
  return "Страница " + std::to_string(page) + " из " + std::to_string(pages);
}

}  // namespace foko
