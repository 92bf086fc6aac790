#include "util/text_to_int.h"

namespace foko {

// Placeholders until the integer conversion lands.
std::string CleanNumberText(std::string_view, std::string_view) { return "0"; }
int64_t TextToInt(std::string_view, Reporter&, std::string_view) { return 0; }

}  // namespace foko
