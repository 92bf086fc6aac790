// The optics of a scene, solved once from the controls' values before
// anything is drawn: where the rays meet the lens and the focal plane, where
// the image is and what it is like. The constructions draw these points;
// the panel, the formula, the graphs, the tasks and the worksheets read them.
#pragma once

#include <optional>
#include <string>

#include "scene/controls.h"
#include "scene/positions.h"
#include "scene/scene.h"

namespace foko {

// A point of the scene: lens at the origin, the object on the left, y up.
struct ScenePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const ScenePoint&, const ScenePoint&) = default;
};

// What the image of the object is, as the textbooks' table has it: none
// (the object in the front focus of a converging lens), real (behind the
// lens, inverted) or virtual (on the object's side, upright).
enum class ImageNature { None, Real, Virtual };

// One ray of the point object, through the lens point (0, h).
struct PointRay {
  bool present = false;   // its height is above zero
  bool parallel = false;  // the object in the front focus: it leaves parallel to the axis
  // Where its secondary axis meets the focal plane (x = ±F) and where the
  // refracted ray crosses the axis; found for a present ray with the object
  // off the lens and not in the front focus.
  bool found = false;
  double yD = 0;
  double xI = 0;
};

// The points the constructions draw, found from the scene's values alone.
struct SceneGeometry {
  bool segment = true;  // the object kind: segment AB/A'B' or a point
  Place place = Place::InsideF;
  // Segment: where the refracted parallel ray from A (A') crosses the ray
  // through the optical centre; none where they do not cross.
  std::optional<ScenePoint> imageA, imageA3;
  // Segment: the height at the lens of the ray from A (A') through the
  // front focus (0 with the object in the focal plane).
  double focusRayA = 0, focusRayA3 = 0;
  // Point: the two rays, to C at H1 and to C' at −H3.
  PointRay rayC, rayC3;
};

// The geometry of a scene whose F, A1, H1, H3 and LensSign are set. Every
// value is found with the line functions of the constructions, in their
// arithmetic.
SceneGeometry SolveGeometry(const TScene& s, bool segment);

// Stores what the construction finds in the scene: A2 (and for a segment
// H2, H4) as magnitudes, 0 where there is no image. A point object leaves
// H2 and H4 as they were.
void StoreImage(TScene& s, const SceneGeometry& g);

// What the image is, by the lens and where the object stands (the one rule
// of real and virtual images): a diverging lens gives a virtual image, a
// converging one a real image beyond F, none at F and a virtual one inside.
ImageNature NatureOf(bool converging, Place place);
ImageNature NatureOf(const TScene& s);

// The image of A (the top of AB, or the point object A) in a scene whose
// image is stored (StoreImage), in the textbooks' signs: real images right
// of the lens and inverted, virtual ones left of it and upright; the image
// of a point on the axis. None where no image was found (A2 = 0).
std::optional<ScenePoint> ImageOfA(const TScene& s, bool segment);

// Reads the edits, sliders and the lens button into the scene as the redraw
// handler does: F, K and Digits from the edits with the user's decimal
// separator, A1, H1, H3 and LensSign from the sliders and buttons. A field
// that cannot be read stops the reading: its message (the red line's text)
// is returned, earlier fields keep their new values and later ones their
// old.
std::optional<std::string> ReadControlsInto(const SceneControls& controls, char decimalSeparator,
                                            TScene& scene);

// A scene solved from the controls' values, nothing drawn: the values read,
// the geometry and the image stored. X0 and Y0 are the drawing's and stay 0.
struct SolvedScene {
  TScene scene;
  SceneGeometry geometry;
};

struct Solution {
  std::optional<SolvedScene> solved;
  std::string inputError;  // without a solution: the red line of the field
};

Solution Solve(const SceneControls& controls, char decimalSeparator);

}  // namespace foko
