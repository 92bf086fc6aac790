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
  // An error that a message box shows as text and a place that shows one
  // line (the command line) as line; a box by default.
  virtual void ErrorWithLine(std::string_view caption, std::string_view text,
                             std::string_view line) {
    static_cast<void>(line);
    Error(caption, text);
  }
};

}  // namespace foko
