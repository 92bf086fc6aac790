// The window as a host of the lesson's modes: what a whole change costs in
// redraws (a scene opened, a task started, a step of a drag), which modes
// exclude each other, and the picture's menu they make together.
#include <gtest/gtest.h>

#include <QAction>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "lesson/scene_file.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

// The window at a drawing area of 920 × 420, active, with the tasks of a
// fixed seed.
MainWindowEnv FixedTasks() {
  MainWindowEnv env;
  env.taskSeed = [] { return uint64_t{7}; };
  return env;
}

QAction* Entry(const WindowDriver& d, const char* text) {
  QAction* a = d.MenuAction(QString::fromUtf8(text));
  EXPECT_NE(a, nullptr) << text;
  return a;
}

// A scene with other values in every control and another zoom, saved and
// opened in a window at the start values: one redraw, of the whole scene.
TEST(ModeHost, OpeningASceneRedrawsOnce) {
  WindowDriver saving;
  saving.Click(2);
  saving.Click(4);
  saving.SetText(1, QStringLiteral("4"));
  saving.SetText(3, QStringLiteral("3"));
  saving.SetSlider(1, 60);
  saving.SetSlider(2, 90);
  saving.SetSlider(3, 40);
  for (const Check box : kChecks) saving.Tick(box, !kStartChecks[box]);
  saving.window().SetZoom(150);
  const SavedScene saved = saving.window().CurrentScene();
  const QString path = saving.Folder(QStringLiteral("урок.fokorama"));
  ASSERT_TRUE(saving.window().SaveSceneTo(path));

  WindowDriver opening;
  ASSERT_NE(opening.window().CurrentScene(), saved);
  ASSERT_TRUE(opening.window().OpenSceneFile(path));
  EXPECT_EQ(opening.Redraws(), 1);
  EXPECT_EQ(opening.window().CurrentScene(), saved);
  EXPECT_TRUE(opening.LastPicture().controls == saved.controls);
  EXPECT_EQ(opening.LastPicture().zoom, 150);
  EXPECT_TRUE(opening.reporter.boxes.empty());
}

// F7 sets every control of the task with one redraw; from the steps,
// leaving them costs one more.
TEST(ModeHost, StartingATaskRedrawsOnce) {
  struct Row {
    const char* name;
    bool fromSteps;
    int redraws;
  };
  for (const Row& row : {Row{"from the whole picture", false, 1}, Row{"from the steps", true, 2}}) {
    SCOPED_TRACE(row.name);
    WindowDriver d(FixedTasks());
    if (row.fromSteps) d.Key(Qt::Key_F6);
    const SceneControls before = d.Controls();
    d.ResetRedraws();
    d.Key(Qt::Key_F7);
    ASSERT_TRUE(Entry(d, "Проверь себя")->isChecked());
    ASSERT_FALSE(d.Controls() == before) << "the task sets other values";
    EXPECT_EQ(d.Redraws(), row.redraws);
    // The last of them drew the task, from all of its values.
    EXPECT_TRUE(d.LastPicture().controls == d.Controls());
    EXPECT_NE(d.LastPicture().mode, nullptr);
  }
}

// Dragging the end A of AB moves the distance and the height at once: each
// move of the pointer draws the picture once, the press and the release
// not at all.
TEST(ModeHost, EachMoveOfADragRedrawsOnce) {
  WindowDriver d;
  d.Press(QPoint(310, 60));
  EXPECT_EQ(d.Redraws(), 0);
  int distance = d.Slider(1)->value(), height = d.Slider(2)->value();
  for (const QPoint at : {QPoint(320, 75), QPoint(330, 90), QPoint(340, 100)}) {
    SCOPED_TRACE(at.x());
    d.ResetRedraws();
    d.MoveTo(at);
    EXPECT_EQ(d.Redraws(), 1);
    EXPECT_LT(d.Slider(1)->value(), distance);
    EXPECT_LT(d.Slider(2)->value(), height);
    distance = d.Slider(1)->value(), height = d.Slider(2)->value();
    EXPECT_TRUE(d.LastPicture().controls == d.Controls());
  }
  d.ResetRedraws();
  d.Release(QPoint(340, 100));
  EXPECT_EQ(d.Redraws(), 0);
  EXPECT_EQ(d.Slider(1)->value(), 120);
  EXPECT_EQ(d.Slider(2)->value(), 110);
}

