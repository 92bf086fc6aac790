/*
 * Runs the lesson of the web page: the page's edits, sliders, buttons, pointer and named actions
 * change controls_ and the mode state, and Redraw turns them through Compose into a picture on a
 * DevicePicture. The scene drawn then serves the drag hit tests, the graphs, the file title and
 * the SVG export. RedrawGraphs, CanGrab, PointerDown, Fit, StartTasks and Svg read the picture
 * size or scene that the last Redraw left, so Redraw has to run first. StateJson reports the whole
 * state back to the page as one JSON object.
 */
#include "web/web_lesson.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "lesson/formula.h"
#include "lesson/hints.h"
#include "lesson/scale_fit.h"
#include "lesson/scene_file.h"
#include "lesson/zoom.h"
#include "scene/info_panel.h"
#include "scene/input.h"
#include "scene/positions.h"
#include "scene/solve.h"
#include "settings/styles_file.h"
#include "util/cp1251.h"
#include "util/line_list.h"
#include "util/program.h"
#include "web/svg_canvas.h"

namespace foko {
namespace {

// A string as a JSON string literal.
std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

const char* Bool(bool v) {
  return v ? "true" : "false";
}

// Picture pixels for a length of CSS pixels at a zoom, as the window lays
// its picture out (rounded down, at least 1).
int PicturePixels(int css, int zoom) {
  // Widened to 64 bits before multiplying so a large CSS length cannot overflow: 1000 CSS pixels
  // at 150 per cent give 666, and a negative length gives 1.
  return std::max(1, static_cast<int>(static_cast<int64_t>(std::max(css, 0)) * 100 / zoom));
}

// The reporter of the styles' loading: its messages kept, one a line.
struct Collected : Reporter {
  std::string lines;
  // The caption is dropped; each text becomes one line of the result.
  void Error(std::string_view, std::string_view text) override {
    if (!lines.empty()) lines += '\n';
    lines += text;
  }
};

// "В двойном фокусе" from "в двойном фокусе" (Cyrillic in UTF-8: the
// capital of а … п is 0x90 … 0x9F after 0xD0, of р … я 0xA0 … 0xAF).
std::string Capitalised(std::string text) {
  // A second byte in 0xB0 … 0xBF after 0xD0 moves down by 0x20 in place; one in 0x80 … 0x8F after
  // 0xD1 moves to the lead byte 0xD0 with 0x20 added, so 0xD1 0x80 becomes 0xD0 0xA0. Any other
  // first character is left as it is.
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD0) {
    const auto c = static_cast<unsigned char>(text[1]);
    if (c >= 0xB0 && c <= 0xBF) text[1] = static_cast<char>(c - 0x20);
  } else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD1) {
    const auto c = static_cast<unsigned char>(text[1]);
    if (c >= 0x80 && c <= 0x8F) {
      text[0] = static_cast<char>(0xD0);
      text[1] = static_cast<char>(c + 0x20);
    }
  }
  return text;
}

}  // namespace

DevicePicture::DevicePicture(TextRenderer* text) : buffer_(1, 0), canvas_(nullptr, 0, 0, 0, text) {
  // A one-pixel buffer from the start, so the canvas always has memory to point at before the
  // first Canvas call.
  canvas_.SetBuffer(reinterpret_cast<uint8_t*>(buffer_.data()), 1, 1, 4);
}

RgbaCanvas& DevicePicture::Canvas(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != canvas_.Width() || height != canvas_.Height()) {
    // Only a change of size reallocates, and the new buffer starts zeroed; each element holds one
    // pixel of four bytes, as the stride of 4 · width shows.
    buffer_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    canvas_.SetBuffer(reinterpret_cast<uint8_t*>(buffer_.data()), width, height,
                      int64_t{4} * width);
  }
  return canvas_;
}

void DevicePicture::TakeChanges() {
  changes_.clear();
  // Each region becomes four integers in changes_, x, y, width and height, one after another.
  for (const InkMap::Region& r : canvas_.TakeChanges()) {
    // Within the picture, so within int32.
    changes_.insert(changes_.end(),
                    {static_cast<int32_t>(r.x), static_cast<int32_t>(r.y),
                     static_cast<int32_t>(r.width), static_cast<int32_t>(r.height)});
  }
}

