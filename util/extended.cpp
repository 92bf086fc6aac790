#include "util/extended.h"

#include <utility>

namespace foko {
namespace {

constexpr uint16_t kSign = 0x8000;
constexpr int kMaxExponent = 0x7FFF;
constexpr int kBias = 16383;
constexpr uint64_t kTop = uint64_t{1} << 63;  // the integer bit; in lower words the half
constexpr uint64_t kQuiet = uint64_t{1} << 62;
constexpr uint64_t kLow32 = 0xFFFFFFFF;

// What an operand is. A finite one is m · 2^(e − kBias − 63) with m's top
// bit set, subnormals normalised (their e then drops below 1).
enum class Kind { Zero, Finite, Infinity, NaN, Unsupported };
struct Parts {
  Kind kind;
  bool negative;
  int e;
  uint64_t m;
};

Parts Unpack(Extended x) {
  const bool negative = x.SignExponent() & kSign;
  const int field = x.SignExponent() & kMaxExponent;
  const uint64_t m = x.Significand();
  if (field == kMaxExponent) {
    if (!(m & kTop)) return {Kind::Unsupported, negative, 0, m};
    return {m == kTop ? Kind::Infinity : Kind::NaN, negative, field, m};
  }
  if (field == 0) {
    if (m == 0) return {Kind::Zero, negative, 0, 0};
    const int shift = std::countl_zero(m);
    return {Kind::Finite, negative, 1 - shift, m << shift};
  }
  if (!(m & kTop)) return {Kind::Unsupported, negative, field, m};
  return {Kind::Finite, negative, field, m};
}

Extended Make(bool negative, int field, uint64_t m) {
  return Extended::FromBits(static_cast<uint16_t>((negative ? kSign : 0) | field), m);
}
Extended Zero(bool negative) {
  return Make(negative, 0, 0);
}
Extended Infinity(bool negative) {
  return Make(negative, kMaxExponent, kTop);
}
// The x87's answer to an invalid operation.
Extended DefaultNaN() {
  return Make(true, kMaxExponent, kTop | kQuiet);
}
Extended Quiet(const Parts& p) {
  return Make(p.negative, kMaxExponent, p.m | kQuiet);
}

bool IsNaNOrUnsupported(const Parts& p) {
  return p.kind == Kind::NaN || p.kind == Kind::Unsupported;
}

// The result of an operation with a NaN or unsupported operand: an
// unsupported one gives the default NaN; of two NaNs a quiet one wins over
// a signalling one, then the larger significand, then the positive one.
Extended NaNResult(const Parts& a, const Parts& b) {
  if (a.kind == Kind::Unsupported || b.kind == Kind::Unsupported) return DefaultNaN();
  if (a.kind != Kind::NaN) return Quiet(b);
  if (b.kind != Kind::NaN) return Quiet(a);
  const bool aQuiet = a.m & kQuiet, bQuiet = b.m & kQuiet;
  if (aQuiet != bQuiet) return Quiet(aQuiet ? a : b);
  if (a.m != b.m) return Quiet(a.m > b.m ? a : b);
  return Quiet(a.negative ? b : a);
}

// The nearest Extended, ties to even, to (hi + lo / 2^64) · 2^(e − kBias − 63)
// where hi's top bit is set. Below the normal range the significand loses
// bits first (subnormal), and only then is rounded: one rounding in all.
// A sticky bit may be or-ed into lo's lowest bit by the caller.
Extended Round(bool negative, int e, uint64_t hi, uint64_t lo) {
  if (e < 1) {
    const int shift = 1 - e;
    if (shift < 64) {
      lo = (hi << (64 - shift)) | (lo >> shift) | ((lo << (64 - shift)) != 0);
      hi >>= shift;
    } else if (shift == 64) {
      lo = hi | (lo != 0);
      hi = 0;
    } else if (shift < 128) {
      lo = (hi >> (shift - 64)) | (((hi << (128 - shift)) | lo) != 0);
      hi = 0;
    } else {
      lo = 1;  // hi is not zero
      hi = 0;
    }
    e = 0;
  }
  if (lo > kTop || (lo == kTop && (hi & 1))) {
    ++hi;
    if (hi == 0) {  // carried out of the significand
      hi = kTop;
      ++e;
    } else if (e == 0 && hi == kTop) {  // a subnormal rounded up to the smallest normal
      e = 1;
    }
  }
  if (e >= kMaxExponent) return Infinity(negative);
  return Make(negative, e, hi);
}

// 64 × 64 → 128 bits.
struct Wide {
  uint64_t hi, lo;
};
Wide Multiply(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & kLow32, a1 = a >> 32, b0 = b & kLow32, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
}

// One 32-bit digit of a long division by d (top bit set) in two digits:
// floor((rest · 2^32 + digit) / d) for rest < d, leaving the remainder in
// rest. The estimate from d's upper digit is corrected against its lower
// one, which makes it exact (Knuth's algorithm D with a two-digit divisor).
uint64_t DivideStep(uint64_t& rest, uint64_t digit, uint64_t d) {
  const uint64_t d1 = d >> 32, d0 = d & kLow32;
  uint64_t q = rest / d1;
  uint64_t r = rest - q * d1;
  while (q > kLow32 || q * d0 > ((r << 32) | digit)) {
    --q;
    r += d1;
    if (r > kLow32) break;
  }
  rest = ((rest << 32) | digit) - q * d;  // modulo 2^64; the true value is below d
  return q;
}

// floor((hi · 2^64 + lo) / d) for d with its top bit set and hi < d.
uint64_t Divide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& remainder) {
  remainder = hi;
  const uint64_t q1 = DivideStep(remainder, lo >> 32, d);
  const uint64_t q0 = DivideStep(remainder, lo & kLow32, d);
  return q1 << 32 | q0;
}

// floor(sqrt(n)) for n ≥ 2^62, and n − root² in rest: the root of n's
// upper half digit by digit, two bits of it for each bit of the root, then
// its lower 16 bits in one division (Zimmermann's Karatsuba square root:
// with n ≥ 2^62 the estimate is at most one too large).
uint64_t RootOfWord(uint64_t n, uint64_t& rest) {
  uint64_t root = 0, r = 0, bits = n;
  for (int i = 0; i < 16; ++i) {
    r = (r << 2) | (bits >> 62);
    bits <<= 2;
    const uint64_t trial = (root << 2) | 1;
    const uint64_t take = r >= trial;
    r -= trial & (0 - take);
    root = (root << 1) | take;
  }
  const uint64_t x = (r << 16) | ((n >> 16) & 0xFFFF);
  const uint64_t q = x / (2 * root);
  const uint64_t u = x % (2 * root);
  root = (root << 16) + q;
  // n − root² = u · 2^16 + (n's lowest 16 bits) − q², which may be negative.
  auto left = static_cast<int64_t>((u << 16) | (n & 0xFFFF)) - static_cast<int64_t>(q * q);
  if (left < 0) {
    --root;
    left += static_cast<int64_t>(2 * root + 1);
  }
  rest = static_cast<uint64_t>(left);
  return root;
}

Extended Add(Extended x, Extended y, bool subtract) {
  Parts a = Unpack(x), b = Unpack(y);
  if (IsNaNOrUnsupported(a) || IsNaNOrUnsupported(b)) return NaNResult(a, b);
  b.negative ^= subtract;
  if (a.kind == Kind::Infinity) {
    if (b.kind == Kind::Infinity && a.negative != b.negative) return DefaultNaN();
    return Infinity(a.negative);
  }
  if (b.kind == Kind::Infinity) return Infinity(b.negative);
  if (a.kind == Kind::Zero) {
    if (b.kind == Kind::Zero) return Zero(a.negative && b.negative);
    return subtract ? -y : y;
  }
  if (b.kind == Kind::Zero) return x;
  if (a.e < b.e || (a.e == b.e && a.m < b.m)) std::swap(a, b);
  // b's significand aligned to a's as 128 bits, with what falls off below
  // kept as a sticky bit.
  const int d = a.e - b.e;
  uint64_t bHi = 0, bLo = 0;
  if (d == 0) {
    bHi = b.m;
  } else if (d < 64) {
    bHi = b.m >> d;
    bLo = b.m << (64 - d);
  } else if (d == 64) {
    bLo = b.m;
  } else if (d < 128) {
    bLo = (b.m >> (d - 64)) | ((b.m << (128 - d)) != 0);
  } else {
    bLo = 1;
  }
  int e = a.e;
  uint64_t hi = 0, lo = 0;
  if (a.negative == b.negative) {
    lo = bLo;
    hi = a.m + bHi;
    if (hi < a.m) {  // carry: one bit more
      lo = (lo >> 1) | (lo & 1) | (hi << 63);
      hi = (hi >> 1) | kTop;
      ++e;
    }
  } else {
    // The sticky bit is two or more places below the round bit whenever it
    // is set (d > 64), and then the difference loses at most one leading
    // place, so it still rounds right.
    lo = 0 - bLo;
    hi = a.m - bHi - (bLo != 0);
    if (hi == 0 && lo == 0) return Zero(false);  // exact cancellation
    const int shift = hi ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
    if (shift >= 64) {
      hi = lo << (shift - 64);
      lo = 0;
    } else if (shift > 0) {
      hi = (hi << shift) | (lo >> (64 - shift));
      lo <<= shift;
    }
    e -= shift;
  }
  return Round(a.negative, e, hi, lo);
}

// What round(), floor() and their kin do with the fraction.
enum class Direction { Nearest, Away, Down, Up, TowardZero };

Extended ToWhole(Extended x, Direction direction) {
  const Parts p = Unpack(x);
  if (IsNaNOrUnsupported(p)) return NaNResult(p, p);
  if (p.kind != Kind::Finite) return x;
  const int exponent = p.e - kBias;  // of the integer bit
  if (exponent >= 63) return x;      // whole already
  bool up = false;                   // to the next whole magnitude
  if (exponent < 0) {                // |x| < 1
    switch (direction) {
      case Direction::Nearest:
        up = exponent == -1 && p.m != kTop;
        break;
      case Direction::Away:
        up = exponent == -1;
        break;
      case Direction::Down:
        up = p.negative;
        break;
      case Direction::Up:
        up = !p.negative;
        break;
      case Direction::TowardZero:
        break;
    }
    return up ? Make(p.negative, kBias, kTop) : Zero(p.negative);
  }
  const int fractionBits = 63 - exponent;
  const uint64_t unit = uint64_t{1} << fractionBits;
  const uint64_t fraction = p.m & (unit - 1), half = unit >> 1;
  switch (direction) {
    case Direction::Nearest:
      up = fraction > half || (fraction == half && (p.m & unit));
      break;
    case Direction::Away:
      up = fraction >= half;
      break;
    case Direction::Down:
      up = p.negative && fraction;
      break;
    case Direction::Up:
      up = !p.negative && fraction;
      break;
    case Direction::TowardZero:
      break;
  }
  uint64_t whole = p.m - fraction;
  if (!up) return Make(p.negative, p.e, whole);
  whole += unit;
  if (whole == 0) return Make(p.negative, p.e + 1, kTop);
  return Make(p.negative, p.e, whole);
}

// The sign and 64 bits of a whole x; NaN or beyond int64_t gives INT64_MIN.
int64_t WholeToInt64(Extended x) {
  const Parts p = Unpack(x);
  if (p.kind == Kind::Zero) return 0;
  if (p.kind != Kind::Finite) return std::numeric_limits<int64_t>::min();
  const int exponent = p.e - kBias;
  if (exponent < 0) return 0;
  if (exponent >= 63) return std::numeric_limits<int64_t>::min();  // also −2^63 itself
  const uint64_t magnitude = p.m >> (63 - exponent);
  return p.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace

Extended operator+(Extended a, Extended b) {
  return Add(a, b, false);
}

Extended operator-(Extended a, Extended b) {
  return Add(a, b, true);
}

Extended operator*(Extended x, Extended y) {
  const Parts a = Unpack(x), b = Unpack(y);
  if (IsNaNOrUnsupported(a) || IsNaNOrUnsupported(b)) return NaNResult(a, b);
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
    if (a.kind == Kind::Zero || b.kind == Kind::Zero) return DefaultNaN();
    return Infinity(negative);
  }
  if (a.kind == Kind::Zero || b.kind == Kind::Zero) return Zero(negative);
  Wide p = Multiply(a.m, b.m);
  int e = a.e + b.e - kBias + 1;
  if (!(p.hi & kTop)) {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
    --e;
  }
  return Round(negative, e, p.hi, p.lo);
}

Extended operator/(Extended x, Extended y) {
  const Parts a = Unpack(x), b = Unpack(y);
  if (IsNaNOrUnsupported(a) || IsNaNOrUnsupported(b)) return NaNResult(a, b);
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinity) {
    if (b.kind == Kind::Infinity) return DefaultNaN();
    return Infinity(negative);
  }
  if (b.kind == Kind::Infinity) return Zero(negative);
  if (b.kind == Kind::Zero) return a.kind == Kind::Zero ? DefaultNaN() : Infinity(negative);
  if (a.kind == Kind::Zero) return Zero(negative);
  // 64 quotient bits with the top one set, then the half and the sticky
  // bit from the remainder.
  uint64_t q = 0, r = 0;
  int e = a.e - b.e + kBias;
  if (a.m < b.m) {
    q = Divide(a.m, 0, b.m, r);
    --e;
  } else {
    q = Divide(a.m >> 1, a.m << 63, b.m, r);
  }
  const uint64_t lo = r >= b.m - r ? kTop | (r != b.m - r) : (r != 0);
  return Round(negative, e, q, lo);
}

