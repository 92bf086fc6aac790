// With every lesson tool off — no steps, task, formula, graphs, notation,
// automatic fit or class session — the window is the program as first
// designed: its pictures are pixel for pixel those the program drew before
// any of the tools existed (tests/data/as_designed/, saved from that
// program's drawing area at the design size), and the settings file is
// neither written nor touched by starting, drawing and closing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

QString Designed(const char* name) {
  return QStringLiteral(AS_DESIGNED_DIR "/%1.png").arg(QLatin1String(name));
}

struct DesignedCase {
  const char* name;  // the file in tests/data/as_designed/
  int zoom;
  int button;  // the speed button pressed before the picture; 1: none
};

TEST(AsDesigned, ThePicturesArePixelForPixelThoseOfTheProgramBeforeTheTools) {
  const DesignedCase cases[] = {
      {"start100", 100, 1},
      {"start200", 200, 1},
      {"diverging100", 100, 2},
      {"point100", 100, 4},
  };
  for (const DesignedCase& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowEnv env;
    env.zoomMemory.load = [zoom = c.zoom] { return zoom; };
    WindowDriver d(std::move(env));
    if (c.button != 1) d.Click(c.button);
    d.window().SpeedButton1Click();
    const QImage want = QImage(Designed(c.name)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(want.isNull());
    const QImage shown = d.Screen().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), want.size());
    EXPECT_TRUE(shown == want) << "the picture differs from the program as designed";
    EXPECT_TRUE(d.reporter.boxes.empty());
  }
}

TEST(AsDesigned, TheSettingsFileIsOnlyRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Настройки программы.ini"));
  // "Лучи_цвет=255" in the settings file's code page, CR LF as it is kept.
  const QByteArray bytes = "\xCB\xF3\xF7\xE8_\xF6\xE2\xE5\xF2=255\r\n";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  {
    MainWindowEnv env;
    env.settingsPath = path.toStdString();
    WindowDriver d(std::move(env));
    d.window().SpeedButton1Click();
    d.Click(2);
    d.Click(4);
    d.SetSlider(1, 40);
    d.Timer()->start();
    d.Settle();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), bytes);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Настройки программы.ini")});
}

}  // namespace
}  // namespace foko