WebLesson::WebLesson(ScaledText* text) : text_(text), picture_(text), graphs_(text) {}

void WebLesson::SetEdit(int edit, std::string text) {
  if (edit == 1) controls_.Edit1 = std::move(text);
  if (edit == 2) controls_.Edit2 = std::move(text);
  if (edit == 3) controls_.Edit3 = std::move(text);
}

void WebLesson::SetSlider(int slider, int position) {
  // Slider 1 is bounded by kDistanceMax, any other number by kHeightMax; numbers other than 1 … 3
  // change nothing.
  const int max = slider == 1 ? kDistanceMax : kHeightMax;
  position = std::clamp(position, 0, max);
  if (slider == 1) controls_.TrackBar1 = position;
  if (slider == 2) controls_.TrackBar2 = position;
  if (slider == 3) controls_.TrackBar3 = position;
}

void WebLesson::SetCheck(int box, bool on) {
  // Boxes count from 1 in the order of kChecks; any other number is ignored.
  if (box >= 1 && box <= static_cast<int>(kCheckCount))
    controls_.checks[kChecks[static_cast<size_t>(box - 1)]] = on;
}

void WebLesson::SetLens(bool diverging) {
  controls_.SpeedButton2Down = diverging;
}

void WebLesson::SetObject(bool point) {
  // The two object buttons are always set opposite.
  controls_.SpeedButton3Down = !point;
  controls_.SpeedButton4Down = point;
}

void WebLesson::SetControls(const SceneControls& controls) {
  controls_ = controls;
}

void WebLesson::SetZoom(int percent) {
  zoom_ = KnownZoom(percent);
}

LessonPicture WebLesson::Compose() const {
  LessonPicture p;
  p.controls = controls_;
  p.decimalSeparator = kWebDecimalSeparator;
  p.styles = styles_;
  p.zoom = zoom_;
  // The modes in the window's order: the steps, a task, the formula.
  if (steps_on_) p.mode = std::make_shared<StepsPicture>(steps_.step);
  if (tasks_.Active()) {
    TaskView view = tasks_.View();
    view.keys = keyboard_;
    p.mode = std::make_shared<TaskPicture>(std::move(view));
  }
  if (formula_) p.overlays.push_back(std::make_shared<FormulaOverlay>());
  return p;
}

void WebLesson::SetSteps(bool on) {
  if (on) {
    // One mode at a time: a task hides what the steps would show.
    LeaveTasks();
    // Turning the steps on starts them anew; turning them off keeps the step and count that
    // StateJson reports.
    steps_ = StepView{};
  }
  steps_on_ = on;
}

bool WebLesson::StartTasks() {
  notice_.clear();
  // Returns false only when a task is already running; a refusal or a failed start returns true
  // with the reason in notice_.
  if (tasks_.Active()) return false;
  if (const auto refusal = TaskRefusal(controls_, kWebDecimalSeparator)) {
    notice_ = *refusal;
    return true;
  }
  steps_on_ = false;
  const std::optional<SceneControls> task =
      tasks_.Start(controls_, seed_, pictureWidth_, pictureHeight_);
  if (!task) {
    notice_ = kNoTaskFits;
    return true;
  }
  controls_ = *task;
  return true;
}

void WebLesson::LeaveTasks() {
  if (tasks_.Active()) controls_ = tasks_.Leave();
}

bool WebLesson::Fit() {
  // Where the image lies does not depend on the scale: the scene solved at
  // k = 1 finds it also when the scale in force cannot be drawn.
  SceneControls c = controls_;
  // The scale is "1" only for this solve; controls_.Edit2 changes only when a fitting scale text
  // is found.
  c.Edit2.assign(1, '1');
  const Solution solution = Solve(c, kWebDecimalSeparator);
  if (!solution.solved) return false;  // the red line already names the field
  const auto text = FitScaleText(solution.solved->scene, c.SpeedButton4Down, pictureWidth_,
                                 pictureHeight_, kWebDecimalSeparator);
  if (!text) return false;
  controls_.Edit2 = *text;
  return true;
}

