// ExactDecimal against the C++ library's exact formatting: scientific
// with 766 places shows every digit a double has.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "util/decimal.h"

namespace foko {
namespace {

// What std::to_chars shows, in ExactDecimal's terms.
Decimal Library(double v) {
  char text[800];
  const auto end =
      std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 766).ptr;
  Decimal d;
  const char* p = text;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exponent);
  const size_t last = d.digits.find_last_not_of('0');
  d.digits.erase(last == std::string::npos ? 1 : last + 1);
  return d;
}

double FromBits(uint64_t bits) {
  double v = 0;
  std::memcpy(&v, &bits, 8);
  return v;
}

::testing::AssertionResult SameAsLibrary(double v) {
  const Decimal got = ExactDecimal(v), want = Library(v);
  if (got.negative == want.negative && got.digits == want.digits && got.exponent == want.exponent)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hexfloat << v << ": got " << (got.negative ? "-" : "") << got.digits << "e"
         << got.exponent << ", library " << want.digits << "e" << want.exponent;
}

struct Case {
  const char* name;
  double v;
  const char* digits;
  int exponent;
};

TEST(ExactDecimal, GivesEveryDigit) {
  const Case cases[] = {
      {"zero", 0.0, "0", 0},
      {"one", 1.0, "1", 0},
      {"a tenth", 0.1, "1000000000000000055511151231257827021181583404541015625", -1},
      {"a power of two below one", 0.375, "375", -1},
      {"a large power of ten", 1e22, "1", 22},
      {"the first power of ten a double misses", 1e23, "99999999999999991611392", 22},
      {"the largest whole number of 53 bits", 9007199254740991.0, "9007199254740991", 15},
      {"minus a half", -0.5, "5", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decimal d = ExactDecimal(c.v);
    EXPECT_EQ(d.negative, std::signbit(c.v));
    EXPECT_EQ(d.digits, c.digits);
    EXPECT_EQ(d.exponent, c.exponent);
  }
  EXPECT_TRUE(ExactDecimal(-0.0).negative);
}

TEST(ExactDecimal, LongestAndExtremeDoublesMatchLibrary) {
  const double largestSubnormal = FromBits(0x000FFFFFFFFFFFFF);
  // The most significant digits a double has.
  EXPECT_EQ(ExactDecimal(largestSubnormal).digits.size(), 767u);
  EXPECT_EQ(ExactDecimal(FromBits(0x001FFFFFFFFFFFFF)).digits.size(), 767u);
  const double edges[] = {
      std::numeric_limits<double>::denorm_min(),
      largestSubnormal,
      std::numeric_limits<double>::min(),
      FromBits(0x001FFFFFFFFFFFFF),
      std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(),
      std::numeric_limits<double>::epsilon(),
      0x1p53 + 2,
      -0.0,
      0.1,
      1.0 / 3,
  };
  for (const double v : edges) EXPECT_TRUE(SameAsLibrary(v));
  for (int k = -1074; k <= 1023; ++k) EXPECT_TRUE(SameAsLibrary(std::ldexp(1.0, k))) << k;
  for (int k = -323; k <= 308; ++k) {
    const std::string text = "1e" + std::to_string(k);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(SameAsLibrary(v)) << text;
  }
}

TEST(ExactDecimal, RandomDoublesMatchLibrary) {
  std::mt19937_64 random(42);
  int mismatches = 0;
  for (int i = 0; i < 100000; ++i) {
    const double v = FromBits(random());
    if (!std::isfinite(v)) continue;
    const auto result = SameAsLibrary(v);
    if (!result && ++mismatches <= 5) ADD_FAILURE() << result.message();
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ExactDecimal, NonFiniteHasNoDigits) {
  EXPECT_EQ(ExactDecimal(std::numeric_limits<double>::infinity()).digits, "");
  EXPECT_TRUE(ExactDecimal(-std::numeric_limits<double>::quiet_NaN()).negative);
  EXPECT_EQ(ExactDecimal(std::numeric_limits<double>::quiet_NaN()).digits, "");
}

}  // namespace
}  // namespace foko
