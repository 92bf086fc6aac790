// The strict conversions of the main window's edits. An accepted text is a
// plain decimal number (no letters but the exponent's e, no "inf" or "nan",
// no hexadecimal), its value finite and the same as std::from_chars reads;
// a rejected text is one from_chars does not read whole, or one too large.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "scene/redraw.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// The text as from_chars takes it: blanks trimmed, a leading '+' dropped,
// the separator made a point. Empty when some character cannot belong to a
// number written with that separator.
std::string Plain(std::string_view text, char separator) {
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t.front() == '-') return {};
  }
  std::string out;
  for (const char c : t) {
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E')
      out += c;
    else if (c == separator)
      out += '.';
    else
      return {};
  }
  return out;
}

enum class Read { Whole, OutOfRange, Not };

Read ReadDouble(const std::string& plain, double& value) {
  if (plain.empty()) return Read::Not;
  const char* end = plain.data() + plain.size();
  const auto res = std::from_chars(plain.data(), end, value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range)
    return res.ptr == end ? Read::OutOfRange : Read::Not;
  if (res.ec != std::errc() || res.ptr != end) return Read::Not;
  return Read::Whole;
}

bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckFloat(std::string_view text, char separator) {
  const std::optional<double> v = foko::TextToFloat(text, separator);
  double expected = 0;
  const Read read = ReadDouble(Plain(text, separator), expected);
  if (!v) {
    FUZZ_CHECK(read != Read::Whole || !std::isfinite(expected),
               "a plain decimal number is accepted");
    return;
  }
  FUZZ_CHECK(std::isfinite(*v), "an accepted value is finite");
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    FUZZ_CHECK(!letter || c == 'e' || c == 'E', "no letter but the exponent's");
    FUZZ_CHECK((c >= '0' && c <= '9') || c == separator || c == '+' || c == '-' || c == 'e' ||
                   c == 'E' || IsBlank(c),
               "only the characters of a decimal number");
  }
  FUZZ_CHECK(read != Read::Not, "an accepted text is a decimal number");
  if (read == Read::Whole)
    FUZZ_CHECK(SameDouble(*v, expected), "the value is the nearest double");
  else  // from_chars calls an underflow out of range; the edit takes it as 0
    FUZZ_CHECK(std::fabs(*v) < DBL_MIN, "only a value too small to keep is out of range");
}

void CheckInt32(std::string_view text) {
  const std::optional<int32_t> v = foko::TextToInt32(text);
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  const bool digitsOnly = !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digitsOnly) {
    FUZZ_CHECK(!v, "a text that is not a whole number fails");
    return;
  }
  const std::string signedDigits = (negative ? "-" : "") + std::string(t);
  int32_t expected = 0;
  const auto res =
      std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), expected);
  if (res.ec == std::errc::result_out_of_range) {
    FUZZ_CHECK(!v, "a number outside int32 fails");
    return;
  }
  FUZZ_CHECK(v.has_value(), "a whole number inside int32 is accepted");
  FUZZ_CHECK(*v == expected, "the value of the digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFloat(text, '.');
  CheckFloat(text, ',');
  CheckInt32(text);
  return 0;
}
