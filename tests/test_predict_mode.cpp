#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "app/modes/predict_mode.h"
#include "output/export.h"
#include "scene/primitives.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

constexpr uint64_t kSeed = 7;

QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// The main window with the program's own scene, a drawing area of
// 920 × 420, its redraw timer stopped, and the tasks of seed 7.
class PredictWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowEnv env;
    env.taskSeed = [] { return kSeed; };
    d = std::make_unique<WindowDriver>(std::move(env));
    ASSERT_EQ(d->area().size(), QSize(920, 420));
  }

  const QImage& Screen() const { return d->area().canvas().image(); }
  PredictMode& Mode() const { return *d->Mode<PredictMode>(); }
  // The mode's entries in the picture's menu.
  QAction* Entry(const char* text) const {
    QAction* a = d->MenuAction(QString::fromUtf8(text));
    EXPECT_NE(a, nullptr) << text;
    return a;
  }
  QAction* Start() const { return Entry("Проверь себя"); }
  QAction* NoImage() const { return Entry("Изображения нет"); }
  QAction* NextTask() const { return Entry("Следующая задача"); }
  // Task n of the session as the chooser gives it for the user's controls.
  SceneControls TaskControls(const SceneControls& before, int n) const {
    const std::vector<Task> tasks = ChooseTasks(WindowTaskChoice(), before, 920, 420, kSeed + n, 1);
    EXPECT_EQ(tasks.size(), 1u);
    return tasks.empty() ? SceneControls{} : tasks.front().controls;
  }
  // Clicks the picture where the construction put the image of A.
  void ClickTheImage() {
    const TScene& s = d->Scene();
    const auto image = ImageOfA(s, d->Button(3)->isChecked());
    ASSERT_TRUE(image.has_value());
    d->ClickPicture(
        QPoint(static_cast<int>(PixelX(s, image->x)), static_cast<int>(PixelY(s, image->y))));
  }

  std::unique_ptr<WindowDriver> d;
};

void ExpectControls(const SceneControls& got, const SceneControls& want) {
  EXPECT_EQ(got.Edit1, want.Edit1);
  EXPECT_EQ(got.Edit2, want.Edit2);
  EXPECT_EQ(got.Edit3, want.Edit3);
  EXPECT_EQ(got.TrackBar1, want.TrackBar1);
  EXPECT_EQ(got.TrackBar2, want.TrackBar2);
  EXPECT_EQ(got.TrackBar3, want.TrackBar3);
  EXPECT_EQ(got.SpeedButton2Down, want.SpeedButton2Down);
  EXPECT_EQ(got.SpeedButton3Down, want.SpeedButton3Down);
  EXPECT_EQ(got.SpeedButton4Down, want.SpeedButton4Down);
  EXPECT_EQ(got.checks, want.checks);
}

// F7 sets the controls to the task as if the user had; Esc puts back the
// user's controls and the very picture they had.
TEST_F(PredictWindow, F7SetsTheTaskAndEscPutsBackTheUsersScene) {
  d->Button(4)->click();
  d->Slider(1)->setValue(120);
  d->Slider(3)->setValue(40);
  d->Edit(3)->setText(QStringLiteral("1"));
  d->Box(Check::PointO)->setChecked(true);
  const SceneControls before = d->Controls();
  const QImage picture = Screen().copy();

  d->Key(Qt::Key_F7);
  ASSERT_TRUE(Mode().Active());
  EXPECT_TRUE(Start()->isChecked());
  ExpectControls(d->Controls(), TaskControls(before, 1));
  EXPECT_TRUE(NoImage()->isVisible());
  EXPECT_FALSE(NextTask()->isVisible());
  EXPECT_NE(Rgb(Screen()), Rgb(picture));

  d->Key(Qt::Key_Escape);
  EXPECT_FALSE(Mode().Active());
  ExpectControls(d->Controls(), before);
  EXPECT_EQ(Rgb(Screen()), Rgb(picture));
  EXPECT_FALSE(NoImage()->isVisible());
  // Esc without the mode starts nothing; F7 leaves as Esc does.
  d->Key(Qt::Key_Escape);
  EXPECT_FALSE(Mode().Active());
  d->Key(Qt::Key_F7);
  d->Key(Qt::Key_F7);
  EXPECT_FALSE(Mode().Active());
  ExpectControls(d->Controls(), before);
  EXPECT_TRUE(d->reporter.boxes.empty());
}

// A round: a click on the image is right and leaves the object where the
// task put it; Enter asks the next task; N answers «изображения нет»; the
// picture saved is the picture shown, question and answer alike.
TEST_F(PredictWindow, ARoundByClickAndByN) {
  const SceneControls before = d->Controls();
  Start()->trigger();
  ASSERT_TRUE(Mode().Active());
  const SceneControls task = d->Controls();
  auto expectSavedIsShown = [this] {
    QImage saved;
    ASSERT_TRUE(RenderImage(d->window().CurrentPicture(), saved).ok);
    EXPECT_EQ(Rgb(saved), Rgb(Screen()));
  };
  expectSavedIsShown();

  ClickTheImage();
  EXPECT_TRUE(Mode().View().revealed);
  EXPECT_EQ(Mode().View().asked, 1);
  EXPECT_EQ(Mode().View().right, 1);
  ASSERT_FALSE(Mode().View().verdict.empty());
  EXPECT_EQ(Mode().View().verdict[0].rfind("Верно!", 0), 0u) << Mode().View().verdict[0];
  ExpectControls(d->Controls(), task);
  EXPECT_TRUE(NextTask()->isVisible());
  expectSavedIsShown();
  // Once answered, a further click changes nothing.
  d->ClickPicture(QPoint(5, 5));
  EXPECT_EQ(Mode().View().asked, 1);

  d->Key(Qt::Key_Return);
  EXPECT_FALSE(Mode().View().revealed);
  EXPECT_EQ(Mode().View().number, 2);
  ExpectControls(d->Controls(), TaskControls(before, 2));

  const bool imageExists = ImageOfA(d->Scene(), d->Button(3)->isChecked()).has_value();
  d->Key(Qt::Key_N);
  EXPECT_TRUE(Mode().View().revealed);
  EXPECT_EQ(Mode().View().asked, 2);
  EXPECT_EQ(Mode().View().right, imageExists ? 1 : 2);

  Start()->trigger();
  EXPECT_FALSE(Mode().Active());
  ExpectControls(d->Controls(), before);
}

TEST_F(PredictWindow, AScaleWithNoRoomForATaskIsReportedAndChangesNothing) {
  d->Edit(2)->setText(QStringLiteral("1000"));
  const SceneControls before = d->Controls();
  Start()->trigger();
  EXPECT_FALSE(Mode().Active());
  EXPECT_FALSE(Start()->isChecked());
  ExpectControls(d->Controls(), before);
  ASSERT_EQ(d->reporter.boxes.size(), 1u);
  EXPECT_EQ(d->reporter.boxes[0].second,
            "Задачу нельзя показать при этом масштабе: уменьшите значение в поле ввода "
            "\"Коэффициент\"");
}

}  // namespace
}  // namespace foko
