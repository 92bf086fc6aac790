// Extended against the x87 itself: on x86-64 `long double` is the x87 type,
// and every result must have its bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "util/extended.h"

namespace foko {
namespace {

// True only where long double has a 64-bit significand and a max_exponent of 16384, the x87 80-bit
// format. Native and Soft copy raw bytes in that layout, so every test skips when this is false.
constexpr bool kX87 = std::numeric_limits<long double>::digits == 64 &&
                      std::numeric_limits<long double>::max_exponent == 16384;

// The x87 exponent bias. One is stored as exponent field 0x3FFF with only kTop in the significand,
// so the 0.5 below has field kBias - 1.
constexpr int kBias = 16383;
// The explicit integer bit of the x87 significand. Normal numbers have it set; zeros, subnormals
// and the unnormal below do not.
constexpr uint64_t kTop = uint64_t{1} << 63;

// Construction and comparison work in constant expressions.
static_assert(Extended(0.5).SignExponent() == kBias - 1);
// -3 is binary 1.1 times 2^1, so the significand is binary 11 moved to the top, 3 << 62. The sign
// appears only in SignExponent.
static_assert(Extended(-3).Significand() == (uint64_t{3} << 62));
// Negative and positive zero compare equal although their bits differ, as IEEE comparison
// requires.
static_assert(Extended(1) < Extended(1.5) && Extended(-0.0) == Extended(0));

// Rebuilds a long double from an Extended. It copies the 8 significand bytes and then the 2
// sign-exponent bytes after them, the little-endian x87 memory layout. Any padding beyond those
// ten bytes stays zero from the initialiser.
long double Native(Extended x) {
  long double v = 0;
  const uint64_t m = x.Significand();
  const uint16_t se = x.SignExponent();
  std::memcpy(&v, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &se, 2);
  return v;
}

// The inverse of Native. It reads the same ten bytes out of a long double, so an x87 result can be
// compared field by field with an Extended one.
Extended Soft(long double v) {
  uint64_t m = 0;
  uint16_t se = 0;
  std::memcpy(&m, &v, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&v) + 8, 2);
  return Extended::FromBits(se, m);
}

// Builds a long double from raw fields, so the tables can name NaN payloads and unnormals that no
// literal can spell.
long double Bits(uint16_t signExponent, uint64_t significand) {
  return Native(Extended::FromBits(signExponent, significand));
}

// Four hex digits of sign and exponent, a colon, then sixteen of significand; one prints as
// 3FFF:8000000000000000. The 21 characters and the terminator fit in 40.
std::string Hex(Extended x) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, x.SignExponent(), x.Significand());
  return text;
}

// Prints the raw bits of a double, so NaN payloads and signed zeros show in reports.
std::string HexDouble(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, 8);
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIX64, bits);
  return text;
}

