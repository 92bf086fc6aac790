#include "util/decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace foko {
namespace {

// A natural number in 32-bit limbs, the lowest first.
using Natural = std::vector<uint32_t>;

void MultiplyBy(Natural& n, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : n) {
    const uint64_t t = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry) n.push_back(static_cast<uint32_t>(carry));
}

void ShiftLeft(Natural& n, int bits) {
  n.insert(n.begin(), static_cast<size_t>(bits / 32), 0);
  const int shift = bits % 32;
  if (shift == 0) return;
  uint32_t carry = 0;
  for (uint32_t& limb : n) {
    const uint32_t next = limb >> (32 - shift);
    limb = (limb << shift) | carry;
    carry = next;
  }
  if (carry) n.push_back(carry);
}

// n /= divisor; the remainder.
uint32_t DivideBy(Natural& n, uint32_t divisor) {
  uint64_t rest = 0;
  for (size_t i = n.size(); i-- > 0;) {
    const uint64_t t = rest << 32 | n[i];
    n[i] = static_cast<uint32_t>(t / divisor);
    rest = t % divisor;
  }
  while (!n.empty() && n.back() == 0) n.pop_back();
  return static_cast<uint32_t>(rest);
}

std::string DecimalText(Natural n) {
  std::string reversed;  // nine digits at a time from the lowest
  while (!n.empty()) {
    uint32_t chunk = DivideBy(n, 1000000000);
    for (int i = 0; i < 9 && (chunk || !n.empty()); ++i) {
      reversed += static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
  }
  return {reversed.rbegin(), reversed.rend()};
}

void Trim(Natural& n) {
  while (!n.empty() && n.back() == 0) n.pop_back();
}

void MultiplyByPowerOfFive(Natural& n, int fives) {
  constexpr uint32_t kFivePow13 = 1220703125;
  for (; fives >= 13; fives -= 13) MultiplyBy(n, kFivePow13);
  uint32_t rest = 1;
  for (; fives > 0; --fives) rest *= 5;
  MultiplyBy(n, rest);
}

int BitLength(const Natural& n) {
  if (n.empty()) return 0;
  return static_cast<int>(32 * (n.size() - 1)) + 32 - std::countl_zero(n.back());
}

bool Bit(const Natural& n, int i) {
  const size_t limb = static_cast<size_t>(i / 32);
  return limb < n.size() && ((n[limb] >> (i % 32)) & 1);
}

// Whether any of the bits below i is set.
bool AnyBelow(const Natural& n, int i) {
  for (int limb = 0; limb < i / 32 && limb < static_cast<int>(n.size()); ++limb)
    if (n[static_cast<size_t>(limb)]) return true;
  const int rest = i % 32;
  const size_t limb = static_cast<size_t>(i / 32);
  return rest && limb < n.size() && (n[limb] & ((uint32_t{1} << rest) - 1));
}

// a ≥ b, both trimmed.
bool NotLess(const Natural& a, const Natural& b) {
  if (a.size() != b.size()) return a.size() > b.size();
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] > b[i];
  return true;
}

// a −= b for a ≥ b; trimmed after.
void Subtract(Natural& a, const Natural& b) {
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t t = int64_t{a[i]} - borrow - (i < b.size() ? int64_t{b[i]} : 0);
    borrow = t < 0;
    if (t < 0) t += int64_t{1} << 32;
    a[i] = static_cast<uint32_t>(t);
  }
  Trim(a);
}

