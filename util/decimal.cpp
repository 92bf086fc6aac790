#include "util/decimal.h"

#include <cstdint>
#include <cstring>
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

}  // namespace

Decimal ExactDecimal(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  Decimal d;
  d.negative = bits >> 63;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  if (field == 0x7FF) return d;
  if (field == 0 && m == 0) {
    d.digits.push_back('0');
    return d;
  }
  // v = m · 2^e.
  int e = field == 0 ? -1074 : field - 1075;
  if (field != 0) m |= uint64_t{1} << 52;
  while (e < 0 && !(m & 1)) {
    m >>= 1;
    ++e;
  }
  // For e < 0, v = m · 5^−e / 10^−e: the digits are those of m · 5^−e.
  Natural n = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
  if (e >= 0) {
    ShiftLeft(n, e);
  } else {
    constexpr uint32_t kFivePow13 = 1220703125;
    int fives = -e;
    for (; fives >= 13; fives -= 13) MultiplyBy(n, kFivePow13);
    uint32_t rest = 1;
    for (; fives > 0; --fives) rest *= 5;
    MultiplyBy(n, rest);
  }
  while (!n.empty() && n.back() == 0) n.pop_back();
  d.digits = DecimalText(n);
  d.exponent = static_cast<int>(d.digits.size()) - 1 + (e < 0 ? e : 0);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

}  // namespace foko
