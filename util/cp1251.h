// Windows-1251, the code page of the settings file.
#pragma once

#include <string>
#include <string_view>

namespace foko {

// Characters without a CP1251 form become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);

}  // namespace foko