// Compares fields rather than values, unlike operator==. Two NaNs with one payload match, while +0
// and -0 do not.
bool SameBits(Extended a, Extended b) {
  return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

// Compares through the hex text for the same reason: identical bits, not equal values.
bool SameBits(double a, double b) {
  return HexDouble(a) == HexDouble(b);
}

// The random sweeps' length; FOKO_EXTENDED_CASES asks for more by hand.
int SweepCases() {
  // An unset variable gives 300000 cases. atoi returns 0 for text that is not a number, which
  // leaves the sweeps with no cases at all.
  const char* asked = std::getenv("FOKO_EXTENDED_CASES");
  return asked ? std::atoi(asked) : 300000;
}

// Random operands that meet the hard cases often: exponents near the other
// operand's, near the ends of the range and near one; significands with
// long runs of ones or zeros (ties, carries); subnormals, zeros,
// infinities and NaNs.
class RandomValues {
 public:
  // A fixed seed gives the same operand sequence on every run, so a reported mismatch can be
  // reproduced.
  explicit RandomValues(uint64_t seed) : random_(seed) {}

  // near is an exponent field to cluster around, and the default keeps values near one. The sign
  // is drawn separately with equal odds.
  Extended Next(int near = kBias) {
    const bool negative = random_() & 1;
    int exponent = Exponent(near);
    uint64_t m = Significand();
    // One call in 64 gives a signed zero. Exponent and significand have already been drawn by
    // then, so the stream advances as it would otherwise.
    if (random_() % 64 == 0) return Extended::FromBits(negative ? 0x8000 : 0, 0);
    // Exponent field zero clears the integer bit and shifts right by 0 to 63 places. This gives
    // subnormals of every length, and zero when the shift empties the low bits.
    if (exponent == 0) {
      m = (m & ~kTop) >> (random_() % 64);
    } else if (exponent == 0x7FFF) {
      if (random_() & 1) m = kTop;
    }
    return Extended::FromBits(static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent), m);
  }
  // Around the double range, for conversions to double.
  Extended NearDoubleRange() {
    // Unbiased exponents from -1100 to +1099 span the double range, about 2^-1074 to 2^1024, and
    // go past both ends. This reaches double overflow, double subnormals and underflow to zero.
    const int exponent = kBias + static_cast<int>(random_() % 2200) - 1100;
    return Extended::FromBits(static_cast<uint16_t>((random_() & 1 ? 0x8000 : 0) | exponent),
                              Significand());
  }
  // Around the whole numbers that still have a fraction.
  Extended NearWhole() {
    // Unbiased exponents from -4 to 65, so values from about 1/16 to past 2^65. Fraction bits
    // remain only below exponent 63, so this range straddles the point where a value becomes
    // whole.
    const int exponent = kBias + static_cast<int>(random_() % 70) - 4;
    return Extended::FromBits(static_cast<uint16_t>((random_() & 1 ? 0x8000 : 0) | exponent),
                              Significand());
  }
  // Raw 64-bit draws, which the conversion sweep reinterprets as doubles and as int64 values.
  uint64_t Raw() { return random_(); }

 private:
  // Picks among ten equal cases. One is uniform over the whole field including 0x7FFF, one each
  // lands near the bottom, the top and one, one lands within 2 of near, and five land within 70 of
  // near. Clamping keeps spread below 0x7FFF, so only the uniform case yields infinities and NaNs.
  int Exponent(int near) {
    const auto spread = [&](int centre, int width) {
      // With centre kBias and width 70, this picks one of 141 exponents from kBias-70 to kBias+70.
      // For centre 0, about half the draws clamp onto 0, which gives frequent subnormals.
      const int e = centre + static_cast<int>(random_() % (2 * width + 1)) - width;
      return std::clamp(e, 0, 0x7FFE);
    };
    switch (random_() % 10) {
      case 0:
        return static_cast<int>(random_() % 0x8000);
      case 1:
        return spread(0, 70);
      case 2:
        return spread(0x7FFE, 70);
      case 3:
        return spread(kBias, 70);
      case 4:
        return spread(near, 2);
      default:
        return spread(near, 70);
    }
  }
  // Each of the five shapes sets kTop, so a nonzero exponent field never yields an unnormal here.
  // k, from 0 to 63, sets the length of the runs.
  uint64_t Significand() {
    const int k = static_cast<int>(random_() % 64);
    switch (random_() % 6) {
      case 0:  // ones, then zeros
        return ~uint64_t{0} << k;
      case 1:  // a one, zeros, then random bits
        // Two separate shifts keep each shift below 64 when k is 63. A single shift by 64 is
        // undefined for uint64_t.
        return kTop | (random_() >> 1 >> k);
      case 2:  // ones, then random bits
        // k == 0 is handled apart because random_() >> 64 would be undefined.
        return k == 0 ? ~uint64_t{0} : (~uint64_t{0} << k) | (random_() >> (64 - k));
      case 3:  // two bits
        return kTop | uint64_t{1} << k;
      default:
        return random_() | kTop;
    }
  }

  // The standard 64-bit Mersenne Twister, whose sequence for a given seed is fixed by the C++
  // standard.
  std::mt19937_64 random_;
};

// Counts the mismatches of a sweep and keeps the first few for the report.
class Mismatches {
 public:
  // Counts every mismatch but keeps text for only the first eight, so a failing sweep reports
  // briefly.
  void Add(const std::string& what) {
    if (count_++ < 8) text_ += what + "\n";
  }
  int count() const { return count_; }
  const std::string& text() const { return text_; }

 private:
  int count_ = 0;
  std::string text_;
};

// One row of edge cases. The test runs each row three ways and through every binary operation and
// comparison.
struct BinaryCase {
  const char* name;
  long double a, b;
};

