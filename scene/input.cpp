#include "scene/redraw.h"

namespace foko {

// Placeholders until the input conversion lands.
std::optional<double> TextToFloat(std::string_view, char) { return std::nullopt; }
std::optional<int32_t> TextToInt32(std::string_view) { return std::nullopt; }

}  // namespace foko
