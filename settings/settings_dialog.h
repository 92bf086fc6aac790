// The modal dialog "Настройки программы" for the six line styles.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "scene/scene.h"
#include "util/line_list.h"
#include "util/reporter.h"

namespace foko {

// What the dialog works on; all owned by the main window and outliving it.
struct SettingsEnv {
  StyleSet* styles = nullptr;  // the six style slots in force
  LineList* settingsList = nullptr;  // SettingsList
  std::string settingsPath;          // SettingsPath
  Reporter* reporter = nullptr;
  std::function<void()> redraw;  // the main window's redraw handler
};

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(SettingsEnv env, QWidget* parent = nullptr);

 private:
  SettingsEnv env_;
};

}  // namespace foko
