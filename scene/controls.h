// The main window's controls as the scene reads them: the ten check boxes by
// name, the sliders' ranges and what a position means, and every control's
// value at start. The window, the redraw handler, the layout, the drag and
// the hints all take these numbers from here.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string>

namespace foko {

// The check boxes; each value is the number in the control's name
// (CheckBox1 … CheckBox10). The comment is the caption the box shows.
enum class Check : int {
  Ray1 = 1,    // «Л. 1»
  Ray2,        // «Л. 2»
  Ray3,        // «Л. 3»
  Ray4,        // «Л. 4»
  Ray5,        // «Л. 5»
  PointO,      // «Т. O»
  LabelsAB,    // «Л. AB»
  PointC,      // «Т. C»
  PointD,      // «Т. D»
  LabelsA1B1,  // «Л. A1B1»
};
inline constexpr std::size_t kCheckCount = 10;

// All check boxes in the order of their numbers (the focus order too).
inline constexpr std::array<Check, kCheckCount> kChecks = {
    Check::Ray1,   Check::Ray2,     Check::Ray3,   Check::Ray4,   Check::Ray5,
    Check::PointO, Check::LabelsAB, Check::PointC, Check::PointD, Check::LabelsA1B1};

// One T per check box, reached only by the box's name, so no caller has to
// remember whether a count starts at 0 or 1.
template <typename T>
struct PerCheck {
  std::array<T, kCheckCount> items{};

  static constexpr std::size_t Index(Check box) { return static_cast<std::size_t>(box) - 1; }
  constexpr T& operator[](Check box) { return items[Index(box)]; }
  constexpr const T& operator[](Check box) const { return items[Index(box)]; }
  constexpr void fill(const T& value) { items.fill(value); }
  constexpr auto begin() { return items.begin(); }
  constexpr auto end() { return items.end(); }
  constexpr auto begin() const { return items.begin(); }
  constexpr auto end() const { return items.end(); }
  friend bool operator==(const PerCheck&, const PerCheck&) = default;
};

// Which check boxes are ticked.
using CheckSet = PerCheck<bool>;

// Sliders. TrackBar1 sets the object distance a1 = position / 50 × F, so
// 0 … 500 is 0 … 10 F in steps of F / 50; TrackBar2 and TrackBar3 set the
// heights h1 and h3 = position / 10, so 0 … 200 is 0 … 20 in steps of 0.1.
inline constexpr int kDistanceMax = 500;  // TrackBar1
inline constexpr int kHeightMax = 200;    // TrackBar2, TrackBar3
inline constexpr int kPositionsPerFocalLength = 50;
inline constexpr int kPositionsPerHeightUnit = 10;

// Values at start.
inline constexpr const char* kStartFocalLength = "5";  // Edit1
inline constexpr const char* kStartScale = "10";       // Edit2, k
inline constexpr const char* kStartDecimals = "2";     // Edit3
inline constexpr int kStartDistance = 150;             // TrackBar1: a1 = 3 F
inline constexpr int kStartHeight1 = 150;              // TrackBar2: h1 = 15
inline constexpr int kStartHeight3 = 0;                // TrackBar3: h3 = 0
inline constexpr bool kStartDiverging = false;         // SpeedButton1 (converging) is down
inline constexpr bool kStartPointObject = false;       // SpeedButton3 (segment) is down
// «Л. 1» … «Л. 5» ticked, the labels and «Т. O» not.
inline constexpr CheckSet kStartChecks{
    {true, true, true, true, true, false, false, false, false, false}};

// F is typed without a sign, and the lens buttons choose the kind. A value
// of zero or below is drawn as typed (the scene mirrored), but the lesson's
// tools (the formula, the graphs, the tasks) do not build on it: they say
// this line instead, and so does the hint of the F field.
inline constexpr const char* kFocalLengthWithoutSign =
    "F вводится без знака: вид линзы задают кнопки «Собирающая» и «Рассеивающая»";

// Whether the lesson's tools can build on a focal length as read from the
// F field (a NaN or an infinity is not).
inline constexpr bool FocalLengthUsable(double F) {
  return F > 0 && F <= std::numeric_limits<double>::max();
}

// What the main window's controls hold, as read at the moment of a redraw.
struct SceneControls {
  std::string Edit1 = kStartFocalLength;       // focal length
  std::string Edit2 = kStartScale;             // scale k
  std::string Edit3 = kStartDecimals;          // decimals
  int TrackBar1 = kStartDistance;              // distance, 0 … kDistanceMax
  int TrackBar2 = kStartHeight1;               // height h1, 0 … kHeightMax
  int TrackBar3 = kStartHeight3;               // height h3, 0 … kHeightMax
  bool SpeedButton2Down = kStartDiverging;     // diverging lens
  bool SpeedButton3Down = !kStartPointObject;  // segment object
  bool SpeedButton4Down = kStartPointObject;   // point object
  CheckSet checks = kStartChecks;
  friend bool operator==(const SceneControls&, const SceneControls&) = default;
};

}  // namespace foko