bool WebLesson::WheelScale(int steps) {
  const std::optional<double> k = TextToFloat(controls_.Edit2, kWebDecimalSeparator);
  if (!k) return false;  // the red line already names the field
  const auto text = ScaleStepText(*k, steps, kWebDecimalSeparator);
  // ScaleStepText may refuse the step; the edit is then kept as it is.
  if (!text) return false;
  controls_.Edit2 = *text;
  return true;
}

bool WebLesson::Do(std::string_view action) {
  notice_.clear();
  // The reveal as it stands before this action decides which task actions below apply.
  const bool revealed = tasks_.View().revealed;
  if (action == "lens-converging") return SetLens(false), true;
  if (action == "lens-diverging") return SetLens(true), true;
  if (action == "object-segment") return SetObject(false), true;
  if (action == "object-point") return SetObject(true), true;
  // "position-1" onward set the distance slider to the matching classic position, counting from 1.
  for (size_t i = 0; i < kClassicPositions.size(); ++i) {
    if (action == "position-" + std::to_string(i + 1)) {
      controls_.TrackBar1 = kClassicPositions[i].distance;
      return true;
    }
  }
  if (action == "steps") return SetSteps(!steps_on_), true;
  // The step keys act only while the steps are on; otherwise they fall through to the end and
  // return false.
  if (steps_on_) {
    const std::pair<std::string_view, StepKey> keys[] = {{"step-next", StepKey::Next},
                                                         {"step-previous", StepKey::Previous},
                                                         {"step-first", StepKey::First},
                                                         {"step-last", StepKey::Last}};
    for (const auto& [name, key] : keys) {
      if (action == name) {
        steps_.step = StepAfter(key, steps_.step, steps_.count);
        return true;
      }
    }
  }
  if (action == "task") {
    if (!tasks_.Active()) return StartTasks();
    LeaveTasks();
    return true;
  }
  // "No image" and skipping are taken only before the reveal, moving on only after it; when Next
  // or Skip gives no task, the tasks end.
  if (action == "task-no-image" && tasks_.Active() && !revealed)
    return tasks_.Answer(std::nullopt, controls_.SpeedButton3Down, kWebDecimalSeparator);
  if (action == "task-next" && tasks_.Active() && revealed) {
    if (const std::optional<SceneControls> next = tasks_.Next(pictureWidth_, pictureHeight_))
      controls_ = *next;
    else
      LeaveTasks();
    return true;
  }
  if (action == "task-skip" && tasks_.Active() && !revealed) {
    if (const std::optional<SceneControls> next = tasks_.Skip(pictureWidth_, pictureHeight_))
      controls_ = *next;
    else
      LeaveTasks();
    return true;
  }
  // Escape closes the steps first, then a task; with neither open it reports nothing done.
  if (action == "escape") {
    if (steps_on_) return SetSteps(false), true;
    if (tasks_.Active()) return LeaveTasks(), true;
    return false;
  }
  if (action == "formula") return formula_ = !formula_, true;
  if (action == "graphs") return graphs_on_ = !graphs_on_, true;
  if (action == "fit") return Fit();
  // Reset goes to the first zoom step, in and out step from the current zoom; an action that
  // leaves the zoom as it was returns false.
  if (action == "zoom-in" || action == "zoom-out" || action == "zoom-reset") {
    const int to =
        action == "zoom-reset" ? kZoomSteps[0] : StepZoom(zoom_, action == "zoom-in" ? 1 : -1);
    if (to == zoom_) return false;
    zoom_ = to;
    return true;
  }
  return false;
}

int64_t WebLesson::PictureX(double css) const {
  // CSS pixels become picture pixels at the zoom, rounded down: 150 CSS pixels at 150 per cent
  // give picture pixel 100.
  const double v = std::floor(css * 100 / zoom_);
  return static_cast<int64_t>(std::clamp(v, -1e9, 1e9));  // also keeps NaN out
}

