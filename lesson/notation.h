// The letters the lens formula and the graphs write the distances and
// heights with: a1, a2 (and h1 … h4) as the information panel does, or d, f
// (and h, H) as the 11th-grade textbooks do: 1/F = 1/d + 1/f, Г = H/h = |f|/d.
// The signs are the same in both: the image's distance is below zero for a
// virtual image, F for a diverging lens. The panel keeps its own letters
// whatever the choice.
#pragma once

#include <string>

namespace foko {

enum class Notation { A1A2, DF };

struct NotationLetters {
  const char* object;  // the object's distance: "a1" or "d"
  const char* image;   // the image's distance: "a2" or "f"
};

inline NotationLetters LettersOf(Notation n) {
  return n == Notation::DF ? NotationLetters{"d", "f"} : NotationLetters{"a1", "a2"};
}

// The sign convention, the last line under the formula and the graphs.
inline std::string SignConvention(Notation n) {
  return std::string(LettersOf(n).image) + " < 0 — изображение мнимое; F < 0 — линза рассеивающая";
}

}  // namespace foko