// LDBL_TRUE_MIN is the smallest positive subnormal. kMin - kTiny is therefore the largest
// subnormal.
const long double kMax = LDBL_MAX, kMin = LDBL_MIN, kTiny = LDBL_TRUE_MIN;
const long double kInf = INFINITY;
// The exponent field is all ones and bit 62 is set, which makes a quiet NaN. The two payloads
// differ, so a result shows which operand's NaN came through.
const long double kQuietNaN = Bits(0x7FFF, 0xC000000000000123);
const long double kOtherQuietNaN = Bits(0xFFFF, 0xC000000000000456);
// The exponent is all ones and bit 62 is clear, with lower bits set, which makes a signalling NaN.
const long double kSignallingNaN = Bits(0x7FFF, 0x8000000000000789);
const long double kSignallingNaN2 = Bits(0xFFFF, 0x8000000000000AB0);
// The exponent of one without the integer bit: an unnormal. The x87 format can hold it, but it has
// no IEEE meaning.
const long double kUnnormal = Bits(0x3FFF, 0x4000000000000000);

// 1 + 2^-64 is exactly half an ulp of one, since that ulp is 2^-63, so the first row ties to the
// even significand and gives 1. In the carry row, 2 - 2^-63 has an odd all-ones significand, so
// adding half an ulp rounds up to 2 and moves into the next exponent.
const BinaryCase kBinaryCases[] = {
    {"half an ulp above one ties to even", 1, 0x1p-64L},
    {"half an ulp above an odd significand ties up", 1 + 0x1p-63L, 0x1p-64L},
    {"a little more than half an ulp rounds up", 1, 0x1.0000001p-64L},
    {"carry out of the significand", 0x1.fffffffffffffffep0L, 0x1p-64L},
    {"far smaller operand only sticks", 1, 0x1.23p-90L},
    {"difference with a sticky bit far below", 1, -0x1.8p-66L},
    {"difference ties but for a bit beyond 128", 1, -0x1.0000000000000002p-65L},
    {"difference of neighbours", 1 + 0x1p-63L, -1},
    {"difference loses the leading place", 0x1p64L, -0x1.0000000000000001p0L},
    {"exact cancellation", 1.5L, -1.5L},
    {"both zeros negative", -0.0L, -0.0L},
    {"zeros of both signs", 0.0L, -0.0L},
    {"zero and a subnormal", 0.0L, -3 * kTiny},
    {"two smallest subnormals", kTiny, kTiny},
    {"smallest normal and a subnormal", kMin, -kTiny},
    {"largest subnormal and the smallest", kMin - kTiny, kTiny},
    {"subnormals halved: three smallest", 3 * kTiny, 0.5L},
    {"product rounds up to the smallest normal", 0x1.fffffffffffffffep-1L, kMin},
    {"product below the smallest subnormal", 0x1p-10000L, 0x1p-10000L},
    {"product just at half the smallest subnormal", 0x1p-8223L, 0x1p-8223L},
    {"product and quotient overflow", 0x1p10000L, 0x1p10000L},
    {"largest plus half its ulp", kMax, 0x1p16319L},
    {"largest plus less than half its ulp", kMax, 0x1.fffp16318L},
    {"largest doubled and halved", kMax, 2},
    {"huge over tiny", 0x1p16000L, 0x1p-16000L},
    {"subnormal over a small number", kTiny, 0x1p-100L},
    {"subnormal over the largest", 5 * kTiny, kMax},
    {"one third", 1, 3},
    {"two thirds", 2, 3},
    {"largest significand squared", 0x1.fffffffffffffffep0L, 0x1.fffffffffffffffep0L},
    {"significands equal in division", 0x1.23456789abcdef12p5L, 0x1.23456789abcdef12p-7L},
    {"seventh of a large odd number", 0x1.fffffffffffffffep62L, 7},
    {"infinities of one sign", kInf, kInf},
    {"infinities of both signs", kInf, -kInf},
    {"zero and infinity", 0.0L, -kInf},
    {"number and infinity", -2.5L, kInf},
    {"zeros", 0.0L, 0.0L},
    {"number and zero", -7, 0.0L},
    {"quiet NaN and a number", kQuietNaN, 1},
    {"number and a quiet NaN", 1, kOtherQuietNaN},
    {"signalling NaN and a number", kSignallingNaN, -2},
    {"two quiet NaNs", kQuietNaN, kOtherQuietNaN},
    {"two signalling NaNs", kSignallingNaN, kSignallingNaN2},
    {"quiet and signalling NaN", kSignallingNaN2, kQuietNaN},
    {"NaNs differing only in sign", -kQuietNaN, kQuietNaN},
    {"unnormal operand", kUnnormal, 1},
    {"unnormal and a quiet NaN", kQuietNaN, kUnnormal},
};

