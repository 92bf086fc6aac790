// `fokorama SCENE --export OUT`: the built program, run with no display and
// no platform chosen, writes the picture the window saves for the same scene
// and styles, and a wrong argument or file is one line and an exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/drawing_area.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "lesson/scene_file.h"
#include "output/scene_export.h"
#include "settings/styles_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/window_driver.h"
#include "util/cp1251.h"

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

  // The program run with arguments as raw bytes (names that are no UTF-8),
  // in environment env on top of the test's (NAME=VALUE; NAME= removes one).
  Run Bytes(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const std::string& program = {}) const {
    const std::string out = logs.filePath(QStringLiteral("out")).toStdString(),
                      err = logs.filePath(QStringLiteral("err")).toStdString();
    const std::string exe = program.empty() ? Path("fokorama") : program;
    const pid_t pid = fork();
    if (pid == 0) {
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
      for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
      setenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8().constData(), 1);
      for (const std::string& kv : env) {
        const size_t eq = kv.find('=');
        if (eq + 1 == kv.size())
          unsetenv(kv.substr(0, eq).c_str());
        else
          setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
      }
      std::vector<char*> argv{const_cast<char*>(exe.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      alarm(60);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    Run r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    r.out = QString::fromStdString(ReadBytes(out));
    r.err = QString::fromStdString(ReadBytes(err));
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
  QTemporaryDir logs;  // the program's output streams, apart from what it writes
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
  ASSERT_TRUE(WriteBytes(
      Path("long.fokorama"),
      "fokorama-scene=2\n" + std::string((1 << 20) - 100, 'x') + "\nend=fokorama-scene\n"));
  ASSERT_EQ(mkfifo(Path("канал.png").c_str(), 0666), 0);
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
      {"path with a line break, shown escaped",
       {QStringLiteral("--export"), scene("нет\nпапки/out.png")},
       1,
       "нет\\nпапки"},
      {"scene with a line of 1 MB",
       {scene("long.fokorama"), QStringLiteral("--export"), png},
       1,
       "строка 2 «xxxxxxxxxx"},
      {"FIFO in the picture's place",
       {QStringLiteral("--export"), scene("канал.png")},
       1,
       "на этом месте не файл, а канал (FIFO)"},
      {"worksheet named like a scene",
       {QStringLiteral("--worksheet"), scene("damaged.fokorama")},
       2,
       "имя должно кончаться на .pdf"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Run run = Program(row.args);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("fokorama: "))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    // Whatever the files and names hold, a message quotes a short excerpt.
    EXPECT_LT(run.err.size(), 400) << run.err.left(400).toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.says), Qt::CaseInsensitive))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(png));
  }
  EXPECT_EQ(ReadBytes(Path("damaged.fokorama")), "fokorama-scene=1\nlens=converging\n");
  struct stat st {};
  ASSERT_EQ(lstat(Path("канал.png").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  const Run help = Program({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Использование: fokorama ")))
      << help.out.toStdString();
}

// Names are the file system's bytes: two names that differ only in bytes
// that are no UTF-8 are two files, for pictures and worksheets alike.
TEST_F(ExportCommand, NamesThatAreNoUtf8StayTheirOwnBytes) {
  const std::string folder = Path("имена");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::vector<std::vector<std::string>> runs = {
      {"--export", folder + "/a\xFF.png", "--size=60x40"},
      {"--export", folder + "/a\xFE.png", "--size=80x40"},
      {"--worksheet", folder + "/k\xFF.pdf", "--seed=1", "--tasks=1"},
      {"--worksheet", folder + "/k\xFE.pdf", "--seed=2", "--tasks=1"},
  };
  for (const auto& args : runs) {
    const Run run = Bytes(args);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a\xFE.png", "a\xFF.png", "k\xFE.pdf", "k\xFF.pdf"}));
  EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(ReadBytes(folder + "/a\xFF.png"))).size(),
            QSize(60, 40));
  // A scene of such a name draws, and a message shows its bytes escaped.
  ASSERT_TRUE(SaveSceneFile(SavedScene{}, '.', folder + "/s\xFF.fokorama").ok);
  EXPECT_EQ(Bytes({folder + "/s\xFF.fokorama", "--export", folder + "/s.png"}).exitCode, 0);
  const Run missing = Bytes({folder + "/s\xFE.fokorama", "--export", folder + "/s.png"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("s\\xFE.fokorama"))) << missing.err.toStdString();
}

// A run from the command line writes its output and nothing else: where the
// program's folder cannot take the settings (its file is read-only), the
// user's configuration folder is read from but not made.
TEST_F(ExportCommand, ACommandLineRunWritesNothingButItsOutput) {
  const std::string program = Path("только чтение");
  ASSERT_TRUE(std::filesystem::create_directory(program));
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(FOKORAMA_EXE), QString::fromStdString(program + "/fokorama")));
  const std::string settings = program + "/" + std::string(kSettingsFileName);
  ASSERT_TRUE(WriteBytes(settings, ""));
  ASSERT_EQ(chmod(settings.c_str(), 0444), 0);
  const std::string home = Path("home"), out = Path("вывод");
  ASSERT_TRUE(std::filesystem::create_directory(home));
  ASSERT_TRUE(std::filesystem::create_directory(out));
  const std::vector<std::string> env = {"HOME=" + home,
                                        "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME="};
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--export", out + "/a.png"},
        std::vector<std::string>{"--export", out + "/a.svg", "--size=300x200"},
        std::vector<std::string>{"--worksheet", out + "/k.pdf", "--seed=3"}}) {
    const Run run = Bytes(args, env, program + "/fokorama");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  }
  EXPECT_TRUE(std::filesystem::is_empty(home)) << "something was written into the home folder";
  std::vector<std::string> written;
  for (const auto& e : std::filesystem::directory_iterator(out))
    written.push_back(e.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"a.png", "a.svg", "k.pdf"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program),
                          std::filesystem::directory_iterator()),
            2);
}