// The step-by-step mode and a task exclude each other: F7 leaves the steps,
// F6 ends the task and puts back the user's scene.
TEST(ModeHost, StepsAndTasksTakeTurns) {
  WindowDriver d(FixedTasks());
  QAction* steps = Entry(d, "По шагам");
  QAction* task = Entry(d, "Проверь себя");
  ASSERT_TRUE(steps && task);
  const SceneControls before = d.Controls();
  d.Key(Qt::Key_F6);
  ASSERT_TRUE(steps->isChecked());
  d.Key(Qt::Key_F7);
  EXPECT_TRUE(task->isChecked());
  EXPECT_FALSE(steps->isChecked());
  EXPECT_FALSE(Entry(d, "Следующий шаг")->isVisible());

  d.Key(Qt::Key_F6);
  EXPECT_FALSE(task->isChecked());
  EXPECT_TRUE(steps->isChecked());
  EXPECT_TRUE(d.Controls() == before) << "the user's controls are back";
  EXPECT_TRUE(d.LastPicture().controls == before);
}

// The picture's menu, separators included, in the order the window had
// before its tools became modes: the picture out of the window, its size,
// its scale, the scene, then the tools in the order of their keys and the
// worksheets. The entries of a mode show only while it is on.
TEST(ModeHost, ThePictureMenuKeepsItsOrder) {
  const auto menu = [](QStringList steps, QStringList task) {
    return QStringList{QStringLiteral("Копировать рисунок"),
                       QStringLiteral("Сохранить рисунок как..."),
                       QStringLiteral("-"),
                       QStringLiteral("Печать..."),
                       QStringLiteral("-"),
                       QStringLiteral("Увеличить рисунок"),
                       QStringLiteral("Уменьшить рисунок"),
                       QStringLiteral("Обычный размер"),
                       QStringLiteral("-"),
                       QStringLiteral("Вписать"),
                       QStringLiteral("Вписывать автоматически"),
                       QStringLiteral("-"),
                       QStringLiteral("Положение предмета"),
                       QStringLiteral("Открыть сцену…"),
                       QStringLiteral("Сохранить сцену…"),
                       QStringLiteral("-")} +
           steps + QStringList{QStringLiteral("-")} + task +
           QStringList{QStringLiteral("-"), QStringLiteral("Формула линзы"),
                       QStringLiteral("-"), QStringLiteral("Графики"),
                       QStringLiteral("-"), QStringLiteral("Обозначения"),
                       QStringLiteral("-"), QStringLiteral("Урок для всего класса"),
                       QStringLiteral("-"), QStringLiteral("Карточки заданий..."),
                       QStringLiteral("-"), QStringLiteral("Справка")};
  };
  const QStringList noSteps{QStringLiteral("По шагам")};
  const QStringList noTask{QStringLiteral("Проверь себя")};
  struct Row {
    const char* name;
    std::function<void(WindowDriver&)> enter;
    QStringList want;
  };
  const Row rows[] = {
      {"the whole picture", [](WindowDriver&) {}, menu(noSteps, noTask)},
      {"in the steps", [](WindowDriver& d) { d.Key(Qt::Key_F6); },
       menu({QStringLiteral("По шагам (шаг 1 из 7)"), QStringLiteral("Следующий шаг"),
             QStringLiteral("Предыдущий шаг"), QStringLiteral("Первый шаг"),
             QStringLiteral("Все шаги"), QStringLiteral("Весь рисунок сразу")},
            noTask)},
      {"in a task, before the answer", [](WindowDriver& d) { d.Key(Qt::Key_F7); },
       menu(noSteps, {QStringLiteral("Проверь себя"), QStringLiteral("Изображения нет"),
                      QStringLiteral("Пропустить задачу")})},
      {"in a task, after the answer",
       [](WindowDriver& d) {
         d.Key(Qt::Key_F7);
         d.Key(Qt::Key_N);
       },
       menu(noSteps, {QStringLiteral("Проверь себя"), QStringLiteral("Следующая задача")})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WindowDriver d(FixedTasks());
    row.enter(d);
    EXPECT_EQ(d.MenuTexts(), row.want) << d.MenuTexts().join(QStringLiteral(" | ")).toStdString();
  }
}

}  // namespace
}  // namespace foko
