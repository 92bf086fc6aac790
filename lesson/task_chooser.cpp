#include "lesson/task_chooser.h"

#include "scene/primitives.h"

namespace foko {
namespace {

// splitmix64: a few lines that give the same numbers everywhere, unlike the
// standard distributions, whose results differ between libraries.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // lo … hi, both included (lo <= hi). The bias of the remainder is far
  // below anything a lesson notices.
  int Between(int lo, int hi) {
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
  }
  template <typename T>
  T Pick(const std::vector<T>& options) {
    return options[static_cast<size_t>(Between(0, static_cast<int>(options.size()) - 1))];
  }

 private:
  uint64_t state_;
};

// Tries per task before it is given up: each picks lens, kind, class and
// distance anew. A class that never fits (2F beyond the edge at a large
// scale) is skipped this way.
constexpr int kAttempts = 64;
// The heights shrink by a quarter while the picture is too low for them,
// down to half a unit.
constexpr int kLowestHeight = kPositionsPerHeightUnit / 2;

// The slider position for an object in the class: exact at 2F and F,
// anywhere strictly inside the class otherwise.
int DistanceIn(Place place, Random& random) {
  constexpr int f = kPositionsPerFocalLength;
  switch (place) {
    case Place::Beyond2F:
      return random.Between(2 * f + 1, kDistanceMax);
    case Place::Between:
      return random.Between(f + 1, 2 * f - 1);
    case Place::InsideF:
      return random.Between(1, f - 1);
    case Place::At2F:
    case Place::AtF:
      break;
  }
  for (const ClassicPosition& p : kClassicPositions)
    if (p.place == place) return p.distance;
  return kStartDistance;
}

enum class Fit { Inside, TooHigh, Outside };

// Where the points the student has to see lie in the picture: beside the
// edge (nothing helps) or only above or below it (lower heights help).
Fit FitOf(const std::vector<ScenePoint>& points, const TScene& s, int width, int height) {
  Fit fit = Fit::Inside;
  try {
    for (const ScenePoint& p : points) {
      const Pixel x = PixelX(s, p.x), y = PixelY(s, p.y);
      if (x < kTaskMargin || x > width - kTaskMargin) return Fit::Outside;
      if (y < kTaskMargin || y > height - kTaskMargin) fit = Fit::TooHigh;
    }
  } catch (const DrawFault&) {
    return Fit::Outside;
  }
  return fit;
}

// The separator the edits are written with; they may come from a locale
// with a decimal comma.
char SeparatorOf(const SceneControls& c) {
  for (const std::string* text : {&c.Edit1, &c.Edit2})
    if (text->find(',') != std::string::npos) return ',';
  return '.';
}

}  // namespace

std::vector<Task> ChooseTasks(const TaskChoice& choice, const SceneControls& base, int areaWidth,
                              int areaHeight, uint64_t seed, int count) {
  std::vector<bool> lenses;  // diverging?
  if (choice.converging) lenses.push_back(false);
  if (choice.diverging) lenses.push_back(true);
  std::vector<bool> kinds;  // segment?
  if (choice.segment) kinds.push_back(true);
  if (choice.point) kinds.push_back(false);
  std::vector<Place> places;
  for (size_t i = 0; i < kClassicPositions.size(); ++i)
    if (choice.places[i]) places.push_back(kClassicPositions[i].place);

  std::vector<Task> tasks;
  if (lenses.empty() || kinds.empty() || places.empty()) return tasks;
  const char separator = SeparatorOf(base);
  Random random(seed);
  while (static_cast<int>(tasks.size()) < count) {
    bool found = false;
    for (int attempt = 0; attempt < kAttempts && !found; ++attempt) {
      Task task{base, random.Pick(places)};
      SceneControls& c = task.controls;
      c.SpeedButton2Down = random.Pick(lenses);
      const bool segment = random.Pick(kinds);
      c.SpeedButton3Down = segment;
      c.SpeedButton4Down = !segment;
      c.TrackBar1 = DistanceIn(task.place, random);
      c.TrackBar2 = random.Between(kPositionsPerHeightUnit, kHeightMax);
      // A segment task asks about AB alone; a point sends two rays.
      c.TrackBar3 = segment ? 0 : random.Between(kPositionsPerHeightUnit, kHeightMax);
      while (c.TrackBar2 >= kLowestHeight) {
        const Solution solution = Solve(c, separator);
        if (!solution.solved) return tasks;
        // The scene as a picture of the area's size draws it; a scale of 0
        // draws nothing.
        TScene s = solution.solved->scene;
        if (s.K == 0) break;
        s.X0 = areaWidth / 2;
        s.Y0 = areaHeight / 2;
        std::vector<ScenePoint> points;
        if (segment)
          points = {{-s.A1, s.H1}};
        else
          points = {{-s.A1, 0}, {0, s.H1}, {0, -s.H3}};
        if (const auto image = ImageOfA(s, segment)) points.push_back(*image);
        const Fit fit = FitOf(points, s, areaWidth, areaHeight);
        if (fit == Fit::Outside) break;
        if (fit == Fit::Inside) {
          tasks.push_back(task);
          found = true;
          break;
        }
        c.TrackBar2 = c.TrackBar2 * 3 / 4;
        c.TrackBar3 = c.TrackBar3 * 3 / 4;
      }
    }
    if (!found) break;
  }
  return tasks;
}

}  // namespace foko
