// «Вписывать автоматически» (app/modes/auto_fit_mode): off by default and
// then nothing changes; on, each kind of change of what the picture holds
// fits the scale as «Вписать» does, once, while a scale typed by hand is
// kept until such a change; a task frames its own scene; the choice is
// remembered.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <vector>

#include "app/modes/predict_mode.h"
#include "app/zoom_memory.h"
#include "lesson/scene_file.h"
#include "render/qt_program.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

// A window whose «Вписывать автоматически» starts as `kept` says, in a
// memory the test reads back; tasks from a fixed seed.
struct Memory {
  bool kept = false;
  std::vector<bool> saved;
  MainWindowEnv Env() {
    MainWindowEnv env;
    env.autoFitMemory.load = [this] { return kept; };
    env.autoFitMemory.save = [this](bool on) {
      saved.push_back(on);
      kept = on;
    };
    env.taskSeed = [] { return uint64_t{3}; };
    return env;
  }
};

QString Scale(const WindowDriver& d) {
  return d.Edit(2)->text();
}

// Whether the scale is the one «Вписать» (Ctrl+F) writes now; it writes it
// again, which changes nothing then.
bool Fitted(const WindowDriver& d) {
  const QString k = Scale(d);
  d.Key(Qt::Key_F, Qt::ControlModifier);
  WindowDriver::Settle();
  return Scale(d) == k;
}

// The changes of what the picture holds, each as a user makes it, and the
// k they leave when nothing fits it (a scene file brings its own).
struct Change {
  const char* name;
  std::function<void(WindowDriver&, const QString& folder)> make;
  const char* unfitted = "3";
};

const Change kChanges[] = {
    {"the distance slider", [](WindowDriver& d, const QString&) { d.SetSlider(1, 60); }},
    {"a classic position, Ctrl+2",
     [](WindowDriver& d, const QString&) { d.Key(Qt::Key_2, Qt::ControlModifier); }},
    {"the object dragged sideways",
     [](WindowDriver& d, const QString&) {
       const TScene& s = d.Scene();
       const QPoint at(static_cast<int>(s.X0 - s.A1 * s.K),
                       static_cast<int>(s.Y0 - s.H1 * s.K / 2));
       d.Drag(at, {at + QPoint(-10, 0), at + QPoint(-20, 0)});
       EXPECT_NE(d.Slider(1)->value(), kStartDistance);
     }},
    {"a height slider", [](WindowDriver& d, const QString&) { d.SetSlider(3, 120); }},
    {"the zoom, Ctrl++",
     [](WindowDriver& d, const QString&) { d.Key(Qt::Key_Plus, Qt::ControlModifier); }},
    {"the window's size", [](WindowDriver& d, const QString&) { d.window().resize(1200, 640); }},
    {"the diverging lens, F3",
     [](WindowDriver& d, const QString&) {
       d.Key(Qt::Key_F3);  // the button is pressed down for a moment first
       EXPECT_TRUE(QTest::qWaitFor([&] { return d.Button(2)->isChecked(); }));
     }},
    {"the point object, F5",
     [](WindowDriver& d, const QString&) {
       d.Key(Qt::Key_F5);
       EXPECT_TRUE(QTest::qWaitFor([&] { return d.Button(4)->isChecked(); }));
     }},
    {"F typed", [](WindowDriver& d, const QString&) { d.Type(1, QStringLiteral("8")); }},
    {"a scene file opened, with its own k",
     [](WindowDriver& d, const QString& folder) {
       SavedScene scene{d.Controls(), 100};
       scene.controls.TrackBar1 = 260;
       scene.controls.Edit2 = "7";
       const QString path = folder + QStringLiteral("/урок.fokorama");
       ASSERT_TRUE(SaveSceneFile(scene, SystemDecimalSeparator(), path.toStdString()).ok);
       ASSERT_TRUE(d.window().OpenSceneFile(path));
       EXPECT_EQ(d.Slider(1)->value(), 260);
     },
     "7"},
};

TEST(AutoFit, OffByDefaultAndThenNothingChanges) {
  WindowDriver d;
  QAction* entry = d.MenuAction(QStringLiteral("Вписывать автоматически"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isCheckable());
  EXPECT_FALSE(entry->isChecked());
  EXPECT_TRUE(entry->shortcuts().isEmpty());
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    d.SetText(2, QStringLiteral("3"));
    c.make(d, d.Folder());
    WindowDriver::Settle();
    EXPECT_EQ(Scale(d), QString::fromUtf8(c.unfitted));
  }
}

// Each kind of change fits the scale once: the change draws, the fit
// draws, and nothing more; a k typed before it was kept until then.
TEST(AutoFit, EachChangeOfWhatThePictureHoldsFitsOnce) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    Memory memory;
    memory.kept = true;
    WindowDriver d(memory.Env());
    WindowDriver::Settle();
    d.SetText(2, QStringLiteral("3"));
    WindowDriver::Settle();
    ASSERT_EQ(Scale(d), QStringLiteral("3"));
    d.ResetRedraws();
    c.make(d, d.Folder());
    const int changeRedraws = d.Redraws();
    WindowDriver::Settle();
    EXPECT_NE(Scale(d), QStringLiteral("3"));
    EXPECT_EQ(d.Redraws(), changeRedraws + 1);
    WindowDriver::Settle();
    EXPECT_EQ(d.Redraws(), changeRedraws + 1);  // no fit after the fit
    EXPECT_TRUE(Fitted(d)) << Scale(d).toStdString();
  }
}

