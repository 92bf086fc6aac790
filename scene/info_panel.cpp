#include "scene/info_panel.h"

#include <algorithm>
#include <cmath>

#include "scene/construction.h"
#include "scene/positions.h"
#include "scene/primitives.h"
#include "scene/real.h"
#include "scene/solve.h"
#include "util/decimal.h"

namespace foko {
namespace {

// Significant digits a shown value keeps; places beyond them are zeros.
constexpr int kSignificant = 18;

// A text of the right column with its offset: its left edge stands at the
// area's width less the offset. Each offset is a fixed number for its text,
// not measured from it; it sets the text close to the right edge in the
// drawing font, so a changed text needs its offset changed with it.
// A point object keeps only the first line of the image's character, with
// its comma dropped and its offset reduced by 3 ("действительное" at 83,
// "мнимое" at 41); "отсутствует" has no comma and stays whole at 61 (see
// ComposeInfo).
// The drawing font's fallback (kReferences in render/qt_style.cpp) copies two
// of these texts with their widths in ems, "между двойным фокусным
// расстоянием и фокусом" and "(F < a1 < 2F)", to narrow a stand-in face;
// EveryRightColumnTextFitsBeforeTheRightEdge in tests/test_qimage_canvas.cpp
// checks that every text here ends before the edge in either face.
struct Piece {
  const char* text;
  int32_t offset;
};

struct ObjectRow {
  Piece position, relation;
};

ObjectRow ObjectRowOf(Place p) {
  switch (p) {
    case Place::Beyond2F:
      return {{"за двойным фокусным расстоянием", 188}, {"a1 > 2F", 43}};
    case Place::At2F:
      return {{"в двойном фокусе", 94}, {"a1 = 2F", 43}};
    case Place::Between:
      return {{"между двойным фокусным расстоянием и фокусом", 266}, {"F < a1 < 2F", 61}};
    case Place::AtF:
      return {{"в фокусе", 47}, {"a1 = F", 37}};
    case Place::InsideF:
      break;
  }
  return {{"между фокусом и линзой", 130}, {"a1 < F", 37}};
}

// For a virtual image of a converging lens the relation follows the image
// distance itself.
Piece VirtualImageRelation(double A2, double F) {
  const Real F2 = 2 * Real{F};
  if (A2 == F2) return {"a2 = 2F", 43};
  if (A2 > F && A2 < F2) return {"F < a2 < 2F", 61};
  if (A2 == F) return {"a2 = F", 37};
  if (A2 < F) return {"a2 < F", 37};
  return {"a2 > 2F", 43};
}

struct ImageRow {
  Piece line1, line2, relation;
};

ImageRow ImageRowOf(Place p, bool converging, double A2, double F) {
  constexpr Piece kFarSide{"по другую сторону линзы", 129};
  constexpr Piece kSameSide{"по ту же сторону линзы, что и предмет", 198};
  if (!converging) return {{"между предметом и линзой,", 145}, kSameSide, {"a2 < F", 37}};
  switch (p) {
    case Place::Beyond2F:
      return {{"между фокусом и двойным фокусом", 188}, kFarSide, {"F < a2 < 2F", 61}};
    case Place::At2F:
      return {{"в двойном фокусе", 94}, kFarSide, {"a2 = 2F", 43}};
    case Place::Between:
      return {{"за двойным фокусным расстоянием", 188}, kFarSide, {"a2 > 2F", 43}};
    case Place::AtF:
      return {{"отсутствует", 61}, {"(изображение в бесконечности)", 163}, {" - ", 16}};
    case Place::InsideF:
      break;
  }
  return {{"за предметом,", 76}, kSameSide, VirtualImageRelation(A2, F)};
}

struct CharacterRow {
  Piece line1, line2, line3;
};

CharacterRow CharacterRowOf(Place p, bool converging) {
  constexpr Piece kReal{"действительное,", 86};
  constexpr Piece kInverted{"перевернутое,", 74};
  constexpr Piece kVirtual{"мнимое,", 44};
  constexpr Piece kUpright{"прямое,", 42};
  constexpr Piece kSmaller{"уменьшенное", 70};
  constexpr Piece kLarger{"увеличенное", 65};
  // The size: a diverging lens and a converging one beyond 2F make it
  // smaller, at 2F it equals the object, nearer it is larger.
  Piece size = kLarger;
  if (!converging || p == Place::Beyond2F) size = kSmaller;
  if (converging && p == Place::At2F) size = {"по величине равно самому предмету", 189};
  switch (NatureOf(converging, p)) {
    case ImageNature::Real:
      return {kReal, kInverted, size};
    case ImageNature::Virtual:
      return {kVirtual, kUpright, size};
    case ImageNature::None:
      break;
  }
  return {{"отсутствует", 61}, {"", 0}, {"", 0}};
}

std::string Parenthesised(const char* text) {
  return std::string("(") + text + ")";
}

}  // namespace

// Fixed-point text as the panel shows it: the value is rounded once, half
// away from zero as a teacher rounds by hand (5.625 to two places is 5.63),
// at the asked-for decimal place or at the 18th significant digit,
// whichever comes first; places past the 18th digit are zeros.
int32_t ShownDecimals(int32_t Digits) {
  return (Digits >= 0 && Digits <= 18) ? Digits : 2;
}

std::string FormatValue(double v, int32_t Digits, char decimalSeparator) {
  const int decimals = ShownDecimals(Digits);
  if (!std::isfinite(v)) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    return v < 0 ? "-inf" : "inf";
  }
  Decimal d = ExactDecimal(v);
  // How many leading digits stay: up to the asked place, at most 18.
  const int keep = std::min(kSignificant, d.exponent + 1 + decimals);
  std::string kept;  // the rounded digits, the first standing at d.exponent
  if (keep >= 0) {
    kept = d.digits.substr(0, static_cast<size_t>(keep));
    if (static_cast<size_t>(keep) < d.digits.size() && d.digits[static_cast<size_t>(keep)] >= '5') {
      // Round up, carrying; 99…9 becomes 100…0 one place higher.
      int i = keep - 1;
      for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
      if (i >= 0) {
        ++kept[static_cast<size_t>(i)];
      } else {
        kept.insert(kept.begin(), '1');
        ++d.exponent;
      }
    }
  }
  std::string out;
  if (d.negative) out += '-';
  const int intDigits = d.exponent + 1;  // digits before the point
  auto at = [&](int index) {             // index into kept, zeros elsewhere
    return (index >= 0 && static_cast<size_t>(index) < kept.size())
               ? kept[static_cast<size_t>(index)]
               : '0';
  };
  if (intDigits <= 0)
    out += '0';
  else
    for (int i = 0; i < intDigits; ++i) out += at(i);
  if (decimals > 0) {
    out += decimalSeparator;
    for (int j = 0; j < decimals; ++j) out += at(intDigits + j);
  }
  return out;
}

