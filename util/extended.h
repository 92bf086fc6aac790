// The x87's 80-bit extended type done in integer arithmetic, so that the
// core computes the same numbers wherever it runs: where `long double` is
// the x87 type (x86-64 Linux) and where it is a 128-bit one (WebAssembly).
// Each operation gives what the x87 gives in its Linux setting: 64-bit
// precision, round to nearest with ties to even, all exceptions masked.
// That is: sign, 15-bit exponent, 64-bit significand with an explicit
// integer bit; subnormals, infinities, signed zeros, and NaNs propagated as
// the x87 propagates them (the invalid operations give its default NaN,
// negative with only the quiet bit set).
//
// Encodings no x87 operation produces (pseudo-denormals, unnormals,
// pseudo-infinities) are not supported as operands: the unnormals and the
// pseudo-infinities count as NaN, as the x87 treats them.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

namespace foko {

// std::bit_cast where the C++ library has it (emscripten 3.1.6's has not).
template <class To, class From>
constexpr To BitCast(const From& from) {
#ifdef __cpp_lib_bit_cast
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

class Extended {
 public:
  constexpr Extended() = default;  // +0
  // Exact, as on the x87 (a signalling NaN comes in quiet).
  constexpr Extended(double v) { FromDouble(BitCast<uint64_t>(v)); }
  constexpr Extended(float v) { FromFloat(BitCast<uint32_t>(v)); }
  // Exact: 64 bits of significand hold every 64-bit integer.
  template <std::integral I>
  constexpr Extended(I v) {
    static_assert(sizeof(I) <= 8, "integers of up to 64 bits");
    if (v == 0) return;
    bool negative = false;
    if constexpr (std::signed_integral<I>) negative = v < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    signExponent_ = static_cast<uint16_t>((negative ? kSign : 0) | (kBias + 63 - shift));
  }
  // Which value a long double constant has depends on the platform: write
  // it as a double, an integer, a quotient or with FromBits.
  Extended(long double) = delete;

  // The value with this encoding: sign and exponent as the x87 keeps them
  // in the upper 16 bits, then the significand with its integer bit.
  static constexpr Extended FromBits(uint16_t signExponent, uint64_t significand) {
    Extended x;
    x.signExponent_ = signExponent;
    x.significand_ = significand;
    return x;
  }
  constexpr uint16_t SignExponent() const { return signExponent_; }
  constexpr uint64_t Significand() const { return significand_; }

  // The nearest double, ties to even; beyond the double range an infinity,
  // below it a subnormal double or zero, each rounded once.
  explicit operator double() const;
  // The float would be rounded twice through a double: not offered.
  explicit operator float() const = delete;
  // Toward zero. As for long double, only values whose integer part fits
  // in I; others give what the x87 gives for int64_t, the smallest int64_t.
  template <std::signed_integral I>
  explicit operator I() const {
    return static_cast<I>(ToInt64());
  }

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b);
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  friend constexpr Extended operator+(Extended a) { return a; }
  // Flips the sign, of a NaN too.
  friend constexpr Extended operator-(Extended a) {
    return FromBits(a.signExponent_ ^ kSign, a.significand_);
  }
  Extended& operator+=(Extended b) { return *this = *this + b; }
  Extended& operator-=(Extended b) { return *this = *this - b; }
  Extended& operator*=(Extended b) { return *this = *this * b; }
  Extended& operator/=(Extended b) { return *this = *this / b; }

  // -0 == +0; a NaN is unordered with everything, itself included.
  friend constexpr bool operator==(Extended a, Extended b) {
    return (a <=> b) == std::partial_ordering::equivalent;
  }
  friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) {
    if (IsNaN(a) || IsNaN(b)) return std::partial_ordering::unordered;
    if (IsZero(a) && IsZero(b)) return std::partial_ordering::equivalent;
    const bool aNegative = a.signExponent_ & kSign, bNegative = b.signExponent_ & kSign;
    if (aNegative != bNegative)
      return aNegative ? std::partial_ordering::less : std::partial_ordering::greater;
    // Same sign: the encodings order the magnitudes.
    const int aExponent = a.signExponent_ & kExponentMask;
    const int bExponent = b.signExponent_ & kExponentMask;
    if (aExponent == bExponent && a.significand_ == b.significand_)
      return std::partial_ordering::equivalent;
    const bool aSmaller =
        aExponent != bExponent ? aExponent < bExponent : a.significand_ < b.significand_;
    return aSmaller != aNegative ? std::partial_ordering::less : std::partial_ordering::greater;
  }

