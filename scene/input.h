// The strict reading of the edits' texts: the focal length and the scale as
// decimal numbers in the user's locale, the decimals as an integer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace foko {

// Strict decimal input: optional blanks, sign, digits with at most one
// decimalSeparator, optional exponent, blanks. Fails on anything else and on
// values too large for a double.
std::optional<double> TextToFloat(std::string_view text, char decimalSeparator);
// Optional blanks and sign, decimal digits, blanks; fails outside int32.
std::optional<int32_t> TextToInt32(std::string_view text);

}  // namespace foko
