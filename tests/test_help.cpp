// Found without the manual: the help (F1, «Справка») and the picture's
// hint. The help says what each control does in the mode chosen (from the
// controls' own hints), lists the picture's menu with its keys (a new
// entry shows by itself), puts the keys of the steps or of a task first
// while they are on, follows the zoom, and closes with F1 or Esc.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <string>

#include "app/dialogs/help_window.h"
#include "app/key_filter.h"
#include "app/modes/help_mode.h"
#include "lesson/hints.h"
#include "tests/support/window_driver.h"

namespace foko {
namespace {

using testing::WindowDriver;

struct HelpTest : ::testing::Test {
  HelpWindow* Help() const { return d.Mode<HelpMode>()->Window(); }
  // F1 from the main window; the help is then in front, with the keys.
  HelpWindow& Open() {
    WindowDriver::Activate(d.window());
    d.Key(Qt::Key_F1);
    EXPECT_NE(Help(), nullptr);
    EXPECT_TRUE(Help() && Help()->isVisible());
    return *Help();
  }
  std::string Text() const { return Help()->Text().toStdString(); }
  bool Says(const std::string& text) const { return Text().find(text) != std::string::npos; }
  // The titles of the help's sections, in order.
  std::vector<QString> Titles() const {
    std::vector<QString> titles;
    for (const HelpSection& s : Help()->Content()) titles.push_back(s.title);
    return titles;
  }
  // The keys of that row, or "(none)" when there is no such row.
  QString KeysOf(const QString& title, const QString& what) const {
    const HelpRow* r = Row(title, what);
    return r ? r->keys : QStringLiteral("(none)");
  }
  // The row of a section whose "what" starts with `what`; none when absent.
  const HelpRow* Row(const QString& title, const QString& what) const {
    for (const HelpSection& s : Help()->Content())
      if (s.title.startsWith(title))
        for (const HelpRow& r : s.rows)
          if (r.what.startsWith(what)) return &r;
    return nullptr;
  }

  static MainWindowEnv Env() {
    MainWindowEnv env;
    env.taskSeed = [] { return uint64_t{5}; };
    return env;
  }
  WindowDriver d{Env()};
};

TEST_F(HelpTest, F1OpensItAndF1OrEscClosesIt) {
  QAction* entry = d.MenuAction(QStringLiteral("Справка"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(Help(), nullptr);  // nothing made until asked for

  HelpWindow& help = Open();
  EXPECT_TRUE(help.isWindow());
  EXPECT_FALSE(help.isModal());
  EXPECT_TRUE(entry->isChecked());
  EXPECT_EQ(help.windowTitle(), QStringLiteral("Справка — Фокорама"));
  // It takes the keys: Esc closes it (and does not reach the main window).
  WindowDriver::Activate(help);
  QTest::keyClick(&help, Qt::Key_Escape);
  EXPECT_FALSE(help.isVisible());
  EXPECT_FALSE(entry->isChecked());

  // One window, opened again; F1 in it closes it too.
  EXPECT_EQ(&Open(), &help);
  WindowDriver::Activate(help);
  QTest::keyClick(&help, Qt::Key_F1);
  EXPECT_FALSE(help.isVisible());
  EXPECT_FALSE(entry->isChecked());
  // And from the menu.
  ASSERT_TRUE(d.Choose(QStringLiteral("Справка")));
  EXPECT_TRUE(help.isVisible());
}

// The controls' section is their hints for the lens and object chosen, and
// changes with them while the help is open.
TEST_F(HelpTest, TheControlsAreDescribedByTheirHintsForTheModeChosen) {
  Open();
  struct Choice {
    const char* name;
    Qt::Key lens, object;
    bool diverging, point;
  };
  for (const Choice& row : {Choice{"converging, segment", Qt::Key_F2, Qt::Key_F4, false, false},
                            Choice{"diverging, point", Qt::Key_F3, Qt::Key_F5, true, true},
                            Choice{"converging, point", Qt::Key_F2, Qt::Key_F5, false, true}}) {
    SCOPED_TRACE(row.name);
    WindowDriver::Activate(d.window());
    // Each button is pressed down for a moment before it acts.
    d.Key(row.lens);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.Button(row.diverging ? 2 : 1)->isChecked(); }));
    d.Key(row.object);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.Button(row.point ? 4 : 3)->isChecked(); }));
    WindowDriver::Settle();
    const ControlHints h = HintsFor(row.point, row.diverging);
    const QString controls = QStringLiteral("Элементы управления");
    const auto textOf = [&](const char* what) {
      const HelpRow* r = Row(controls, QString::fromUtf8(what));
      return r ? r->text.toStdString() : std::string("(none)");
    };
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(textOf(kSpeedButtonCaptions[i]), h.SpeedButton[i]);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(textOf(kEditCaptions[i]), h.Edit[i]);
      EXPECT_EQ(textOf(kTrackBarNames[i]), h.TrackBar[i]);
    }
    for (const Check box : kChecks) EXPECT_TRUE(Says(h.CheckBox[box])) << h.CheckBox[box];
    EXPECT_TRUE(Says(h.Button1));
    // As the window's own hints say.
    EXPECT_TRUE(Says(d.Slider(1)->toolTip().toStdString()));
    EXPECT_TRUE(Says(d.Edit(1)->toolTip().toStdString()));
  }
  EXPECT_FALSE(Says("Расстояние a1 от предмета до линзы"));
  EXPECT_TRUE(Says("Расстояние a1 от светящейся точки A до линзы"));
}

