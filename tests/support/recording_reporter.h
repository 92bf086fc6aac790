// A reporter that keeps the error boxes instead of showing them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "util/reporter.h"

namespace foko {

class RecordingReporter : public Reporter {
 public:
  void Error(std::string_view caption, std::string_view text) override {
    boxes.emplace_back(std::string(caption), std::string(text));
  }
  std::vector<std::pair<std::string, std::string>> boxes;
};

}  // namespace foko
