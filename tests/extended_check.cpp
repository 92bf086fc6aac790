// Extended and ExactDecimal where long double is not the x87 type: on
// x86-64, `extended_check write FILE` writes random operands with the
// x87's results and the library's exact digits; built for another platform
// (WebAssembly), `extended_check check FILE` computes them with Extended
// and ExactDecimal and counts the differences. `extended_check time` gives
// rough nanoseconds per operation.
//
// For WebAssembly (Debian's emscripten; its compiler needs node's acorn):
//   NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O2 -I. -sNODERAWFS=1
//     tests/extended_check.cpp util/extended.cpp util/decimal.cpp -o extended_check.js
//   node extended_check.js check FILE
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "util/decimal.h"
#include "util/extended.h"

namespace {

using foko::Extended;

constexpr bool kX87 = std::numeric_limits<long double>::digits == 64 &&
                      std::numeric_limits<long double>::max_exponent == 16384;

// Operands that meet ties, carries, subnormals and the ends of the range.
Extended RandomExtended(std::mt19937_64& random, int near) {
  const int exponent = random() % 4 == 0
                           ? static_cast<int>(random() % 0x8000)
                           : std::clamp(near + static_cast<int>(random() % 141) - 70, 0, 0x7FFE);
  const int k = static_cast<int>(random() % 64);
  uint64_t m = random() % 3 == 0 ? ~uint64_t{0} << k : random() | uint64_t{1} << 63;
  if (exponent == 0) m >>= 1 + k % 63;
  return Extended::FromBits(static_cast<uint16_t>((random() & 1 ? 0x8000 : 0) | exponent), m);
}

long double Native(Extended x) {
  long double v = 0;
  const uint64_t m = x.Significand();
  const uint16_t se = x.SignExponent();
  std::memcpy(&v, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &se, 2);
  return v;
}

Extended Soft(long double v) {
  uint64_t m = 0;
  uint16_t se = 0;
  std::memcpy(&m, &v, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&v) + 8, 2);
  return Extended::FromBits(se, m);
}

constexpr const char* kOps[] = {"+", "-", "*", "/", "sqrt", "hypot", "floor", "ceil", "nearbyint"};

Extended Apply(int op, Extended a, Extended b) {
  switch (op) {
    case 0:
      return a + b;
    case 1:
      return a - b;
    case 2:
      return a * b;
    case 3:
      return a / b;
    case 4:
      return sqrt(a);
    case 5:
      return hypot(a, b);
    case 6:
      return floor(a);
    case 7:
      return ceil(a);
    default:
      return nearbyint(a);
  }
}

long double ApplyNative(int op, long double a, long double b) {
  switch (op) {
    case 0:
      return a + b;
    case 1:
      return a - b;
    case 2:
      return a * b;
    case 3:
      return a / b;
    case 4:
      return std::sqrt(a);
    case 5:
      return std::hypot(a, b);
    case 6:
      return std::floor(a);
    case 7:
      return std::ceil(a);
    default:
      return std::nearbyint(a);
  }
}

int Write(const char* path, int perOp) {
  if (!kX87) {
    std::fprintf(stderr, "writing needs the x87's long double\n");
    return 2;
  }
  FILE* out = std::fopen(path, "w");
  if (!out) return 2;
  std::mt19937_64 random(1);
  for (int op = 0; op < static_cast<int>(std::size(kOps)); ++op) {
    for (int i = 0; i < perOp; ++i) {
      const Extended a = RandomExtended(random, 16383);
      const Extended b = RandomExtended(random, a.SignExponent() & 0x7FFF);
      const Extended r = Soft(ApplyNative(op, Native(a), Native(b)));
      std::fprintf(out, "%d %04X %016" PRIX64 " %04X %016" PRIX64 " %04X %016" PRIX64 "\n", op,
                   a.SignExponent(), a.Significand(), b.SignExponent(), b.Significand(),
                   r.SignExponent(), r.Significand());
    }
  }
  // Conversions to double, then the exact digits of doubles.
  for (int i = 0; i < perOp; ++i) {
    const Extended a = RandomExtended(random, 16383 - 1100 + static_cast<int>(random() % 2200));
    double d = static_cast<double>(Native(a));
    uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    std::fprintf(out, "d %04X %016" PRIX64 " %016" PRIX64 "\n", a.SignExponent(), a.Significand(),
                 bits);
  }
#ifdef __cpp_lib_to_chars  // with the floating-point forms
  for (int i = 0; i < perOp; ++i) {
    const uint64_t bits = random();
    double v = 0;
    std::memcpy(&v, &bits, 8);
    if (!std::isfinite(v)) continue;
    char text[800];
    const auto end =
        std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 766).ptr;
    std::fprintf(out, "x %016" PRIX64 " %.*s\n", bits, static_cast<int>(end - text), text);
  }