using BinaryOp = Extended (*)(Extended, Extended);
using NativeBinaryOp = long double (*)(long double, long double);
// Pairs the Extended operation with the native one under one name. Lambdas that capture nothing
// convert to these function pointers.
struct NamedBinaryOp {
  const char* name;
  BinaryOp soft;
  NativeBinaryOp native;
};
// hypot's reference result comes from std::hypot on long double, the library's function, not from
// a single x87 instruction.
const NamedBinaryOp kBinaryOps[] = {
    {"+", [](Extended a, Extended b) { return a + b; },
     [](long double a, long double b) { return a + b; }},
    {"-", [](Extended a, Extended b) { return a - b; },
     [](long double a, long double b) { return a - b; }},
    {"*", [](Extended a, Extended b) { return a * b; },
     [](long double a, long double b) { return a * b; }},
    {"/", [](Extended a, Extended b) { return a / b; },
     [](long double a, long double b) { return a / b; }},
    {"hypot", [](Extended a, Extended b) { return hypot(a, b); },
     [](long double a, long double b) { return std::hypot(a, b); }},
};

using UnaryOp = Extended (*)(Extended);
using NativeUnaryOp = long double (*)(long double);
struct NamedUnaryOp {
  const char* name;
  UnaryOp soft;
  NativeUnaryOp native;
};
// nearbyint and rint follow the current rounding mode, round to nearest even by default, while
// round ties away from zero; the 2.5 case tells them apart.
const NamedUnaryOp kUnaryOps[] = {
    {"sqrt", [](Extended x) { return sqrt(x); }, [](long double x) { return std::sqrt(x); }},
    {"floor", [](Extended x) { return floor(x); }, [](long double x) { return std::floor(x); }},
    {"ceil", [](Extended x) { return ceil(x); }, [](long double x) { return std::ceil(x); }},
    {"trunc", [](Extended x) { return trunc(x); }, [](long double x) { return std::trunc(x); }},
    {"nearbyint", [](Extended x) { return nearbyint(x); },
     [](long double x) { return std::nearbyint(x); }},
    {"rint", [](Extended x) { return rint(x); }, [](long double x) { return std::rint(x); }},
    {"round", [](Extended x) { return round(x); }, [](long double x) { return std::round(x); }},
    {"-", [](Extended x) { return -x; }, [](long double x) { return -x; }},
    {"fabs", [](Extended x) { return fabs(x); }, [](long double x) { return std::fabs(x); }},
};

std::string BinaryMismatch(const NamedBinaryOp& op, Extended a, Extended b, Extended got,
                           long double want) {
  // Shows both operands, the Extended result and the x87 result in one line, each as
  // sign-exponent:significand.
  return Hex(a) + " " + op.name + " " + Hex(b) + ": got " + Hex(got) + ", x87 " + Hex(Soft(want));
}

// The six comparisons as a bit pattern, to compare with the x87's.
int Comparisons(Extended a, Extended b) {
  // Bit i holds the i-th comparison. For a = 1 and b = 2, <, <= and != hold, giving 1|2|8 = 11. If
  // either operand is a NaN, only != holds, which gives 8.
  return (a < b) | (a <= b) << 1 | (a == b) << 2 | (a != b) << 3 | (a > b) << 4 | (a >= b) << 5;
}
int Comparisons(long double a, long double b) {
  return (a < b) | (a <= b) << 1 | (a == b) << 2 | (a != b) << 3 | (a > b) << 4 | (a >= b) << 5;
}

// Checks every row against every binary operation and against the six comparisons, with exact bits
// required.
TEST(Extended, EdgeCasesMatchX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  for (const BinaryCase& c : kBinaryCases) {
    SCOPED_TRACE(c.name);
    // Each row both ways round and with the second operand negated.
    const long double pairs[][2] = {{c.a, c.b}, {c.b, c.a}, {c.a, -c.b}};
    for (const auto& [a, b] : pairs) {
      for (const NamedBinaryOp& op : kBinaryOps) {
        const Extended got = op.soft(Soft(a), Soft(b));
        const long double want = op.native(a, b);
        EXPECT_TRUE(SameBits(got, Soft(want))) << BinaryMismatch(op, Soft(a), Soft(b), got, want);
      }
      // The comparisons run on the same three pairs, including the NaN, zero and infinity rows.
      EXPECT_EQ(Comparisons(Soft(a), Soft(b)), Comparisons(a, b)) << Hex(Soft(a)) << Hex(Soft(b));
    }
  }
}

