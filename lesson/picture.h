// The lesson picture: everything the window shows on its drawing area, and
// every copy of it (clipboard, files, printer, the command line, worksheets,
// the web page), drawn by one function from one value.
//
// The value holds the controls and what the lesson's tools add: a mode that
// draws the scene its own way instead of whole (the steps, a task) and
// overlays drawn over it (the lens formula). A new tool is a new mode or
// overlay; the function that draws them stays as it is.
#pragma once

#include <memory>
#include <vector>

#include "scene/canvas.h"
#include "scene/controls.h"
#include "scene/redraw.h"
#include "scene/scene.h"

namespace foko {

struct LessonPicture;

// What a drawing found beyond its outcome, for the mode's controls.
struct PictureFacts {
  // The steps the scene has, as the step-by-step mode drew it; 0 when the
  // drawing did not count them.
  int stepCount = 0;
  // Whether the picture shows the whole scene with its panel, so that what
  // builds on it (the formula) may stand over it.
  bool wholeScene = true;
};

// Draws the scene in its own way instead of whole: the steps, a task.
class PictureMode {
 public:
  virtual ~PictureMode() = default;
  // Draws the picture's scene onto the canvas; scene gets what the drawing
  // found (as the redraw handler fills it), facts what the mode learnt.
  virtual RedrawResult Draw(const LessonPicture& picture, TScene& scene, Canvas& canvas,
                            PictureFacts& facts) const = 0;
};

// Drawn over the picture, in the order of Order() (lower first).
class PictureOverlay {
 public:
  virtual ~PictureOverlay() = default;
  virtual int Order() const { return 0; }
  // Whether it stands only over the whole scene with its panel (the
  // formula reads the panel's numbers); otherwise over any picture that
  // was drawn.
  virtual bool NeedsWholeScene() const { return true; }
  // Over a picture drawn of `scene` (as the drawing filled it).
  virtual void DrawOver(const LessonPicture& picture, const TScene& scene,
                        Canvas& canvas) const = 0;
};

struct LessonPicture {
  SceneControls controls;
  char decimalSeparator = ',';  // the user's locale, for the numbers
  StyleSet styles = DefaultStyles;
  // The presentation zoom in per cent: whoever makes the canvas lays the
  // picture out for an area this many times smaller, magnified.
  int zoom = 100;
  std::shared_ptr<const PictureMode> mode;  // none: the scene drawn whole
  std::vector<std::shared_ptr<const PictureOverlay>> overlays;
};

struct DrawnPicture {
  RedrawResult result;
  TScene scene;  // as the drawing filled it (the lens centre X0, Y0 too)
  PictureFacts facts;
};

// Draws the whole lesson picture. `scene` is where the drawing starts from
// and what it fills: a field that cannot be read keeps its earlier value
// there, as the redraw handler has it.
DrawnPicture DrawLessonPicture(const LessonPicture& picture, Canvas& canvas, TScene scene = {});

}  // namespace foko
