// The step-by-step mode in the window: F6 and the keys, the picture of each
// step, the last step against the whole picture, and the captions' room.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QSlider>
#include <QTest>
#include <string>

#include "app/drawing_area.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/zoom_memory.h"
#include "lesson/steps.h"
#include "lesson/zoom.h"
#include "output/export.h"
#include "render/qt_style.h"
#include "render/zoom_canvas.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

QString ToQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Every caption line fits the picture of a window filling a 1920 pixels wide
// screen at the largest zoom (and so that of the smallest window at 100 %),
// in the drawing font and in a stand-in face.
TEST(StepCaptionText, EveryLineFitsTheSmallestPicture) {
  const StepMark marks[] = {
      StepMark::Given,         StepMark::ParallelRay, StepMark::ParallelRefracted,
      StepMark::FocusRay,      StepMark::CentreRay,   StepMark::PointRays,
      StepMark::SecondaryAxes, StepMark::FocalPlane,  StepMark::PointRefracted,
      StepMark::Image,         StepMark::NoImage};
  const int room =
      PictureArea(QSize(1920 - DesignLayout().Label1.left, 1000), kZoomSteps.back()).width() - 16;
  ASSERT_LT(room, kMinWidth - DesignLayout().Label1.left - 16);
  for (const char* family : {kDrawingFontFamily, "No Such Face"}) {
    const QFontMetricsF fm(DrawingFont(kStepCaptionFont, QString::fromLatin1(family)));
    for (StepMark m : marks)
      for (bool point : {false, true})
        for (bool diverging : {false, true})
          for (double a1 : {2.5, 5.0, 15.0}) {
            const QString caption = ToQString(StepCaption(m, point, diverging, a1, 5));
            for (const QString& line : caption.split(QLatin1Char('\n')))
              EXPECT_LE(fm.horizontalAdvance(line), room) << family << " " << line.toStdString();
          }
  }
}

// The window with the start scene on a drawing area of 920 × 420, active so
// that its shortcuts take the keys.
struct StepWindow : ::testing::Test {
  QImage Screen() const { return d.area().canvas().image().copy(); }
  // The mode's entries in the picture's menu.
  QAction* Entry(const char* text) const {
    QAction* a = d.MenuAction(QString::fromUtf8(text));
    EXPECT_NE(a, nullptr) << text;
    return a;
  }
  QAction* Steps() const { return Entry("По шагам"); }
  QAction* NextStep() const { return Entry("Следующий шаг"); }
  QAction* LastStep() const { return Entry("Все шаги"); }
  QString Step() const { return Steps()->text(); }
  // Pixels of the rays' green, and of the caption's dark blue in the band
  // above the bottom edge.
  int Green() const { return Count(QColor(0, 128, 0), 0); }
  int Caption() const { return Count(QColor(0, 0, 128), 420 - 45); }
  int Count(QColor colour, int fromRow) const {
    const QImage image = Screen();
    int n = 0;
    for (int y = fromRow; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += QColor(image.pixel(x, y)) == colour;
    return n;
  }

  WindowDriver d;
};

TEST_F(StepWindow, F6RightLeftEndEscDriveTheSteps) {
  const QImage full = Screen();
  EXPECT_EQ(Caption(), 0);
  d.Slider(1)->setFocus();

  d.Key(Qt::Key_F6);
  EXPECT_TRUE(Steps()->isChecked());
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 1 из 7)"));
  EXPECT_EQ(Green(), 0);  // the given scene: no ray yet
  EXPECT_GT(Caption(), 100);

  // Right steps on instead of moving the slider that has the focus.
  QTest::keyClick(d.Slider(1), Qt::Key_Right);
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 2 из 7)"));
  EXPECT_EQ(d.Slider(1)->value(), kStartDistance);
  const int oneRay = Green();
  EXPECT_GT(oneRay, 0);
  d.Key(Qt::Key_Space);
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 3 из 7)"));
  EXPECT_GT(Green(), oneRay);
  d.Key(Qt::Key_Left);
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 2 из 7)"));
  EXPECT_EQ(Green(), oneRay);

  // All steps are the whole picture, pixel for pixel.
  d.Key(Qt::Key_End);
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 7 из 7)"));
  EXPECT_EQ(Screen(), full);
  d.Key(Qt::Key_Home);
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 1 из 7)"));

  // Esc leaves: the whole picture, and the keys are the controls' again.
  d.Key(Qt::Key_Escape);
  EXPECT_FALSE(Steps()->isChecked());
  EXPECT_EQ(Step(), QStringLiteral("По шагам"));
  EXPECT_EQ(Screen(), full);
  QTest::keyClick(d.Slider(1), Qt::Key_Right);
  EXPECT_EQ(d.Slider(1)->value(), kStartDistance + 1);

  // F6 enters and leaves.
  d.Key(Qt::Key_F6);
  EXPECT_TRUE(Steps()->isChecked());
  d.Key(Qt::Key_F6);
  EXPECT_FALSE(Steps()->isChecked());
  EXPECT_TRUE(d.reporter.boxes.empty());
}

// A change of the scene keeps the step, within the new count; the export
// shows the step the screen shows.
TEST_F(StepWindow, AChangeKeepsTheStepAndTheExportShowsIt) {
  Steps()->trigger();
  for (int i = 0; i < 3; ++i) NextStep()->trigger();
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 4 из 7)"));
  d.Slider(1)->setValue(75);
  d.Slider(2)->setValue(40);
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 4 из 7)"));

  QImage exported;
  ASSERT_TRUE(RenderImage(d.window().CurrentPicture(), exported).ok);
  EXPECT_EQ(exported.convertToFormat(QImage::Format_RGB32),
            Screen().convertToFormat(QImage::Format_RGB32));

  LastStep()->trigger();
  d.Box(Check::Ray3)->setChecked(false);
  d.Box(Check::Ray4)->setChecked(false);
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 5 из 5)"));
  NextStep()->trigger();
  EXPECT_EQ(Step(), QStringLiteral("По шагам (шаг 5 из 5)"));
}

// The menu offers the mode with its key; the moves show only in the mode.
TEST_F(StepWindow, TheMenuHoldsTheModeAndItsMovesOnlyInIt) {
  const QList<QAction*> actions = d.area().actions();
  EXPECT_TRUE(actions.contains(Steps()));
  EXPECT_EQ(Steps()->shortcut(), QKeySequence(Qt::Key_F6));
  const QList<QAction*> moves = {NextStep(), Entry("Предыдущий шаг"), Entry("Первый шаг"),
                                 LastStep(), Entry("Весь рисунок сразу")};
  for (QAction* a : moves) {
    EXPECT_TRUE(actions.contains(a));
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(a->isEnabled());
  }
  Steps()->trigger();
  for (QAction* a : moves) EXPECT_TRUE(a->isVisible() && a->isEnabled()) << a->text().toStdString();
}

}  // namespace
}  // namespace foko
