// Problems with numbers for a worksheet: the kinds a variant holds, tidy
// numbers, answers that agree with exact arithmetic and with the
// construction's own distances, the same problems from the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "lesson/lens_problems.h"
#include "scene/solve.h"
#include "util/rational.h"

namespace foko {
namespace {

std::string Name(uint64_t seed, int variant, size_t i, const LensProblem& p) {
  return "seed " + std::to_string(seed) + " variant " + std::to_string(variant) + " problem " +
         std::to_string(i + 1) + ": " + p.question;
}

int constructed = 0;  // problems checked on the construction too

// The problem's numbers checked by a second road: f and Г exactly from
// 1/f = 1/F − 1/d, the answer's text naming them, and the construction
// putting the image at |f| where its slider can stand at d.
void ExpectRight(const LensProblem& p, const std::string& name) {
  SCOPED_TRACE(name);
  EXPECT_GE(10 * p.distanceCm, 3 * p.focalCm);  // at least 0,3 F from the lens
  EXPECT_LE(p.distanceCm, 4 * p.focalCm);
  const int F = p.diverging ? -p.focalCm : p.focalCm;
  if (p.givenPower) {
    EXPECT_EQ(100 % p.focalCm, 0);  // a whole number of dioptres
    EXPECT_NE(p.question.find("Оптическая сила линзы D = " + std::string(F < 0 ? "−" : "") +
                              std::to_string(100 / p.focalCm) + " дптр."),
              std::string::npos);
  } else {
    EXPECT_NE(p.question.find(std::string("от ") + (p.diverging ? "рассеивающей" : "собирающей") +
                              " линзы с фокусным расстоянием " + std::to_string(p.focalCm) +
                              " см. Найдите f и Г."),
              std::string::npos);
  }
  EXPECT_NE(p.question.find("d = " + std::to_string(p.distanceCm) + " см"), std::string::npos);
  if (p.kind == LensProblemKind::NoImage) {
    EXPECT_EQ(p.distanceCm, p.focalCm);
    EXPECT_NE(p.question.find("почему линза не даёт изображения"), std::string::npos);
    EXPECT_NE(p.answer.find("изображения нет"), std::string::npos);
    return;
  }
  ASSERT_NE(p.distanceCm, F);
  const Rational reciprocal = Rational(1) / Rational(F) - Rational(1) / Rational(p.distanceCm);
  const Rational f = Rational(1) / reciprocal;
  const std::string fText = f.Rounded(0, ',');
  EXPECT_TRUE(f == Rational(std::stoll(fText))) << "f is not whole: " << f.Rounded(6, ',');
  const Rational g = f.Abs() / Rational(p.distanceCm);
  EXPECT_TRUE(g == *Rational::FromDecimal(g.Rounded(2, ','), ','))
      << "Г has more than two decimals";
  std::string fPrinted = fText;
  if (fPrinted.front() == '-') fPrinted = "−" + fPrinted.substr(1);
  EXPECT_NE(p.answer.find(", f = " + fPrinted + " см;"), std::string::npos) << p.answer;
  std::string gPrinted = g.Rounded(2, ',');
  while (gPrinted.find(',') != std::string::npos &&
         (gPrinted.back() == '0' || gPrinted.back() == ','))
    gPrinted.pop_back();
  EXPECT_NE(p.answer.find(" = " + gPrinted + ". Изображение "), std::string::npos) << p.answer;
  const bool real = !f.Negative();
  EXPECT_EQ(real, p.kind == LensProblemKind::RealImage);
  EXPECT_NE(p.answer.find(real ? "Изображение действительное, перевернутое"
                               : "Изображение мнимое, прямое"),
            std::string::npos)
      << p.answer;

  // The construction, where the slider can stand at d (a1 = position / 50
  // of F): F in cm, the image at |f| cm.
  if (50 * p.distanceCm % p.focalCm != 0) return;
  SceneControls c;
  c.Edit1 = std::to_string(p.focalCm);
  c.SpeedButton2Down = p.diverging;
  c.TrackBar1 = 50 * p.distanceCm / p.focalCm;
  c.TrackBar2 = 10;
  c.TrackBar3 = 0;
  const Solution s = Solve(c, '.');
  ASSERT_TRUE(s.solved.has_value()) << s.inputError;
  EXPECT_NEAR(s.solved->scene.A1, p.distanceCm, 1e-9);
  EXPECT_NEAR(s.solved->scene.A2, std::fabs(std::stod(fText)), 1e-9);
  ++constructed;
}

TEST(ChooseLensProblems, EachVariantHasEveryCaseAndRightAnswers) {
  for (uint64_t seed = 0; seed < 500; ++seed) {
    std::multiset<LensProblemKind> kindsOf[2];
    for (const int variant : {1, 2}) {
      const std::vector<LensProblem> problems = ChooseLensProblems(seed, variant);
      for (const LensProblem& p : problems) kindsOf[variant - 1].insert(p.kind);
      ASSERT_EQ(problems.size(), static_cast<size_t>(kLensProblems));
      std::set<LensProblemKind> kinds;
      int byPower = 0;
      std::set<std::pair<int, int>> numbers;
      for (size_t i = 0; i < problems.size(); ++i) {
        const LensProblem& p = problems[i];
        kinds.insert(p.kind);
        byPower += p.givenPower;
        numbers.insert({p.focalCm * (p.diverging ? -1 : 1), p.distanceCm});
        ExpectRight(p, Name(seed, variant, i, p));
      }
      EXPECT_TRUE(kinds.count(LensProblemKind::RealImage) &&
                  kinds.count(LensProblemKind::VirtualImage) &&
                  kinds.count(LensProblemKind::Diverging))
          << "seed " << seed;
      EXPECT_GE(byPower, 1) << "seed " << seed;
      EXPECT_EQ(numbers.size(), problems.size()) << "seed " << seed;  // no problem twice
    }
    // Both variants equally hard: the same kinds of problem.
    EXPECT_EQ(kindsOf[0], kindsOf[1]) << "seed " << seed;
  }
  EXPECT_GT(constructed, 2000);
}

TEST(ChooseLensProblems, TheSameSeedGivesTheSameProblemsAndVariantTwoOthers) {
  auto questions = [](uint64_t seed, int variant) {
    std::string all;
    for (const LensProblem& p : ChooseLensProblems(seed, variant)) all += p.question + "\n";
    return all;
  };
  EXPECT_EQ(questions(1, 1), questions(1, 1));
  EXPECT_NE(questions(1, 1), questions(1, 2));
  EXPECT_NE(questions(1, 1), questions(2, 1));
  // Pinned: the same numbers on every machine.
  const std::vector<LensProblem> one = ChooseLensProblems(1, 1);
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(one[0].question,
            "Оптическая сила линзы D = 10 дптр. Предмет находится на расстоянии d = 12 см от "
            "линзы. Найдите f и Г.");
  EXPECT_EQ(one[3].question,
            "Предмет находится на расстоянии d = 60 см от рассеивающей линзы с фокусным "
            "расстоянием 15 см. Найдите f и Г.");
  EXPECT_EQ(one[3].answer,
            "Линза рассеивающая, поэтому F = −15 см; 1/f = 1/F − 1/d = −1/15 − 1/60 = −1/12, "
            "f = −12 см; Г = |f|/d = 12/60 = 0,2. Изображение мнимое, прямое, уменьшенное.");
}

// The textbook's example, and the same numbers for a diverging lens and by
// the optical power.
TEST(ComposeLensProblem, TheTextbooksWords) {
  const LensProblem real = ComposeLensProblem(LensProblemKind::RealImage, false, 20, 30);
  EXPECT_EQ(real.question,
            "Предмет находится на расстоянии d = 30 см от собирающей линзы с фокусным "
            "расстоянием 20 см. Найдите f и Г.");
  EXPECT_EQ(real.answer,
            "1/f = 1/F − 1/d = 1/20 − 1/30 = 1/60, f = 60 см; Г = |f|/d = 60/30 = 2. "
            "Изображение действительное, перевернутое, увеличенное.");
  const LensProblem diverging = ComposeLensProblem(LensProblemKind::Diverging, true, 20, 30);
  EXPECT_EQ(diverging.question,
            "Оптическая сила линзы D = −5 дптр. Предмет находится на расстоянии d = 30 см от "
            "линзы. Найдите f и Г.");
  EXPECT_EQ(diverging.answer,
            "F = 1/D = −0,2 м = −20 см; 1/f = 1/F − 1/d = −1/20 − 1/30 = −1/12, f = −12 см; "
            "Г = |f|/d = 12/30 = 0,4. Изображение мнимое, прямое, уменьшенное.");
  const LensProblem none = ComposeLensProblem(LensProblemKind::NoImage, true, 25, 25);
  EXPECT_EQ(none.question,
            "Оптическая сила линзы D = 4 дптр. Предмет находится на расстоянии d = 25 см от "
            "линзы. Объясните, почему линза не даёт изображения предмета.");
  EXPECT_EQ(none.answer,
            "F = 1/D = 0,25 м = 25 см, т. е. d = F: предмет находится в фокусе линзы. "
            "1/f = 1/F − 1/d = 1/25 − 1/25 = 0 — такого f нет: лучи от каждой точки предмета "
            "после линзы идут параллельным пучком, изображения нет.");
}

}  // namespace
}  // namespace foko
