#include "app/zoom_memory.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>

#include "lesson/zoom.h"
#include "render/qt_program.h"
#include "util/files.h"

namespace foko {
namespace {

constexpr const char* kZoomKey = "picture/zoom";
constexpr const char* kFormulaKey = "picture/formula";
constexpr const char* kNotationKey = "picture/notation";
constexpr const char* kAutoFitKey = "picture/autofit";
constexpr const char* kNotationA1A2 = "a1a2";
constexpr const char* kNotationDF = "df";

// The user's own preferences file, where QSettings keeps organisation and
// application "Фокорама" (~/.config/Фокорама/Фокорама.conf).
QString UserSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QLatin1Char('/') + AppTitle() + QLatin1Char('/') + AppTitle() + QStringLiteral(".conf");
}

// The preferences to read: none when something that is no regular file
// stands in the file's place (QSettings would wait on a FIFO for ever).
std::unique_ptr<QSettings> ReadSettings() {
  const QString file = UserSettingsFile();
  if (!RegularOrMissing(QFile::encodeName(file).toStdString())) return nullptr;
  return std::make_unique<QSettings>(file, QSettings::NativeFormat);
}

// Keeps a value where the program's rule for the files it writes allows;
// elsewhere the choice holds for this run only.
void WriteSetting(const char* key, const QVariant& value) {
  const QString file = UserSettingsFile();
  if (!CheckOutputTarget(QFile::encodeName(file).toStdString()).problem.empty()) return;
  QSettings(file, QSettings::NativeFormat).setValue(QString::fromLatin1(key), value);
}

QVariant ReadSetting(const char* key) {
  const std::unique_ptr<QSettings> settings = ReadSettings();
  return settings ? settings->value(QString::fromLatin1(key)) : QVariant();
}

// Anything but a kept "true" is off, the program's start.
bool LoadSwitch(const char* key) {
  const QVariant v = ReadSetting(key);
  return v.typeId() == QMetaType::Bool ? v.toBool() : v.toString() == QLatin1String("true");
}

}  // namespace

ZoomMemory UserZoomMemory() {
  ZoomMemory m;
  m.load = [] {
    const QVariant v = ReadSetting(kZoomKey);
    bool ok = false;
    const int percent = v.isValid() ? v.toInt(&ok) : kZoomSteps[0];
    return v.isValid() && !ok ? kZoomSteps[0] : KnownZoom(percent);
  };
  m.save = [](int percent) { WriteSetting(kZoomKey, percent); };
  return m;
}

FormulaMemory UserFormulaMemory() {
  FormulaMemory m;
  m.load = [] { return LoadSwitch(kFormulaKey); };
  m.save = [](bool shown) { WriteSetting(kFormulaKey, shown); };
  return m;
}

AutoFitMemory UserAutoFitMemory() {
  AutoFitMemory m;
  m.load = [] { return LoadSwitch(kAutoFitKey); };
  m.save = [](bool on) { WriteSetting(kAutoFitKey, on); };
  return m;
}

NotationMemory UserNotationMemory() {
  NotationMemory m;
  m.load = [] {
    const QString v = ReadSetting(kNotationKey).toString();
    return v == QLatin1String(kNotationDF) ? Notation::DF : Notation::A1A2;
  };
  m.save = [](Notation n) {
    WriteSetting(kNotationKey,
                 QString::fromLatin1(n == Notation::DF ? kNotationDF : kNotationA1A2));
  };
  return m;
}

QVariant UserPreference(const char* key) {
  return ReadSetting(key);
}

}  // namespace foko