// A k typed by hand, or turned with the wheel, stays through changes of
// another kind (a box, the decimals, «Формула линзы»), up to the next
// change of what the picture holds.
TEST(AutoFit, AScaleTypedByHandIsKeptUntilTheNextChange) {
  Memory memory;
  memory.kept = true;
  WindowDriver d(memory.Env());
  WindowDriver::Settle();
  ASSERT_TRUE(Fitted(d));
  d.Type(2, QStringLiteral("25"));
  WindowDriver::Settle();
  EXPECT_EQ(Scale(d), QStringLiteral("25"));
  d.Tick(Check::Ray5, false);
  d.Type(3, QStringLiteral("3"));
  d.Key(Qt::Key_F8);
  WindowDriver::Settle();
  EXPECT_EQ(Scale(d), QStringLiteral("25"));
  d.Wheel(120);
  WindowDriver::Settle();
  const QString turned = Scale(d);
  EXPECT_NE(turned, QStringLiteral("25"));
  d.window().SpeedButton1Click();
  WindowDriver::Settle();
  EXPECT_EQ(Scale(d), turned);
  d.SetSlider(1, 90);
  WindowDriver::Settle();
  EXPECT_TRUE(Fitted(d));
  EXPECT_NE(Scale(d), turned);
}

// A task (F7) frames its own scene, each task with the scale the chooser
// gives it for the picture: nothing is fitted while it is on, even when
// the window changes size. Its scene does not count as the user's: leaving
// gives the user's scene back as it was, fitted again only for what
// changed meanwhile (here the window's size).
TEST(AutoFit, LeavesATaskAlone) {
  Memory memory;
  memory.kept = true;
  WindowDriver d(memory.Env());
  WindowDriver::Settle();
  d.Type(2, QStringLiteral("3"));  // kept: typed by hand
  WindowDriver::Settle();
  const SceneControls before = d.Controls();

  d.Key(Qt::Key_F7);
  WindowDriver::Settle();
  ASSERT_TRUE(d.Mode<PredictMode>()->Active());
  const QString task = Scale(d);
  d.ResetRedraws();
  d.window().resize(1100, 600);
  WindowDriver::Settle();
  EXPECT_EQ(Scale(d), task);
  d.Key(Qt::Key_N);
  d.Key(Qt::Key_Return);
  WindowDriver::Settle();
  const QString next = Scale(d);  // the next task's own, for the new size
  d.window().resize(1000, 520);
  WindowDriver::Settle();
  EXPECT_EQ(Scale(d), next);
  d.Key(Qt::Key_Escape);
  WindowDriver::Settle();
  EXPECT_FALSE(d.Mode<PredictMode>()->Active());
  EXPECT_TRUE(Fitted(d));

  // Without a change meanwhile, the typed k comes back and stays.
  d.Type(2, QStringLiteral("3"));
  WindowDriver::Settle();
  d.Key(Qt::Key_F7);
  d.Key(Qt::Key_Escape);
  WindowDriver::Settle();
  EXPECT_EQ(Scale(d), QStringLiteral("3"));
  EXPECT_EQ(d.Controls().TrackBar1, before.TrackBar1);
}

// The entry is remembered: it opens as left, and checking it fits at once.
TEST(AutoFit, TheMenuEntryIsRemembered) {
  Memory memory;
  {
    WindowDriver d(memory.Env());
    QAction* entry = d.MenuAction(QStringLiteral("Вписывать автоматически"));
    EXPECT_FALSE(entry->isChecked());
    d.SetText(2, QStringLiteral("3"));
    ASSERT_TRUE(d.Choose(QStringLiteral("Вписывать автоматически")));
    WindowDriver::Settle();
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(memory.saved, std::vector<bool>{true});
    EXPECT_NE(Scale(d), QStringLiteral("3"));
    EXPECT_TRUE(Fitted(d));
  }
  {
    WindowDriver d(memory.Env());
    QAction* entry = d.MenuAction(QStringLiteral("Вписывать автоматически"));
    EXPECT_TRUE(entry->isChecked());
    entry->trigger();
    EXPECT_EQ(memory.saved, (std::vector<bool>{true, false}));
  }
}

TEST(UserAutoFitMemory, KeepsTheChoiceBesideTheZoom) {
  QStandardPaths::setTestModeEnabled(true);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString file = folder + QStringLiteral("/Фокорама/Фокорама.conf");
  QFile::remove(file);
  const AutoFitMemory memory = UserAutoFitMemory();
  EXPECT_FALSE(memory.load());  // nothing kept: off
  memory.save(true);
  EXPECT_TRUE(memory.load());
  EXPECT_EQ(QSettings(file, QSettings::NativeFormat).value(QStringLiteral("picture/autofit")),
            QVariant(QStringLiteral("true")));
  memory.save(false);
  EXPECT_FALSE(memory.load());
  QSettings(file, QSettings::NativeFormat).setValue(QStringLiteral("picture/autofit"), "да");
  EXPECT_FALSE(memory.load());  // anything else is off
  QFile::remove(file);
}

}  // namespace
}  // namespace foko
