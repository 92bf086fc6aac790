// `fokorama SCENE --export OUT`: the built program, run with no display and
// no platform chosen, writes the picture the window saves for the same scene
// and styles, and a wrong argument or file is one line and an exit code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "app/drawing_area.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "lesson/scene_file.h"
#include "output/scene_export.h"
#include "settings/styles_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

// The program copied into a folder of the test's own, beside a settings
// file of its own: the styles it reads are the test's, not the build's.
class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FOKORAMA_EXE), QString::fromStdString(Path("fokorama"))));
    // Red axis three pixels wide, so that a picture without the user's
    // styles differs.
    ASSERT_TRUE(WriteBytes(
        Path(kSettingsFileName.data()),
        "\xCE\xF1\xFC_\xF6\xE2\xE5\xF2=255\r\n\xCE\xF1\xFC_\xF2\xEE\xEB\xF9\xE8\xED\xE0=3\r\n"));
  }

  std::string Path(const char* name) const {
    return QDir(dir.path()).filePath(QString::fromUtf8(name)).toStdString();
  }

  struct Run {
    int exitCode = -1;
    QString out, err;
  };
  // locale, when given, is the desktop's (LC_ALL).
  Run Program(const QStringList& args, const QString& locale = {}) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty()) env.insert(QStringLiteral("LC_ALL"), locale);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(Path("fokorama")), args);
    Run r;
    if (!p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  // The window's own PNG of the scene (at the size the window opens at),
  // and the size of its drawing area.
  QByteArray WindowPng(const SavedScene& scene, QSize& area) {
    MainWindowEnv env;
    env.settingsPath = Path(kSettingsFileName.data());
    WindowDriver d(std::move(env), {.size = {}, .activate = false});
    d.window().ApplyScene(scene);
    area = d.area().size();
    const QString png = QString::fromStdString(Path("window.png"));
    EXPECT_TRUE(d.window().SavePictureTo(png));
    EXPECT_TRUE(d.reporter.boxes.empty());
    QFile f(png);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }

  QTemporaryDir dir;
};

SavedScene PointDivergingEverythingTicked() {
  SavedScene s;
  s.controls.SpeedButton2Down = true;
  s.controls.SpeedButton3Down = false;
  s.controls.SpeedButton4Down = true;
  s.controls.TrackBar3 = 60;
  s.controls.checks.fill(true);
  s.zoom = 200;
  return s;
}

TEST_F(ExportCommand, WritesThePngTheWindowSaves) {
  const struct {
    const char* name;
    SavedScene scene;
  } rows[] = {
      {"start scene", SavedScene{}},
      {"point object, diverging lens, zoom 200", PointDivergingEverythingTicked()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QSize area;
    const QByteArray window = WindowPng(row.scene, area);
    ASSERT_TRUE(SaveSceneFile(row.scene, '.', Path("урок.fokorama")).ok);
    const QString out = QString::fromStdString(Path("рисунок.png"));
    const Run run = Program({QString::fromStdString(Path("урок.fokorama")),
                             QStringLiteral("--export"), out, QStringLiteral("--size"),
                             QStringLiteral("%1x%2").arg(area.width()).arg(area.height())});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    QFile exported(out);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    EXPECT_EQ(QImage::fromData(bytes).size(), QImage::fromData(window).size());
    EXPECT_TRUE(bytes == window) << "the PNG files differ";
  }
  // Without --size the area is the window's at its design size; at zoom 200
  // an odd side loses its last pixel, as on the screen.
  const Run run = Program({QString::fromStdString(Path("урок.fokorama")),
                           QStringLiteral("--export"), QString::fromStdString(Path("design.png"))});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QImage(QString::fromStdString(Path("design.png"))).size(),
            QSize(DesignLayout().Label1.width / 2 * 2, DesignLayout().Label1.height / 2 * 2));
}