Extended sqrt(Extended x) {
  const Parts p = Unpack(x);
  if (IsNaNOrUnsupported(p)) return NaNResult(p, p);
  if (p.kind == Kind::Zero) return x;
  if (p.negative) return DefaultNaN();
  if (p.kind == Kind::Infinity) return x;
  // x = m · 2^t; with N = m · 2^s (s = 63 or 64, t − s even) the root is
  // sqrt(N) · 2^((t − s) / 2), and sqrt(N) lies in [2^63, 2^64).
  const int t = p.e - kBias - 63;
  const int s = (t & 1) ? 63 : 64;
  const uint64_t nHi = s == 64 ? p.m : p.m >> 1, nLo = s == 64 ? 0 : p.m << 63;
  uint64_t rest = 0;
  const uint64_t high = RootOfWord(nHi, rest);
  // The root's lower 32 bits in one division: q = (rest · 2^32 + L1) /
  // (2 high), with N's lower word L1 · 2^32 + L0. As nHi ≥ 2^62, root is
  // then at most one too large (Zimmermann's Karatsuba square root), even
  // 2^64, which wraps to 0 and back.
  const uint64_t half = (rest << 31) | (nLo >> 33);
  const uint64_t q = half / high;
  const uint64_t u = 2 * (half % high) + ((nLo >> 32) & 1);
  uint64_t root = (high << 32) + q;
  // N − root² = u · 2^32 + L0 − q², below 2^66, modulo 2^128.
  const Wide square = Multiply(q, q);
  uint64_t restHi = u >> 32, restLo = (u << 32) | (nLo & kLow32);
  const bool tooLarge = restHi < square.hi || (restHi == square.hi && restLo < square.lo);
  restHi -= square.hi + (restLo < square.lo);
  restLo -= square.lo;
  if (tooLarge) {
    --root;
    const uint64_t add = (root << 1) | 1;  // (root + 1)² − root² = 2 root + 1
    restLo += add;
    restHi += (root >> 63) + (restLo < add);
  }
  // sqrt(N) ≥ root + 1/2 exactly when the remainder exceeds root; it is
  // never a tie.
  const bool aboveHalf = restHi != 0 || restLo > root;
  const bool inexact = restHi != 0 || restLo != 0;
  return Round(false, (t - s) / 2 + kBias + 63, root, aboveHalf ? kTop | 1 : inexact);
}

