// Фокорама: the ray construction of the image a thin lens forms.
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/settings_dialog.h"
#include "app/key_filter.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/message_reporter.h"
#include "app/windows.h"
#include "output/command_line.h"
#include "output/scene_export.h"
#include "output/worksheet_document.h"
#include "settings/styles_file.h"
#include "util/excerpt.h"
#include "util/files.h"

int main(int argc, char** argv) {
  const foko::CommandLineResult args =
      foko::ParseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  if (!args.line) {
    std::fprintf(stderr, "%s\n", foko::BadArgumentLine(args.error).c_str());
    return 2;
  }
  if (args.line->help) {
    std::printf("%s\n", foko::UsageLine().c_str());
    return 0;
  }
  if (!args.line->exportPath.empty() || !args.line->worksheetPath.empty()) {
    // No window: the offscreen platform, chosen before the application
    // object exists, draws without a display and still has the fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The standard error carries the program's own lines, for scripts to
    // read; the toolkit's notes (such as a missing runtime folder) are left
    // out, its errors not.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", foko::OneLine(text.toStdString()).c_str());
    });
    QGuiApplication app(argc, argv);
    if (!args.line->exportPath.empty()) {
      const foko::LayoutRect area = foko::DesignLayout().Label1;
      return foko::ExportScene(*args.line, QSize(area.width, area.height));
    }
    QGuiApplication::setApplicationName(foko::AppTitle());
    const foko::SettingsPlaces settings = foko::FindSettingsPlaces(
        foko::ProgramFolder(),
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .toStdString(),
        foko::FolderMaking::Never);
    return foko::WorksheetCommand(*args.line, foko::LoadWorksheetLook(settings.load),
                                  foko::RandomWorksheetSeed, std::cout, std::cerr);
  }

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
      QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
          .toStdString());

  foko::MainWindowEnv env;
  env.settingsPath = settings.load;
  env.reporter = &reporter;
  env.zoomMemory = foko::UserZoomMemory();
  env.formulaMemory = foko::UserFormulaMemory();
  env.notationMemory = foko::UserNotationMemory();
  env.autoFitMemory = foko::UserAutoFitMemory();
  env.classSession.network = foko::UserClassNetwork();
  foko::TForm1 form(std::move(env));
  auto* settingsDialog =
      new foko::TForm2(foko::SettingsEnv{&form.Styles(), &form.SettingsList(), settings.save,
                                         &reporter, [&form] { form.SpeedButton1Click(); }},
                       &form);
  form.SetSettingsDialog(settingsDialog);

  form.show();
  // A scene given to open (a double-click on it in the file manager); one
  // that cannot be opened says so over the start scene. Its name stays the
  // bytes the file manager gave, UTF-8 or not.
  if (!args.line->scene.empty()) form.OpenSceneFile(args.line->scene);
  return app.exec();
}