TEST_F(ExportCommand, SvgAndPdfAreDocumentsOfTheAreaSize) {
  ASSERT_TRUE(SaveSceneFile(SavedScene{}, '.', Path("a.fokorama")).ok);
  for (const char* name : {"a.svg", "a.pdf"}) {
    SCOPED_TRACE(name);
    const Run run = Program({QString::fromStdString(Path("a.fokorama")), QStringLiteral("--export"),
                             QString::fromStdString(Path(name)), QStringLiteral("--size=600x300")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::string bytes = ReadBytes(Path(name));
    if (std::string_view(name).ends_with("svg")) {
      EXPECT_NE(bytes.find("width=\"600\" height=\"300\""), std::string::npos);
      EXPECT_NE(bytes.find("Собирающая линза"), std::string::npos);
    } else {
      EXPECT_TRUE(bytes.starts_with("%PDF-")) << bytes.substr(0, 10);
      // 600 × 300 pixels at 96 per inch, in points.
      EXPECT_NE(bytes.find("/MediaBox [0 0 450.000000 225.000000]"), std::string::npos);
    }
  }
}

// A scene saved on a desktop with a decimal comma draws on one with a point,
// and on one with a comma again, as the numbers typed there would: as a
// format 1 file, which holds the edits as typed, draws.
TEST_F(ExportCommand, SceneSavedWithACommaDrawsAsTypedUnderEveryLocale) {
  SavedScene scene;
  scene.controls.Edit1 = "7,5";
  scene.controls.Edit2 = "12,5";
  ASSERT_TRUE(SaveSceneFile(scene, ',', Path("запятая.fokorama")).ok);
  const auto typed = [](const char* f, const char* k) {
    return "fokorama-scene=1\nlens=converging\nobject=segment\nEdit1=" + std::string(f) +
           "\nEdit2=" + k +
           "\nEdit3=2\nTrackBar1=150\nTrackBar2=150\nTrackBar3=0\n"
           "CheckBox1=1\nCheckBox2=1\nCheckBox3=1\nCheckBox4=1\nCheckBox5=1\nCheckBox6=0\n"
           "CheckBox7=0\nCheckBox8=0\nCheckBox9=0\nCheckBox10=0\nzoom=100\n";
  };
  const struct {
    const char* locale;
    std::string typed;
  } rows[] = {
      {"ru_RU.UTF-8", typed("7,5", "12,5")},
      {"C.UTF-8", typed("7.5", "12.5")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.locale);
    ASSERT_TRUE(WriteBytes(Path("набрано.fokorama"), row.typed));
    QByteArray pictures[2];
    for (int i = 0; i < 2; ++i) {
      const char* name = i == 0 ? "запятая" : "набрано";
      const QString out = QString::fromStdString(Path(name) + ".png");
      const Run run = Program({QString::fromStdString(Path(name) + ".fokorama"),
                               QStringLiteral("--export"), out, QStringLiteral("--size=600x300")},
                              QString::fromUtf8(row.locale));
      ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err.toStdString();
      EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
      pictures[i] = QByteArray::fromStdString(ReadBytes(out.toStdString()));
    }
    EXPECT_FALSE(pictures[0].isEmpty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the PNG files differ";
  }
}

TEST_F(ExportCommand, WrongArgumentOrSceneIsOneLineAndAnExitCode) {
  ASSERT_TRUE(WriteBytes(Path("damaged.fokorama"), "fokorama-scene=1\nlens=converging\n"));
  SavedScene zeroScale;
  zeroScale.controls.Edit2 = "0";
  ASSERT_TRUE(SaveSceneFile(zeroScale, '.', Path("k0.fokorama")).ok);
  const QString png = QString::fromStdString(Path("out.png"));
  const auto scene = [this](const char* name) { return QString::fromStdString(Path(name)); };
  const struct {
    const char* name;
    QStringList args;
    int exitCode;
    const char* says;
  } rows[] = {
      {"unknown option", {QStringLiteral("--exprot"), png}, 2, "неизвестный параметр «--exprot»"},
      {"size without export", {QStringLiteral("--size"), QStringLiteral("9x9")}, 2, "«--size»"},
      {"not a picture format",
       {QStringLiteral("--export"), scene("out.jpg")},
       2,
       "имя должно кончаться на .png, .svg или .pdf"},
      {"no such scene",
       {scene("нет.fokorama"), QStringLiteral("--export"), png},
       1,
       "такого файла нет"},
      {"damaged scene",
       {scene("damaged.fokorama"), QStringLiteral("--export"), png},
       1,
       "; возможно, файл записан не до конца"},
      {"scene that cannot be drawn",
       {scene("k0.fokorama"), QStringLiteral("--export"), png},
       1,
       "Рисунок не построен"},
      {"folder that is not there",
       {QStringLiteral("--export"), scene("нет/out.png")},
       1,
       "не удалось сохранить рисунок"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Run run = Program(row.args);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("fokorama: "))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.says), Qt::CaseInsensitive))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(png));
  }
  const Run help = Program({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Использование: fokorama ")))
      << help.out.toStdString();
}

}  // namespace
}  // namespace foko
