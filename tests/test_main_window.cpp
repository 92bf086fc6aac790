#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/drawing_area.h"
#include "app/key_filter.h"
#include "app/main_window.h"
#include "app/message_reporter.h"
#include "lesson/hints.h"
#include "tests/support/picture_probe.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;
using testing::WindowOptions;

QApplication& App() {
  return *qApp;
}

// Records the boxes instead of running a modal loop; whileOpen runs as if
// the user were still looking at the box.
class RecordingBox : public ErrorBox {
 public:
  struct Shown {
    QString caption, text;
  };
  std::vector<Shown>* shown;
  std::function<void()>* whileOpen;
  RecordingBox(std::vector<Shown>* s, std::function<void()>* w) : shown(s), whileOpen(w) {}
  void Show(const QString& caption, const QString& text) override {
    shown->push_back({caption, text});
    if (*whileOpen) (*whileOpen)();
  }
};

// Stands in for the scene: records what each redraw read from the controls
// and answers with the outcome the test chooses. A drawing clears the area
// and draws a blue line across row 10 (row 20 for a drawing that faults).
struct FakeScene {
  std::vector<SceneControls> calls;
  RedrawOutcome outcome = RedrawOutcome::Drawn;
  RedrawHandler Handler() {
    return [this](const LessonPicture& picture, Canvas& canvas, const TScene& from) {
      calls.push_back(picture.controls);
      DrawnPicture drawn{{outcome, {}}, from, {}};
      if (outcome == RedrawOutcome::InputError) return drawn;
      canvas.Clear();
      canvas.pen = CanvasPen{0xFF0000, 1, PenStyle::psSolid};
      const Pixel row = outcome == RedrawOutcome::Fault ? 20 : 10;
      canvas.Line(0, row, canvas.Width(), row);
      if (outcome == RedrawOutcome::Fault) drawn.result.message = "Деление на ноль";
      return drawn;
    };
  }
};

// As the window opens: at its default size, its redraw timer running, not
// made active.
constexpr WindowOptions kAsOpened{.size = {}, .stopTimer = false, .activate = false};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(dir.isValid());
    reporter =
        std::make_unique<MessageReporter>(std::make_unique<RecordingBox>(&shown, &whileOpen));
  }

  // A window on the given handler (the real scene when none), shown at its
  // default size without a window manager's frame (the offscreen platform
  // makes up one); the redraws of creating and showing it are forgotten.
  std::unique_ptr<WindowDriver> Make(RedrawHandler handler = {}, std::string settingsPath = {},
                                     WindowOptions options = kAsOpened) {
    MainWindowEnv env;
    env.settingsPath = settingsPath.empty()
                           ? (dir.path() + QStringLiteral("/none.ini")).toStdString()
                           : settingsPath;
    env.reporter = reporter.get();
    if (handler) env.redraw = std::move(handler);
    env.frameMargins = [](const QWidget&) { return FrameMargins{}; };
    auto form = std::make_unique<WindowDriver>(std::move(env), options);
    fake.calls.clear();
    return form;
  }

  QTemporaryDir dir;
  std::vector<RecordingBox::Shown> shown;
  std::function<void()> whileOpen;
  std::unique_ptr<MessageReporter> reporter;
  FakeScene fake;
};

