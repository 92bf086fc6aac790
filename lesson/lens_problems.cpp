#include "lesson/lens_problems.h"

#include <numeric>
#include <utility>

#include "util/rational.h"
#include "util/seeded_random.h"

namespace foko {
namespace {

using Random = SeededRandom;

constexpr const char* kMinus = "−";

// Focal lengths in cm: any of these when F is given, those with a whole D
// (100 / F) when D is.
constexpr int kFocal[] = {10, 12, 15, 20, 25, 30, 40, 50};
constexpr int kFocalOfPower[] = {10, 20, 25, 50};
// The image no farther than this many cm.
constexpr int kFarthestImage = 200;

// The image distance f (negative for a virtual image) of an object d cm
// before a lens of F cm (negative for a diverging lens), when it is a whole
// number of cm and Г = |f| / d has at most two decimals.
bool Tidy(int F, int d, int& f) {
  const int64_t denominator = d - F;  // f = F d / (d − F)
  if (denominator == 0) return false;
  const int64_t numerator = int64_t{F} * d;
  if (numerator % denominator != 0) return false;
  f = static_cast<int>(numerator / denominator);
  const int64_t magnitude = f < 0 ? -int64_t{f} : f;
  return magnitude <= kFarthestImage && (magnitude * 100) % d == 0;
}

struct Numbers {
  int focal = 0, distance = 0;
};

// Every tidy pair of the kind, in a fixed order.
std::vector<Numbers> Candidates(LensProblemKind kind, bool givenPower) {
  std::vector<Numbers> out;
  const auto focals = givenPower
                          ? std::vector<int>(std::begin(kFocalOfPower), std::end(kFocalOfPower))
                          : std::vector<int>(std::begin(kFocal), std::end(kFocal));
  for (const int F : focals) {
    if (kind == LensProblemKind::NoImage) {
      out.push_back({F, F});
      continue;
    }
    // The object at least 0,3 F from the lens, at most 4 F.
    const int nearest = (3 * F + 9) / 10, farthest = 4 * F;
    for (int d = nearest; d <= farthest; ++d) {
      int f = 0;
      switch (kind) {
        case LensProblemKind::RealImage:
          if (d > F && Tidy(F, d, f)) out.push_back({F, d});
          break;
        case LensProblemKind::VirtualImage:
          if (d < F && Tidy(F, d, f)) out.push_back({F, d});
          break;
        case LensProblemKind::Diverging:
          if (Tidy(-F, d, f)) out.push_back({F, d});
          break;
        case LensProblemKind::NoImage:
          break;
      }
    }
  }
  return out;
}

// A decimal of an exact quotient with at most two places, as printed:
// "0,4", "2", "0,25"; the minus typeset.
std::string Decimal(int64_t numerator, int64_t denominator) {
  std::string text = (Rational(numerator) / Rational(denominator)).Rounded(2, ',');
  if (text.find(',') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == ',') text.pop_back();
  }
  if (!text.empty() && text.front() == '-') text = kMinus + text.substr(1);
  return text;
}

std::string Signed(int64_t v) {
  return v < 0 ? kMinus + std::to_string(-v) : std::to_string(v);
}

// n / m reduced, its sign in front: "1/60", "−1/12", "0".
std::string Fraction(int64_t n, int64_t m) {
  if (n == 0) return "0";
  if (m < 0) n = -n, m = -m;
  const int64_t g = std::gcd(n < 0 ? -n : n, m);
  n /= g;
  m /= g;
  if (m == 1) return Signed(n);
  return Signed(n) + "/" + std::to_string(m);
}

std::string LensWords(bool diverging) {
  return diverging ? "рассеивающей линзы" : "собирающей линзы";
}

// The character of the image, in the panel's words.
std::string Character(bool real, int64_t f, int d) {
  const int64_t magnitude = f < 0 ? -f : f;
  std::string size = magnitude > d   ? "увеличенное"
                     : magnitude < d ? "уменьшенное"
                                     : "по величине равно самому предмету";
  return std::string("Изображение ") +
         (real ? "действительное, перевернутое, " : "мнимое, прямое, ") + size + ".";
}

}  // namespace

