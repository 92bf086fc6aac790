// ExactDecimal against the C++ library's exact formatting: scientific
// with 766 places shows every digit a double has.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "util/decimal.h"

namespace foko {
namespace {

// What std::to_chars shows, in ExactDecimal's terms.
Decimal Library(double v) {
  // 800 characters hold a sign, one digit, the point, 766 digits, `e`, the exponent sign and its
  // digits.
  char text[800];
  const auto end =
      std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 766).ptr;
  Decimal d;
  const char* p = text;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  // Gathers the digits before the exponent, dropping the decimal point.
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  // Skips the `e` and a `+`; a `-` is left for `from_chars` to read as a negative exponent.
  std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exponent);
  const size_t last = d.digits.find_last_not_of('0');
  // Trims trailing zeros, as `ExactDecimal` gives none. For zero every digit is `0`, so `find`
  // returns `npos` and one `0` is kept.
  d.digits.erase(last == std::string::npos ? 1 : last + 1);
  return d;
}

double FromBits(uint64_t bits) {
  double v = 0;
  // Copies the bit pattern into a double without breaking aliasing rules; 8 is the size of a
  // double.
  std::memcpy(&v, &bits, 8);
  return v;
}

::testing::AssertionResult SameAsLibrary(double v) {
  // All three fields must agree. The failure message prints the input in hex float, so the exact
  // double can be rebuilt from it.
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
  // Digits carry no trailing zeros and the exponent is that of the first digit: 0.375 = 3.75e-1
  // gives "375" and -1. The sign is kept apart, so -0.5 is "5" with `negative` set, and zero is
  // "0" with exponent 0.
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
  // The largest double in the lowest normal binade also needs 767 digits.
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
  // Every power of two a double holds, from the smallest subnormal 2^-1074 up to 2^1023.
  for (int k = -1074; k <= 1023; ++k) EXPECT_TRUE(SameAsLibrary(std::ldexp(1.0, k))) << k;
  // `from_chars` gives the double nearest 10^k. The range stops where 1e-324 would round to zero
  // and 1e309 would overflow.
  for (int k = -323; k <= 308; ++k) {
    const std::string text = "1e" + std::to_string(k);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(SameAsLibrary(v)) << text;
  }
}

TEST(ExactDecimal, RandomDoublesMatchLibrary) {
  // A fixed seed makes any failure repeat. Raw 64-bit patterns cover every exponent, and
  // infinities and NaNs are skipped because `Library` needs an `e` in the text.
  std::mt19937_64 random(42);
  int mismatches = 0;
  for (int i = 0; i < 100000; ++i) {
    const double v = FromBits(random());
    if (!std::isfinite(v)) continue;
    const auto result = SameAsLibrary(v);
    // Only the first five mismatches are printed, to keep the output readable; the count still
    // fails the test.
    if (!result && ++mismatches <= 5) ADD_FAILURE() << result.message();
  }
  EXPECT_EQ(mismatches, 0);
}

// Infinity and NaN give no digits, but the sign is kept.
TEST(ExactDecimal, NonFiniteHasNoDigits) {
  EXPECT_EQ(ExactDecimal(std::numeric_limits<double>::infinity()).digits, "");
  EXPECT_TRUE(ExactDecimal(-std::numeric_limits<double>::quiet_NaN()).negative);
  EXPECT_EQ(ExactDecimal(std::numeric_limits<double>::quiet_NaN()).digits, "");
}

// The x86-64 long double with the same encoding as x, and its exact
// scientific digits from the C library.
long double Native(Extended x) {
  // The low 8 bytes take the 64-bit significand and the next 2 the sign and exponent, as in the
  // x87 80-bit layout; any padding stays zero.
  long double v = 0;
  const uint64_t m = x.Significand();
  const uint16_t se = x.SignExponent();
  std::memcpy(&v, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &se, 2);
  return v;
}

// A 64-bit significand marks the x87 extended type, whose layout `Native` relies on.
constexpr bool kX87 = std::numeric_limits<long double>::digits == 64;