TEST_F(MainWindowTest, ControlsStartAsDesigned) {
  auto d = Make(fake.Handler());
  EXPECT_EQ(d->window().windowTitle(), QStringLiteral("Фокорама"));
  EXPECT_EQ(d->window().size(), QSize(953, 524));
  EXPECT_EQ(d->window().minimumSize(), QSize(920, 500));

  struct Button {
    QToolButton* b;
    const char* text;
    bool down;
  };
  for (const Button& b :
       {Button{d->Button(1), "Собирающая", true}, Button{d->Button(2), "Рассеивающая", false},
        Button{d->Button(3), "Отрезок", true}, Button{d->Button(4), "Точка", false}}) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(b.b->text(), QString::fromUtf8(b.text));
    EXPECT_EQ(b.b->isChecked(), b.down);
    EXPECT_TRUE(b.b->isCheckable());
    EXPECT_FALSE(b.b->autoRaise());
    EXPECT_EQ(b.b->focusPolicy(), Qt::NoFocus);
  }

  struct Slider {
    QSlider* s;
    Qt::Orientation orientation;
    int max, value;
  };
  for (const Slider& s :
       {Slider{d->Slider(1), Qt::Horizontal, 500, 150},
        Slider{d->Slider(2), Qt::Vertical, 200, 150}, Slider{d->Slider(3), Qt::Vertical, 200, 0}}) {
    SCOPED_TRACE(s.s->objectName().toStdString());
    EXPECT_EQ(s.s->orientation(), s.orientation);
    EXPECT_EQ(s.s->minimum(), 0);
    EXPECT_EQ(s.s->maximum(), s.max);
    EXPECT_EQ(s.s->value(), s.value);
    EXPECT_EQ(s.s->tickInterval(), 10);
    EXPECT_EQ(s.s->tickPosition(), QSlider::TicksBelow);  // right of a vertical one
    // Position 0 at the top end of a vertical slider.
    EXPECT_EQ(s.s->invertedAppearance(), s.orientation == Qt::Vertical);
  }

  struct Edit {
    QLineEdit* e;
    const char* text;
    const char* hint;
  };
  for (const Edit& e : {Edit{d->Edit(1), "5", "Фокусное расстояние линзы. F вводится без знака: вид линзы задают кнопки «Собирающая» и «Рассеивающая»."},
                        Edit{d->Edit(2), "10", "Коэффициент пропорциональности"},
                        Edit{d->Edit(3), "2", "Количество знаков после запятой"}}) {
    EXPECT_EQ(e.e->text(), QString::fromUtf8(e.text));
    EXPECT_EQ(e.e->toolTip(), QString::fromUtf8(e.hint));
  }

  const char* checkTexts[10] = {"Л. 1", "Л. 2",  "Л. 3", "Л. 4", "Л. 5",
                                "Т. O", "Л. AB", "Т. C", "Т. D", "Л. A1B1"};
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(d->Box(kChecks[i])->text(), QString::fromUtf8(checkTexts[i]));
    EXPECT_EQ(d->Box(kChecks[i])->isChecked(), i < 5) << "CheckBox" << i + 1;
  }

  const QString blanks(21, QLatin1Char(' '));
  EXPECT_EQ(
      d->Part<QLabel>(QStringLiteral("Label2"))->text(),
      QStringLiteral("F =") + blanks + QStringLiteral("k =") + blanks + QStringLiteral("знак ="));
  EXPECT_EQ(d->SettingsButton()->text(), QStringLiteral("Настройки программы..."));
  EXPECT_EQ(d->Timer()->interval(), 500);

  const char* distance[11] = {"0", "1F", "2F", "3F", "4F", "5F", "6F", "7F", "8F", "9F", "10F"};
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(d->Part<QLabel>(QStringLiteral("DistanceRuler%1").arg(i))->text(), distance[i]);
  const char* height[5] = {"0", "5", "10", "15", "20"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(d->Part<QLabel>(QStringLiteral("HeightRuler%1").arg(i))->text(), height[i]);
}

TEST_F(MainWindowTest, FocusGoesThroughSlidersEditsCheckBoxesAndButton) {
  auto d = Make(fake.Handler());
  std::vector<QWidget*> want = {d->Slider(1), d->Slider(2), d->Slider(3),
                                d->Edit(1),   d->Edit(2),   d->Edit(3)};
  for (const Check box : kChecks) want.push_back(d->Box(box));
  want.push_back(d->SettingsButton());

  std::vector<QWidget*> got;
  QWidget* w = d->Slider(1);
  do {
    if (w->focusPolicy() & Qt::TabFocus) got.push_back(w);
    w = w->nextInFocusChain();
  } while (w != d->Slider(1));
  EXPECT_EQ(got, want);
}

