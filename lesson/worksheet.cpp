#include "lesson/worksheet.h"

#include <algorithm>
#include <memory>

#include "lesson/picture.h"
#include "scene/forwarding_canvas.h"

namespace foko {
namespace {

// A task's picture: the scene without the panel, which would name the image.
class WithoutPanel : public PictureMode {
 public:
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
  if (!choice.converging && !choice.diverging) return "Выберите хотя бы одну линзу.";
  if (!choice.segment && !choice.point) return "Выберите хотя бы один вид предмета.";
  if (!Any(choice.places)) return "Выберите хотя бы одно положение предмета.";
  return std::nullopt;
}

SceneControls WorksheetBase() {
  SceneControls base;
  base.Edit2 = kWorksheetScale;
  return base;
}

std::vector<Task> WorksheetTasks(const WorksheetOptions& options) {
  if (WorksheetChoiceProblem(options.choice)) return {};
  const int count = std::clamp(options.count, kWorksheetTasksMin, kWorksheetTasksMax);
  return ChooseTasks(options.choice, WorksheetBase(), kWorksheetPictureWidth,
                     kWorksheetPictureHeight, options.seed, count);
}

SceneControls WorksheetControls(const Task& task, WorksheetPicture picture) {
  SceneControls controls = task.controls;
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
  if (picture != WorksheetPicture::Answer) lesson.mode = std::make_shared<WithoutPanel>();
  return DrawLessonPicture(lesson, canvas).result;
}

std::string WorksheetTaskNumber(int number) {
  return "Задание " + std::to_string(number) + ".";
}

std::string WorksheetAnswerHeading(int number) {
  return "Ответ к заданию " + std::to_string(number);
}

std::string WorksheetPageTitle(WorksheetPart part, uint64_t seed) {
  return std::string(part == WorksheetPart::Tasks ? "Карточки заданий" : "Ответы") + ", вариант " +
         std::to_string(seed);
}

std::string WorksheetPageNumber(int page, int pages) {
  return "Страница " + std::to_string(page) + " из " + std::to_string(pages);
}

}  // namespace foko
