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

namespace foko {
namespace {

QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

class FormulaWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    settingsPath = dir.filePath(QStringLiteral("Настройки программы.ini"));
  }

  void Open(MainWindowEnv env = {}) {
    env.settingsPath = settingsPath.toStdString();
    env.frameMargins = [](const QWidget&) { return FrameMargins{}; };
    form = std::make_unique<TForm1>(std::move(env));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  QImage Area() const { return Rgb(form->Label1->canvas().image()); }

  // The picture as the scene alone draws it on an area of the same size.
  QImage SceneAlone() const {
    QImageCanvas canvas(form->Label1->canvas().PictureSize());
    TScene scene;
    SpeedButton1Click(form->ReadControls(), SystemDecimalSeparator(), scene, DefaultStyles, canvas);
    return Rgb(canvas.image());
  }

  QTemporaryDir dir;
  QString settingsPath;
  std::unique_ptr<TForm1> form;
};

TEST_F(FormulaWindow, OffItLeavesThePictureAndTheSettingsFileAsTheyWere) {
  Open();
  ASSERT_TRUE(form->FormulaAction);
  EXPECT_FALSE(form->FormulaAction->isChecked());
  EXPECT_EQ(form->FormulaAction->text(), QStringLiteral("Формула линзы"));
  EXPECT_EQ(form->FormulaAction->shortcut(), QKeySequence(Qt::Key_F8));
  EXPECT_TRUE(form->Label1->actions().contains(form->FormulaAction));
  EXPECT_EQ(Area(), SceneAlone());
  // On and off again: the same pixels as never on.
  form->FormulaAction->trigger();
  EXPECT_NE(Area(), SceneAlone());
  form->FormulaAction->trigger();
  EXPECT_EQ(Area(), SceneAlone());
  EXPECT_FALSE(QFile::exists(settingsPath));
}

TEST_F(FormulaWindow, F8DrawsItInTheLowerRightCornerAndKeepsTheChoice) {
  std::vector<bool> saved;
  MainWindowEnv env;
  env.formulaMemory.save = [&saved](bool on) { saved.push_back(on); };
  Open(std::move(env));
  const QImage off = Area();
  QTest::keyClick(form.get(), Qt::Key_F8);
  EXPECT_EQ(saved, std::vector<bool>{true});
  const QImage on = Area();
  // Every changed pixel lies in the formula's box.
  const TScene& s = form->Scene();
  const char separator = SystemDecimalSeparator();
  const FormulaLayout l = LayOutFormula(ComposeFormula(s, true, separator), on.width(), on.height(),
                                        PanelBoxes(ComposeInfo(s, true, separator), on.width()));
  int changed = 0;
  for (int y = 0; y < on.height(); ++y)
    for (int x = 0; x < on.width(); ++x)
      if (on.pixel(x, y) != off.pixel(x, y)) {
        ++changed;
        ASSERT_TRUE(x >= l.box.left && x < l.box.right + 2 && y >= l.box.top &&
                    y < l.box.bottom + 2)
            << x << "," << y;
      }
  EXPECT_GT(changed, 500);
  EXPECT_GT(l.box.left, on.width() / 2);
  EXPECT_GT(l.box.top, on.height() / 2);
  QTest::keyClick(form.get(), Qt::Key_F8);
  EXPECT_EQ((saved), (std::vector<bool>{true, false}));
  EXPECT_EQ(Area(), off);
}

TEST_F(FormulaWindow, OpensAsLeftAndExportsShowIt) {
  MainWindowEnv env;
  env.formulaMemory.load = [] { return true; };
  Open(std::move(env));
  EXPECT_TRUE(form->FormulaAction->isChecked());
  const QString svg = dir.filePath(QStringLiteral("picture.svg"));
  ASSERT_TRUE(form->SavePictureTo(svg));
  QFile f(svg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("|a2|")));
  EXPECT_TRUE(text.contains(QStringLiteral("изображение мнимое")));
  // At 200 % it is drawn into the magnified picture too.
  form->SetZoom(200);
  const QString png = dir.filePath(QStringLiteral("picture.png"));
  ASSERT_TRUE(form->SavePictureTo(png));
  EXPECT_EQ(Rgb(QImage(png)), Area());
  form->FormulaAction->trigger();
  EXPECT_NE(Rgb(QImage(png)), Area());
}

TEST(UserFormulaMemory, KeepsTheChoiceBesideTheZoom) {
  QStandardPaths::setTestModeEnabled(true);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString file = folder + QStringLiteral("/Фокорама/Фокорама.conf");
  QFile::remove(file);
  const FormulaMemory memory = UserFormulaMemory();
  EXPECT_FALSE(memory.load());  // nothing kept: off
  memory.save(true);
  EXPECT_TRUE(memory.load());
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