  // The functions the core calls on its reals, found by argument-dependent
  // lookup: an unqualified call with an Extended argument reaches them,
  // while the same call with doubles does not.
  friend constexpr bool isnan(Extended x) { return IsNaN(x); }
  friend constexpr bool isinf(Extended x) {
    return (x.signExponent_ & kExponentMask) == kExponentMask && x.significand_ == kIntegerBit;
  }
  friend constexpr bool isfinite(Extended x) {
    return (x.signExponent_ & kExponentMask) != kExponentMask && !IsNaN(x);
  }
  friend constexpr bool signbit(Extended x) { return x.signExponent_ & kSign; }
  // Clears the sign, of a NaN too.
  friend constexpr Extended fabs(Extended x) {
    return FromBits(x.signExponent_ & kExponentMask, x.significand_);
  }
  friend constexpr Extended copysign(Extended x, Extended sign) {
    return FromBits((x.signExponent_ & kExponentMask) | (sign.signExponent_ & kSign),
                    x.significand_);
  }
  // Correctly rounded.
  friend Extended sqrt(Extended x);
  // What glibc's hypotl gives on x86-64 (since glibc 2.35): the rounded
  // square root corrected by its rounding error (Borges 2019). Within an
  // ulp of the true length.
  friend Extended hypot(Extended x, Extended y);
  // Whole numbers in the direction their names say; nearbyint and rint
  // round halves to even, round halves away from zero. The sign stays, so
  // ceil(-0.5) is -0.
  friend Extended floor(Extended x);
  friend Extended ceil(Extended x);
  friend Extended trunc(Extended x);
  friend Extended nearbyint(Extended x);
  friend Extended rint(Extended x);
  friend Extended round(Extended x);
  // Halves away from zero; a NaN or a value beyond the range gives the
  // smallest value of the type, as the x87 does for 64 bits.
  friend long long llround(Extended x);
  friend long lround(Extended x);

 private:
  static constexpr uint16_t kSign = 0x8000;
  static constexpr uint16_t kExponentMask = 0x7FFF;
  static constexpr int kBias = 16383;
  static constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
  static constexpr uint64_t kQuietBit = uint64_t{1} << 62;

  static constexpr bool IsZero(Extended x) {
    return (x.signExponent_ & kExponentMask) == 0 && x.significand_ == 0;
  }
  // NaNs, and the encodings the x87 refuses as operands.
  static constexpr bool IsNaN(Extended x) {
    const int exponent = x.signExponent_ & kExponentMask;
    if (exponent == 0) return false;
    if (!(x.significand_ & kIntegerBit)) return true;
    return exponent == kExponentMask && x.significand_ != kIntegerBit;
  }

  constexpr void FromDouble(uint64_t bits) {
    const uint16_t sign = (bits >> 63) ? kSign : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    signExponent_ = sign;
    if (exponent == 0x7FF) {
      signExponent_ |= kExponentMask;
      significand_ = kIntegerBit | (fraction ? kQuietBit | fraction << 11 : 0);
    } else if (exponent == 0) {
      if (fraction == 0) return;
      // A subnormal double is a normal Extended.
      const int shift = std::countl_zero(fraction);
      significand_ = fraction << shift;
      signExponent_ |= static_cast<uint16_t>(kBias + 63 - 1074 - shift);
    } else {
      significand_ = kIntegerBit | fraction << 11;
      signExponent_ |= static_cast<uint16_t>(exponent - 1023 + kBias);
    }
  }
  constexpr void FromFloat(uint32_t bits) {
    const uint16_t sign = (bits >> 31) ? kSign : 0;
    const int exponent = static_cast<int>((bits >> 23) & 0xFF);
    const uint64_t fraction = bits & ((uint32_t{1} << 23) - 1);
    signExponent_ = sign;
    if (exponent == 0xFF) {
      signExponent_ |= kExponentMask;
      significand_ = kIntegerBit | (fraction ? kQuietBit | fraction << 40 : 0);
    } else if (exponent == 0) {
      if (fraction == 0) return;
      const int shift = std::countl_zero(fraction);
      significand_ = fraction << shift;
      signExponent_ |= static_cast<uint16_t>(kBias + 63 - 149 - shift);
    } else {
      significand_ = kIntegerBit | fraction << 40;
      signExponent_ |= static_cast<uint16_t>(exponent - 127 + kBias);
    }
  }
  int64_t ToInt64() const;

  uint64_t significand_ = 0;
  uint16_t signExponent_ = 0;
};

}  // namespace foko

// As for long double on x86-64.
namespace std {
template <>
class numeric_limits<foko::Extended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr foko::Extended min() { return foko::Extended::FromBits(1, uint64_t{1} << 63); }
  static constexpr foko::Extended max() { return foko::Extended::FromBits(0x7FFE, ~uint64_t{0}); }
  static constexpr foko::Extended lowest() { return -max(); }
  static constexpr foko::Extended epsilon() { return foko::Extended(0x1p-63); }
  static constexpr foko::Extended infinity() {
    return foko::Extended::FromBits(0x7FFF, uint64_t{1} << 63);
  }
  static constexpr foko::Extended quiet_NaN() {
    return foko::Extended::FromBits(0x7FFF, uint64_t{3} << 62);
  }
  static constexpr foko::Extended signaling_NaN() {
    return foko::Extended::FromBits(0x7FFF, uint64_t{5} << 61);
  }
  static constexpr foko::Extended denorm_min() { return foko::Extended::FromBits(0, 1); }
  static constexpr foko::Extended round_error() { return foko::Extended(0.5); }
};
}  // namespace std
