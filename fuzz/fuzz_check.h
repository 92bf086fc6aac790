// What the fuzz targets share: a check that stops the run with a message,
// and a reporter that keeps the error boxes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/reporter.h"

// Stops the fuzzer with the broken property; libFuzzer keeps the input.
#define FUZZ_CHECK(cond, what)                                                           \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: broken: %s (%s)\n", __FILE__, __LINE__, what, #cond); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace foko {

class KeepingReporter : public Reporter {
 public:
  void Error(std::string_view caption, std::string_view text) override {
    boxes.emplace_back(std::string(caption), std::string(text));
  }
  std::vector<std::pair<std::string, std::string>> boxes;
};

}  // namespace foko
