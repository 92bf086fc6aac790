// The lens formula in the window: F8 and the picture's menu, the picture
// with it off exactly as without it, exports with it, and the choice kept in
// the user's preferences.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "lesson/formula.h"
#include "render/qimage_canvas.h"
#include "render/qt_program.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

// Converts to one pixel format, so pictures from the window, from a fresh canvas and from a saved
// PNG can be compared with == on their pixels.
QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// Each test gets its own temporary folder, and the window's settings file path points inside it.
class FormulaWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    settingsPath = dir.filePath(QStringLiteral("Настройки программы.ini"));
  }

  // At the size it opens at, without a frame, active.
  void Open(MainWindowEnv env = {}) {
    // Overriding the settings path and zeroing the frame margins keeps each test's window
    // independent of the real preferences and of any window frame.
    env.settingsPath = settingsPath.toStdString();
    env.frameMargins = [](const QWidget&) { return FrameMargins{}; };
    d = std::make_unique<WindowDriver>(std::move(env), WindowDriver::Options{.size = {}});
  }

  QImage Area() const { return Rgb(d->area().canvas().image()); }
  QAction* Formula() const {
    // The action is found by its menu text; EXPECT_NE only records a miss and still returns null,
    // so a caller that dereferences it must assert first, as the first test does.
    QAction* a = d->MenuAction(QStringLiteral("Формула линзы"));
    EXPECT_NE(a, nullptr);
    return a;
  }

  // The picture as the scene alone draws it on an area of the same size.
  QImage SceneAlone() const {
    QImageCanvas canvas(d->area().canvas().PictureSize());
    TScene scene;
    // Draws the current controls with the default styles on a fresh canvas of the area's picture
    // size, giving a reference that has no formula.
    SpeedButton1Click(d->Controls(), SystemDecimalSeparator(), scene, DefaultStyles, canvas);
    return Rgb(canvas.image());
  }

  QTemporaryDir dir;
  QString settingsPath;
  std::unique_ptr<WindowDriver> d;
};

TEST_F(FormulaWindow, OffItLeavesThePictureAndTheSettingsFileAsTheyWere) {
  Open();
  QAction* formula = Formula();
  ASSERT_TRUE(formula);
  EXPECT_FALSE(formula->isChecked());
  EXPECT_EQ(formula->text(), QStringLiteral("Формула линзы"));
  EXPECT_EQ(formula->shortcut(), QKeySequence(Qt::Key_F8));
  EXPECT_TRUE(d->area().actions().contains(formula));
  EXPECT_EQ(Area(), SceneAlone());
  // On and off again: the same pixels as never on.
  formula->trigger();
  // Turning it on must change the picture, so the equality that follows proves that turning it off
  // really erases it.
  EXPECT_NE(Area(), SceneAlone());
  formula->trigger();
  EXPECT_EQ(Area(), SceneAlone());
  // Neither opening nor toggling may create the settings file at settingsPath.
  EXPECT_FALSE(QFile::exists(settingsPath));
}

TEST_F(FormulaWindow, F8DrawsItInTheLowerRightCornerAndKeepsTheChoice) {
  std::vector<bool> saved;
  MainWindowEnv env;
  // Records every value the window asks to save, in order, so the test can tell one save per key
  // press.
  env.formulaMemory.save = [&saved](bool on) { saved.push_back(on); };
  Open(std::move(env));
  const QImage off = Area();
  d->Key(Qt::Key_F8);
  EXPECT_EQ(saved, std::vector<bool>{true});
  const QImage on = Area();
  // Every changed pixel lies in the formula's box.
  const TScene& s = d->Scene();
  const char separator = SystemDecimalSeparator();
  // Lays out the formula the same way the window should, keeping clear of the info panel's boxes,
  // to get the box the drawing must stay inside.
  const FormulaLayout l = LayOutFormula(ComposeFormula(s, true, separator), on.width(), on.height(),
                                        PanelBoxes(ComposeInfo(s, true, separator), on.width()));
  int changed = 0;
  for (int y = 0; y < on.height(); ++y)
    for (int x = 0; x < on.width(); ++x)
      if (on.pixel(x, y) != off.pixel(x, y)) {
        ++changed;
        // The right and bottom edges allow one pixel past the box: with box.right at 700, x may be
        // 701 but not 702.
        ASSERT_TRUE(x >= l.box.left && x < l.box.right + 2 && y >= l.box.top &&
                    y < l.box.bottom + 2)
            << x << "," << y;
      }
  // Over 500 changed pixels shows that a formula was actually drawn, not a stray dot.
  EXPECT_GT(changed, 500);
  EXPECT_GT(l.box.left, on.width() / 2);
  EXPECT_GT(l.box.top, on.height() / 2);
  d->Key(Qt::Key_F8);
  EXPECT_EQ((saved), (std::vector<bool>{true, false}));
  EXPECT_EQ(Area(), off);
}

TEST_F(FormulaWindow, OpensAsLeftAndExportsShowIt) {
  MainWindowEnv env;
  // The loader reports the choice as on, so the window must open with the formula shown.
  env.formulaMemory.load = [] { return true; };
  Open(std::move(env));
  EXPECT_TRUE(Formula()->isChecked());
  const QString svg = dir.filePath(QStringLiteral("picture.svg"));
  ASSERT_TRUE(d->window().SavePictureTo(svg));
  QFile f(svg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // The SVG keeps the formula's text, so plain substrings of it are found in the file.
  EXPECT_TRUE(text.contains(QStringLiteral("|a2|")));
  EXPECT_TRUE(text.contains(QStringLiteral("изображение мнимое")));
  // At 200 % it is drawn into the magnified picture too.
  d->window().SetZoom(200);
  const QString png = dir.filePath(QStringLiteral("picture.png"));
  ASSERT_TRUE(d->window().SavePictureTo(png));
  // At 200 % the exported PNG must match the area pixel for pixel, formula included.
  EXPECT_EQ(Rgb(QImage(png)), Area());
  Formula()->trigger();
  EXPECT_NE(Rgb(QImage(png)), Area());
}

TEST(UserFormulaMemory, KeepsTheChoiceBesideTheZoom) {
  // Test mode moves QStandardPaths to a test folder, so the user's real configuration is not read
  // or overwritten.
  QStandardPaths::setTestModeEnabled(true);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString file = folder + QStringLiteral("/Фокорама/Фокорама.conf");
  QFile::remove(file);
  const FormulaMemory memory = UserFormulaMemory();
  EXPECT_FALSE(memory.load());  // nothing kept: off
  memory.save(true);
  EXPECT_TRUE(memory.load());
  // The choice is stored as the string "true" under the key picture/formula.
  EXPECT_EQ(QSettings(file, QSettings::NativeFormat).value(QStringLiteral("picture/formula")),
            QVariant(QStringLiteral("true")));
  memory.save(false);
  EXPECT_FALSE(memory.load());
  // Anything else is off.
  QSettings(file, QSettings::NativeFormat).setValue(QStringLiteral("picture/formula"), "много");
  EXPECT_FALSE(memory.load());
  QFile::remove(file);
}

}  // namespace
}  // namespace foko
