// Фокорама: the ray construction of the image a thin lens forms.
#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/key_filter.h"
#include "app/main_window.h"
#include "app/message_reporter.h"
#include "app/worksheet_document.h"
#include "settings/settings_dialog.h"
#include "settings/styles_file.h"
#include "settings/windows.h"
#include "util/files.h"

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// Asks for no window: then the arguments are the program's alone, and a
// wrong one is said before Qt looks for a display.
bool NoWindow(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "--worksheet" || a.rfind("--worksheet=", 0) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // What needs no window needs no display either: Qt's offscreen platform
  // still has the fonts.
  if (NoWindow(Arguments(argc, argv))) {
    const foko::CommandLineResult early = foko::ParseCommandLine(Arguments(argc, argv));
    if (!early.line) {
      std::cerr << foko::BadArgumentLine(early.error) << '\n';
      return 2;
    }
    if (early.line->help) {
      std::cout << foko::UsageLine() << '\n';
      return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(foko::AppTitle());
    const foko::SettingsPlaces settings = foko::FindSettingsPlaces(
        foko::ProgramFolder(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
    return foko::WorksheetCommand(*early.line, foko::LoadWorksheetLook(settings.load),
                                  foko::RandomWorksheetSeed, std::cout, std::cerr);
  }

  QApplication app(argc, argv);
  // Qt has taken its own options out of argv; the rest must be the program's.
  if (const foko::CommandLineResult command = foko::ParseCommandLine(Arguments(argc, argv));
      !command.line) {
    std::cerr << foko::BadArgumentLine(command.error) << '\n';
    return 2;
  }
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
  foko::TForm1 form(std::move(env));
  auto* settingsDialog =
      new foko::TForm2(foko::SettingsEnv{&form.Styles(), &form.SettingsList(), settings.save,
                                         &reporter, [&form] { form.SpeedButton1Click(); }},
                       &form);
  form.SetSettingsDialog(settingsDialog);

  form.show();
  return app.exec();
}
