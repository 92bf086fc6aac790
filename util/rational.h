// Exact rational numbers of any size, for numbers as they are printed: a
// decimal written with p places is m / 10^p exactly, and sums, products and
// quotients of such numbers stay exact. A result worked out from printed
// numbers can so be rounded to its last digit as a student rounds it, with
// no floating-point error to land on the wrong side of a half.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foko {

// A natural number of any size.
class BigNatural {
 public:
  BigNatural() = default;
  BigNatural(uint64_t v);  // NOLINT: a natural number from a small one

  bool IsZero() const { return limbs_.empty(); }
  static BigNatural PowerOfTen(int n);

  friend BigNatural operator+(const BigNatural& a, const BigNatural& b);
  // a − b for a ≥ b.
  friend BigNatural operator-(const BigNatural& a, const BigNatural& b);
  friend BigNatural operator*(const BigNatural& a, const BigNatural& b);
  friend std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b);
  friend bool operator==(const BigNatural& a, const BigNatural& b) = default;

  // a = quotient · b + remainder, 0 ≤ remainder < b; b must not be zero.
  static void Divide(const BigNatural& a, const BigNatural& b, BigNatural& quotient,
                     BigNatural& remainder);

  // In decimal digits, "0" for zero.
  std::string Digits() const;

 private:
  void Trim();
  std::vector<uint32_t> limbs_;  // the lowest first, no zero limb at the top
};

class Rational {
 public:
  Rational() = default;  // zero
  Rational(int64_t v);   // NOLINT: an integer as a rational

  // A decimal as printed: an optional sign ("-" or the typeset "−"), digits,
  // and optionally the separator followed by digits. None for anything else.
  static std::optional<Rational> FromDecimal(std::string_view text, char separator);

  bool IsZero() const { return numerator_.IsZero(); }
  bool Negative() const { return negative_ && !IsZero(); }
  Rational Abs() const;

  Rational operator-() const;
  friend Rational operator+(const Rational& a, const Rational& b);
  friend Rational operator-(const Rational& a, const Rational& b);
  friend Rational operator*(const Rational& a, const Rational& b);
  // Throws std::domain_error when b is zero.
  friend Rational operator/(const Rational& a, const Rational& b);
  friend bool operator==(const Rational& a, const Rational& b);

  // The value rounded to `places` decimals (0 or more), a half away from
  // zero, with the separator; an ASCII '-' only when the rounded value is
  // not zero.
  std::string Rounded(int places, char separator) const;

 private:
  bool negative_ = false;
  BigNatural numerator_, denominator_{1};  // the denominator is never zero
};

}  // namespace foko
