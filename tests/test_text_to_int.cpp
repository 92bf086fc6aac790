#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "tests/support/recording_reporter.h"
#include "util/text_to_int.h"

namespace foko {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

struct Case {
  const char* name;
  std::string_view text;
  int64_t value;
  bool box;
};

TEST(TextToInt, ConvertsForgivingly) {
  const Case cases[] = {
      {"decimal point dropped", "12.5", 125, false},
      {"decimal comma dropped", "12,5", 125, false},
      {"letters only", "abc", 0, false},
      {"empty text", "", 0, false},
      {"lone minus", "-", 0, false},
      {"blanks around", "  42 ", 42, false},
      {"plus sign dropped", "+3", 3, false},
      {"exponent letter dropped", "1e3", 13, false},
      {"thousands blank dropped", "1 000", 1000, false},
      {"trailing minus dropped", "5-", 5, false},
      {"inner minus signs dropped", "1-2-3", 123, false},
      {"two minus signs before 7", "--7", -7, false},
      {"minus zero", "-0", 0, false},
      {"leading zeros", "007", 7, false},
      {"minus after a stray letter still leads", "x-5", -5, false},
      {"Cyrillic text around digits (UTF-8)", "длина 12 мм", 12, false},
      {"Cyrillic text around digits (CP1251)", "\xE4\xEB\xE8\xED\xE0 12", 12, false},
      {"largest 64-bit value", "9223372036854775807", kMax, false},
      {"smallest 64-bit value", "-9223372036854775808", kMin, false},
      {"largest behind leading zeros", "0009223372036854775807", kMax, false},
      {"smallest behind leading zeros", "-0009223372036854775808", kMin, false},
      {"one more than the largest", "9223372036854775808", 0, true},
      {"one less than the smallest", "-9223372036854775809", 0, true},
      {"twenty nines", "99999999999999999999", 0, true},
      {"twenty digits and a letter", "18446744073709551617x", 0, true},
      {"long run of zeros then one", "-000000000000000000000001", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingReporter reporter;
    EXPECT_EQ(TextToInt(c.text, reporter), c.value);
    ASSERT_EQ(reporter.boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(reporter.boxes[0].first, "Error");
    }
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TextToInt, ErrorBoxShowsTheCleanedTextInTwelveLines) {
  RecordingReporter reporter;
  EXPECT_EQ(TextToInt("число 99999999999999999999z!", reporter), 0);
  ASSERT_EQ(reporter.boxes.size(), 1u);
  const std::vector<std::string> lines = Lines(reporter.boxes[0].second);
  const std::vector<std::string> expected = {
      "Программа \"Фокорама\" выдала ошибку:",
      "'99999999999999999999' is not a valid integer value.",
      "",
      "Перевод ошибки:",
      "Не могу перевести '99999999999999999999'в целое число.",
      "",
      "Возможные причины:",
      "- Неверно настроен формат отображения чисел. Попробуйте его отобразить правильно: "
      "удалите посторонные символы, оставьте только цифры от 0 до 9 и знак '-'.",
      "- Ваша операционная система работает не по-русски. Попробуйте установить "
      "операционную систему, которая понимает русский язык.",
      "- Ваш процессор перегрелся. Попробуйте на некоторое время выключить компьютер для "
      "охлаждения.",
      "",
      "С уважением, разработчики программы Фокорама",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(reporter.boxes[0].second.find('\r'), std::string::npos);
}

TEST(TextToInt, ErrorBoxNamesTheGivenTitle) {
  RecordingReporter reporter;
  TextToInt("-99999999999999999999", reporter, "Линзы");
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(Lines(reporter.boxes[0].second).at(0), "Программа \"Линзы\" выдала ошибку:");
  EXPECT_EQ(Lines(reporter.boxes[0].second).at(1),
            "'-99999999999999999999' is not a valid integer value.");
}

TEST(CleanNumberText, KeepsTheAllowedSetAndOneLeadingMinus) {
  EXPECT_EQ(CleanNumberText("-a-b-c-", "abc-"), "-abc");
  EXPECT_EQ(CleanNumberText("xyz", "abc"), "0");
  EXPECT_EQ(CleanNumberText("--", "-"), "0");
  EXPECT_EQ(CleanNumberText("1-", "1"), "1");
}

TEST(Low32, KeepsTheLowBitsAsASignedValue) {
  EXPECT_EQ(Low32(4294967297), 1);  // 2^32 + 1
  EXPECT_EQ(Low32(4294967295), -1);
  EXPECT_EQ(Low32(2147483648), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Low32(-1), -1);
  EXPECT_EQ(Low32(kMin), 0);
  EXPECT_EQ(Low32(kMax), -1);
}

}  // namespace
}  // namespace foko
