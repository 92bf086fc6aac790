#include "lesson/worksheet.h"

#include <algorithm>
#include <tuple>

#include "scene/info_panel.h"
#include "scene/null_canvas.h"

namespace foko {
namespace {

// Passes every drawing call on to another canvas but the texts of one
// information panel, each known by its place and wording.
class WithoutPanel : public Canvas {
 public:
  WithoutPanel(Canvas& inner, const InfoPanel& panel) : inner_(inner) {
    for (const InfoLeftLine& line : panel.left) dropped_.push_back({0, line.y, line.text});
    // The right column as PlotInfoLine writes it.
    int32_t y = 0;
    for (const InfoRightLine& line : panel.right) {
      dropped_.push_back({static_cast<Pixel>(inner.Width()) - line.offset, y, line.text});
      y = y + 16 - line.shrink;
    }
    pen = inner.pen;
    fill = inner.fill;
    font = inner.font;
  }

  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
  void Line(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override {
    Pass();
    inner_.Line(x1, y1, x2, y2);
  }
  void SetPixel(Pixel x, Pixel y, TColor color) override {
    Pass();
    inner_.SetPixel(x, y, color);
  }
  void CheckerBand(Pixel left, Pixel top, Pixel right, Pixel bottom, TColor color) override {
    Pass();
    inner_.CheckerBand(left, top, right, bottom, color);
  }
  void Ellipse(Pixel left, Pixel top, Pixel right, Pixel bottom) override {
    Pass();
    inner_.Ellipse(left, top, right, bottom);
  }
  void Text(Pixel x, Pixel y, std::string_view utf8) override {
    const auto same = [&](const Dropped& d) { return d.x == x && d.y == y && d.text == utf8; };
    if (std::any_of(dropped_.begin(), dropped_.end(), same)) return;
    Pass();
    inner_.Text(x, y, utf8);
  }
  void Flush() override {
    Pass();
    inner_.Flush();
  }

 protected:
  void FillWhite() override { inner_.Clear(); }

 private:
  struct Dropped {
    Pixel x, y;
    std::string text;
  };
  // The drawing sets the current pen, fill and font here; the inner canvas
  // takes them before each call.
  void Pass() {
    inner_.pen = pen;
    inner_.fill = fill;
    inner_.font = font;
  }
  Canvas& inner_;
  std::vector<Dropped> dropped_;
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
  const SceneControls controls = WorksheetControls(task, picture);
  TScene scene;
  if (picture == WorksheetPicture::Answer)
    return SpeedButton1Click(controls, decimalSeparator, scene, styles, canvas);
  // A rehearsal finds what the panel will say, so that exactly its texts
  // are left out.
  NullCanvas rehearsal(canvas.Width(), canvas.Height());
  const RedrawResult r = SpeedButton1Click(controls, decimalSeparator, scene, styles, rehearsal);
  if (r.outcome != RedrawOutcome::Drawn) return r;
  WithoutPanel filtered(canvas, ComposeInfo(scene, controls.SpeedButton3Down, decimalSeparator));
  TScene drawn;
  return SpeedButton1Click(controls, decimalSeparator, drawn, styles, filtered);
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
