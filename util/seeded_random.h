#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace foko {

// splitmix64: a few lines that give the same numbers on every machine and in
// the browser, unlike the standard distributions, whose results differ
// between libraries. Tasks, worksheets and problems are drawn from it, so a
// sheet's number makes the same sheet everywhere.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}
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
  int Below(int n) { return Between(0, n - 1); }  // 0 … n − 1, n > 0
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[static_cast<size_t>(Between(0, static_cast<int>(i) - 1))]);
  }

 private:
  uint64_t state_;
};

}  // namespace foko