TEST_F(MainWindowTest, FirstShownCentredOnTheScreen) {
  auto d = Make(fake.Handler());
  const QPoint centre = d->window().screen()->availableGeometry().center();
  // Within the frame's margins, which the platform adds after the move.
  EXPECT_LE((d->window().frameGeometry().center() - centre).manhattanLength(), 4);
}

// Under a window manager the design and minimum sizes are outer sizes: once
// the frame is known, the client area makes room for it.
TEST_F(MainWindowTest, SizesAreOuterSizesOnceTheFrameIsKnown) {
  struct Row {
    const char* name;
    FrameMargins frame;
    QSize client, least;
  };
  const Row rows[] = {
      {"no window manager", {}, {953, 524}, {920, 500}},
      {"frame and caption", {4, 28, 4, 4}, {945, 492}, {912, 468}},
      {"a frame at the sides only", {1, 0, 2, 0}, {950, 524}, {917, 500}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bool framed = false;  // the window manager has framed the window
    MainWindowEnv env;
    env.settingsPath = (dir.path() + QStringLiteral("/none.ini")).toStdString();
    env.redraw = fake.Handler();
    env.frameMargins = [&](const QWidget&) { return framed ? row.frame : FrameMargins{}; };
    WindowDriver d(std::move(env), kAsOpened);
    TForm1& form = d.window();
    EXPECT_EQ(form.size(), QSize(953, 524));
    EXPECT_EQ(form.minimumSize(), QSize(920, 500));

    // The window manager frames the window without telling it by any event.
    framed = true;
    (void)QTest::qWaitFor([&] { return form.size() != QSize(953, 524); }, 1000);
    EXPECT_EQ(form.size(), row.client);
    EXPECT_EQ(form.minimumSize(), row.least);
    EXPECT_EQ(d.area().size(), QSize(row.client.width() - 80, row.client.height() - 80));
  }
}

TEST_F(MainWindowTest, ASizeTheUserChoseStaysWhenTheFrameArrives) {
  bool framed = false;
  MainWindowEnv env;
  env.settingsPath = (dir.path() + QStringLiteral("/none.ini")).toStdString();
  env.redraw = fake.Handler();
  env.frameMargins = [&](const QWidget&) {
    return framed ? FrameMargins{4, 28, 4, 4} : FrameMargins{};
  };
  // Shown, then resized by the user to 1000 × 600.
  WindowDriver d(std::move(env), {.size = {1000, 600}, .stopTimer = false, .activate = false});
  TForm1& form = d.window();
  framed = true;
  QMoveEvent moved(form.pos(), form.pos());
  QApplication::sendEvent(&form, &moved);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), QSize(1000, 600));
  EXPECT_EQ(form.minimumSize(), QSize(912, 468));
}

