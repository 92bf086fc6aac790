#include "util/text_to_int.h"

#include <string_view>

#include "util/excerpt.h"

namespace foko {
namespace {

// Decimal digits of INT64_MAX and of the magnitude of INT64_MIN.
constexpr std::string_view kMaxDigits = "9223372036854775807";
constexpr std::string_view kMinDigits = "9223372036854775808";

// True when the digit string (no sign) is at most limit as a number.
bool DigitsAtMost(std::string_view digits, std::string_view limit) {
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return true;
  digits.remove_prefix(first);
  if (digits.size() != limit.size()) return digits.size() < limit.size();
  return digits <= limit;
}

}  // namespace

std::string CleanNumberText(std::string_view text, std::string_view allowed) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (allowed.find(c) != std::string_view::npos) kept.push_back(c);
  }
  std::string out;
  out.reserve(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i == 0 || kept[i] != '-') out.push_back(kept[i]);
  }
  if (out.empty() || out == "-") return "0";
  return out;
}

namespace {

// The cleaned number as the messages quote it: digits and a minus only, so
// only its length needs bounding.
std::string ShownNumber(std::string_view cleaned) {
  if (cleaned.size() <= kExcerptChars) return std::string(cleaned);
  return std::string(cleaned.substr(0, kExcerptChars - 1)) + "…";
}

}  // namespace

std::string TextToIntErrorText(std::string_view cleaned, std::string_view appTitle) {
  const std::string c(cleaned);
  std::string t;
  t += "Программа \"" + std::string(appTitle) + "\" выдала ошибку:\n";
  t += "'" + c + "' is not a valid integer value.\n\n";
  t += "Перевод ошибки:\n";
  t += "Не могу перевести '" + c + "'в целое число.\n\n";
  t += "Возможные причины:\n";
  t += "- Неверно настроен формат отображения чисел. Попробуйте его отобразить правильно: "
       "удалите посторонные символы, оставьте только цифры от 0 до 9 и знак '-'.\n";
  t += "- Ваша операционная система работает не по-русски. Попробуйте установить "
       "операционную систему, которая понимает русский язык.\n";
  t += "- Ваш процессор перегрелся. Попробуйте на некоторое время выключить компьютер для "
       "охлаждения.\n\n";
  t += "С уважением, разработчики программы " + std::string(kProgramName);
  return t;
}

std::string TextToIntErrorLine(std::string_view cleaned) {
  return "число «" + ShownNumber(cleaned) +
         "» в файле настроек не помещается в 64 бита, вместо него взят 0";
}

int64_t TextToInt(std::string_view text, Reporter& reporter, std::string_view appTitle) {
  const std::string cleaned = CleanNumberText(text, "0123456789-");
  const bool negative = cleaned.front() == '-';
  const std::string_view digits = std::string_view(cleaned).substr(negative ? 1 : 0);
  // The range is decided on the digits themselves, so no conversion ever wraps.
  if (!DigitsAtMost(digits, negative ? kMinDigits : kMaxDigits)) {
    reporter.ErrorWithLine("Error", TextToIntErrorText(cleaned, appTitle),
                           TextToIntErrorLine(cleaned));
    return 0;
  }
  uint64_t magnitude = 0;
  for (const char d : digits) magnitude = magnitude * 10 + static_cast<uint64_t>(d - '0');
  if (!negative) return static_cast<int64_t>(magnitude);
  // -(m - 1) - 1 stays inside the range even for the smallest value.
  if (magnitude == 0) return 0;
  return -static_cast<int64_t>(magnitude - 1) - 1;
}

}  // namespace foko
