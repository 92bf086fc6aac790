/*
 * Draws the teacher's open task on a student's phone and maps the student's taps back to scene
 * points. PhoneControls rescales the teacher's controls to the phone's size, Redraw draws them
 * through DrawLessonPicture with a PhonePicture mode, and the scene drawn is kept for SceneAt.
 * SetTask, SetMark and SetRevealed only store state that the next Redraw uses, and SceneAt answers
 * only after a Redraw that drew.
 */
#include "web/student_page.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "lesson/predict.h"
#include "lesson/task_session.h"
#include "raster/magnified_canvas.h"
#include "scene/info_panel.h"
#include "scene/input.h"
#include "scene/real.h"

namespace foko {
namespace {

// Decimals that give a scale at least four significant digits.
int32_t ScaleDigits(double k) {
  // Counts the multiplications by ten that bring k to 1000 or more, capped at 18: k = 0.5 passes
  // 5, 50 and 500 and gives 4 decimals, k = 2.5 gives 3, and any k of 1000 or more gives 0.
  int32_t digits = 0;
  for (double v = k; v < 1000 && digits < 18; v *= 10) ++digits;
  return digits;
}

class PhonePicture : public PictureMode {
 public:
  PhonePicture(bool revealed, bool right, std::optional<ScenePoint> mark)
      : revealed_(revealed), right_(right), mark_(mark) {}

  // The task is drawn without its panel; the ring, the cross and the flush follow only when it was
  // drawn, else the outcome is returned as it is.
  RedrawResult Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                    PictureFacts& facts) const override {
    facts.wholeScene = false;
    const RedrawResult result = DrawTaskScene(revealed_, picture.controls, picture.decimalSeparator,
                                              scene, picture.styles, canvas, /*withPanel=*/false);
    if (result.outcome != RedrawOutcome::Drawn) return result;
    if (revealed_) DrawImageRing(canvas, scene, picture.controls.SpeedButton3Down, picture.styles);
    if (mark_) {
      // Before the reveal the mark shows in the question colour, after it in the colour of the
      // verdict.
      const TColor color = !revealed_ ? kTaskQuestionColor
                           : right_   ? kTaskRightColor
                                      : kTaskWrongColor;
      DrawMarkCross(canvas, scene, *mark_, color);
    }
    canvas.Flush();
    return result;
  }

 private:
  bool revealed_, right_;
  std::optional<ScenePoint> mark_;
};

}  // namespace

std::optional<SceneControls> PhoneControls(const SceneControls& task, int areaWidth, int areaHeight,
                                           int width, int height) {
  if (areaWidth < 1 || areaHeight < 1 || width < 1 || height < 1) return std::nullopt;
  const char separator = TaskSeparator(task);
  const std::optional<double> F = TextToFloat(task.Edit1, separator);
  const std::optional<double> k = TextToFloat(task.Edit2, separator);
  // Edit1 must also read as a number, though only the scale is recomputed.
  if (!F || !k || !(*k > 0) || !std::isfinite(*k)) return std::nullopt;
  // The smaller of the two ratios, so the area fits both ways: an area of 800 × 600 on a 400 × 500
  // phone gives 0.5, and a scale of 2 becomes 1.
  const Real fit =
      std::min(static_cast<Real>(width) / areaWidth, static_cast<Real>(height) / areaHeight);
  const double phoneK = ToDouble(Real{*k} * fit);
  if (!(phoneK > 0)) return std::nullopt;
  SceneControls phone = task;
  // Only the separator characters of Edit1 are swapped; Edit2 is written anew below.
  if (separator != kWebDecimalSeparator)
    std::replace(phone.Edit1.begin(), phone.Edit1.end(), separator, kWebDecimalSeparator);
  phone.Edit2 = FormatValue(phoneK, ScaleDigits(phoneK), kWebDecimalSeparator);
  return phone;
}

StudentPage::StudentPage(ScaledText* text) : text_(text), picture_(text) {}

void StudentPage::SetTask(const SceneControls& task, int areaWidth, int areaHeight) {
  task_ = task;
  areaWidth_ = areaWidth;
  areaHeight_ = areaHeight;
}

void StudentPage::ClearTask() {
  task_.reset();
  mark_.reset();
  revealed_ = right_ = false;
}

const RedrawResult& StudentPage::Redraw(int cssWidth, int cssHeight, int deviceWidth,
                                        int deviceHeight, double ratio) {
  ratio = ratio > 0 && std::isfinite(ratio) ? ratio : 1;
  const int width = std::max(cssWidth, 1), height = std::max(cssHeight, 1);
  if (text_) text_->SetScale(ratio);
  RgbaCanvas& device = picture_.Canvas(deviceWidth, deviceHeight);
  MagnifiedCanvas canvas(device, width, height, ratio);
  // Cleared before drawing, so a failed draw leaves SceneAt refusing taps.
  result_ = {};
  drawnOk_ = false;
  const std::optional<SceneControls> phone =
      task_ ? PhoneControls(*task_, areaWidth_, areaHeight_, width, height) : std::nullopt;
  if (!phone) {
    canvas.Clear();
  } else {
    LessonPicture picture;
    picture.controls = *phone;
    picture.decimalSeparator = kWebDecimalSeparator;
    picture.mode = std::make_shared<PhonePicture>(revealed_, right_, mark_);
    TScene scene;
    try {
      const DrawnPicture drawn = DrawLessonPicture(picture, canvas, scene);
      result_ = drawn.result;
      drawn_ = drawn.scene;
    } catch (const std::exception& e) {
      // Anything thrown while drawing becomes a fault line, and drawn_ keeps the last scene that
      // drew.
      result_ = {RedrawOutcome::Fault, FaultLine(e, scene)};
    }
    drawnOk_ = result_.outcome == RedrawOutcome::Drawn;
    if (!drawnOk_) {
      canvas.Clear();
      ShowInputError(canvas, result_.message);
    }
  }
  canvas.Flush();
  // After the flush, so the changed regions include everything painted in this redraw.
  picture_.TakeChanges();
  return result_;
}

std::optional<ScenePoint> StudentPage::SceneAt(double x, double y) const {
  if (!drawnOk_ || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  // CSS pixels are the picture's pixels here, as the magnified canvas is laid out at the CSS size;
  // the clamp keeps the cast to int64 within range.
  const auto pixel = [](double css) {
    return static_cast<int64_t>(std::clamp(std::floor(css), -1e9, 1e9));
  };
  return ScenePointAt(drawn_, pixel(x), pixel(y));
}

}  // namespace foko