// Each of the 21 inputs redraws once, and the redraw reads what the user set.
TEST_F(MainWindowTest, EveryInputRedrawsWithWhatTheControlsHold) {
  struct Row {
    const char* name;
    std::function<void(WindowDriver&)> act;
    std::function<bool(const SceneControls&)> read;
  };
  auto click = [](int button) { return [button](WindowDriver& d) { d.Click(button); }; };
  std::vector<Row> rows = {
      {"click on the drawing area", [](WindowDriver& d) { d.ClickPicture(QPoint(300, 100)); },
       [](const SceneControls& c) { return c.TrackBar1 == 150 && c.SpeedButton3Down; }},
      {"converging, already down", click(1),
       [](const SceneControls& c) { return !c.SpeedButton2Down; }},
      {"diverging", click(2), [](const SceneControls& c) { return c.SpeedButton2Down; }},
      {"segment, already down", click(3),
       [](const SceneControls& c) { return c.SpeedButton3Down && !c.SpeedButton4Down; }},
      {"point", click(4),
       [](const SceneControls& c) { return c.SpeedButton4Down && !c.SpeedButton3Down; }},
      {"distance one step right",
       [](WindowDriver& d) { QTest::keyClick(d.Slider(1), Qt::Key_Right); },
       [](const SceneControls& c) { return c.TrackBar1 == 151; }},
      {"h1 one step up, towards 0",
       [](WindowDriver& d) { QTest::keyClick(d.Slider(2), Qt::Key_Up); },
       [](const SceneControls& c) { return c.TrackBar2 == 149; }},
      {"h3 one step down", [](WindowDriver& d) { QTest::keyClick(d.Slider(3), Qt::Key_Down); },
       [](const SceneControls& c) { return c.TrackBar3 == 1; }},
  };
  // One keystroke over the selected text of Edit1, Edit2, Edit3.
  const char* editRows[3] = {"Edit1 typed 7", "Edit2 typed 7", "Edit3 typed 7"};
  for (int i = 0; i < 3; ++i) {
    rows.push_back({editRows[i],
                    [i](WindowDriver& d) {
                      QLineEdit* e = d.Edit(i + 1);
                      e->selectAll();
                      QTest::keyClick(e, Qt::Key_7);
                    },
                    [i](const SceneControls& c) {
                      return (i == 0 ? c.Edit1 : i == 1 ? c.Edit2 : c.Edit3) == "7";
                    }});
  }
  const char* checkRows[10] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                               "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10"};
  for (size_t i = 0; i < 10; ++i) {
    rows.push_back({checkRows[i],
                    [i](WindowDriver& d) { QTest::mouseClick(d.Box(kChecks[i]), Qt::LeftButton); },
                    [i](const SceneControls& c) { return c.checks[kChecks[i]] == (i >= 5); }});
  }
  ASSERT_EQ(rows.size(), 21u);

  for (size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(std::string(rows[r].name) + " (input " + std::to_string(r + 1) + ")");
    auto d = Make(fake.Handler());
    rows[r].act(*d);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_TRUE(rows[r].read(fake.calls[0]));
  }
}

TEST_F(MainWindowTest, SpeedButtonGroupsAreExclusive) {
  auto d = Make(fake.Handler());
  d->Click(2);
  EXPECT_FALSE(d->Button(1)->isChecked());
  d->Click(2);  // already down: stays down
  EXPECT_TRUE(d->Button(2)->isChecked());
  EXPECT_TRUE(d->Button(3)->isChecked());  // the other group is untouched
  EXPECT_EQ(fake.calls.size(), 2u);
}

TEST_F(MainWindowTest, ThreeTimerRedrawsAfterStartAndAfterEachResize) {
  auto d = Make(fake.Handler());
  TForm1& form = d->window();
  const TScene& s = form.Scene();
  EXPECT_EQ(s.RedrawCountdown, 3);
  EXPECT_TRUE(d->Timer()->isActive());
  for (int i = 0; i < 3; ++i) form.Timer1Timer();
  EXPECT_EQ(fake.calls.size(), 3u);
  EXPECT_EQ(s.RedrawCountdown, 0);
  EXPECT_FALSE(d->Timer()->isActive());

  fake.calls.clear();
  form.resize(1000, 500);
  QApplication::processEvents();
  EXPECT_EQ(fake.calls.size(), 1u);  // at once, then three ticks
  EXPECT_EQ(s.RedrawCountdown, 3);
  EXPECT_TRUE(d->Timer()->isActive());
  form.Timer1Timer();
  EXPECT_EQ(s.RedrawCountdown, 2);

  // A resize while the ticks run renews the count; the timer keeps going.
  form.resize(1010, 510);
  QApplication::processEvents();
  EXPECT_EQ(s.RedrawCountdown, 3);
  EXPECT_TRUE(d->Timer()->isActive());
  for (int i = 0; i < 3; ++i) form.Timer1Timer();
  EXPECT_FALSE(d->Timer()->isActive());
  EXPECT_EQ(fake.calls.size(), 1u + 1u + 1u + 3u);
}