LensProblem ComposeLensProblem(LensProblemKind kind, bool givenPower, int focalCm, int distanceCm) {
  LensProblem p;
  p.kind = kind;
  p.diverging = kind == LensProblemKind::Diverging;
  p.givenPower = givenPower || kind == LensProblemKind::NoImage;
  p.focalCm = focalCm;
  p.distanceCm = distanceCm;
  const int F = p.diverging ? -focalCm : focalCm;  // in the textbooks' signs
  const int d = distanceCm;
  const std::string distance = "d = " + std::to_string(d) + " см";

  // The question.
  const std::string ask = kind == LensProblemKind::NoImage
                              ? " Объясните, почему линза не даёт изображения предмета."
                              : " Найдите f и Г.";
  if (p.givenPower)
    p.question = "Оптическая сила линзы D = " + Fraction(100, F) +
                 " дптр. Предмет находится на расстоянии " + distance + " от линзы." + ask;
  else
    p.question = "Предмет находится на расстоянии " + distance + " от " + LensWords(p.diverging) +
                 " с фокусным расстоянием " + std::to_string(focalCm) + " см." + ask;

  // The answer: F where it is not given as it is, then 1/f, f and Г.
  std::string a;
  if (p.givenPower)
    a = "F = 1/D = " + Decimal(F, 100) + " м = " + Signed(F) + " см";
  else if (p.diverging)
    a = "Линза рассеивающая, поэтому F = " + Signed(F) + " см";
  const std::string reciprocal =
      "1/f = 1/F − 1/d = " + Fraction(1, F) + " − 1/" + std::to_string(d) + " = ";
  if (kind == LensProblemKind::NoImage) {
    p.answer = a + ", т. е. d = F: предмет находится в фокусе линзы. " + reciprocal +
               "0 — такого f нет: лучи от каждой точки предмета после линзы идут "
               "параллельным пучком, изображения нет.";
    return p;
  }
  if (!a.empty()) a += "; ";
  // 1/f = 1/F − 1/d = (d − F) / (F d); f is a whole number of cm for the
  // numbers chosen.
  const int64_t n = int64_t{d} - F, m = int64_t{F} * d;
  const int64_t f = m / n;
  const int64_t magnitude = f < 0 ? -f : f;
  a += reciprocal + Fraction(n, m) + ", f = " + Fraction(m, n) +
       " см; Г = |f|/d = " + std::to_string(magnitude) + "/" + std::to_string(d) + " = " +
       Decimal(magnitude, d) + ". ";
  p.answer = a + Character(f > 0, f, d);
  return p;
}

std::vector<LensProblem> ChooseLensProblems(uint64_t seed, int variant) {
  Random random(seed ^ (static_cast<uint64_t>(variant) * 0x9E6C63D0676A9A99ULL) ^ 0x5052'4F42ULL);
  // Three kinds always, one of them given by D, and a fourth.
  std::vector<LensProblemKind> kinds = {LensProblemKind::RealImage, LensProblemKind::VirtualImage,
                                        LensProblemKind::Diverging};
  const int byPower = random.Below(3);
  // The fourth kind is the sheet's, not the variant's: both variants of a
  // sheet are equally hard (both or neither ask why there is no image).
  const int fourth =
      Random(seed ^ 0x4B49'4E44ULL).Below(5);  // 0, 1: real; 2, 3: diverging; 4: none
  kinds.push_back(fourth < 2   ? LensProblemKind::RealImage
                  : fourth < 4 ? LensProblemKind::Diverging
                               : LensProblemKind::NoImage);
  random.Shuffle(kinds);  // in a drawn order
  std::vector<LensProblem> problems;
  std::vector<std::pair<int, int>> used;
  bool powerGiven = false;  // the first problem of kind byPower is given by D
  for (const LensProblemKind kind : kinds) {
    const bool byD = !powerGiven && static_cast<int>(kind) == byPower;
    powerGiven = powerGiven || byD;
    // The object in the focus is given by D, so that F = d is to be found.
    const bool power = byD || kind == LensProblemKind::NoImage;
    std::vector<Numbers> options = Candidates(kind, power);
    // Two problems of one kind get other numbers.
    std::erase_if(options, [&](const Numbers& o) {
      for (const auto& [F, d] : used)
        if (F == o.focal && d == o.distance) return true;
      return false;
    });
    if (options.empty()) continue;  // the tables leave none out; no draw from nothing
    const Numbers pick =
        options[static_cast<size_t>(random.Below(static_cast<int>(options.size())))];
    used.emplace_back(pick.focal, pick.distance);
    problems.push_back(ComposeLensProblem(kind, power, pick.focal, pick.distance));
  }
  return problems;
}

}  // namespace foko
