#include "app/zoom_memory.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include "lesson/zoom.h"
#include "render/qt_program.h"

namespace foko {
namespace {

constexpr const char* kZoomKey = "picture/zoom";
constexpr const char* kFormulaKey = "picture/formula";
constexpr const char* kNotationKey = "picture/notation";
constexpr const char* kAutoFitKey = "picture/autofit";
constexpr const char* kNotationA1A2 = "a1a2";
constexpr const char* kNotationDF = "df";

QSettings UserSettings() {
  return QSettings(AppTitle(), AppTitle());
}

// Anything but a kept "true" is off, the program's start.
bool LoadSwitch(const char* key) {
  const QVariant v = UserSettings().value(QString::fromLatin1(key));
  return v.typeId() == QMetaType::Bool ? v.toBool() : v.toString() == QLatin1String("true");
}

}  // namespace

ZoomMemory UserZoomMemory() {
  ZoomMemory m;
  m.load = [] {
    bool ok = false;
    const int v = UserSettings().value(QString::fromLatin1(kZoomKey), kZoomSteps[0]).toInt(&ok);
    return ok ? KnownZoom(v) : kZoomSteps[0];
  };
  m.save = [](int percent) { UserSettings().setValue(QString::fromLatin1(kZoomKey), percent); };
  return m;
}

FormulaMemory UserFormulaMemory() {
  FormulaMemory m;
  m.load = [] { return LoadSwitch(kFormulaKey); };
  m.save = [](bool shown) { UserSettings().setValue(QString::fromLatin1(kFormulaKey), shown); };
  return m;
}

AutoFitMemory UserAutoFitMemory() {
  AutoFitMemory m;
  m.load = [] { return LoadSwitch(kAutoFitKey); };
  m.save = [](bool on) { UserSettings().setValue(QString::fromLatin1(kAutoFitKey), on); };
  return m;
}

NotationMemory UserNotationMemory() {
  NotationMemory m;
  m.load = [] {
    const QString v = UserSettings().value(QString::fromLatin1(kNotationKey)).toString();
    return v == QLatin1String(kNotationDF) ? Notation::DF : Notation::A1A2;
  };
  m.save = [](Notation n) {
    UserSettings().setValue(QString::fromLatin1(kNotationKey),
                            QString::fromLatin1(n == Notation::DF ? kNotationDF : kNotationA1A2));
  };
  return m;
}

}  // namespace foko