TEST_F(MainWindowTest, ResizeLaysOutControlsAndRulers) {
  auto d = Make(fake.Handler());
  d->window().resize(1000, 500);
  QApplication::processEvents();
  EXPECT_EQ(d->area().geometry(), QRect(80, 0, 920, 420));
  EXPECT_EQ(d->Slider(1)->geometry(), QRect(208, 425, 792, 30));
  EXPECT_EQ(d->Slider(2)->geometry(), QRect(0, 0, 30, 432));
  EXPECT_EQ(d->SettingsButton()->geometry(), QRect(1000 - 169, 471, 161, 25));
  EXPECT_EQ(d->Part<QLabel>(QStringLiteral("DistanceRuler0"))->pos(), QPoint(216, 455));
  EXPECT_EQ(d->Part<QLabel>(QStringLiteral("DistanceRuler10"))->pos(), QPoint(979, 455));
  EXPECT_EQ(d->Part<QLabel>(QStringLiteral("HeightRuler1"))->pos(), QPoint(62, 106));
  EXPECT_EQ(d->Part<QLabel>(QStringLiteral("HeightRuler3"))->pos(), QPoint(62, 312));
  // The picture follows the area's size.
  EXPECT_EQ(d->area().canvas().image().size(), QSize(920, 420));
}

