// Problems with numbers for a worksheet, in the letters of the 11th-grade
// textbooks: the object's distance d, the image's f, the focal length F and
// the optical power D in dioptres, the magnification Г, lengths in
// centimetres. The numbers come from a seed and are tidy: F a whole number
// of centimetres from a short list (for D one of 10, 20, 25 and 50 cm, so
// that D is whole), d a whole number of centimetres, and only such pairs
// that f is a whole number of centimetres and Г has at most two decimals.
// The answers are worked out exactly in whole numbers and fractions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace foko {

enum class LensProblemKind {
  RealImage,     // a converging lens, d > F
  VirtualImage,  // a converging lens, d < F
  Diverging,     // a diverging lens
  NoImage,       // a converging lens, d = F: the problem asks why there is no image
};

struct LensProblem {
  LensProblemKind kind = LensProblemKind::RealImage;
  bool diverging = false;
  bool givenPower = false;  // the lens given by its optical power D
  int focalCm = 0;          // F in cm, its magnitude
  int distanceCm = 0;       // d in cm
  std::string question;     // UTF-8, one paragraph
  std::string answer;       // the working and the result, one paragraph
};

// Problems per variant of a worksheet.
inline constexpr int kLensProblems = 4;

// The problems of a variant: a real and a virtual image of a converging
// lens and a diverging lens, one of the three with the lens given by D; the
// fourth another real image or diverging lens, or now and then an object
// in the focus whose problem asks why there is no image. Variant 2 has
// other numbers.
std::vector<LensProblem> ChooseLensProblems(uint64_t seed, int variant = 1);

// A problem's question and answer for its numbers.
LensProblem ComposeLensProblem(LensProblemKind kind, bool givenPower, int focalCm, int distanceCm);

}  // namespace foko