struct UnaryCase {
  const char* name;
  long double x;
};

const UnaryCase kUnaryCases[] = {
    {"zero", 0.0L},
    {"negative zero", -0.0L},
    {"a half", 0.5L},
    {"less than a half", 0x1.fffffffffffffffep-2L},
    {"more than a half", 0x1.0000000000000002p-1L},
    {"one and a half", 1.5L},
    {"two and a half", 2.5L},
    {"minus two and a half", -2.5L},
    {"minus a quarter", -0.25L},
    {"the smallest subnormal", kTiny},
    {"minus the smallest subnormal", -kTiny},
    {"a subnormal of even exponent", 0x1p-16444L},
    {"the largest subnormal", kMin - kTiny},
    {"the smallest normal", kMin},
    {"one less than 2^63, and a half", 0x1.fffffffffffffffep62L},
    {"2^62 and a half", 0x1.0000000000000002p62L},
    {"the largest whole number with a fraction bit", -0x1.fffffffffffffffep62L},
    {"2^64 - 1: the estimate of its root reaches 2^64", 0x1.fffffffffffffffep63L},
    {"2^65 - 2", 0x1.fffffffffffffffep64L},
    {"a square of 32 bits", 0x1.0000000400000004p62L},
    {"one less than that square", 0x1.00000004p62L},
    {"two", 2},
    {"four", 4},
    {"minus one", -1},
    {"largest", kMax},
    {"infinity", kInf},
    {"minus infinity", -kInf},
    {"quiet NaN", kQuietNaN},
    {"negative quiet NaN", kOtherQuietNaN},
    {"signalling NaN", kSignallingNaN},
    {"unnormal", kUnnormal},
};

// Runs every unary case through every unary operation and then through the narrowing to double.
TEST(Extended, UnaryEdgeCasesMatchX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  for (const UnaryCase& c : kUnaryCases) {
    SCOPED_TRACE(c.name);
    for (const NamedUnaryOp& op : kUnaryOps) {
      // glibc's roundl works on the bits and takes an unnormal for a number.
      if (SameBits(Soft(c.x), Soft(kUnnormal)) && std::string(op.name) == "round") continue;
      const Extended got = op.soft(Soft(c.x));
      EXPECT_TRUE(SameBits(got, Soft(op.native(c.x))))
          << op.name << ": got " << Hex(got) << ", x87 " << Hex(Soft(op.native(c.x)));
    }
    // The conversion to double is compared as bits, so NaN payloads and the sign of zero must
    // match too.
    EXPECT_TRUE(SameBits(static_cast<double>(Soft(c.x)), static_cast<double>(c.x)))
        << HexDouble(static_cast<double>(Soft(c.x)));
  }
}

// The largest double as an Extended, then more of the bits it rounds away.
const long double kDoubleMax = DBL_MAX;
// Exponent field 0x43FE is unbiased 1023, the exponent of DBL_MAX. A double keeps the top 53
// significand bits, so ...F800 is DBL_MAX and ...FC00 adds exactly half a double ulp. That tie
// rounds to even, which here means up to infinity. ...F801 and ...FBFF fall just either side and
// round down.
const UnaryCase kToDoubleCases[] = {
    {"half a double ulp above one ties to even", 1 + 0x1p-53L},
    {"half an ulp above an odd double ties up", 1 + 0x3p-53L},
    {"just above half an ulp", 1 + 0x1p-53L + 0x1p-63L},
    {"just below half an ulp", 1 + 0x1p-53L - 0x1p-64L},
    {"rounds up into the next binade", 0x1.fffffffffffffffep0L},
    {"largest double", kDoubleMax},
    {"just above the largest double", Bits(0x43FE, 0xFFFFFFFFFFFFF801)},
    {"just below the overflow tie", Bits(0x43FE, 0xFFFFFFFFFFFFFBFF)},
    {"the overflow tie", Bits(0x43FE, 0xFFFFFFFFFFFFFC00)},
    {"2^1024", 0x1p1024L},
    {"smallest normal double", 0x1p-1022L},
    {"largest subnormal double and a half", (0x1p53L - 1) * 0x1p-1075L},
    {"largest subnormal double and less than a half", (0x1p53L - 1) * 0x1p-1075L - 0x1p-1100L},
    {"smallest subnormal double", 0x1p-1074L},
    {"half the smallest subnormal double", 0x1p-1075L},
    {"a little more than that half", 0x1.0000000000000002p-1075L},
    {"three halves of the smallest subnormal", 0x3p-1075L},
    {"five halves of the smallest subnormal", -0x5p-1075L},
    {"subnormal double with sticky bits", 0x1.23456789abcdef12p-1060L},
    {"far below the double range", 0x1p-2000L},
    {"extended subnormal", kTiny},
};