DragScene WebLesson::CurrentDragScene() const {
  // Built from the scene last drawn and the object kind it was drawn with, so hits are tested
  // against the picture shown, not against controls changed since.
  const TScene& s = drawn_.scene;
  return DragScene{
      s.X0, s.Y0, s.K,  s.F,
      s.A1, s.H1, s.H3, drawnControlsPoint_ ? DragObjectKind::Point : DragObjectKind::Segment};
}

bool WebLesson::CanGrab(double x, double y) const {
  if (!drawnOk_ || tasks_.Active()) return false;
  return HitObject(CurrentDragScene(), PictureX(x), PictureX(y)).Any();
}

bool WebLesson::PointerDown(double x, double y) {
  const int64_t px = PictureX(x), py = PictureX(y);
  // A task takes the press as its answer; its object stays where it is.
  if (tasks_.Active()) {
    if (tasks_.View().revealed) return false;
    return tasks_.Answer(PicturePixel{px, py}, controls_.SpeedButton3Down, kWebDecimalSeparator);
  }
  // Cleared first so a press that hits nothing, or comes after a failed redraw, ends any earlier
  // drag.
  grip_ = {};
  if (!drawnOk_) return false;
  // The drag works against this snapshot and the press point, so redraws during the drag do not
  // move its reference.
  held_ = CurrentDragScene();
  grip_ = HitObject(held_, px, py);
  pressX_ = px;
  pressY_ = py;
  return grip_.Any();
}

bool WebLesson::PointerMove(double x, double y) {
  if (!grip_.Any()) return false;
  // Only the sliders the drag gives are written; the others keep their positions.
  const DragPositions to = DragObject(held_, grip_, pressX_, pressY_, PictureX(x), PictureX(y));
  if (to.TrackBar1) controls_.TrackBar1 = *to.TrackBar1;
  if (to.TrackBar2) controls_.TrackBar2 = *to.TrackBar2;
  if (to.TrackBar3) controls_.TrackBar3 = *to.TrackBar3;
  return true;
}

void WebLesson::PointerUp() {
  grip_ = {};
}

const RedrawResult& WebLesson::Redraw(int cssWidth, int cssHeight, int deviceWidth,
                                      int deviceHeight, double ratio) {
  ratio_ = ratio > 0 && std::isfinite(ratio) ? ratio : 1;
  pictureWidth_ = PicturePixels(cssWidth, zoom_);
  pictureHeight_ = PicturePixels(cssHeight, zoom_);
  // Device pixels per picture pixel: a ratio of 2 at 150 per cent gives 3.
  const double scale = ratio_ * zoom_ / 100;
  if (text_) text_->SetScale(scale);
  // Compared before Canvas resizes the buffer, which then starts zeroed, so a resize needs a whole
  // picture painted even when the outcome is neither drawn nor a fault.
  const bool resized = deviceWidth != picture_.Width() || deviceHeight != picture_.Height();
  RgbaCanvas& device = picture_.Canvas(deviceWidth, deviceHeight);
  MagnifiedCanvas canvas(device, pictureWidth_, pictureHeight_, scale);
  const LessonPicture picture = Compose();
  DrawnPicture drawn;
  try {
    drawn = DrawLessonPicture(picture, canvas, scene_);
  } catch (const std::exception& e) {
    // Whatever the drawing could not finish is a fault of this redraw.
    drawn.scene = scene_;
    drawn.result = {RedrawOutcome::Fault, FaultLine(e, scene_)};
  }
  scene_ = drawn.scene;
  result_ = drawn.result;
  if (result_.outcome == RedrawOutcome::Drawn) {
    // The last picture that drew completely, which a later failed redraw paints under its red
    // line.
    lastGood_ = picture;
  } else if (result_.outcome == RedrawOutcome::Fault || resized) {
    // The red line over the last picture that could be drawn, as in the
    // window: the half-drawn one goes.
    canvas.Clear();
    if (lastGood_) {
      try {
        // A copy, so redrawing the old picture leaves scene_ as the scene of this redraw.
        TScene again = scene_;
        DrawLessonPicture(*lastGood_, canvas, again);
      } catch (const std::exception&) {
        canvas.Clear();
      }
    }
    ShowInputError(canvas, result_.message);
  }
  canvas.Flush();
  picture_.TakeChanges();

  drawnOk_ = result_.outcome == RedrawOutcome::Drawn;
  drawn_ = drawn;
  // Kept for CurrentDragScene, which needs the object kind of the drawn picture.
  drawnControlsPoint_ = picture.controls.SpeedButton4Down;
  // The step count comes from the picture the steps mode drew, and the current step is clamped
  // into it.
  if (steps_on_ && picture.mode && drawn.facts.stepCount >= 1) {
    steps_.count = drawn.facts.stepCount;
    steps_.step = ClampStep(steps_.step, steps_.count);
  }
  // Given to the tasks after every redraw that had a mode, steps or task.
  if (picture.mode) tasks_.Drawn(drawn.scene);
  return result_;
}