namespace {

// The panel with each line marked as one on the image (a2, h2, h4 and the
// image's place and character) or not.
struct TaggedPanel {
  InfoPanel panel;
  std::vector<bool> leftImage, rightImage;
};

TaggedPanel ComposeTagged(const TScene& s, bool IsSegment, char decimalSeparator) {
  TaggedPanel t;
  InfoPanel& panel = t.panel;
  auto value = [&](int32_t y, const char* name, double v, bool image) {
    panel.left.push_back(
        {y, std::string(name) + " = " + FormatValue(v, s.Digits, decimalSeparator)});
    t.leftImage.push_back(image);
  };
  value(0, "F", s.F, false);
  value(16, "a1", s.A1, false);
  if (s.A2 > 0) value(32, "a2", s.A2, true);
  if (IsSegment && s.H1 > 0) value(48, "h1", s.H1, false);
  if (IsSegment && s.H2 > 0) value(64, "h2", s.H2, true);
  if (IsSegment && s.H3 > 0) value(80, "h3", s.H3, false);
  if (IsSegment && s.H4 > 0) value(96, "h4", s.H4, true);

  const bool converging = s.LensSign != '-';
  const Place place = PlaceOf(s.A1, s.F);
  const ObjectRow object = ObjectRowOf(place);
  const ImageRow image = ImageRowOf(place, converging, s.A2, s.F);
  const CharacterRow character = CharacterRowOf(place, converging);

  auto& r = panel.right;
  if (converging)
    r.push_back({100, 0, "Собирающая линза"});
  else
    r.push_back({112, 0, "Рассеивающая линза"});
  r.push_back({130, 4, "Расположение предмета:"});
  r.push_back({object.position.offset, 4, object.position.text});
  r.push_back({object.relation.offset, 0, Parenthesised(object.relation.text)});
  t.rightImage.assign(r.size(), false);
  r.push_back({149, 4, "Расположение изображения:"});
  r.push_back({image.line1.offset, 4, image.line1.text});
  r.push_back({image.line2.offset, 4, image.line2.text});
  r.push_back({image.relation.offset, 0, Parenthesised(image.relation.text)});
  r.push_back({73, 4, "Изображение:"});
  if (IsSegment) {
    r.push_back({character.line1.offset, 4, character.line1.text});
    r.push_back({character.line2.offset, 4, character.line2.text});
    r.push_back({character.line3.offset, 0, character.line3.text});
  } else {
    // A point has no size or orientation: only "real" or "virtual", without
    // the comma that led on to the next line.
    InfoRightLine last{character.line1.offset, 4, character.line1.text};
    if (!last.text.empty() && last.text.back() == ',') {
      last.text.pop_back();
      last.offset -= 3;
    }
    r.push_back(last);
  }
  t.rightImage.resize(r.size(), true);
  return t;
}

}  // namespace