namespace {

// The length of (ax, ay), ax ≥ ay > 0, where their squares stay normal:
// the rounded root, less its error from the exact squares.
Extended HypotKernel(Extended ax, Extended ay) {
  Extended h = sqrt(ax * ax + ay * ay);
  Extended t1, t2;
  if (h <= 2 * ay) {
    const Extended delta = h - ay;
    t1 = ax * (2 * delta - ax);
    t2 = (delta - 2 * (ax - ay)) * delta;
  } else {
    const Extended delta = h - ax;
    t1 = 2 * delta * (ax - 2 * ay);
    t2 = (4 * delta - ay) * ay + delta * delta;
  }
  return h - (t1 + t2) / (2 * h);
}

bool IsSignalling(const Parts& p) {
  return p.kind == Kind::NaN && !(p.m & kQuiet);
}

}  // namespace

Extended hypot(Extended x, Extended y) {
  const Parts a = Unpack(x), b = Unpack(y);
  if (!isfinite(x) || !isfinite(y)) {
    if ((a.kind == Kind::Infinity || b.kind == Kind::Infinity) && !IsSignalling(a) &&
        !IsSignalling(b))
      return Infinity(false);
    return x + y;
  }
  x = fabs(x);
  y = fabs(y);
  const Extended ax = x < y ? y : x, ay = x < y ? x : y;
  // Beyond these the squares would overflow or lose bits to underflow;
  // the sides are scaled by a power of two into the range between.
  const Extended scale = Make(false, kBias - 8254, kTop);                // 2^−8254
  const Extended large = Make(false, kBias + 8191, 0xB504F333F9DE6484);  // ≈ 2^8191.5
  const Extended tiny = Make(false, kBias - 8191, kTop);                 // 2^−8191
  const Extended epsilon = Make(false, kBias - 65, kTop);                // 2^−65
  if (ax > large) {
    if (ay <= ax * epsilon) return ax + ay;
    return HypotKernel(ax * scale, ay * scale) / scale;
  }
  if (ay < tiny) {
    if (ax >= ay / epsilon) return ax + ay;
    return HypotKernel(ax / scale, ay / scale) * scale;
  }
  if (ay <= ax * epsilon) return ax + ay;
  return HypotKernel(ax, ay);
}

