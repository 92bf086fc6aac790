// A student's phone in a class session: the task the teacher opened, drawn
// by the same core as the desktop at the phone's size (axis, focal marks,
// lens and object; no panel, which a phone has no room for), the student's
// tap in scene units, and after the reveal the construction with the image
// ringed and the student's own mark. Plain C++: the tests run it natively;
// web_main.cpp gives it to the students' page.
#pragma once

#include <optional>

#include "lesson/picture.h"
#include "scene/controls.h"
#include "scene/redraw.h"
#include "scene/solve.h"
#include "web/web_lesson.h"

namespace foko {

// The controls a phone draws a task with: the teacher's, the scale made so
// that the area the task was chosen for (areaWidth × areaHeight picture
// pixels) fits width × height, the lens in the middle as before. Whatever
// fits the area fits the phone, and the scale says nothing of where the
// image is (fitting the object and its image would). The edits are written
// with the page's decimal comma, whichever separator the teacher's program
// wrote them with. None when the edits cannot be read or a size is not
// positive.
std::optional<SceneControls> PhoneControls(const SceneControls& task, int areaWidth, int areaHeight,
                                           int width, int height);

class StudentPage {
 public:
  // Without a renderer the texts are left out of the pictures.
  explicit StudentPage(ScaledText* text);

  // The open task as the session sent it, or none.
  void SetTask(const SceneControls& task, int areaWidth, int areaHeight);
  void ClearTask();
  bool HasTask() const { return task_.has_value(); }
  // The student's own tap (scene units), crossed on the picture; none: no
  // cross (no answer yet, or «Изображения нет»).
  void SetMark(std::optional<ScenePoint> mark) { mark_ = mark; }
  // After the reveal: the whole construction, the image of A ringed and
  // the mark in the verdict's colour.
  void SetRevealed(bool revealed, bool right) {
    revealed_ = revealed;
    right_ = right;
  }

  // The picture for its element of cssWidth × cssHeight CSS pixels, painted
  // at device pixels; white without a task.
  const RedrawResult& Redraw(int cssWidth, int cssHeight, int deviceWidth, int deviceHeight,
                             double ratio);
  const DevicePicture& Picture() const { return picture_; }
  // The scene point under a CSS pixel of the last picture; none when no
  // task was drawn.
  std::optional<ScenePoint> SceneAt(double x, double y) const;

 private:
  ScaledText* text_;
  DevicePicture picture_;
  std::optional<SceneControls> task_;
  int areaWidth_ = 0, areaHeight_ = 0;
  std::optional<ScenePoint> mark_;
  bool revealed_ = false, right_ = false;
  RedrawResult result_;
  TScene drawn_;
  bool drawnOk_ = false;
};

}  // namespace foko