void WebLesson::RedrawGraphs(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight,
                             double ratio) {
  ratio = ratio > 0 && std::isfinite(ratio) ? ratio : 1;
  graphLayout_ = LayoutGraphs(PicturePixels(cssWidth, zoom_), PicturePixels(cssHeight, zoom_));
  // Kept so GraphPick maps a tap with the zoom the graphs were drawn at, even if zoom_ has changed
  // since.
  graphsZoom_ = zoom_;
  const double scale = ratio * zoom_ / 100;
  if (text_) text_->SetScale(scale);
  RgbaCanvas& device = graphs_.Canvas(deviceWidth, deviceHeight);
  MagnifiedCanvas canvas(device, graphLayout_.width, graphLayout_.height, scale);
  // The scene of the last Redraw, or an empty scene when that redraw failed.
  GraphScene scene = drawnOk_ ? GraphSceneOf(drawn_.scene, kWebDecimalSeparator) : GraphScene{};
  // While a task asks, the graphs would tell where its image is: the
  // curves of the task's lens alone, as in the window.
  if (tasks_.Active() && !tasks_.View().revealed) scene = CurvesOnly(scene);
  DrawGraphs(canvas, graphLayout_, scene);
  canvas.Flush();
  graphs_.TakeChanges();
}

bool WebLesson::GraphPick(double x, double y) {
  const auto at = [this](double css) {
    return static_cast<int64_t>(std::clamp(std::floor(css * 100 / graphsZoom_), -1e9, 1e9));
  };
  // A tap outside the plot changes nothing; inside, its x sets the distance slider along the
  // distance axis.
  if (!OnGraphPlot(graphLayout_, at(x), at(y))) return false;
  controls_.TrackBar1 = DistancePositionAt(graphLayout_.distance.x, at(x));
  return true;
}

std::string WebLesson::SceneFileText() const {
  return WriteSceneFile(SavedScene{controls_, zoom_}, kWebDecimalSeparator).Text();
}

std::string WebLesson::OpenScene(std::string_view name, std::string_view bytes) {
  // The size is checked before parsing; on any failure the message is returned and the lesson is
  // left unchanged, on success an empty string.
  if (bytes.size() > kSceneFileMaxBytes) return OpenSceneMessage(name, kSceneTooLarge);
  const SceneReadResult read = ReadSceneFile(bytes, kWebDecimalSeparator);
  if (!read.scene) return OpenSceneMessage(name, read.reason);
  // A scene replaces what a mode showed, as in the window.
  LeaveTasks();
  zoom_ = KnownZoom(read.scene->zoom);
  controls_ = read.scene->controls;
  return {};
}

std::string WebLesson::FileTitle() const {
  // The lens and object kind come from the controls, the distances from the scene of the last
  // redraw.
  return std::string(kProgramName) + " — " +
         SceneTitle(controls_.SpeedButton2Down, !controls_.SpeedButton4Down, scene_.A1, scene_.F);
}

std::string WebLesson::Svg() {
  // The document is in picture pixels, so texts are measured at scale 1; the size is that of the
  // last Redraw, and drawing on a copy of scene_ keeps this export from changing it.
  if (text_) text_->SetScale(1);
  SvgCanvas canvas(pictureWidth_, pictureHeight_, zoom_, text_);
  const LessonPicture picture = Compose();
  try {
    TScene scene = scene_;
    const DrawnPicture drawn = DrawLessonPicture(picture, canvas, scene);
    if (drawn.result.outcome == RedrawOutcome::Fault) ShowInputError(canvas, drawn.result.message);
  } catch (const std::exception& e) {
    ShowInputError(canvas, FaultLine(e, scene_));
  }
  return canvas.Document();
}

