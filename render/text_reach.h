// How far to the right a text can reach from where it starts, found without
// laying it out (laying out a text costs about as much as drawing it): the
// sum of its characters' own advances in the font, looked up once per
// character and font. A text laid out is no wider than that but for
// kerning, which is far less than the margin its users add.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <optional>
#include <vector>

namespace foko {

class TextReach {
 public:
  void SetFont(const QFont& font);
  // An upper bound of the text's advance in the font set last.
  double Advance(const QString& s);

 private:
  std::optional<QFontMetricsF> metrics_;
  // Advances of the characters below kTable, negative until looked up.
  static constexpr char16_t kTable = 0x500;  // Latin, Greek and Cyrillic
  std::vector<double> table_;
  double widest_ = 0;  // for every other character
};

}  // namespace foko