TEST(ExactDecimalExtended, MatchesTheCLibrary) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  std::mt19937_64 random(7);
  // `Extended(0.1)` is the double 0.1 widened, which differs from one tenth computed in
  // `Extended`. `FromBits(0, 1)` is the smallest subnormal, and exponent 0x7FFE with all
  // significand bits set is the largest finite value.
  std::vector<Extended> values = {Extended(1),
                                  Extended(0.1),
                                  Extended(1) / 10,
                                  Extended(1) / 3,
                                  Extended::FromBits(0, 1),
                                  Extended::FromBits(0x7FFE, ~0ull)};
  for (int i = 0; i < 2000; ++i) {
    // Exponents around those the program meets (about 1e-330 to 1e330).
    const int exponent = 16383 - 1100 + static_cast<int>(random() % 2200);
    // Odd rows set the sign bit. The top significand bit is forced on because the x87 format
    // stores the integer bit explicitly and normal values need it.
    values.push_back(Extended::FromBits(static_cast<uint16_t>(exponent | (i % 2 ? 0x8000 : 0)),
                                        random() | (uint64_t{1} << 63)));
  }
  for (const Extended x : values) {
    const Decimal got = ExactDecimal(x);
    std::vector<char> text(20000);
    // This precision is enough for glibc to print every digit of the exact value, after which
    // trailing zeros are trimmed.
    std::snprintf(text.data(), text.size(), "%.16500Le", Native(x));
    std::string digits;
    const char* p = text.data();
    if (*p == '-') ++p;
    for (; *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    // No special case for all zeros is needed, as every value here is nonzero.
    digits.erase(digits.find_last_not_of('0') + 1);
    EXPECT_EQ(got.digits, digits);
    EXPECT_EQ(got.exponent, std::atoi(p + 1));
    EXPECT_EQ(got.negative, std::signbit(Native(x)));
  }
  EXPECT_EQ(ExactDecimal(std::numeric_limits<Extended>::infinity()).digits, "");
}

// NearestDouble and NearestExtended against glibc's strtod and strtold,
// which round correctly: whole bits compared.
TEST(NearestFromDecimal, MatchesTheCLibrary) {
  std::mt19937_64 random(11);
  struct Row {
    uint64_t m;
    int power;
  };
  // Hand-picked rows sit at the edges. Exact values such as 125e-2 come first. Then come the
  // neighbourhood of the double's overflow, the subnormal range and below it, 1e309 (past the
  // double but not the extended type), the extended type's own limits, a zero mantissa, the
  // largest 64-bit mantissa, and 2^53+1, which lies halfway between two doubles.
  std::vector<Row> rows = {{1, 0},
                           {125, -2},
                           {1, -1},
                           {15, -1},
                           {99, 306},
                           {18, 307},
                           {17, 307},
                           {22, -309},
                           {49, -325},
                           {5, -325},
                           {24, -325},
                           {1, 308},
                           {1, 309},
                           {1, -400},
                           {1, 5000},
                           {1, -5000},
                           {11, -4951},
                           {0, 7},
                           {~0ull, 0},
                           {~0ull, -20},
                           {9007199254740993, 0},
                           {18446744073709551615u, 300}};
  for (int i = 0; i < 20000; ++i) {
    // Odd rows use two-digit mantissas. Even rows shift a random 64-bit value right by 0..63 bits
    // to vary its width. Powers run from -350 to 349.
    const uint64_t m = i % 2 ? 10 + random() % 90 : random() >> (random() % 64);
    rows.push_back({m, static_cast<int>(random() % 700) - 350});
  }
  for (const Row& r : rows) {
    const std::string text = std::to_string(r.m) + "e" + std::to_string(r.power);
    SCOPED_TRACE(text);
    const double d = NearestDouble(r.m, r.power), wantD = std::strtod(text.c_str(), nullptr);
    // Comparing bits rather than values also demands the same sign of zero.
    EXPECT_EQ(std::memcmp(&d, &wantD, sizeof d), 0) << std::hexfloat << d << " " << wantD;
    if (kX87) {
      const long double e = Native(NearestExtended(r.m, r.power));
      const long double wantE = std::strtold(text.c_str(), nullptr);
      // Only the first 10 bytes hold the x87 value; the rest of a long double is padding.
      EXPECT_EQ(std::memcmp(&e, &wantE, 10), 0) << std::hexfloat << e << " " << wantE;
    }
  }
}

}  // namespace
}  // namespace foko