// --size is the most the file has, whatever the scene's zoom and the name's
// mark: "@2x" draws half the area twice as finely.
TEST_F(ExportCommand, SizeIsTheMostTheFileHas) {
  const QSize limit(1001, 667);
  const struct {
    const char* name;
    bool exact;  // the file is exactly the limit
  } names[] = {{"a.png", true}, {"a@2x.png", false}, {"a.svg", false}, {"a.pdf", false}};
  for (const int zoom : {100, 125, 150, 200, 300}) {
    for (const auto& n : names) {
      SCOPED_TRACE(std::string(n.name) + " at zoom " + std::to_string(zoom));
      SavedScene scene;
      scene.zoom = zoom;
      const PictureFormat format = FormatOfPath(QString::fromUtf8(n.name), DefaultPictureFormat());
      const std::optional<Picture> picture =
          LimitedScenePicture(scene, limit, format, DefaultStyles, '.');
      ASSERT_TRUE(picture);
      const QSize pixels = DocumentPixels(*picture, format);
      EXPECT_LE(pixels.width(), limit.width());
      EXPECT_LE(pixels.height(), limit.height());
      EXPECT_GE(pixels.width(), limit.width() - 3 * FormatMagnification(format));
      if (n.exact && zoom == 100) {
        EXPECT_EQ(pixels, limit);
      }
    }
  }
  SavedScene zoomed;
  zoomed.zoom = 300;
  ASSERT_TRUE(SaveSceneFile(zoomed, '.', Path("z.fokorama")).ok);
  for (const char* name : {"b@2x.png", "b.png"}) {
    SCOPED_TRACE(name);
    const Run run = Program({QString::fromStdString(Path("z.fokorama")), QStringLiteral("--export"),
                             QString::fromStdString(Path(name)), QStringLiteral("--size=600x300")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(QString::fromStdString(Path(name)));
    EXPECT_LE(image.width(), 600);
    EXPECT_LE(image.height(), 300);
    EXPECT_GE(image.width(), 594);
  }
}

// A settings value beyond the 64-bit range, in all six widths: the window's
// box is twelve lines, the command line says it in one line, once.
TEST_F(ExportCommand, ASettingsNumberBeyondRangeIsOneLineOnce) {
  std::string text;
  for (const char* element : {"Ось", "Штрихи", "Линза", "Предмет", "Изображение", "Лучи"})
    text += Utf8ToCp1251(std::string(element) + "_толщина=") + std::string(100, '9') + "\r\n";
  ASSERT_TRUE(WriteBytes(Path(kSettingsFileName.data()), text));
  const Run run = Program({QStringLiteral("--export"), QString::fromStdString(Path("a.png"))});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("fokorama: число «999"))) << run.err.toStdString();
  EXPECT_LT(run.err.size(), 200);
}

}  // namespace
}  // namespace foko