// The decimal digits of m · 2^e.
Decimal ExactDecimalOf(bool negative, uint64_t m, int e) {
  Decimal d;
  d.negative = negative;
  if (m == 0) {
    d.digits.push_back('0');
    return d;
  }
  while (e < 0 && !(m & 1)) {
    m >>= 1;
    ++e;
  }
  // For e < 0, v = m · 5^−e / 10^−e: the digits are those of m · 5^−e.
  Natural n = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
  if (e >= 0)
    ShiftLeft(n, e);
  else
    MultiplyByPowerOfFive(n, -e);
  Trim(n);
  d.digits = DecimalText(n);
  d.exponent = static_cast<int>(d.digits.size()) - 1 + (e < 0 ? e : 0);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// m · 10^power as r · 2^e with r of at most `bits` bits, rounded once to
// the nearest, halves to even, with e no lower than lowest (the exponent of
// a subnormal's last bit).
struct Binary {
  uint64_t r = 0;
  int e = 0;
};
Binary RoundDecimal(uint64_t m, int power, int bits, int lowest) {
  if (m == 0) return {};
  // m · 10^power = n / d · 2^power, with 10 = 2 · 5.
  Natural n = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)}, d = {1};
  MultiplyByPowerOfFive(power >= 0 ? n : d, std::abs(power));
  Trim(n);
  // q = floor(n · 2^s / d) of bits + 1 or bits + 2 bits, the rest kept.
  const int s = bits + 1 - (BitLength(n) - BitLength(d));
  if (s >= 0)
    ShiftLeft(n, s);
  else
    ShiftLeft(d, -s);
  Trim(n);
  Trim(d);
  Natural q(3, 0);
  for (int i = bits + 2; i >= 0; --i) {
    Natural shifted = d;
    ShiftLeft(shifted, i);
    Trim(shifted);
    if (NotLess(n, shifted)) {
      Subtract(n, shifted);
      q[static_cast<size_t>(i / 32)] |= uint32_t{1} << (i % 32);
    }
  }
  Trim(q);
  // The value is (q + rest) · 2^(power − s); keep `bits` bits, fewer where
  // that would go below the lowest exponent.
  const int low = power - s;
  const int drop = std::max(BitLength(q) - bits, lowest - low);
  Binary b;
  b.e = low + drop;
  if (drop > BitLength(q) + 1) return b;  // less than a quarter of the last bit: zero
  for (int i = std::max(drop, 0); i < BitLength(q); ++i)
    if (Bit(q, i)) b.r |= uint64_t{1} << (i - drop);
  const bool half = drop >= 1 && Bit(q, drop - 1);
  const bool sticky = !n.empty() || (drop >= 2 && AnyBelow(q, drop - 1));
  if (half && (sticky || (b.r & 1))) {
    ++b.r;
    if (bits < 64 && b.r == uint64_t{1} << bits) {
      b.r >>= 1;
      ++b.e;
    } else if (bits == 64 && b.r == 0) {
      b.r = uint64_t{1} << 63;
      ++b.e;
    }
  }
  return b;
}

}  // namespace

Decimal ExactDecimal(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  if (field == 0x7FF) return {bits >> 63 != 0, "", 0};
  if (field != 0) m |= uint64_t{1} << 52;
  return ExactDecimalOf(bits >> 63, m, field == 0 ? -1074 : field - 1075);
}

Decimal ExactDecimal(Extended v) {
  const bool negative = v.SignExponent() & 0x8000;
  const int field = v.SignExponent() & 0x7FFF;
  if (!isfinite(v)) return {negative, "", 0};
  return ExactDecimalOf(negative, v.Significand(), (field == 0 ? 1 : field) - 16383 - 63);
}

double NearestDouble(uint64_t m, int power) {
  const Binary b = RoundDecimal(m, power, 53, -1074);
  if (b.e > 1024) return std::numeric_limits<double>::infinity();
  return std::ldexp(static_cast<double>(b.r), b.e);  // exact, or beyond the range
}

Extended NearestExtended(uint64_t m, int power) {
  const Binary b = RoundDecimal(m, power, 64, -16445);
  if (b.r == 0) return Extended();
  const int shift = std::countl_zero(b.r);
  const int field = b.e + 16383 + 63 - shift;
  if (field >= 0x7FFF) return std::numeric_limits<Extended>::infinity();
  if (field < 1)  // subnormal: the last bit is 2^−16445
    return Extended::FromBits(0, b.r << (b.e + 16445));
  return Extended::FromBits(static_cast<uint16_t>(field), b.r << shift);
}

}  // namespace foko
