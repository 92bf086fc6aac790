// The web page's lesson: everything the page shows and keeps, in one
// object, driven by the same lesson code as the window: the controls, the
// zoom, the step-by-step mode, the series of tasks, the lens formula, the
// graphs, dragging the object, the scale without typing, scene files and
// the line styles. The page's script only turns events into the calls
// below, shows the pictures and keeps files and storage; web_main.cpp
// gives these calls to it. Plain C++: the tests run it natively.
//
// Lengths the page gives are CSS pixels of the picture's element, device
// pixels the screen's (CSS × devicePixelRatio). The picture is laid out in
// picture pixels (CSS pixels at zoom 100 %) and painted at device pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/drag.h"
#include "lesson/graphs.h"
#include "lesson/picture.h"
#include "lesson/steps.h"
#include "lesson/task_session.h"
#include "raster/magnified_canvas.h"
#include "raster/rgba_canvas.h"
#include "scene/controls.h"
#include "scene/redraw.h"

namespace foko {

// The page's decimal separator: the comma of a Russian keyboard, as the
// desktop has it in a Russian locale.
inline constexpr char kWebDecimalSeparator = ',';

// A picture of device pixels that a redraw draws into, kept from one
// redraw to the next as the window keeps its image (a redraw whitens only
// what the last one drew).
class DevicePicture {
 public:
  explicit DevicePicture(TextRenderer* text);
  // Ready for a picture of width × height device pixels (at least 1 × 1).
  RgbaCanvas& Canvas(int width, int height);
  const uint8_t* Pixels() const { return reinterpret_cast<const uint8_t*>(buffer_.data()); }
  int Width() const { return canvas_.Width(); }
  int Height() const { return canvas_.Height(); }
  const RgbaCanvas& Drawn() const { return canvas_; }
  // The rectangles the last redraw may have changed (x, y, width, height
  // each), for the page to copy only those.
  const std::vector<int32_t>& Changes() const { return changes_; }
  void TakeChanges();

 private:
  std::vector<uint32_t> buffer_;  // 4-byte pixels, so rows stay aligned
  RgbaCanvas canvas_;
  std::vector<int32_t> changes_;
};

// Where the page's texts come from at a magnification (the page's renderer
// lays them out at FontPixels(font, scale)).
class ScaledText : public TextRenderer {
 public:
  virtual void SetScale(double scale) = 0;
};

class WebLesson {
 public:
  // Without a renderer the texts are left out of the pictures.
  explicit WebLesson(ScaledText* text);

  // The controls, as the page's inputs hold them.
  const SceneControls& Controls() const { return controls_; }
  void SetEdit(int edit, std::string text);  // 1 … 3
  void SetSlider(int slider, int position);  // 1 … 3, clamped to its range
  void SetCheck(int box, bool on);           // 1 … 10
  void SetLens(bool diverging);
  void SetObject(bool point);
  // The controls all at once (a task, a scene file).
  void SetControls(const SceneControls& controls);

  // What a key or a menu entry does, by its name (see kActions in
  // web_lesson.cpp); false when it does nothing now (a step key out of the
  // mode), so that the page leaves the key to the control it was for.
  bool Do(std::string_view action);
  // The seed of the next series of tasks (the page's random numbers).
  void SetTaskSeed(uint64_t seed) { seed_ = seed; }
  // Whether the page has a keyboard: a task's lines name its keys, or
  // the buttons under the picture.
  void SetKeyboard(bool keyboard) { keyboard_ = keyboard; }
  // The mouse wheel over the picture: k in steps of 1.25.
  bool WheelScale(int steps);

  // A press, a move and a release of the pointer (mouse, finger or pen)
  // on the picture, in CSS pixels: a task's answer, grabbing and dragging
  // the object. Press and move return whether they took the pointer.
  bool PointerDown(double x, double y);
  bool PointerMove(double x, double y);
  void PointerUp();
  // Whether a press there would grab the object (the page shows a hand).
  bool CanGrab(double x, double y) const;

  // The picture: its element's size in CSS and in device pixels, the
  // screen's device pixel ratio. Draws what the controls and the modes
  // show and returns how it went (a fault's red line is in the picture).
  const RedrawResult& Redraw(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight,
                             double ratio);
  const DevicePicture& Picture() const { return picture_; }
  const RedrawResult& Result() const { return result_; }
  // The picture's size in picture pixels.
  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }

  // The graphs of a1 (F9): drawn into their own picture of that size;
  // a press or drag at CSS pixel (x, y) on a plot moves the distance.
  void RedrawGraphs(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight, double ratio);
  const DevicePicture& Graphs() const { return graphs_; }
  bool GraphPick(double x, double y);

  // Scene files: the text to save, and a file's bytes opened (the empty
  // string, or the one message why it is no scene; nothing changes then).
  std::string SceneFileText() const;
  std::string OpenScene(std::string_view name, std::string_view bytes);
  // The name a saved file gets: "Фокорама — собирающая линза, предмет
  // между F и 2F".
  std::string FileTitle() const;
  // The picture as SVG, as the screen shows it.
  std::string Svg();

  // The line styles from the text of «Настройки программы.ini» kept in the
  // browser (empty: the built-in ones); the messages about values it
  // cannot mean, one a line.
  std::string SetStylesText(std::string_view ini);
  // The 18 keys of the styles in force, as the file holds them (UTF-8).
  std::string StylesText() const;
  const StyleSet& Styles() const { return styles_; }
  void SetStyles(const StyleSet& styles) { styles_ = styles; }

  int Zoom() const { return zoom_; }
  void SetZoom(int percent);
  bool FormulaShown() const { return formula_; }
  void ShowFormula(bool shown) { formula_ = shown; }
  bool GraphsShown() const { return graphs_on_; }
  bool StepsOn() const { return steps_on_; }
  const StepView& Steps() const { return steps_; }
  const TaskSession& Tasks() const { return tasks_; }
  // A message for a box (the page shows it once): no task fits, or F is
  // typed with a sign.
  const std::string& Notice() const { return notice_; }

  // The whole state for the page: controls, modes, hints, menu entries,
  // the red line, as one JSON object.
  std::string StateJson() const;

 private:
  LessonPicture Compose() const;
  bool StartTasks();
  void LeaveTasks();
  void SetSteps(bool on);
  bool Fit();
  // CSS pixels → picture pixels.
  int64_t PictureX(double css) const;
  DragScene CurrentDragScene() const;

  ScaledText* text_;
  SceneControls controls_;
  StyleSet styles_ = DefaultStyles;
  int zoom_ = 100;
  double ratio_ = 1;
  int pictureWidth_ = 1, pictureHeight_ = 1;
  DevicePicture picture_, graphs_;
  TScene scene_;
  DrawnPicture drawn_;
  bool drawnOk_ = false;
  bool drawnControlsPoint_ = false;
  GraphLayout graphLayout_;
  std::optional<LessonPicture> lastGood_;
  RedrawResult result_;
  // The modes.
  bool steps_on_ = false;
  StepView steps_;
  TaskSession tasks_;
  uint64_t seed_ = 0;
  bool keyboard_ = true;
  bool formula_ = false;
  bool graphs_on_ = false;
  double graphsZoom_ = 100;
  // Dragging.
  DragScene held_;
  DragGrip grip_;
  int64_t pressX_ = 0, pressY_ = 0;
  std::string notice_;
};

}  // namespace foko
