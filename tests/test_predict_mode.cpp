#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "app/modes/predict_mode.h"
#include "output/export.h"
#include "scene/primitives.h"
#include "tests/support/recording_reporter.h"

namespace foko {
namespace {

constexpr uint64_t kSeed = 7;

QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// The main window with the program's own scene, a drawing area of
// 920 × 420, its redraw timer stopped, and the tasks of seed 7.
class PredictWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    MainWindowEnv env;
    env.settingsPath = (dir.path() + QStringLiteral("/none.ini")).toStdString();
    env.reporter = &reporter;
    env.taskSeed = [] { return kSeed; };
    form = std::make_unique<TForm1>(std::move(env));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->resize(1000, 500);
    QApplication::processEvents();
    form->Timer1->stop();
    ASSERT_EQ(form->Label1->size(), QSize(920, 420));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  const QImage& Screen() const { return form->Label1->canvas().image(); }
  PredictMode& Mode() const { return *form->Predict; }
  // Task n of the session as the chooser gives it for the user's controls.
  SceneControls TaskControls(const SceneControls& before, int n) const {
    const std::vector<Task> tasks = ChooseTasks(WindowTaskChoice(), before, 920, 420, kSeed + n, 1);
    EXPECT_EQ(tasks.size(), 1u);
    return tasks.empty() ? SceneControls{} : tasks.front().controls;
  }
  // Clicks the picture where the construction put the image of A.
  void ClickTheImage() {
    const TScene& s = form->Scene();
    const auto image = ImageOfA(s, form->SpeedButton3->isChecked());
    ASSERT_TRUE(image.has_value());
    QTest::mouseClick(
        form->Label1, Qt::LeftButton, {},
        QPoint(static_cast<int>(PixelX(s, image->x)), static_cast<int>(PixelY(s, image->y))));
  }

  QTemporaryDir dir;
  RecordingReporter reporter;
  std::unique_ptr<TForm1> form;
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
  form->SpeedButton4->click();
  form->TrackBar1->setValue(120);
  form->TrackBar3->setValue(40);
  form->Edit3->setText(QStringLiteral("1"));
  form->CheckBox[Check::PointO]->setChecked(true);
  const SceneControls before = form->ReadControls();
  const QImage picture = Screen().copy();

  QTest::keyClick(form.get(), Qt::Key_F7);
  ASSERT_TRUE(Mode().Active());
  EXPECT_TRUE(Mode().StartAction->isChecked());
  ExpectControls(form->ReadControls(), TaskControls(before, 1));
  EXPECT_TRUE(Mode().NoImageAction->isVisible());
  EXPECT_FALSE(Mode().NextAction->isVisible());
  EXPECT_NE(Rgb(Screen()), Rgb(picture));

  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Mode().Active());
  ExpectControls(form->ReadControls(), before);
  EXPECT_EQ(Rgb(Screen()), Rgb(picture));
  EXPECT_FALSE(Mode().NoImageAction->isVisible());
  // Esc without the mode starts nothing; F7 leaves as Esc does.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Mode().Active());
  QTest::keyClick(form.get(), Qt::Key_F7);
  QTest::keyClick(form.get(), Qt::Key_F7);
  EXPECT_FALSE(Mode().Active());
  ExpectControls(form->ReadControls(), before);
  EXPECT_TRUE(reporter.boxes.empty());
}

// The step-by-step mode and a task exclude each other: F7 leaves the steps,
// F6 ends the task and puts back the user's scene.
TEST_F(PredictWindow, StepsAndTasksTakeTurns) {
  const SceneControls before = form->ReadControls();
  QTest::keyClick(form.get(), Qt::Key_F6);
  ASSERT_TRUE(form->StepsAction->isChecked());
  QTest::keyClick(form.get(), Qt::Key_F7);
  EXPECT_TRUE(Mode().Active());
  EXPECT_FALSE(form->StepsAction->isChecked());
  EXPECT_FALSE(form->StepNextAction->isVisible());

  QTest::keyClick(form.get(), Qt::Key_F6);
  EXPECT_FALSE(Mode().Active());
  EXPECT_TRUE(form->StepsAction->isChecked());
  ExpectControls(form->ReadControls(), before);
}

// A round: a click on the image is right and leaves the object where the
// task put it; Enter asks the next task; N answers «изображения нет»; the
// picture saved is the picture shown, question and answer alike.
TEST_F(PredictWindow, ARoundByClickAndByN) {
  const SceneControls before = form->ReadControls();
  Mode().StartAction->trigger();
  ASSERT_TRUE(Mode().Active());
  const SceneControls task = form->ReadControls();
  auto expectSavedIsShown = [this] {
    QImage saved;
    ASSERT_TRUE(RenderImage(form->CurrentPicture(), saved).ok);
    EXPECT_EQ(Rgb(saved), Rgb(Screen()));
  };
  expectSavedIsShown();

  ClickTheImage();
  EXPECT_TRUE(Mode().View().revealed);
  EXPECT_EQ(Mode().View().asked, 1);
  EXPECT_EQ(Mode().View().right, 1);
  ASSERT_FALSE(Mode().View().verdict.empty());
  EXPECT_EQ(Mode().View().verdict[0].rfind("Верно!", 0), 0u) << Mode().View().verdict[0];
  ExpectControls(form->ReadControls(), task);
  EXPECT_TRUE(Mode().NextAction->isVisible());
  expectSavedIsShown();
  // Once answered, a further click changes nothing.
  QTest::mouseClick(form->Label1, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Mode().View().asked, 1);

  QTest::keyClick(form.get(), Qt::Key_Return);
  EXPECT_FALSE(Mode().View().revealed);
  EXPECT_EQ(Mode().View().number, 2);
  ExpectControls(form->ReadControls(), TaskControls(before, 2));

  const bool imageExists = ImageOfA(form->Scene(), form->SpeedButton3->isChecked()).has_value();
  QTest::keyClick(form.get(), Qt::Key_N);
  EXPECT_TRUE(Mode().View().revealed);
  EXPECT_EQ(Mode().View().asked, 2);
  EXPECT_EQ(Mode().View().right, imageExists ? 1 : 2);

  Mode().StartAction->trigger();
  EXPECT_FALSE(Mode().Active());
  ExpectControls(form->ReadControls(), before);
}

TEST_F(PredictWindow, AScaleWithNoRoomForATaskIsReportedAndChangesNothing) {
  form->Edit2->setText(QStringLiteral("1000"));
  const SceneControls before = form->ReadControls();
  Mode().StartAction->trigger();
  EXPECT_FALSE(Mode().Active());
  EXPECT_FALSE(Mode().StartAction->isChecked());
  ExpectControls(form->ReadControls(), before);
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].second,
            "Задачу нельзя показать при этом масштабе: уменьшите значение в поле ввода "
            "\"Коэффициент\"");
}

}  // namespace
}  // namespace foko
