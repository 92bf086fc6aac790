#include "render/qt_style.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace foko {

QColor ToQColor(TColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
         (static_cast<TColor>(c.blue()) << 16);
}

namespace {

// Faces with the advance widths of the drawing font.
bool HasDrawingMetrics(const QString& family) {
  return family == QLatin1String(kDrawingFontFamily) || family == QLatin1String("Arimo") ||
         family == QLatin1String("Arial");
}

// Texts of the information panel with their widths in the drawing font, in
// ems and without letter spacing.
struct Reference {
  const char* text;
  double ems;
};
constexpr Reference kReferences[] = {
    {"между двойным фокусным расстоянием и фокусом", 23.95},
    {"(F < a1 < 2F)", 5.83},
};

// How much wider than in the drawing font the widest reference text is.
double WidthRatio(QFont font, int pixels) {
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  const QFontMetricsF fm(font);
  double ratio = 0;
  for (const Reference& r : kReferences)
    ratio = std::max(ratio, fm.horizontalAdvance(QString::fromUtf8(r.text)) / (r.ems * pixels));
  return ratio;
}

}  // namespace

QFont DrawingFont(const CanvasFont& f, const QString& family) {
  QFont font(family);
  const int pixels = std::max(1, static_cast<int>(std::lround(f.pointSize * 96.0 / 72.0)));
  font.setPixelSize(pixels);
  font.setBold(f.bold);
  // The information panel places its texts at fixed offsets from the right
  // edge, measured for a slightly narrower face; closing the letters up a
  // little keeps every text clear of the edge.
  font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
  if (HasDrawingMetrics(QFontInfo(font).family())) return font;
  // Any other face (the system's stand-in when the family is missing) runs
  // wider and would push the right column past the edge: narrow it until
  // the reference texts are no wider than in the drawing font. The estimate
  // comes first; condensed cuts of a face do not scale evenly, so step down
  // from there until the texts fit.
  double ratio = WidthRatio(font, pixels);
  if (!(ratio > 1)) return font;
  // Below Unstretched, since the ratio is above 1.
  for (int stretch = static_cast<int>(int{QFont::Unstretched} / ratio);
       ratio > 1 && stretch >= QFont::UltraCondensed; --stretch) {
    font.setStretch(stretch);
    ratio = WidthRatio(font, pixels);
  }
  return font;
}

}  // namespace foko