InfoPanel ComposeInfo(const TScene& s, bool IsSegment, char decimalSeparator, bool withImage) {
  TaggedPanel t = ComposeTagged(s, IsSegment, decimalSeparator);
  if (withImage) return std::move(t.panel);
  InfoPanel panel;
  for (size_t i = 0; i < t.panel.left.size(); ++i)
    if (!t.leftImage[i]) panel.left.push_back(t.panel.left[i]);
  for (size_t i = 0; i < t.panel.right.size(); ++i)
    if (!t.rightImage[i]) panel.right.push_back(t.panel.right[i]);
  return panel;
}

void RisInfo(DrawContext& ctx, bool IsSegment) {
  Canvas& c = ctx.canvas;
  const TaggedPanel t = ComposeTagged(ctx.scene, IsSegment, ctx.decimalSeparator);
  // A dot may have left the fill solid; the panel is written over the picture.
  c.fill.solid = false;
  // The lines on the image are marked apart, so that a picture may leave
  // them out (a task asks where the image is).
  auto mark = [&](bool image) { c.Step(image ? StepMark::PanelImage : StepMark::Panel); };
  for (size_t i = 0; i < t.panel.left.size(); ++i) {
    mark(t.leftImage[i]);
    c.Text(0, t.panel.left[i].y, t.panel.left[i].text);
  }
  int32_t y = 0;
  for (size_t i = 0; i < t.panel.right.size(); ++i) {
    mark(t.rightImage[i]);
    const InfoRightLine& line = t.panel.right[i];
    PlotInfoLine(c, line.offset, line.shrink, y, line.text);
  }
}

std::string SceneTitle(bool diverging, bool IsSegment, double A1, double F) {
  std::string title = diverging ? "рассеивающая линза, " : "собирающая линза, ";
  title += IsSegment ? "предмет " : "светящаяся точка ";
  // The panel's class, in short words; a diverging lens keeps the same
  // words for where its object stands. At the lens no class applies.
  if (A1 == 0) return title + "у линзы";
  const Place place = PlaceOf(A1, F);
  for (const ClassicPosition& p : kClassicPositions)
    if (p.place == place) return title + p.words;
  return title;
}

}  // namespace foko
