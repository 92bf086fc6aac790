// Forgiving integer conversion of the settings file and the width edits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/program.h"
#include "util/reporter.h"

namespace foko {

// Keeps only the characters listed in allowed; a '-' survives only as the
// first character; an empty result or a lone "-" becomes "0".
std::string CleanNumberText(std::string_view text, std::string_view allowed);

// The digits of text (with a leading minus) as a 64-bit integer. A number
// outside the 64-bit range shows the explanatory error box through reporter
// (TextToIntErrorLine where one line is shown), once, and gives 0. appTitle
// is named in the box's first line.
int64_t TextToInt(std::string_view text, Reporter& reporter,
                  std::string_view appTitle = kProgramName);

// The text of that error box for the cleaned text, twelve lines joined by
// '\n' (the message box would show a CR LF pair as two breaks).
std::string TextToIntErrorText(std::string_view cleaned, std::string_view appTitle);
// The same error as one line, for the command line; the number is quoted
// in full up to kExcerptChars characters, else cut with "…".
std::string TextToIntErrorLine(std::string_view cleaned);

// The low 32 bits of value as a signed 32-bit integer, as the callers of
// TextToInt keep them.
constexpr int32_t Low32(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace foko
