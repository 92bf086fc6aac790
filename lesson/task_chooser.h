// Tasks for «Проверь себя» and for worksheets: scenes chosen from a seed, so
// that the same seed gives the same tasks on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "scene/controls.h"
#include "scene/positions.h"
#include "scene/solve.h"

namespace foko {

// Which scenes a task may have. At least one lens, one place and one object
// kind must be allowed, or no task is chosen.
struct TaskChoice {
  bool converging = true;
  bool diverging = true;
  std::array<bool, 5> places{true, true, true, true, true};  // kClassicPositions order
  bool segment = true;
  bool point = false;
};

struct Task {
  SceneControls controls;  // the controls set as for this task
  Place place;             // where its object stands
};

// count tasks for the seed. base gives the edits (F, k, decimals) and the
// check boxes; the chooser sets lens, object kind and the three sliders. The
// distance comes from an allowed class: at 2F and at F exactly, beyond 2F,
// between F and 2F and inside F anywhere in the class. Heights keep the
// object and, where there is one, the image of A inside the picture of
// areaWidth × areaHeight picture pixels, at least kTaskMargin from each
// edge, as the real construction draws them. Fewer tasks (none, too) when
// the edits cannot be read or the scale leaves no room for any allowed
// scene.
std::vector<Task> ChooseTasks(const TaskChoice& choice, const SceneControls& base, int areaWidth,
                              int areaHeight, uint64_t seed, int count);

// Picture pixels between the edge and the object or the image of a task.
inline constexpr int kTaskMargin = 40;

}  // namespace foko
