// Forgiving integer conversion of the settings file and the width edits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/reporter.h"

namespace foko {

// Keeps only the characters listed in allowed; a '-' survives only as the
// first character; an empty result or a lone "-" becomes "0".
std::string CleanNumberText(std::string_view text, std::string_view allowed);

// The digits of text (with a leading minus) as a 64-bit integer. A number
// outside the 64-bit range shows the explanatory error box through reporter,
// once, and gives 0. appTitle is named in the box's first line.
int64_t TextToInt(std::string_view text, Reporter& reporter,
                  std::string_view appTitle = "Фокорама");

}  // namespace foko
