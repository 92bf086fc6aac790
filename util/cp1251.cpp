#include "util/cp1251.h"

namespace foko {

// Placeholders until the code page lands.
std::string Utf8ToCp1251(std::string_view s) { return std::string(s); }
std::string Cp1251ToUtf8(std::string_view s) { return std::string(s); }

}  // namespace foko
