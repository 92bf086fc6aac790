// Where the class session server reads the time: the rate and timeout rules
// take it from here, so tests move it by hand instead of waiting.
#pragma once

#include <chrono>

namespace foko {

using Millis = std::chrono::milliseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a clock that never goes back; only differences count.
  virtual Millis Now() const = 0;
};

class SteadyClock : public Clock {
 public:
  Millis Now() const override {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
  }
};

}  // namespace foko