std::string WebLesson::SetStylesText(std::string_view ini) {
  LineList list;
  // The page's UTF-8 text is read as CP1251 lines; starting from DefaultStyles gives missing keys
  // their defaults, and the styles are replaced even when messages come back.
  list.SetText(Utf8ToCp1251(ini));
  Collected messages;
  StyleSet styles = DefaultStyles;
  NaborOpen(list, styles, messages);
  styles_ = styles;
  return messages.lines;
}

std::string WebLesson::StylesText() const {
  LineList list;
  WriteStyleKeys(list, styles_);
  return Cp1251ToUtf8(list.Text());
}

std::string WebLesson::StateJson() const {
  const SceneControls& c = controls_;
  const ControlHints h = HintsFor(c.SpeedButton4Down, c.SpeedButton2Down);
  std::string j = "{";
  j += "\"edits\":[" + Json(c.Edit1) + "," + Json(c.Edit2) + "," + Json(c.Edit3) + "]";
  j += ",\"sliders\":[" + std::to_string(c.TrackBar1) + "," + std::to_string(c.TrackBar2) + "," +
       std::to_string(c.TrackBar3) + "]";
  j += ",\"checks\":[";
  for (size_t i = 0; i < kChecks.size(); ++i)
    j += std::string(i ? "," : "") + Bool(c.checks[kChecks[i]]);
  j += "]";
  j += std::string(",\"diverging\":") + Bool(c.SpeedButton2Down);
  j += std::string(",\"point\":") + Bool(c.SpeedButton4Down);
  j += ",\"zoom\":" + std::to_string(zoom_);
  j += std::string(",\"formula\":") + Bool(formula_);
  j += std::string(",\"graphs\":") + Bool(graphs_on_);
  j += std::string(",\"steps\":{\"on\":") + Bool(steps_on_) +
       ",\"step\":" + std::to_string(steps_.step) + ",\"count\":" + std::to_string(steps_.count) +
       "}";
  const TaskView& t = tasks_.View();
  j += std::string(",\"task\":{\"on\":") + Bool(tasks_.Active()) +
       ",\"revealed\":" + Bool(t.revealed) + ",\"number\":" + std::to_string(t.number) +
       ",\"right\":" + std::to_string(t.right) + ",\"asked\":" + std::to_string(t.asked) +
       ",\"skipped\":" + std::to_string(t.skipped) + "}";
  // The outcome goes as the integer value of its enum.
  j += ",\"outcome\":" + std::to_string(static_cast<int>(result_.outcome));
  j += ",\"message\":" + Json(result_.message);
  j += ",\"notice\":" + Json(notice_);
  j +=
      ",\"picture\":[" + std::to_string(pictureWidth_) + "," + std::to_string(pictureHeight_) + "]";
  j += ",\"hints\":{\"buttons\":[";
  for (size_t i = 0; i < h.SpeedButton.size(); ++i) j += (i ? "," : "") + Json(h.SpeedButton[i]);
  j += "],\"sliders\":[";
  for (size_t i = 0; i < h.TrackBar.size(); ++i) j += (i ? "," : "") + Json(h.TrackBar[i]);
  j += "],\"edits\":[";
  for (size_t i = 0; i < h.Edit.size(); ++i) j += (i ? "," : "") + Json(h.Edit[i]);
  j += "],\"checks\":[";
  for (size_t i = 0; i < kChecks.size(); ++i) j += (i ? "," : "") + Json(h.CheckBox[kChecks[i]]);
  j += "],\"settings\":" + Json(h.Button1) + "}";
  j += ",\"positions\":[";
  for (size_t i = 0; i < kClassicPositions.size(); ++i)
    j += (i ? "," : "") + Json(Capitalised(kClassicPositions[i].words));
  j += "]";
  j += ",\"title\":" + Json(FileTitle());
  j += "}";
  return j;
}

}  // namespace foko
