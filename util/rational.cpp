#include "util/rational.h"

#include <algorithm>
#include <stdexcept>

namespace foko {

BigNatural::BigNatural(uint64_t v) {
  while (v) {
    limbs_.push_back(static_cast<uint32_t>(v));
    v >>= 32;
  }
}

void BigNatural::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

BigNatural BigNatural::PowerOfTen(int n) {
  BigNatural p(1);
  const BigNatural ten(10);
  const BigNatural billion(1000000000);
  for (; n >= 9; n -= 9) p = p * billion;
  for (; n > 0; --n) p = p * ten;
  return p;
}

BigNatural operator+(const BigNatural& a, const BigNatural& b) {
  BigNatural sum;
  const size_t n = std::max(a.limbs_.size(), b.limbs_.size());
  sum.limbs_.resize(n + 1);
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t t =
        carry + (i < a.limbs_.size() ? a.limbs_[i] : 0) + (i < b.limbs_.size() ? b.limbs_[i] : 0);
    sum.limbs_[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  sum.limbs_[n] = static_cast<uint32_t>(carry);
  sum.Trim();
  return sum;
}

BigNatural operator-(const BigNatural& a, const BigNatural& b) {
  if (a < b) throw std::domain_error("a natural number less than zero");
  BigNatural difference = a;
  int64_t borrow = 0;
  for (size_t i = 0; i < difference.limbs_.size(); ++i) {
    int64_t t = int64_t{difference.limbs_[i]} - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
    borrow = t < 0 ? 1 : 0;
    if (t < 0) t += int64_t{1} << 32;
    difference.limbs_[i] = static_cast<uint32_t>(t);
  }
  difference.Trim();
  return difference;
}

BigNatural operator*(const BigNatural& a, const BigNatural& b) {
  BigNatural product;
  if (a.IsZero() || b.IsZero()) return product;
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (size_t i = 0; i < a.limbs_.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.limbs_.size(); ++j) {
      const uint64_t t = uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
      product.limbs_[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    product.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
  }
  product.Trim();
  return product;
}

std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
  for (size_t i = a.limbs_.size(); i-- > 0;)
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
  return std::strong_ordering::equal;
}

void BigNatural::Divide(const BigNatural& a, const BigNatural& b, BigNatural& quotient,
                        BigNatural& remainder) {
  if (b.IsZero()) throw std::domain_error("division by zero");
  if (a.limbs_.size() <= 2 && b.limbs_.size() <= 2) {
    // Both fit a machine word: most printed numbers do.
    auto word = [](const BigNatural& n) {
      uint64_t v = 0;
      for (size_t i = n.limbs_.size(); i-- > 0;) v = v << 32 | n.limbs_[i];
      return v;
    };
    const uint64_t x = word(a), y = word(b);
    quotient = BigNatural(x / y);
    remainder = BigNatural(x % y);
    return;
  }
  if (b.limbs_.size() == 1) {
    const uint32_t divisor = b.limbs_[0];
    quotient.limbs_.assign(a.limbs_.size(), 0);
    uint64_t rest = 0;
    for (size_t i = a.limbs_.size(); i-- > 0;) {
      const uint64_t t = rest << 32 | a.limbs_[i];
      quotient.limbs_[i] = static_cast<uint32_t>(t / divisor);
      rest = t % divisor;
    }
    quotient.Trim();
    remainder = BigNatural(rest);
    return;
  }
  // Bit by bit: the numbers here are a few hundred bits at most.
  quotient = BigNatural();
  quotient.limbs_.assign(a.limbs_.size(), 0);
  remainder = BigNatural();
  for (size_t bit = a.limbs_.size() * 32; bit-- > 0;) {
    // remainder = 2 · remainder + the bit of a.
    uint32_t carry = (a.limbs_[bit / 32] >> (bit % 32)) & 1;
    for (uint32_t& limb : remainder.limbs_) {
      const uint32_t next = limb >> 31;
      limb = limb << 1 | carry;
      carry = next;
    }
    if (carry) remainder.limbs_.push_back(carry);
    if (remainder >= b) {
      remainder = remainder - b;
      quotient.limbs_[bit / 32] |= uint32_t{1} << (bit % 32);
    }
  }
  quotient.Trim();
}

std::string BigNatural::Digits() const {
  if (IsZero()) return "0";
  std::string reversed;  // nine digits at a time from the lowest
  BigNatural n = *this, q, r;
  const BigNatural billion(1000000000);
  while (!n.IsZero()) {
    Divide(n, billion, q, r);
    uint32_t chunk = r.IsZero() ? 0 : r.limbs_[0];
    for (int i = 0; i < 9 && (chunk || !q.IsZero()); ++i) {
      reversed += static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
    n = q;
  }
  return {reversed.rbegin(), reversed.rend()};
}

Rational::Rational(int64_t v)
    : negative_(v < 0),
      numerator_(v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v)) {}

std::optional<Rational> Rational::FromDecimal(std::string_view text, char separator) {
  Rational r;
  if (text.starts_with("-")) {
    r.negative_ = true;
    text.remove_prefix(1);
  } else if (text.starts_with("\u2212")) {
    r.negative_ = true;
    text.remove_prefix(std::string_view("\u2212").size());
  }
  const BigNatural ten(10);
  int places = 0;
  bool digits = false, point = false;
  for (const char ch : text) {
    if (ch == separator && !point && digits) {
      point = true;
      continue;
    }
    if (ch < '0' || ch > '9') return std::nullopt;
    r.numerator_ = r.numerator_ * ten + BigNatural(static_cast<uint64_t>(ch - '0'));
    digits = true;
    if (point) ++places;
  }
  if (!digits || (point && places == 0)) return std::nullopt;
  r.denominator_ = BigNatural::PowerOfTen(places);
  return r;
}

Rational Rational::Abs() const {
  Rational r = *this;
  r.negative_ = false;
  return r;
}

Rational Rational::operator-() const {
  Rational r = *this;
  r.negative_ = !negative_;
  return r;
}

Rational operator+(const Rational& a, const Rational& b) {
  const BigNatural x = a.numerator_ * b.denominator_, y = b.numerator_ * a.denominator_;
  Rational sum;
  sum.denominator_ = a.denominator_ * b.denominator_;
  if (a.Negative() == b.Negative()) {
    sum.numerator_ = x + y;
    sum.negative_ = a.Negative();
  } else if (x >= y) {
    sum.numerator_ = x - y;
    sum.negative_ = a.Negative();
  } else {
    sum.numerator_ = y - x;
    sum.negative_ = b.Negative();
  }
  return sum;
}

Rational operator-(const Rational& a, const Rational& b) {
  return a + -b;
}

Rational operator*(const Rational& a, const Rational& b) {
  Rational product;
  product.numerator_ = a.numerator_ * b.numerator_;
  product.denominator_ = a.denominator_ * b.denominator_;
  product.negative_ = a.Negative() != b.Negative();
  return product;
}

Rational operator/(const Rational& a, const Rational& b) {
  if (b.IsZero()) throw std::domain_error("division by zero");
  Rational quotient;
  quotient.numerator_ = a.numerator_ * b.denominator_;
  quotient.denominator_ = a.denominator_ * b.numerator_;
  quotient.negative_ = a.Negative() != b.Negative();
  return quotient;
}

bool operator==(const Rational& a, const Rational& b) {
  return a.Negative() == b.Negative() &&
         a.numerator_ * b.denominator_ == b.numerator_ * a.denominator_;
}

std::string Rational::Rounded(int places, char separator) const {
  places = std::max(places, 0);
  BigNatural quotient, remainder;
  BigNatural::Divide(numerator_ * BigNatural::PowerOfTen(places), denominator_, quotient,
                     remainder);
  // A half or more rounds away from zero.
  if (remainder + remainder >= denominator_) quotient = quotient + BigNatural(1);
  std::string digits = quotient.Digits();
  if (digits.size() <= static_cast<size_t>(places))
    digits.insert(0, static_cast<size_t>(places) + 1 - digits.size(), '0');
  if (places > 0) digits.insert(digits.size() - static_cast<size_t>(places), 1, separator);
  return (negative_ && !quotient.IsZero()) ? "-" + digits : digits;
}

}  // namespace foko
