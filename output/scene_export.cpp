#include "output/scene_export.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "lesson/zoom.h"
#include "render/qt_program.h"
#include "render/zoom_canvas.h"
#include "settings/styles_file.h"
#include "util/excerpt.h"
#include "util/files.h"

namespace foko {
namespace {

// Without a window the error boxes become lines on the standard error: each
// one line, each said once (a value repeated in the settings file is one
// mistake).
class StderrReporter : public Reporter {
 public:
  void Error(std::string_view, std::string_view text) override { Say(OneLine(text)); }
  void ErrorWithLine(std::string_view, std::string_view, std::string_view line) override {
    Say(OneLine(line));
  }

 private:
  void Say(const std::string& line) {
    for (const std::string& said : said_)
      if (said == line) return;
    said_.push_back(line);
    std::fprintf(stderr, "fokorama: %s\n", line.c_str());
  }
  std::vector<std::string> said_;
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

std::optional<Picture> LimitedScenePicture(const SavedScene& scene, QSize limit,
                                           PictureFormat format, const StyleSet& styles,
                                           char decimalSeparator) {
  // "@2x" draws the picture of half the area twice as finely.
  const int m = FormatMagnification(format);
  QSize area(std::max(1, limit.width() / m), std::max(1, limit.height() / m));
  // Rounding to device pixels could add one; then the area gives it back.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Picture picture = ScenePicture(scene, area, styles, decimalSeparator);
    const QSize pixels = DocumentPixels(picture, format);
    if (pixels.width() <= limit.width() && pixels.height() <= limit.height()) return picture;
    area -= QSize(pixels.width() > limit.width() ? 1 : 0, pixels.height() > limit.height() ? 1 : 0);
    if (area.isEmpty()) break;
  }
  return std::nullopt;
}

int ExportScene(const CommandLine& line, QSize defaultArea) {
  StderrReporter reporter;
  // The name stays the bytes it was given; the text form only tells the
  // format by its extension.
  const QString name = QFile::decodeName(line.exportPath.c_str());
  if (!IsPictureName(name)) {
    std::fprintf(stderr, "%s\n",
                 BadArgumentLine("рисунок " + PathExcerpt(line.exportPath) +
                                 " не записать: имя должно кончаться на .png, .svg или .pdf")
                     .c_str());
    return 2;
  }
  const PictureFormat format = FormatOfPath(name, DefaultPictureFormat());

  // The user's styles, from where the window reads them; a run from the
  // command line makes no folder for them.
  QGuiApplication::setApplicationName(AppTitle());
  const SettingsPlaces settings = FindSettingsPlaces(
      ProgramFolder(),
      QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
          .toStdString(),
      FolderMaking::Never);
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
  std::optional<Picture> picture;
  if (line.size) {
    picture = LimitedScenePicture(scene, QSize(line.size->width, line.size->height), format, styles,
                                  SystemDecimalSeparator());
  } else {
    picture = ScenePicture(scene, defaultArea, styles, SystemDecimalSeparator());
  }
  if (!picture) {
    reporter.Error(kProgramName, "Рисунок не построен: он не помещается в размер --size.");
    return 1;
  }
  if (const ExportResult r = SavePicture(*picture, line.exportPath, format); !r.ok) {
    reporter.Error(kProgramName, r.message);
    return 1;
  }
  return 0;
}

}  // namespace foko
