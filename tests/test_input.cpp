#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

#include "scene/redraw.h"

namespace foko {
namespace {

struct FloatCase {
  const char* name;
  const char* text;
  char separator;
  std::optional<double> expected;
};

const FloatCase kFloatCases[] = {
    // Accepted forms, under either separator.
    {"integer", "5", ',', 5},
    {"comma fraction", "7,5", ',', 7.5},
    {"point fraction", "7.5", '.', 7.5},
    {"leading separator", ",5", ',', 0.5},
    {"trailing separator", "5.", '.', 5},
    {"signs", "-2,25", ',', -2.25},
    {"plus sign", "+3", '.', 3},
    {"surrounding blanks and tabs", " \t 10 \t", ',', 10},
    {"exponent", "1,5e3", ',', 1500},
    {"exponent with sign and capital E", "25E-1", '.', 2.5},
    {"exponent after separator", "5.e+1", '.', 50},
    {"huge but finite", "1e308", ',', 1e308},
    {"largest double", "1,7976931348623157e308", ',', std::numeric_limits<double>::max()},
    {"underflow to zero", "1e-400", ',', 0},
    {"denormal", "5e-324", '.', std::numeric_limits<double>::denorm_min()},
    {"many digits", "000000000000000000000000000000012,50000000000000000000000000", ',', 12.5},
    {"minus zero", "-0", ',', -0.0},
    // Rejected.
    {"empty", "", ',', std::nullopt},
    {"only blanks", "  ", ',', std::nullopt},
    {"lone sign", "-", ',', std::nullopt},
    {"lone separator", ",", ',', std::nullopt},
    {"sign and separator", "+.", '.', std::nullopt},
    {"point under a comma locale", "7.5", ',', std::nullopt},
    {"comma under a point locale", "7,5", '.', std::nullopt},
    {"two separators", "1,2,3", ',', std::nullopt},
    {"thousands separator", "1 000", ',', std::nullopt},
    {"letters", "abc", ',', std::nullopt},
    {"trailing letter", "5x", ',', std::nullopt},
    {"inf", "inf", '.', std::nullopt},
    {"infinity", "-Infinity", '.', std::nullopt},
    {"nan", "nan", '.', std::nullopt},
    {"hexadecimal", "0x1F", '.', std::nullopt},
    {"hexadecimal float", "0x1p3", '.', std::nullopt},
    {"dollar hex", "$1F", ',', std::nullopt},
    {"exponent without digits", "1e", ',', std::nullopt},
    {"exponent with lone sign", "1e+", ',', std::nullopt},
    {"exponent alone", "e5", ',', std::nullopt},
    {"double sign", "--5", ',', std::nullopt},
    {"blank after sign", "- 5", ',', std::nullopt},
    {"blank inside", "1 2", ',', std::nullopt},
    {"overflow", "1e309", ',', std::nullopt},
    {"negative overflow", "-2e308", '.', std::nullopt},
    {"huge exponent", "1e99999999999999999999", ',', std::nullopt},
    {"newline", "5\n", ',', std::nullopt},
};

TEST(TextToFloat, AcceptsOnlyPlainDecimalText) {
  for (const auto& tc : kFloatCases) {
    const auto got = TextToFloat(tc.text, tc.separator);
    ASSERT_EQ(got.has_value(), tc.expected.has_value()) << tc.name << ": \"" << tc.text << "\"";
    if (got) {
      EXPECT_EQ(*got, *tc.expected) << tc.name;
      EXPECT_EQ(std::signbit(*got), std::signbit(*tc.expected)) << tc.name;
    }
  }
}

TEST(TextToFloat, ZeroByteInsideTheTextFails) {
  EXPECT_EQ(TextToFloat(std::string_view("5\0"
                                         "1",
                                         3),
                        ','),
            std::nullopt);
}

TEST(TextToFloat, UserLocaleDoesNotChangeTheResult) {
  // A locale with a comma separator must not make strtod stop at the point.
  const char* chosen = nullptr;
  for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      chosen = name;
      break;
    }
  const auto point = TextToFloat("7.5", '.');
  const auto comma = TextToFloat("7,5", ',');
  std::setlocale(LC_NUMERIC, "C");
  if (!chosen) GTEST_SKIP() << "no comma locale installed";
  EXPECT_EQ(point, 7.5);
  EXPECT_EQ(comma, 7.5);
}

struct IntCase {
  const char* name;
  const char* text;
  std::optional<int32_t> expected;
};

TEST(TextToInt32, AcceptsDecimalIntegersInRange) {
  const IntCase cases[] = {
      {"plain", "2", 2},
      {"minus one", "-1", -1},
      {"plus sign", "+7", 7},
      {"blanks around", " \t12 ", 12},
      {"leading zeros", "0000000000000000000042", 42},
      {"largest", "2147483647", 2147483647},
      {"smallest", "-2147483648", std::numeric_limits<int32_t>::min()},
      {"one beyond largest", "2147483648", std::nullopt},
      {"one beyond smallest", "-2147483649", std::nullopt},
      {"far beyond", "99999999999999999999999", std::nullopt},
      {"empty", "", std::nullopt},
      {"lone sign", "-", std::nullopt},
      {"comma fraction", "2,5", std::nullopt},
      {"point fraction", "2.5", std::nullopt},
      {"exponent", "1e2", std::nullopt},
      {"dollar hex", "$1F", std::nullopt},
      {"0x hex", "0x1F", std::nullopt},
      {"blank inside", "1 2", std::nullopt},
      {"letters", "two", std::nullopt},
  };
  for (const auto& tc : cases) EXPECT_EQ(TextToInt32(tc.text), tc.expected) << tc.name;
}

}  // namespace
}  // namespace foko
