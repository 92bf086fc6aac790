// Windows-1251, the code page of the settings file. Byte 0x98, which the code
// page leaves unassigned, stands for U+0098 both ways, so every byte survives
// a trip to UTF-8 and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foko {

// Characters without a CP1251 form, and bytes that are not valid UTF-8,
// become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);

// The CP1251 form of utf8, or nothing when some character has none or the
// text is not valid UTF-8.
std::optional<std::string> Utf8ToCp1251Exact(std::string_view utf8);

}  // namespace foko