// Each case runs with both signs, so rounding and overflow are checked for negative values as
// well.
TEST(Extended, ToDoubleMatchesX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  for (const UnaryCase& c : kToDoubleCases) {
    SCOPED_TRACE(c.name);
    for (const long double x : {c.x, -c.x}) {
      const double got = static_cast<double>(Soft(x)), want = static_cast<double>(x);
      EXPECT_TRUE(SameBits(got, want)) << HexDouble(got) << " x87 " << HexDouble(want);
    }
  }
}

TEST(Extended, FromDoubleAndFloatMatchX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  // The double bit patterns cover both zeros, the ends of the subnormal and normal ranges, an
  // inexact value, both infinities and two kinds of NaN. The expected bits are whatever the
  // hardware widening produces.
  const uint64_t doubles[] = {
      0,                   // +0
      kTop,                // -0
      1,                   // smallest subnormal
      0x000FFFFFFFFFFFFF,  // largest subnormal
      0x0010000000000000,  // smallest normal
      0x7FEFFFFFFFFFFFFF,  // largest
      0x3FB999999999999A,  // 0.1
      0x7FF0000000000000,  // infinity
      0xFFF0000000000000,  // minus infinity
      0x7FF8000000000001,  // quiet NaN with a payload
      0xFFF4000000000123,  // signalling NaN, negative
  };
  for (const uint64_t bits : doubles) {
    double v = 0;
    std::memcpy(&v, &bits, 8);
    volatile double keep = v;  // loaded at run time, through the x87
    EXPECT_TRUE(SameBits(Extended(v), Soft(static_cast<long double>(keep)))) << HexDouble(v);
  }
  // The same classes as float bit patterns: zeros, subnormal ends, the smallest and largest
  // normal, 0.1, infinity and two NaNs.
  const uint32_t floats[] = {0,          0x80000000, 1,          0x007FFFFF, 0x00800000,
                             0x7F7FFFFF, 0x3DCCCCCD, 0x7F800000, 0x7FC00001, 0xFFA00123};
  for (const uint32_t bits : floats) {
    float v = 0;
    std::memcpy(&v, &bits, 4);
    volatile float keep = v;
    // A failure prints the float's bits in decimal.
    EXPECT_TRUE(SameBits(Extended(v), Soft(static_cast<long double>(keep)))) << bits;
  }
}

// A 64-bit significand holds every int64 exactly, so each conversion must round-trip. -(2^53)-1 is
// included because it would not fit exactly in a double.
TEST(Extended, IntegersConvertExactly) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  const int64_t ints[] = {
      0, 1, -1, 3, -1000, INT64_MAX, INT64_MIN, INT64_MAX - 1, -(int64_t{1} << 53) - 1};
  for (const int64_t v : ints) {
    EXPECT_TRUE(SameBits(Extended(v), Soft(static_cast<long double>(v)))) << v;
    EXPECT_EQ(static_cast<int64_t>(Extended(v)), v);
  }
  // UINT64_MAX is 64 ones, which also fits the significand exactly with no rounding.
  EXPECT_TRUE(SameBits(Extended(UINT64_MAX), Soft(static_cast<long double>(UINT64_MAX))));
  EXPECT_TRUE(SameBits(Extended(uint8_t{200}), Soft(200.0L)));
  EXPECT_TRUE(SameBits(Extended(-7), Soft(-7.0L)));
  // Toward zero, as a cast from long double.
  const long double fractions[] = {2.75L, -2.75L, 0.5L, -0.999L, 0x1.fffffffffffffffep61L};
  for (const long double v : fractions) {
    EXPECT_EQ(static_cast<int64_t>(Soft(v)), static_cast<int64_t>(v)) << Hex(Soft(v));
    // The int cast is checked only where the truncated value fits in 32 bits, since an
    // out-of-range cast is undefined.
    if (std::fabs(v) < 0x1p31L) {
      EXPECT_EQ(static_cast<int>(Soft(v)), static_cast<int>(v));
    }
    EXPECT_EQ(llround(Soft(v)), std::llround(v)) << Hex(Soft(v));
    EXPECT_EQ(lround(Soft(v)), std::lround(v)) << Hex(Soft(v));
  }
}