// A redraw that cannot be drawn opens no box: its red line goes over the last
// complete picture, and the half-drawn one is dropped.
TEST_F(MainWindowTest, FaultIsARedLineOverTheLastPictureFromEverySide) {
  auto d = Make(fake.Handler());
  TForm1* f = &d->window();
  DrawingArea& area = d->area();
  const QImage drawn = area.canvas().image().copy();
  ASSERT_EQ(QColor(drawn.pixel(50, 10)), QColor(Qt::blue));
  const QColor white(Qt::white);

  fake.outcome = RedrawOutcome::Fault;
  struct Row {
    const char* name;
    std::function<void()> act;
  };
  QLineEdit* edit3 = d->Edit(3);
  const Row rows[] = {
      {"timer tick", [f] { f->Timer1Timer(); }},
      {"a keystroke", [edit3] { QTest::keyClick(edit3, Qt::Key_4); }},
      {"the settings dialog's redraw", [f] { f->SpeedButton1Click(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t calls = fake.calls.size();
    row.act();
    EXPECT_EQ(fake.calls.size(), calls + 1);
    const QImage& image = area.canvas().image();
    EXPECT_GT(RedLinePixels(image), 50);
    const int above = image.height() - 30;  // above the red line
    EXPECT_EQ(image.copy(0, 0, image.width(), above), drawn.copy(0, 0, drawn.width(), above));
    EXPECT_EQ(QColor(image.pixel(50, 20)), white);  // nothing of the half drawing
  }
  EXPECT_TRUE(shown.empty());
  // The tick counted, and the timer goes on to its last tick.
  EXPECT_EQ(f->Scene().RedrawCountdown, 2);
  EXPECT_TRUE(d->Timer()->isActive());
  f->Timer1Timer();
  f->Timer1Timer();
  EXPECT_FALSE(d->Timer()->isActive());
  EXPECT_TRUE(shown.empty());

  // The next valid input draws normally.
  fake.outcome = RedrawOutcome::Drawn;
  d->Click(2);
  EXPECT_EQ(area.canvas().image(), drawn);
}

// Boxes remain for what the user asked for explicitly (exports) and for the
// settings file; they never pile up, whatever redraws while one is open.
TEST_F(MainWindowTest, AnExportFailureIsTheOnlyBoxWhileFaultsRedraw) {
  auto d = Make(fake.Handler());
  fake.outcome = RedrawOutcome::Fault;
  TForm1* f = &d->window();
  QAction* copy = d->MenuAction(QStringLiteral("Копировать рисунок"));
  ASSERT_NE(copy, nullptr);
  whileOpen = [f, copy] {
    f->Timer1Timer();
    f->SpeedButton1Click();
    f->resize(1000, 500);
    copy->trigger();  // the same failure again
  };
  copy->trigger();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, QStringLiteral("Фокорама"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Рисунок не построен. Деление на ноль."));

  // Once it is closed, a new failure gets its own box.
  whileOpen = nullptr;
  copy->trigger();
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(MainWindowTest, InputErrorsShowNoBox) {
  auto d = Make(fake.Handler());
  fake.outcome = RedrawOutcome::InputError;
  d->Edit(1)->clear();
  d->window().Timer1Timer();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(d->Scene().RedrawCountdown, 2);
}

TEST_F(MainWindowTest, SettingsButtonOpensTheDialogModally) {
  auto d = Make(fake.Handler());
  auto* dialog = new QDialog(&d->window());
  d->window().SetSettingsDialog(dialog);
  bool wasModal = false;
  QTimer::singleShot(0, dialog, [dialog, &wasModal] {
    wasModal = dialog->isVisible() && dialog->isModal();
    dialog->reject();
  });
  QTest::mouseClick(d->SettingsButton(), Qt::LeftButton);
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MainWindowTest, StartsWithDefaultStylesWithoutASettingsFile) {
  auto d = Make(fake.Handler());
  EXPECT_EQ(d->window().Styles(), DefaultStyles);
  EXPECT_EQ(d->window().SettingsList().Count(), 0);
  EXPECT_TRUE(shown.empty());
}

// With the start-up the program runs, a hint stays up as long as the
// pointer rests on its edit.
TEST_F(MainWindowTest, HintsShowOnTheEdits) {
  auto d = Make(fake.Handler());
  const std::unique_ptr<QObject> startUp = LibraryStartUp(App());
  QLineEdit* edit2 = d->Edit(2);
  const QPoint at = edit2->rect().center();
  QHelpEvent help(QEvent::ToolTip, at, edit2->mapToGlobal(at));
  QApplication::sendEvent(edit2, &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Коэффициент пропорциональности"));
  EXPECT_EQ(edit2->toolTipDuration(), HintHidePause);
  QToolTip::hideText();
}

// The tests below run the program's own scene: the redraw handler, the lens
// and the constructions draw on the window's picture.

TEST_F(MainWindowTest, BadFocalLengthIsARedLineOverThePreviousPicture) {
  auto d = Make();
  d->window().resize(1000, 500);
  QApplication::processEvents();
  const QImage before = d->area().canvas().image().copy();
  ASSERT_EQ(before.size(), QSize(920, 420));
  ASSERT_EQ(QColor(before.pixel(460, 150)), QColor(128, 0, 0));  // the lens is drawn
  ASSERT_EQ(RedLinePixels(before), 0);

  d->Edit(1)->clear();
  const QImage failed = d->area().canvas().image().copy();
  EXPECT_GT(RedLinePixels(failed), 50);
  // Above the red line the previous picture stays as it was.
  EXPECT_EQ(failed.copy(0, 0, 920, 390), before.copy(0, 0, 920, 390));
  EXPECT_TRUE(shown.empty());

  QTest::keyClick(d->Edit(1), Qt::Key_5);
  EXPECT_EQ(d->area().canvas().image(), before);
}

// Typing "0.5" passes through a scale of 0: every key reaches the edit, and
// the picture of k = 0 is the previous one with the red line.
TEST_F(MainWindowTest, TypingThroughAZeroScaleLosesNoKey) {
  auto d = Make();
  QLineEdit* edit2 = d->Edit(2);
  const QImage before = d->area().canvas().image().copy();
  edit2->selectAll();
  QTest::keyClick(edit2, Qt::Key_0);
  const QImage zero = d->area().canvas().image().copy();
  EXPECT_GT(RedLinePixels(zero), 50);
  EXPECT_EQ(zero.copy(0, 0, zero.width(), zero.height() - 30),
            before.copy(0, 0, before.width(), before.height() - 30));
  QTest::keyClicks(edit2, QStringLiteral(".5"));
  EXPECT_EQ(edit2->text(), QStringLiteral("0.5"));
  EXPECT_EQ(d->Scene().K, 0.5);
  EXPECT_TRUE(shown.empty());
  const QImage& image = d->area().canvas().image();
  EXPECT_EQ(RedLinePixels(image), 0);
  EXPECT_EQ(QColor(image.pixel(d->Scene().X0, d->Scene().Y0 - 40)), QColor(128, 0, 0));
}

// The plain wheel over the picture writes k into its edit in steps of 1.25,
// rounded to two digits; Ctrl+wheel is not the scale's.
TEST_F(MainWindowTest, WheelOverThePictureStepsTheScale) {
  auto d = Make();
  WindowDriver* w = d.get();
  auto wheel = [w](int delta, Qt::KeyboardModifiers modifiers = {}) {
    w->Wheel(delta, modifiers, QPointF(100, 100));
  };
  struct Row {
    const char* name;
    std::function<void()> act;
    const char* edit;
    double k;
  };
  const Row rows[] = {
      {"one notch away", [&] { wheel(120); }, "13", 13},
      {"one notch back", [&] { wheel(-120); }, "10", 10},
      {"two notches in one event", [&] { wheel(-240); }, "6.4", 6.4},
      {"half a notch does nothing yet", [&] { wheel(60); }, "6.4", 6.4},
      {"the other half makes the step", [&] { wheel(60); }, "8", 8},
      {"Ctrl+wheel leaves k", [&] { wheel(120, Qt::ControlModifier); }, "8", 8},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.act();
    EXPECT_EQ(d->Edit(2)->text(), QString::fromLatin1(r.edit));
    EXPECT_EQ(d->Scene().K, r.k);  // the picture was drawn at it
  }
  // A k the edit cannot read stays as typed; its red line says why.
  d->Edit(2)->setText(QStringLiteral("abc"));
  wheel(120);
  EXPECT_EQ(d->Edit(2)->text(), QStringLiteral("abc"));
  EXPECT_TRUE(shown.empty());
}

// Ctrl+F finds the scale at which object and image fit, also from a k that
// cannot be drawn, and writes it into the edit.
TEST_F(MainWindowTest, CtrlFFitsTheScale) {
  // An area of 920 × 420, the window active.
  auto d = Make({}, {}, {.size = {1000, 500}, .stopTimer = false, .activate = true});
  d->Slider(1)->setValue(60);  // 1.2 F: the image at 6 F, five times the object
  for (const char* start : {"10", "0"}) {
    SCOPED_TRACE(start);
    d->Edit(2)->setText(QString::fromLatin1(start));
    d->Key(Qt::Key_F, Qt::ControlModifier);
    // The image, 75 high, takes 90 % of the 209 pixels below the axis.
    EXPECT_EQ(d->Edit(2)->text(), QStringLiteral("2.5"));
    EXPECT_EQ(d->Scene().K, 2.5);
    EXPECT_EQ(RedLinePixels(d->area().canvas().image()), 0);
  }
  EXPECT_TRUE(shown.empty());
}

// Every control but the drawing area has a hint; those of the check boxes
// and sliders follow the object kind and the lens, which F2 … F5 choose.
TEST_F(MainWindowTest, HintsFollowTheModeAndKeysPressTheButtons) {
  auto d = Make(fake.Handler(), {}, {.size = {}, .stopTimer = false, .activate = true});
  for (QWidget* w : d->window().findChildren<QWidget*>()) {
    if (qobject_cast<QToolButton*>(w) || qobject_cast<QSlider*>(w) || qobject_cast<QCheckBox*>(w) ||
        qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w)) {
      EXPECT_FALSE(w->toolTip().isEmpty()) << w->objectName().toStdString();
    }
  }
  struct Row {
    Qt::Key key;
    int button;
    bool point, diverging;
  };
  const Row rows[] = {
      {Qt::Key_F3, 2, false, true},
      {Qt::Key_F5, 4, true, true},
      {Qt::Key_F2, 1, true, false},
      {Qt::Key_F4, 3, false, false},
  };
  for (const Row& r : rows) {
    QToolButton* button = d->Button(r.button);
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(button->toolTip().contains(QKeySequence(r.key).toString()));
    d->Key(r.key);
    QTRY_VERIFY(button->isChecked());
    const ControlHints want = HintsFor(r.point, r.diverging);
    EXPECT_EQ(d->Box(Check::Ray2)->toolTip().toStdString(), want.CheckBox[Check::Ray2]);
    EXPECT_EQ(d->Box(Check::Ray3)->toolTip().toStdString(), want.CheckBox[Check::Ray3]);
    EXPECT_EQ(d->Slider(2)->toolTip().toStdString(), want.TrackBar[1]);
    // and the picture was drawn in the mode chosen
    ASSERT_FALSE(fake.calls.empty());
    EXPECT_EQ(fake.calls.back().SpeedButton4Down, r.point);
    EXPECT_EQ(fake.calls.back().SpeedButton2Down, r.diverging);
  }
}

TEST_F(MainWindowTest, StylesComeFromTheSettingsFile) {
  const QString path = dir.path() + QStringLiteral("/styles.ini");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // "Лучи_цвет=255" in the settings file's code page.
  file.write("\xCB\xF3\xF7\xE8_\xF6\xE2\xE5\xF2=255\r\n");
  file.close();
  auto d = Make(fake.Handler(), path.toStdString());
  EXPECT_EQ(d->window().SettingsPath(), path.toStdString());
  EXPECT_EQ(d->window().SettingsList().Count(), 1);
  StyleSet want = DefaultStyles;
  want[RayStyle].Color = 255;
  EXPECT_EQ(d->window().Styles(), want);
}

TEST(DrawingArea, KeepsItsPictureAndStartsWhiteWhenResized) {
  App();
  DrawingArea area;
  area.resize(120, 80);
  AreaCanvas& c = area.canvas();
  EXPECT_EQ(c.image().size(), QSize(120, 80));
  c.pen = CanvasPen{0x0000FF, 1, PenStyle::psSolid};  // red
  c.Line(10, 40, 100, 40);
  area.Present();
  // Covering and uncovering repaints from the kept image.
  const QImage painted = area.grab().toImage();
  EXPECT_EQ(QColor(painted.pixel(50, 40)), QColor(Qt::red));
  EXPECT_EQ(QColor(painted.pixel(50, 20)), QColor(Qt::white));

  area.resize(200, 90);
  EXPECT_EQ(area.canvas().image().size(), QSize(200, 90));
  EXPECT_EQ(QColor(area.canvas().image().pixel(50, 40)), QColor(Qt::white));
}

TEST(DrawingArea, LeftClickOnly) {
  App();
  DrawingArea area;
  area.resize(100, 100);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  int clicks = 0;
  QObject::connect(&area, &DrawingArea::clicked, [&clicks] { ++clicks; });
  QTest::mouseClick(&area, Qt::RightButton);
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(&area, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST(MessageReporter, OneBoxAtATime) {
  std::vector<RecordingBox::Shown> shown;
  std::function<void()> whileOpen;
  MessageReporter reporter(std::make_unique<RecordingBox>(&shown, &whileOpen));
  whileOpen = [&reporter] {
    EXPECT_TRUE(reporter.BoxOpen());
    reporter.Error("Фокорама", "second");
  };
  reporter.Error("Фокорама", "first");
  EXPECT_FALSE(reporter.BoxOpen());
  whileOpen = nullptr;
  reporter.Error("Фокорама", "third");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, QStringLiteral("first"));
  EXPECT_EQ(shown[1].text, QStringLiteral("third"));
}

}  // namespace
}  // namespace foko
