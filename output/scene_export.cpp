#include "output/scene_export.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdio>
#include <exception>
#include <string>

#include "lesson/zoom.h"
#include "render/qt_program.h"
#include "render/zoom_canvas.h"
#include "settings/styles_file.h"
#include "util/files.h"

namespace foko {
namespace {

// Without a window the error boxes become lines on the standard error.
class StderrReporter : public Reporter {
 public:
  void Error(std::string_view, std::string_view text) override {
    std::fprintf(stderr, "fokorama: %.*s\n", static_cast<int>(text.size()), text.data());
  }
};

}  // namespace

Picture ScenePicture(const SavedScene& scene, QSize area, const StyleSet& styles,
                     char decimalSeparator) {
  // As the window's drawing area lays out its canvas (AreaCanvas::Fit).
  LessonPicture lesson;
  lesson.controls = scene.controls;
  lesson.decimalSeparator = decimalSeparator;
  lesson.styles = styles;
  lesson.zoom = KnownZoom(scene.zoom);
  return PictureOf(lesson, PictureArea(area, lesson.zoom), lesson.zoom / double{kZoomNone});
}

int ExportScene(const CommandLine& line, QSize defaultArea) {
  StderrReporter reporter;
  const QString out = QFile::decodeName(line.exportPath.c_str());
  if (!IsPictureName(out)) {
    std::fprintf(stderr, "%s\n",
                 BadArgumentLine("рисунок «" + line.exportPath +
                                 "» не записать: имя должно кончаться на .png, .svg или .pdf")
                     .c_str());
    return 2;
  }

  // The user's styles, from where the window reads them.
  QGuiApplication::setApplicationName(AppTitle());
  const SettingsPlaces settings = FindSettingsPlaces(
      ProgramFolder(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
  LineList settingsList;
  const StyleSet styles = LoadStyles(settings.load, settingsList, reporter);

  SavedScene scene;
  if (!line.scene.empty()) {
    if (const SceneFileResult r = LoadSceneFile(line.scene, SystemDecimalSeparator(), scene);
        !r.ok) {
      reporter.Error(kProgramName, r.message);
      return 1;
    }
  }
  const QSize area = line.size ? QSize(line.size->width, line.size->height) : defaultArea;
  const Picture picture = ScenePicture(scene, area, styles, SystemDecimalSeparator());
  if (const ExportResult r = SavePicture(picture, out, FormatOfPath(out, DefaultPictureFormat()));
      !r.ok) {
    reporter.Error(kProgramName, r.message);
    return 1;
  }
  return 0;
}

}  // namespace foko