// Operations with doubles and integers promote them, as with long double.
TEST(Extended, MixedOperationsPromoteLikeLongDouble) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  const long double x = 0x1.23456789abcdef12p3L;
  const Extended s = Soft(x);
  EXPECT_TRUE(SameBits(s * 3, Soft(x * 3)));
  EXPECT_TRUE(SameBits(2 - s, Soft(2 - x)));
  EXPECT_TRUE(SameBits(s / 0.1, Soft(x / 0.1)));
  EXPECT_TRUE(SameBits(0.1 + s, Soft(0.1 + x)));
  // INT64_MAX becomes an Extended exactly, so this product rounds only once, as the long double
  // one does.
  EXPECT_TRUE(SameBits(INT64_MAX * s, Soft(INT64_MAX * x)));
  EXPECT_TRUE(SameBits(1 / Extended(0.1), Soft(1 / static_cast<long double>(0.1))));
  Extended a = s;
  long double b = x;
  // The compound assignments run in the same order on both sides. A difference in any one step
  // shows in the final bits.
  a += 1e-30;
  b += 1e-30;
  a *= 7;
  b *= 7;
  a -= 0.3;
  b -= 0.3;
  a /= 3;
  b /= 3;
  EXPECT_TRUE(SameBits(a, Soft(b)));
  // s is about 9.1, so it lies above 1, differs from 9.0, and clamps to 5 below. std::clamp needs
  // only operator<.
  EXPECT_TRUE(s > 1 && 1 < s && s != 9.0 && s >= -3 && !(s <= 0.5));
  EXPECT_TRUE(std::clamp(s, Extended(-4), Extended(5)) == 5);
}

// Each numeric_limits value must have the x87's exact bits, including both NaN patterns, and the
// three counts must match.
TEST(Extended, LimitsAreLongDoubles) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  using SoftLimits = std::numeric_limits<Extended>;
  using X87 = std::numeric_limits<long double>;
  const std::pair<Extended, long double> values[] = {
      {SoftLimits::max(), X87::max()},
      {SoftLimits::min(), X87::min()},
      {SoftLimits::lowest(), X87::lowest()},
      {SoftLimits::epsilon(), X87::epsilon()},
      {SoftLimits::denorm_min(), X87::denorm_min()},
      {SoftLimits::infinity(), X87::infinity()},
      {SoftLimits::quiet_NaN(), X87::quiet_NaN()},
      {SoftLimits::signaling_NaN(), X87::signaling_NaN()},
      {SoftLimits::round_error(), X87::round_error()},
  };
  for (const auto& [soft, native] : values) EXPECT_TRUE(SameBits(soft, Soft(native))) << Hex(soft);
  EXPECT_EQ(SoftLimits::digits, X87::digits);
  EXPECT_EQ(SoftLimits::min_exponent, X87::min_exponent);
  EXPECT_EQ(SoftLimits::max_exponent, X87::max_exponent);
}

TEST(Extended, ClassifiesLikeX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  for (const UnaryCase& c : kUnaryCases) {
    SCOPED_TRACE(c.name);
    if (SameBits(Soft(c.x), Soft(kUnnormal))) continue;  // no class the library agrees on
    EXPECT_EQ(isnan(Soft(c.x)), std::isnan(c.x));
    EXPECT_EQ(isinf(Soft(c.x)), std::isinf(c.x));
    EXPECT_EQ(isfinite(Soft(c.x)), std::isfinite(c.x));
    EXPECT_EQ(signbit(Soft(c.x)), std::signbit(c.x));
    // copysign takes only the sign bit of c.x, so this also checks the sign of NaNs, zeros and
    // infinities.
    EXPECT_TRUE(SameBits(copysign(Soft(2.5L), Soft(c.x)), Soft(std::copysign(2.5L, c.x))));
  }
}