Extended floor(Extended x) {
  return ToWhole(x, Direction::Down);
}
Extended ceil(Extended x) {
  return ToWhole(x, Direction::Up);
}
Extended trunc(Extended x) {
  return ToWhole(x, Direction::TowardZero);
}
Extended nearbyint(Extended x) {
  return ToWhole(x, Direction::Nearest);
}
Extended rint(Extended x) {
  return ToWhole(x, Direction::Nearest);
}
Extended round(Extended x) {
  return ToWhole(x, Direction::Away);
}
long long llround(Extended x) {
  return WholeToInt64(ToWhole(x, Direction::Away));
}
long lround(Extended x) {
  const int64_t v = WholeToInt64(ToWhole(x, Direction::Away));
  if (v < std::numeric_limits<long>::min() || v > std::numeric_limits<long>::max())
    return std::numeric_limits<long>::min();
  return static_cast<long>(v);
}

int64_t Extended::ToInt64() const {
  const Extended whole = ToWhole(*this, Direction::TowardZero);
  // −2^63 is the one value of 64 bits that WholeToInt64 refuses, and it
  // also stands for the refused ones.
  return WholeToInt64(whole);
}

Extended::operator double() const {
  const Parts p = Unpack(*this);
  const uint64_t sign = p.negative ? kTop : 0;
  switch (p.kind) {
    case Kind::Zero:
      return BitCast<double>(sign);
    case Kind::Infinity:
      return BitCast<double>(sign | uint64_t{0x7FF} << 52);
    case Kind::NaN:
      // Quiet, with the upper 51 bits of the payload.
      return BitCast<double>(sign | uint64_t{0xFFF} << 51 | (p.m & (kQuiet - 1)) >> 11);
    case Kind::Unsupported:
      return BitCast<double>(uint64_t{0xFFF8} << 48);
    case Kind::Finite:
      break;
  }
  int exponent = p.e - kBias;  // of the leading bit
  if (exponent > 1023) return BitCast<double>(sign | uint64_t{0x7FF} << 52);
  // The bits beyond the double's 53 (more below its normal range) go.
  const int drop = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
  if (drop > 64) return BitCast<double>(sign);
  uint64_t kept = 0;
  bool up = false;
  if (drop == 64) {
    up = p.m > kTop;
  } else {
    kept = p.m >> drop;
    const uint64_t rest = p.m & ((uint64_t{1} << drop) - 1), half = uint64_t{1} << (drop - 1);
    up = rest > half || (rest == half && (kept & 1));
  }
  kept += up;
  if (exponent < -1022) return BitCast<double>(sign | kept);  // 2^52 is the smallest normal
  if (kept >> 53) {
    kept >>= 1;
    ++exponent;
    if (exponent > 1023) return BitCast<double>(sign | uint64_t{0x7FF} << 52);
  }
  return BitCast<double>(sign | static_cast<uint64_t>(exponent + 1023) << 52 |
                         (kept & ((uint64_t{1} << 52) - 1)));
}

}  // namespace foko
