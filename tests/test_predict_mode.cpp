#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "app/modes/predict_mode.h"
#include "lesson/predict.h"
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
  // Task n of the session as the chooser gives it for the user's controls,
  // its scale fitted to the picture.
  SceneControls TaskControls(const SceneControls& before, int n) const {
    const TaskFrame frame =
        LessonTaskFrame(d->area().canvas().Width(), d->area().canvas().Height());
    const std::optional<Task> task = ChooseTask(WindowTaskChoice(), before, frame, kSeed, n);
    EXPECT_TRUE(task.has_value());
    return task ? task->controls : SceneControls{};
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

// A task sets its own scale, so only a focal length far beyond what the
// heights can match leaves no task.
TEST_F(PredictWindow, AFocalLengthWithNoRoomForATaskIsReportedAndChangesNothing) {
  d->Edit(1)->setText(QStringLiteral("100000"));
  const SceneControls before = d->Controls();
  Start()->trigger();
  EXPECT_FALSE(Mode().Active());
  EXPECT_FALSE(Start()->isChecked());
  ExpectControls(d->Controls(), before);
  ASSERT_EQ(d->reporter.boxes.size(), 1u);
  EXPECT_EQ(d->reporter.boxes[0].second,
            "Задачу нельзя показать на этом рисунке: измените значение в поле ввода \"Фокус\" "
            "или увеличьте окно");
}

// A Russian layout: Н answers «изображения нет» and П skips, by their own
// key codes; S skips too. A skipped task counts apart and the next comes;
// once answered there is nothing to skip.
TEST_F(PredictWindow, CyrillicKeysAnswerAndSkip) {
  const SceneControls before = d->Controls();
  d->Key(Qt::Key_F7);
  ASSERT_TRUE(Mode().Active());
  QAction* skip = Entry("Пропустить задачу");
  ASSERT_NE(skip, nullptr);
  EXPECT_TRUE(skip->isVisible());

  d->Letter(0x041F, QStringLiteral("п"));
  EXPECT_EQ(Mode().View().number, 2);
  EXPECT_EQ(Mode().View().skipped, 1);
  EXPECT_FALSE(Mode().View().revealed);
  ExpectControls(d->Controls(), TaskControls(before, 2));
  d->Key(Qt::Key_S);
  EXPECT_EQ(Mode().View().number, 3);
  EXPECT_EQ(Mode().View().skipped, 2);

  d->Letter(0x041D, QStringLiteral("н"));
  EXPECT_TRUE(Mode().View().revealed);
  EXPECT_EQ(Mode().View().asked, 1);
  EXPECT_FALSE(skip->isVisible());
  d->Key(Qt::Key_S);
  EXPECT_EQ(Mode().View().number, 3);
  EXPECT_EQ(Mode().View().skipped, 2);
  const std::vector<std::string> lines = TaskLines(Mode().View());
  EXPECT_EQ(lines.back().rfind("Итог: верно ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find(" из 1, пропущено 2."), std::string::npos) << lines.back();
}

// On a window filling a 1920 × 1080 screen a task fills the picture: the
// tallest of object and image (a point: its rays at the lens) stands a
// quarter of the picture's height or more from the axis (half the height
// above it), a segment object a twentieth (today: 14 pixels at k = 10),
// everything inside the picture; the user's k comes back.
TEST(PredictWindowMaximised, ATaskFillsThePicture) {
  MainWindowEnv env;
  env.taskSeed = [] { return kSeed; };
  WindowDriver d(std::move(env), WindowDriver::Options{QSize(1920, 1050)});
  const int width = d.area().canvas().Width(), height = d.area().canvas().Height();
  ASSERT_GE(width, 1500);
  ASSERT_GE(height, 900);
  d.SetText(2, QStringLiteral("10"));
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("task " + std::to_string(n));
    if (n == 1)
      d.Key(Qt::Key_F7);
    else
      d.Key(Qt::Key_S);
    ASSERT_TRUE(d.Mode<PredictMode>()->Active());
    d.Screen();  // the redraws done
    const TScene& s = d.Scene();
    const bool segment = d.Button(3)->isChecked();
    const double tallest = segment ? std::max(s.H1, s.H2) : std::max(s.H1, s.H3);
    EXPECT_GE(tallest * s.K, height / 4.0);
    if (segment) {
      EXPECT_GE(s.H1 * s.K, height / 20.0);
    }
    const double farthest = std::max(s.A1, std::fabs(s.A2));
    EXPECT_LE(farthest * s.K, width / 2.0);
    EXPECT_LE(tallest * s.K, height / 2.0);
  }
  d.Key(Qt::Key_Escape);
  EXPECT_EQ(d.Edit(2)->text(), QStringLiteral("10"));
}

}  // namespace
}  // namespace foko
