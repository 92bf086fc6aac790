// Where the library's and the program's error boxes go. The program shows a
// modal message box; tests record the messages.
#pragma once

#include <string_view>

namespace foko {

class Reporter {
 public:
  virtual ~Reporter() = default;
  // caption and text are UTF-8.
  virtual void Error(std::string_view caption, std::string_view text) = 0;
};

}  // namespace foko
