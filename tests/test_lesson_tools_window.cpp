// The lesson's tools in the window where a teacher relies on them: F typed
// with a sign (the formula, the graphs and the tasks do not build on it, the
// F field's hint says how F is typed), the graphs giving nothing away while
// a task asks, and the letters of the formula and the graphs chosen in the
// picture's menu and remembered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/graphs_window.h"
#include "app/modes/graphs_link.h"
#include "app/modes/predict_mode.h"
#include "app/zoom_memory.h"
#include "lesson/graphs.h"
#include "render/qt_program.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/window_driver.h"
#include "util/program.h"

namespace foko {
namespace {

using testing::WindowDriver;

// The window's last picture drawn again on a recording canvas of its size:
// its texts, the formula's among them.
std::vector<std::string> PictureTexts(const WindowDriver& w) {
  const QSize size = w.area().canvas().PictureSize();
  RecordingCanvas canvas(size.width(), size.height());
  DrawLessonPicture(w.LastPicture(), canvas);
  std::vector<std::string> texts;
  for (const CanvasCall& call : canvas.Of(CanvasCall::kText)) texts.push_back(call.text);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The graphs window, opened with F9.
const GraphsWindow& Graphs(const WindowDriver& w) {
  GraphsLink* link = w.Mode<GraphsLink>();
  if (!link->Graphs() || !link->Graphs()->isVisible()) w.Key(Qt::Key_F9);
  return *link->Graphs();
}

// What the graphs window draws in the scene's red: its point, the line
// where a1 stands, its numbers or the line instead of them.
std::vector<std::string> RedOfGraphs(const GraphsWindow& g, int* shapes) {
  RecordingCanvas c(kGraphWidth, kGraphHeight);
  DrawGraphs(c, LayoutGraphs(kGraphWidth, kGraphHeight), g.Scene());
  std::vector<std::string> texts;
  *shapes = 0;
  for (const CanvasCall& call : c.calls) {
    if (call.kind == CanvasCall::kText && call.font.color == 0x0000FF) texts.push_back(call.text);
    if (call.kind != CanvasCall::kText && call.pen.color == 0x0000FF) ++*shapes;
  }
  return texts;
}

// F typed as 0 or below: the picture and the panel as typed (mirrored), but
// neither the formula, nor the graphs, nor a task builds on it.
TEST(FocalLengthWithASign, TheToolsSayHowFIsTypedAndATaskDoesNotStart) {
  // Numbers in the user's locale, as typed and as the panel writes them.
  const std::string point(1, SystemDecimalSeparator());
  struct Row {
    std::string typed, panel;
  };
  const Row rows[] = {{"-5", "F = -5" + point + "00"},
                      {"0", "F = 0" + point + "00"},
                      {"-0" + point + "5", "F = -0" + point + "50"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    WindowDriver w;
    w.SetText(1, QString::fromStdString(row.typed));
    w.Choose(QStringLiteral("Формула линзы"));
    const QImage before = w.Screen();
    const SceneControls controls = w.Controls();
    const std::vector<std::string> texts = PictureTexts(w);
    EXPECT_TRUE(Has(texts, kFocalLengthWithoutSign));
    EXPECT_TRUE(Has(texts, row.panel));  // the panel as typed

    int shapes = 0;
    EXPECT_EQ(RedOfGraphs(Graphs(w), &shapes), std::vector<std::string>{kFocalLengthWithoutSign});
    EXPECT_EQ(shapes, 0);

    w.Key(Qt::Key_F7);
    EXPECT_FALSE(w.Mode<PredictMode>()->Active());
    ASSERT_EQ(w.reporter.boxes.size(), 1u);
    EXPECT_EQ(w.reporter.boxes[0].first, kProgramName);
    EXPECT_EQ(w.reporter.boxes[0].second, kFocalLengthWithoutSign);
    EXPECT_FALSE(w.MenuAction(QStringLiteral("Проверь себя"))->isChecked());
    EXPECT_TRUE(w.Controls() == controls);
    EXPECT_EQ(w.Screen(), before);
  }
  // With F as it should be typed the same key starts a task.
  WindowDriver w;
  w.SetText(1, QStringLiteral("5"));
  w.Key(Qt::Key_F7);
  EXPECT_TRUE(w.Mode<PredictMode>()->Active());
  EXPECT_TRUE(w.reporter.boxes.empty());
}

TEST(FocalLengthWithASign, TheFieldsHintSaysIt) {
  WindowDriver w;
  EXPECT_EQ(w.Edit(1)->toolTip(), QStringLiteral("Фокусное расстояние линзы. ") +
                                      QString::fromUtf8(kFocalLengthWithoutSign) +
                                      QLatin1Char('.'));
}

// While a task asks where the image is, the graphs show their curves and
// the task's lens, nothing of the scene; once answered, all of it.
TEST(GraphsDuringATask, NothingOfTheSceneUntilTheAnswer) {
  MainWindowEnv env;
  env.taskSeed = [] { return uint64_t{7}; };
  WindowDriver w(std::move(env));
  const GraphsWindow& g = Graphs(w);
  int shapes = 0;
  EXPECT_EQ(RedOfGraphs(g, &shapes).size(), 2u);  // the numbers of both plots
  EXPECT_GT(shapes, 0);

  w.Key(Qt::Key_F7);
  ASSERT_TRUE(w.Mode<PredictMode>()->Active());
  EXPECT_FALSE(g.Scene().shown);
  EXPECT_EQ(g.Scene().converging, !w.Controls().SpeedButton2Down);
  EXPECT_TRUE(RedOfGraphs(g, &shapes).empty());
  EXPECT_EQ(shapes, 0);
  // Moving on from a verdict to the next task hides it again.
  for (int task = 1; task <= 2; ++task) {
    SCOPED_TRACE(task);
    w.Key(Qt::Key_N);  // the answer: no image
    EXPECT_TRUE(g.Scene().shown);
    EXPECT_EQ(RedOfGraphs(g, &shapes).size(), 2u);
    EXPECT_GT(shapes, 0);
    const GraphScene revealed = g.Scene();
    EXPECT_EQ(revealed.values, GraphSceneOf(w.Scene(), SystemDecimalSeparator()).values);
    w.Key(Qt::Key_Return);
    EXPECT_FALSE(g.Scene().shown);
    EXPECT_TRUE(RedOfGraphs(g, &shapes).empty());
  }
  w.Key(Qt::Key_Escape);
  EXPECT_FALSE(w.Mode<PredictMode>()->Active());
  EXPECT_EQ(g.Scene().values, GraphSceneOf(w.Scene(), SystemDecimalSeparator()).values);
  EXPECT_TRUE(g.Scene().shown);
}

// While a task keeps its scene, a press or drag on the graphs and F2 … F5
// pressed in the graphs window change nothing; once the task is left, both
// act again.
TEST(GraphsDuringATask, ClicksAndLensKeysThereLeaveTheTasksScene) {
  MainWindowEnv env;
  env.taskSeed = [] { return uint64_t{7}; };
  WindowDriver w(std::move(env));
  GraphsWindow& g = const_cast<GraphsWindow&>(Graphs(w));
  const GraphLayout l = g.Layout();
  const QPoint onPlot(static_cast<int>(l.distance.x.ToPixel(7)),
                      static_cast<int>((l.distance.y.from + l.distance.y.to) / 2));
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "after the answer" : "before the answer");
    WindowDriver::Activate(w.window());
    if (!w.Mode<PredictMode>()->Active()) w.Key(Qt::Key_F7);
    ASSERT_TRUE(w.Mode<PredictMode>()->Active());
    if (answered) w.Key(Qt::Key_N);
    const SceneControls task = w.Controls();
    QTest::mouseClick(&g, Qt::LeftButton, {}, onPlot);
    QTest::mousePress(&g, Qt::LeftButton, {}, onPlot);
    QTest::mouseMove(&g, onPlot + QPoint(60, 0));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, onPlot + QPoint(60, 0));
    WindowDriver::Activate(g);
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
      QTest::keyClick(&g, key);
    EXPECT_TRUE(w.Controls() == task);
    EXPECT_TRUE(w.Mode<PredictMode>()->Active());
  }
  WindowDriver::Activate(w.window());
  w.Key(Qt::Key_Escape);
  ASSERT_FALSE(w.Mode<PredictMode>()->Active());
  const bool diverging = w.Controls().SpeedButton2Down, point = w.Controls().SpeedButton4Down;
  QTest::mouseClick(&g, Qt::LeftButton, {}, onPlot);
  EXPECT_EQ(w.Controls().TrackBar1, 350);
  WindowDriver::Activate(g);
  QTest::keyClick(&g, diverging ? Qt::Key_F2 : Qt::Key_F3);
  EXPECT_EQ(w.Controls().SpeedButton2Down, !diverging);
  QTest::keyClick(&g, point ? Qt::Key_F4 : Qt::Key_F5);
  EXPECT_EQ(w.Controls().SpeedButton4Down, !point);
}

// «Обозначения» ▸ a1, a2 or d, f: the formula and the graphs change their
// letters, the panel keeps its own; the choice is kept, and the next
// window opens with it.
TEST(Notation, ChosenInThePictureMenuAndRemembered) {
  std::vector<Notation> saved;
  Notation kept = Notation::A1A2;
  auto env = [&] {
    MainWindowEnv e;
    e.notationMemory.load = [&kept] { return kept; };
    e.notationMemory.save = [&](Notation n) {
      saved.push_back(n);
      kept = n;
    };
    return e;
  };
  {
    WindowDriver w(env());
    QAction* a1a2 = w.MenuAction(QStringLiteral("a1, a2 (как на панели)"));
    QAction* df = w.MenuAction(QStringLiteral("d, f (как в учебнике 11 класса)"));
    ASSERT_TRUE(a1a2 && df);
    EXPECT_TRUE(w.MenuTexts().contains(QStringLiteral("Обозначения")));
    EXPECT_TRUE(a1a2->isChecked());
    EXPECT_FALSE(df->isChecked());
    w.Choose(QStringLiteral("Формула линзы"));
    const GraphsWindow& g = Graphs(w);
    std::vector<std::string> texts = PictureTexts(w);
    EXPECT_TRUE(Has(texts, "|a2|"));
    EXPECT_EQ(g.Scene().notation, Notation::A1A2);

    ASSERT_TRUE(w.Choose(QStringLiteral("d, f")));
    EXPECT_EQ(saved, std::vector<Notation>{Notation::DF});
    EXPECT_TRUE(df->isChecked());
    EXPECT_FALSE(a1a2->isChecked());
    texts = PictureTexts(w);
    EXPECT_TRUE(Has(texts, "|f|"));
    EXPECT_TRUE(Has(texts, "f < 0 — изображение мнимое; F < 0 — линза рассеивающая"));
    EXPECT_FALSE(Has(texts, "|a2|"));
    const std::string point(1, SystemDecimalSeparator());
    EXPECT_TRUE(Has(texts, "a1 = 15" + point + "00"));  // the panel keeps its letters
    EXPECT_EQ(g.Scene().notation, Notation::DF);
    EXPECT_EQ(g.Scene().values,
              "F = 5" + point + "00; d = 15" + point + "00; f = 7" + point + "50");
  }
  {
    WindowDriver w(env());  // opens with d, f
    EXPECT_TRUE(w.MenuAction(QStringLiteral("d, f"))->isChecked());
    w.Choose(QStringLiteral("Формула линзы"));
    EXPECT_TRUE(Has(PictureTexts(w), "|f|"));
    ASSERT_TRUE(w.Choose(QStringLiteral("a1, a2")));
    EXPECT_EQ(saved, (std::vector<Notation>{Notation::DF, Notation::A1A2}));
    EXPECT_TRUE(Has(PictureTexts(w), "|a2|"));
  }
}

TEST(UserNotationMemory, KeepsTheChoiceBesideTheZoom) {
  QStandardPaths::setTestModeEnabled(true);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString file = folder + QStringLiteral("/Фокорама/Фокорама.conf");
  QFile::remove(file);
  const NotationMemory memory = UserNotationMemory();
  EXPECT_EQ(memory.load(), Notation::A1A2);  // nothing kept: a1, a2
  const QString key = QStringLiteral("picture/notation");
  memory.save(Notation::DF);
  EXPECT_EQ(memory.load(), Notation::DF);
  EXPECT_EQ(QSettings(file, QSettings::NativeFormat).value(key), QVariant(QStringLiteral("df")));
  memory.save(Notation::A1A2);
  EXPECT_EQ(memory.load(), Notation::A1A2);
  EXPECT_EQ(QSettings(file, QSettings::NativeFormat).value(key), QVariant(QStringLiteral("a1a2")));
  // Anything else is a1, a2.
  for (const char* other : {"DF", "d,f", ""}) {
    QSettings(file, QSettings::NativeFormat).setValue(key, QString::fromUtf8(other));
    EXPECT_EQ(memory.load(), Notation::A1A2) << other;
  }
  QFile::remove(file);
}

}  // namespace
}  // namespace foko
