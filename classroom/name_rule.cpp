// CleanName (session.h) on Qt Core's Unicode tables: which characters are
// letters of any script, marks and digits, and the composed form (NFC).
#include <QChar>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include "classroom/session.h"

namespace foko {
namespace {

// More bytes than thirty characters take, marks and all.
constexpr std::size_t kMaxNameBytes = 256;

bool IsHyphen(char32_t c) {
  return c == U'-' || c == U'\u2010' || c == U'\u2011';
}
// U+02BC, the modifier letter apostrophe, is a letter already.
bool IsApostrophe(char32_t c) {
  return c == U'\'' || c == U'\u2019';
}

}  // namespace

std::optional<std::string> CleanName(std::string_view utf8) {
  if (utf8.size() > kMaxNameBytes) return std::nullopt;
  // A byte order mark is kept as a character, and refused below like any
  // format character.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
  const QString decoded = decoder.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
  if (decoder.hasError()) return std::nullopt;
  const QList<uint> text = decoded.normalized(QString::NormalizationForm_C).toUcs4();

  std::u32string name;
  bool letterOrDigit = false;
  bool afterLetter = false;  // a combining mark belongs to a letter
  for (const uint u : text) {
    const char32_t c = u;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Separator_Space) {
      if (!name.empty() && name.back() != U' ') name += U' ';
      afterLetter = false;
      continue;
    }
    if (QChar::isLetter(c)) {
      letterOrDigit = afterLetter = true;
    } else if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining) {
      if (!afterLetter) return std::nullopt;
    } else if (category == QChar::Number_DecimalDigit) {
      letterOrDigit = true;
      afterLetter = false;
    } else if (IsHyphen(c) || IsApostrophe(c)) {
      afterLetter = false;
    } else {
      return std::nullopt;
    }
    name += c;
  }
  if (!name.empty() && name.back() == U' ') name.pop_back();
  if (!letterOrDigit || name.size() > static_cast<std::size_t>(kMaxNameLength)) return std::nullopt;
  return QString::fromUcs4(name.data(), qsizetype(name.size())).toStdString();
}

}  // namespace foko
