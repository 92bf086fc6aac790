#include "scene/input.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace foko {
namespace {

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}
bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// The "C" locale, so that the user's locale never changes a conversion.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

std::optional<double> TextToFloat(std::string_view text, char decimalSeparator) {
  const std::string_view t = TrimBlanks(text);
  // Validate the whole text and rewrite it with a point as the separator;
  // strtod alone would also take "inf", "nan", hexadecimal and prefixes.
  std::string plain;
  plain.reserve(t.size());
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
  size_t digits = 0;
  bool separator = false;
  for (; i < t.size(); ++i) {
    if (IsDigit(t[i])) {
      plain += t[i];
      ++digits;
    } else if (t[i] == decimalSeparator && !separator) {
      plain += '.';
      separator = true;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    size_t expDigits = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i, ++expDigits) plain += t[i];
    if (expDigits == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;

  const locale_t loc = CLocale();
  if (loc == static_cast<locale_t>(nullptr)) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = strtod_l(plain.c_str(), &end, loc);
  if (end != plain.c_str() + plain.size()) return std::nullopt;
  // ERANGE with an infinite result is an overflow; with a tiny one it is an
  // underflow to 0 or a denormal, which is still the nearest value.
  if (errno == ERANGE && std::isinf(v)) return std::nullopt;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int32_t> TextToInt32(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  // The magnitude may reach 2^31 for a negative number; stop counting once
  // it is beyond that, however many digits follow.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (char ch : t) {
    if (!IsDigit(ch)) return std::nullopt;
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (ch - '0');
  }
  if (negative) {
    if (magnitude > kLimit) return std::nullopt;
    return static_cast<int32_t>(-magnitude);
  }
  if (magnitude > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(magnitude);
}

}  // namespace foko