#endif
  std::fclose(out);
  return 0;
}

// The library's scientific text in ExactDecimal's terms.
std::string Scientific(const foko::Decimal& d) {
  return (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
}
std::string Scientific(const char* text) {
  foko::Decimal d;
  if (*text == '-') {
    d.negative = true;
    ++text;
  }
  for (; *text != 'e'; ++text)
    if (*text != '.') d.digits += *text;
  d.exponent = std::atoi(text + 1);
  const size_t last = d.digits.find_last_not_of('0');
  d.digits.erase(last == std::string::npos ? 1 : last + 1);
  return Scientific(d);
}

int Check(const char* path) {
  FILE* in = std::fopen(path, "r");
  if (!in) return 2;
  long checked = 0, wrong = 0;
  char line[1000];
  while (std::fgets(line, sizeof line, in)) {
    unsigned aSe = 0, bSe = 0, rSe = 0;
    uint64_t aM = 0, bM = 0, rM = 0;
    int op = 0;
    char text[800];
    bool same = true;
    if (line[0] == 'd') {
      std::sscanf(line, "d %X %" SCNx64 " %" SCNx64, &aSe, &aM, &rM);
      const double d = static_cast<double>(Extended::FromBits(static_cast<uint16_t>(aSe), aM));
      uint64_t bits = 0;
      std::memcpy(&bits, &d, 8);
      same = bits == rM;
    } else if (line[0] == 'x') {
      std::sscanf(line, "x %" SCNx64 " %799s", &rM, text);
      double v = 0;
      std::memcpy(&v, &rM, 8);
      same = Scientific(foko::ExactDecimal(v)) == Scientific(text);
    } else {
      std::sscanf(line, "%d %X %" SCNx64 " %X %" SCNx64 " %X %" SCNx64, &op, &aSe, &aM, &bSe, &bM,
                  &rSe, &rM);
      const Extended r = Apply(op, Extended::FromBits(static_cast<uint16_t>(aSe), aM),
                               Extended::FromBits(static_cast<uint16_t>(bSe), bM));
      same = r.SignExponent() == rSe && r.Significand() == rM;
    }
    ++checked;
    if (!same && ++wrong <= 10) std::printf("differs: %s", line);
  }
  std::fclose(in);
  std::printf("%ld checked, %ld differ\n", checked, wrong);
  return wrong ? 1 : 0;
}

// Rough time per operation over finite operands near one another, and the
// same with long double where it is the x87 type.
void Time() {
  std::mt19937_64 random(2);
  constexpr int kCount = 1 << 12;
  constexpr int kRounds = 200;
  static Extended values[kCount];
  static long double natives[kCount];
  for (int i = 0; i < kCount; ++i) {
    values[i] = Extended(std::ldexp(static_cast<double>(random() >> 11), -50));
    natives[i] = Native(values[i]);
  }
  const auto nanoseconds = [](auto run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / (double{kRounds} * (kCount - 1));
  };
  for (int op = 0; op <= 5; ++op) {
    uint64_t sink = 0;  // keeps the results alive
    const double soft = nanoseconds([&] {
      for (int r = 0; r < kRounds; ++r)
        for (int i = 0; i + 1 < kCount; ++i)
          sink ^= Apply(op, values[i], values[i + 1]).Significand();
    });
    std::printf("%-6s Extended %6.1f ns", kOps[op], soft);
    if (kX87) {
      const double native = nanoseconds([&] {
        for (int r = 0; r < kRounds; ++r)
          for (int i = 0; i + 1 < kCount; ++i)
            sink ^= Soft(ApplyNative(op, natives[i], natives[i + 1])).Significand();
      });
      std::printf("   long double %6.1f ns", native);
    }
    std::printf("%s\n", sink == 42 ? " " : "");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc > 2) return Write(argv[2], argc > 3 ? std::atoi(argv[3]) : 5000);
  if (mode == "check" && argc > 2) return Check(argv[2]);
  if (mode == "time") {
    Time();
    return 0;
  }
  std::fprintf(stderr, "usage: extended_check write FILE [N] | check FILE | time\n");
  return 2;
}
