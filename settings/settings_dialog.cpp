#include "settings/settings_dialog.h"

namespace foko {

// Placeholder until the dialog lands: an empty dialog with its caption.
TForm2::TForm2(SettingsEnv env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
  setWindowTitle(QStringLiteral("Настройки программы"));
}

}  // namespace foko
