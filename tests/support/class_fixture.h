// What the class session's tests share: a clock moved by hand, random bytes
// that are the same on every run, and tasks with known answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "classroom/clock.h"
#include "classroom/session.h"
#include "lesson/task_chooser.h"

namespace foko::testing {

class ManualClock : public Clock {
 public:
  Millis Now() const override { return now_; }
  void Advance(Millis by) { now_ += by; }

 private:
  Millis now_{1'000'000};
};

// splitmix64 from a seed: every run gets the same code and tokens.
inline RandomBytes FixedRandom(std::uint64_t seed = 1) {
  auto state = std::make_shared<std::uint64_t>(seed);
  return [state](std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      std::uint64_t z = (*state += 0x9E3779B97F4A7C15ULL);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      out[i] = static_cast<std::uint8_t>(z ^ (z >> 31));
    }
  };
}

// The start scene: converging lens, F = 5, a1 = 3F = 15, h1 = 15, k = 10.
// The image of A is real and inverted at (7.5, −7.5); the slack is 0.5.
inline Task StartTask() {
  return Task{SceneControls{}, Place::Beyond2F};
}
inline constexpr ScenePoint kStartImage{7.5, -7.5};

// The object in the front focus: no image.
inline Task FocusTask() {
  Task task{SceneControls{}, Place::AtF};
  task.controls.TrackBar1 = kPositionsPerFocalLength;
  return task;
}

inline constexpr int kAreaWidth = 800, kAreaHeight = 600;

}  // namespace foko::testing