// Each operation starts a fresh generator with the same seed, so all operations see the same
// operands. b is drawn near a's exponent, with the sign masked off, which makes alignment, carries
// and cancellation common.
TEST(Extended, RandomOperationsMatchX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  const int cases = SweepCases();
  for (const NamedBinaryOp& op : kBinaryOps) {
    RandomValues random(20240611);
    Mismatches mismatches;
    for (int i = 0; i < cases; ++i) {
      const Extended a = random.Next();
      const Extended b = random.Next(a.SignExponent() & 0x7FFF);
      const Extended got = op.soft(a, b);
      const long double want = op.native(Native(a), Native(b));
      if (!SameBits(got, Soft(want))) mismatches.Add(BinaryMismatch(op, a, b, got, want));
    }
    EXPECT_EQ(mismatches.count(), 0) << op.name << " of " << cases << ":\n" << mismatches.text();
  }
}

TEST(Extended, RandomComparisonsMatchX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  RandomValues random(7);
  Mismatches mismatches;
  const int cases = SweepCases();
  for (int i = 0; i < cases; ++i) {
    const Extended a = random.Next();
    // Now and then the same value, or its negative zero.
    const Extended b = i % 16 == 0 ? a : random.Next(a.SignExponent() & 0x7FFF);
    if (Comparisons(a, b) != Comparisons(Native(a), Native(b)))
      mismatches.Add(Hex(a) + " vs " + Hex(b));
  }
  EXPECT_EQ(mismatches.count(), 0) << mismatches.text();
}

TEST(Extended, RandomUnaryOperationsMatchX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  const int cases = SweepCases();
  for (const NamedUnaryOp& op : kUnaryOps) {
    RandomValues random(99);
    Mismatches mismatches;
    for (int i = 0; i < cases; ++i) {
      // Odd cases come from Next and even cases from NearWhole, so the rounding functions often
      // meet values with a few fraction bits.
      const Extended x = i % 2 ? random.Next() : random.NearWhole();
      const Extended got = op.soft(x);
      const long double want = op.native(Native(x));
      if (!SameBits(got, Soft(want)))
        mismatches.Add(std::string(op.name) + " " + Hex(x) + ": got " + Hex(got) + ", x87 " +
                       Hex(Soft(want)));
    }
    EXPECT_EQ(mismatches.count(), 0) << op.name << " of " << cases << ":\n" << mismatches.text();
  }
}

TEST(Extended, RandomConversionsMatchX87) {
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here";
  RandomValues random(5);
  Mismatches mismatches;
  const int cases = SweepCases();
  for (int i = 0; i < cases; ++i) {
    // Half the cases use general operands and half sit around the double range.
    const Extended x = i % 2 ? random.Next() : random.NearDoubleRange();
    const double got = static_cast<double>(x), want = static_cast<double>(Native(x));
    if (!SameBits(got, want))
      mismatches.Add("to double " + Hex(x) + ": got " + HexDouble(got) + ", x87 " +
                     HexDouble(want));
    // Raw bits cover every double class, NaN payloads included, with the same odds as their share
    // of the bit space.
    const uint64_t bits = random.Raw();
    double v = 0;
    std::memcpy(&v, &bits, 8);
    if (!SameBits(Extended(v), Soft(static_cast<long double>(v))))
      mismatches.Add("from double " + HexDouble(v));
    // Random int64 values use the full width. All 64 bits fit, so the conversion must be exact.
    const auto whole = static_cast<int64_t>(random.Raw());
    if (!SameBits(Extended(whole), Soft(static_cast<long double>(whole))))
      mismatches.Add("from int64 " + std::to_string(whole));
    const long double y = Native(random.NearWhole());
    // |y| < 2^62 keeps the truncation and llround inside int64, where the casts are defined.
    if (std::fabs(y) < 0x1p62L && static_cast<int64_t>(Soft(y)) != static_cast<int64_t>(y))
      mismatches.Add("to int64 " + Hex(Soft(y)));
    if (std::fabs(y) < 0x1p62L && llround(Soft(y)) != std::llround(y))
      mismatches.Add("llround " + Hex(Soft(y)));
  }
  // A single expectation covers the whole sweep. The failure text lists up to eight mismatches,
  // each labelled with the conversion that failed.
  EXPECT_EQ(mismatches.count(), 0) << mismatches.text();
}

}  // namespace
}  // namespace foko
