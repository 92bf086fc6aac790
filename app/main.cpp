// Фокорама: the ray construction of the image a thin lens forms.
#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <memory>
#include <utility>

#include "app/key_filter.h"
#include "app/main_window.h"
#include "app/message_reporter.h"
#include "settings/settings_dialog.h"
#include "settings/styles_file.h"
#include "settings/windows.h"
#include "util/files.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The utility library's start-up comes before anything of the program.
  const std::unique_ptr<QObject> keyWatcher = foko::LibraryStartUp(app);

  // The title shows on the task bar, the window and the program's message
  // boxes; as the application name it also names the configuration folder.
  QApplication::setApplicationName(foko::AppTitle());
  QApplication::setFont(foko::WindowFont());
  // The desktop matches the windows to the installed entry and its icon by
  // this id; the embedded sizes serve where no entry is installed.
  QGuiApplication::setDesktopFileName(QStringLiteral(FOKORAMA_APP_ID));
  QIcon icon;
  for (QDirIterator it(QStringLiteral(":/fokorama/icons")); it.hasNext();) icon.addFile(it.next());
  QApplication::setWindowIcon(icon);

  // Qt's own dialogs and menus (the colour dialog, an edit's context menu)
  // speak Russian like the rest of the program.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);

  foko::MessageReporter reporter(std::make_unique<foko::QMessageErrorBox>());
  const foko::SettingsPlaces settings = foko::FindSettingsPlaces(
      foko::ProgramFolder(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());

  foko::MainWindowEnv env;
  env.settingsPath = settings.load;
  env.reporter = &reporter;
  env.zoomMemory = foko::UserZoomMemory();
  env.formulaMemory = foko::UserFormulaMemory();
  foko::TForm1 form(std::move(env));
  auto* settingsDialog =
      new foko::TForm2(foko::SettingsEnv{&form.Styles(), &form.SettingsList(), settings.save,
                                         &reporter, [&form] { form.SpeedButton1Click(); }},
                       &form);
  form.SetSettingsDialog(settingsDialog);

  form.show();
  return app.exec();
}
