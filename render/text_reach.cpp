#include "render/text_reach.h"

#include <algorithm>

namespace foko {

void TextReach::SetFont(const QFont& font) {
  metrics_.emplace(font);
  table_.assign(kTable, -1);
  // A character of another script may come from a fallback face; none is
  // wider than two lines of the font.
  widest_ = std::max(metrics_->maxWidth(), 2 * metrics_->height());
}

double TextReach::Advance(const QString& s) {
  if (!metrics_) return 0;
  double sum = 0;
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if (u >= kTable) {
      sum += widest_;
      continue;
    }
    double& a = table_[u];
    // The font's letter spacing (the drawing font closes its letters up) is
    // left out, which only makes the sum larger.
    if (a < 0) a = std::max(metrics_->horizontalAdvance(c), 0.0);
    sum += a;
  }
  return sum;
}

}  // namespace foko
