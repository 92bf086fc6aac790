/*
 * Checks Rational, an exact fraction read from decimal text with a chosen separator and printed
 * rounded, and the BigNatural used for its large products. R parses with a comma; on text it
 * rejects, it records a test failure and goes on with zero.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "util/rational.h"

namespace foko {
namespace {

Rational R(const char* text) {
  const std::optional<Rational> r = Rational::FromDecimal(text, ',');
  EXPECT_TRUE(r) << text;
  return r.value_or(Rational());
}

TEST(Rational, ReadsDecimalsAsPrintedAndNothingElse) {
  struct Row {
    const char* text;
    bool number;
  };
  // Accepted text is an optional '-' or '−' sign, then digits, then optionally the separator
  // followed by at least one digit. A '+' sign, spaces, exponents and the other separator are all
  // rejected.
  const Row rows[] = {
      {"0,102041", true}, {"−5,00", true}, {"-3", true},   {"15", true},     {"0", true},
      {"", false},        {",5", false},   {"1,", false},  {"1,2,3", false}, {"a2", false},
      {"−", false},       {"1e5", false},  {"1.5", false}, {"+1", false},    {" 1", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Rational::FromDecimal(row.text, ',').has_value(), row.number) << row.text;
  EXPECT_TRUE(Rational::FromDecimal("1.5", '.'));
  EXPECT_EQ(R("0,50"), Rational(1) / Rational(2));
  EXPECT_EQ(R("−5,00"), Rational(-5));
  EXPECT_EQ(R("-0,00"), Rational(0));  // no negative zero
  EXPECT_FALSE(R("−0,000").Negative());
}

TEST(Rational, RoundsAHalfAwayFromZeroToTheLastPlace) {
  struct Row {
    const char* name;
    Rational value;
    int places;
    const char* rounded;
  };
  // Halves go away from zero: 1/8 = 0.125 prints 0,13 and −1/8 prints −0,13, while −0.004 rounds
  // to zero and prints no minus. The last row divides a 30-digit numerator by a divisor past 32
  // bits.
  const Row rows[] = {
      {"1/8: the half up", Rational(1) / Rational(8), 2, "0,13"},
      {"−1/8: the half away from zero", Rational(-1) / Rational(8), 2, "-0,13"},
      {"1/3", Rational(1) / Rational(3), 4, "0,3333"},
      {"2/3 to a whole", Rational(2) / Rational(3), 0, "1"},
      {"a small negative rounds to a zero without a minus", R("−0,004"), 2, "0,00"},
      {"zero", Rational(), 3, "0,000"},
      {"sum of printed numbers: 1/12 + 1/8,57", Rational(1) / R("12") + Rational(1) / R("8,57"), 4,
       "0,2000"},
      {"F·a1/(a1 − F) with F = −5", R("−5,00") * R("10") / (R("10") - R("−5,00")), 3, "-3,333"},
      {"beyond 64 bits, a divisor beyond 32",
       R("123456789012345678901234567890") / R("98765432109876,5"), 10,
       "1249999988609375,5470314403"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.value.Rounded(row.places, ','), row.rounded) << row.name;
}

TEST(Rational, ArithmeticIsExact) {
  EXPECT_EQ(R("0,1") + R("0,2"), R("0,3"));
  EXPECT_EQ(R("0,1") - R("0,3"), R("−0,2"));
  EXPECT_EQ(R("−1,5") * R("−2"), Rational(3));
  EXPECT_EQ((Rational(1) / Rational(3)) * Rational(3), Rational(1));
  // 0,3333 is read exactly, so it differs from one third.
  EXPECT_FALSE(R("0,3333") == Rational(1) / Rational(3));
  EXPECT_THROW(Rational(1) / Rational(0), std::domain_error);
  // Products past 128 bits keep every digit.
  const BigNatural a = BigNatural(~uint64_t{0}) + BigNatural(2);  // 2^64 + 1
  const BigNatural b = BigNatural(~uint64_t{0}) + BigNatural(4);  // 2^64 + 3
  EXPECT_EQ((a * b).Digits(), "340282366920938463537161583726606417923");
  EXPECT_EQ((a * b - a * b).Digits(), "0");
  EXPECT_EQ(BigNatural::PowerOfTen(20).Digits(), "100000000000000000000");
}

}  // namespace
}  // namespace foko