// The picture's menu with its keys, submenus included; an entry added to
// the menu appears by itself at the next picture.
TEST_F(HelpTest, TheMenuWithItsKeys) {
  Open();
  const QString menu = QStringLiteral("Меню урока");
  struct Want {
    const char* what;
    const char* keys;
  };
  for (const Want& w :
       {Want{"Копировать рисунок", "Ctrl+C"}, Want{"Вписать", "Ctrl+F"},
        Want{"Положение предмета ▸ В двойном фокусе", "Ctrl+2"},
        Want{"Сохранить сцену…", "Ctrl+Shift+S"}, Want{"По шагам", "F6"},
        Want{"Проверь себя", "F7"}, Want{"Формула линзы", "F8"}, Want{"Графики", "F9"},
        Want{"Обозначения ▸ d, f", ""}, Want{"Вписывать автоматически", ""}, Want{"Справка", "F1"},
        Want{"Увеличить рисунок", "Ctrl++ или Ctrl+="}}) {
    SCOPED_TRACE(w.what);
    EXPECT_EQ(KeysOf(menu, QString::fromUtf8(w.what)), QString::fromUtf8(w.keys));
  }
  // The steps' own keys show only while the steps are on.
  EXPECT_EQ(Row(menu, QStringLiteral("Следующий шаг")), nullptr);

  auto* tool = new QAction(QStringLiteral("Новый инструмент"), &d.area());
  tool->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
  d.area().addAction(tool);
  d.window().SpeedButton1Click();
  WindowDriver::Settle();
  EXPECT_EQ(KeysOf(menu, QStringLiteral("Новый инструмент")), QStringLiteral("Ctrl+J"));
}

// While the steps or a task are on, their keys come first, as they stand
// at the moment (a task's before and after the answer).
TEST_F(HelpTest, TheKeysOfTheModeOnComeFirst) {
  Open();
  const QString controls = QStringLiteral("Элементы управления");
  EXPECT_EQ(Titles().front(), controls);

  WindowDriver::Activate(d.window());
  d.Key(Qt::Key_F6);
  WindowDriver::Settle();  // the help follows once the window is idle
  ASSERT_FALSE(Titles().empty());
  EXPECT_EQ(Titles().front(), QStringLiteral("Сейчас включено: По шагам (шаг 1 из 7)"));
  const QString now = QStringLiteral("Сейчас включено");
  struct Want {
    const char* what;
    const char* keys;
  };
  for (const Want& w : {Want{"Следующий шаг", "→ или Пробел"}, Want{"Предыдущий шаг", "←"},
                        Want{"Первый шаг", "Home"}, Want{"Все шаги", "End"},
                        Want{"Весь рисунок сразу", "Esc"}, Want{"Выйти из режима", "F6"}}) {
    SCOPED_TRACE(w.what);
    EXPECT_EQ(KeysOf(now, QString::fromUtf8(w.what)), QString::fromUtf8(w.keys));
  }
  EXPECT_LT(Text().find("Следующий шаг"), Text().find("Элементы управления"));
  d.Key(Qt::Key_Right);
  WindowDriver::Settle();
  EXPECT_EQ(Titles().front(), QStringLiteral("Сейчас включено: По шагам (шаг 2 из 7)"));

  d.Key(Qt::Key_F7);  // the task ends the steps
  WindowDriver::Settle();
  EXPECT_EQ(Titles().front(), QStringLiteral("Сейчас включено: Проверь себя"));
  EXPECT_EQ(KeysOf(now, QStringLiteral("Изображения нет")), QStringLiteral("N или Н"));
  EXPECT_EQ(KeysOf(now, QStringLiteral("Пропустить задачу")), QStringLiteral("S или П"));
  EXPECT_EQ(KeysOf(now, QStringLiteral("Выйти из режима")), QStringLiteral("F7 или Esc"));
  EXPECT_EQ(Row(now, QStringLiteral("Следующая задача")), nullptr);
  d.Key(Qt::Key_N);
  WindowDriver::Settle();
  EXPECT_EQ(KeysOf(now, QStringLiteral("Следующая задача")), QStringLiteral("Enter"));
  EXPECT_EQ(Row(now, QStringLiteral("Изображения нет")), nullptr);
  EXPECT_EQ(Row(now, QStringLiteral("Пропустить задачу")), nullptr);

  d.Key(Qt::Key_Escape);
  WindowDriver::Settle();
  EXPECT_EQ(Titles().front(), controls);
}

// Its letters grow with the zoom, and the window with them.
TEST_F(HelpTest, FollowsTheZoom) {
  HelpWindow& help = Open();
  EXPECT_EQ(help.FontPixels(), kHelpFontPixels);
  const int width = help.width();
  d.window().SetZoom(200);
  WindowDriver::Settle();
  EXPECT_EQ(help.FontPixels(), 2 * kHelpFontPixels);
  EXPECT_GT(help.width(), width);
  d.window().SetZoom(100);
  WindowDriver::Settle();
  EXPECT_EQ(help.FontPixels(), kHelpFontPixels);
}

// The picture's hint says where the lesson's menu and the help are, and
// shows for a while only, not over the construction for as long as the
// pointer rests on the picture.
TEST_F(HelpTest, ThePictureHintNamesTheMenuAndTheHelp) {
  const QString hint = d.area().toolTip();
  EXPECT_EQ(hint, QStringLiteral("Правая кнопка мыши — меню урока\nF1 — справка"));
  EXPECT_GT(d.area().toolTipDuration(), 0);
  EXPECT_LT(d.area().toolTipDuration(), HintHidePause);
}

}  // namespace
}  // namespace foko
