#include "app/zoom.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <algorithm>

#include "settings/windows.h"

namespace foko {
namespace {

constexpr const char* kZoomKey = "picture/zoom";
constexpr const char* kFormulaKey = "picture/formula";

QSettings UserSettings() {
  return QSettings(AppTitle(), AppTitle());
}

}  // namespace

int StepZoom(int current, int steps) {
  const int n = static_cast<int>(kZoomSteps.size());
  steps = std::clamp(steps, -n, n);  // more steps than there are change nothing
  int z = current;
  for (; steps > 0; --steps) {
    const auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), z);
    z = above == kZoomSteps.end() ? kZoomSteps.back() : *above;
  }
  for (; steps < 0; ++steps) {
    const auto notBelow = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), z);
    z = notBelow == kZoomSteps.begin() ? kZoomSteps.front() : *(notBelow - 1);
  }
  return z;
}

int KnownZoom(int percent) {
  return std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end()
             ? percent
             : kZoomSteps[0];
}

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
  // Anything but a kept "true" is off, the program's start.
  m.load = [] {
    const QVariant v = UserSettings().value(QString::fromLatin1(kFormulaKey));
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toString() == QLatin1String("true");
  };
  m.save = [](bool shown) { UserSettings().setValue(QString::fromLatin1(kFormulaKey), shown); };
  return m;
}

}  // namespace foko
