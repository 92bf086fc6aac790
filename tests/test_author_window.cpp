/*
 * Drives a KeyFilter, built on the application with a hand-advanced FakeClock, by sending
 * synthetic key events and calling Tick directly. The tests check that a typed key sequence opens
 * a fixed-size modal AuthorWindow, whose picture label cycles through PictureStore images on
 * clicks, and that Shift+Esc closes it. Other tests cover how the filter tracks key state:
 * auto-repeat, Shift, leaving the application, and when its timer sleeps. A parameterised table
 * checks how KeyOfEvent maps an event to a physical key.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/author_window.h"
#include "app/key_filter.h"

namespace foko {
namespace {

// Now returns the public field now, which starts one hour after a default WatchTime; TickAfter
// moves it forward, so every time the filter sees comes from this field.
class FakeClock : public WatchClock {
 public:
  WatchTime Now() const override { return now; }
  WatchTime now = WatchTime{} + std::chrono::hours(1);
};

// One key as the platform delivers it: Qt's key code, the XKB keycode (0
// where the platform gives none) and the keypad modifier.
struct Stroke {
  int key;
  quint32 scan;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// The event carries s.scan as the native scan code, with native virtual key and native modifiers 0
// and empty text; extra is ORed onto the stroke's own modifiers. sendEvent delivers synchronously,
// which the tests rely on when they query the filter right after a call.
void SendKey(QObject* target, QEvent::Type type, const Stroke& s, Qt::KeyboardModifiers extra = {},
             bool repeat = false) {
  QKeyEvent event(type, s.key, s.mods | extra, s.scan, 0, 0, QString(), repeat);
  QCoreApplication::sendEvent(target, &event);
}

const Stroke ShiftKey{Qt::Key_Shift, 50};
const Stroke EscKey{Qt::Key_Escape, 9};

// The sequence as the Russian layout types it: Cyrillic letters on the keys
// F O K U S I R, then the top-row digits.
const std::vector<Stroke> RussianSequence = {
    {0x410, 41},     {0x429, 32},     {0x41B, 45},     {0x413, 30},     {0x42B, 39},
    {0x428, 31},     {0x41A, 27},     {Qt::Key_1, 10}, {Qt::Key_9, 18}, {Qt::Key_0, 19},
    {Qt::Key_7, 16}, {Qt::Key_2, 11}, {Qt::Key_0, 19}, {Qt::Key_2, 11}, {Qt::Key_3, 12},
};

// Latin keys without scan codes, keypad digits with NumLock on and off.
const std::vector<Stroke> LatinPadSequence = {
    {Qt::Key_F, 0},
    {Qt::Key_O, 0},
    {Qt::Key_K, 0},
    {Qt::Key_U, 0},
    {Qt::Key_S, 0},
    {Qt::Key_I, 0},
    {Qt::Key_R, 0},
    {Qt::Key_1, 0, Qt::KeypadModifier},
    {Qt::Key_9, 0, Qt::KeypadModifier},
    {Qt::Key_Insert, 0, Qt::KeypadModifier},
    {Qt::Key_Home, 0, Qt::KeypadModifier},
    {Qt::Key_2, 0, Qt::KeypadModifier},
    {Qt::Key_0, 0},
    {Qt::Key_Down, 0, Qt::KeypadModifier},
    {Qt::Key_3, 0, Qt::KeypadModifier},
};

// clock is declared before filter, and members are built in declaration order, so the clock exists
// before the filter is given a reference to it.
class AuthorWindowTest : public testing::Test {
 protected:
  // Time moves before the tick, so Tick sees the new time. Tick runs at once, with no wait for the
  // filter's own timer.
  void TickAfter(int ms) {
    clock.now += std::chrono::milliseconds(ms);
    filter.Tick();
  }

  // Types the sequence into target with a tick after every press and every
  // release; the last key stays down for the watcher's own timer to see.
  void Type(QWidget* target, const std::vector<Stroke>& keys) {
    // The first key is typed with Shift held: Shift down, the key down with ShiftModifier, a 10 ms
    // tick to see both down, then both released and ticked again.
    SendKey(target, QEvent::KeyPress, ShiftKey);
    SendKey(target, QEvent::KeyPress, keys[0], Qt::ShiftModifier);
    TickAfter(10);
    SendKey(target, QEvent::KeyRelease, keys[0], Qt::ShiftModifier);
    SendKey(target, QEvent::KeyRelease, ShiftKey, Qt::ShiftModifier);
    TickAfter(10);
    // For a 15-key sequence, keys 1 to 13 each get press, 30 ms tick, release, 400 ms tick. Key 14
    // is only pressed.
    for (size_t i = 1; i < keys.size(); ++i) {
      SendKey(target, QEvent::KeyPress, keys[i]);
      // The loop breaks before any tick, so nothing samples the last press; the watcher's own
      // timer must find it down.
      if (i + 1 == keys.size()) break;
      TickAfter(30);
      SendKey(target, QEvent::KeyRelease, keys[i]);
      TickAfter(400);
    }
  }

  // Runs the event loop until the author window has opened and closed;
  // inspect runs while the window's modal loop runs and must see it closed.
  void RunAuthorWindow(const std::function<void(AuthorWindow&)>& inspect) {
    // A queued connection runs inspect on a later pass of whatever event loop is running, which is
    // the author window's modal loop.
    QEventLoop loop;
    bool opened = false;
    const auto opening = QObject::connect(
        &filter, &KeyFilter::AuthorWindowOpening, &filter,
        [&](AuthorWindow* window) {
          opened = true;
          inspect(*window);
        },
        Qt::QueuedConnection);
    // Closing the window quits this local loop, so exec below returns only once the window has
    // opened and closed, or the guard has fired.
    const auto closed =
        QObject::connect(&filter, &KeyFilter::AuthorWindowClosed, &loop, &QEventLoop::quit);
    // Only a failing test gets this far.
    QTimer guard;
    // After 10 s the guard records a failure and closes any active modal widget, so that widget's
    // loop ends, then quits this one.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
      ADD_FAILURE() << "the author window did not open and close";
      if (auto* modal = QApplication::activeModalWidget()) modal->close();
      loop.quit();
    });
    guard.start(10000);
    loop.exec();
    // Both lambdas capture this call's locals by reference, so they are disconnected before those
    // locals go out of scope; a later call in the same test would otherwise run a stale inspect.
    QObject::disconnect(opening);
    QObject::disconnect(closed);
    EXPECT_TRUE(opened);
  }

  // Converts the label's pixmap to RGB888, the format PictureStoreTest checks for Image1, Image6
  // and Image7, so the images compare equal pixel for pixel.
  static QImage Shown(const AuthorWindow& window) {
    const auto* image = window.findChild<QLabel*>(QStringLiteral("Image"));
    return image->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
  }

  static void Click(AuthorWindow& window) {
    QTest::mouseClick(window.findChild<QLabel*>(QStringLiteral("Image")), Qt::LeftButton);
  }

  // Holds Shift+Esc down in the window, for the watcher's timer to see.
  static void PressShiftEsc(QWidget& window) {
    SendKey(&window, QEvent::KeyPress, ShiftKey);
    SendKey(&window, QEvent::KeyPress, EscKey, Qt::ShiftModifier);
  }

  // Construction order: clock, then filter (which needs it), then store and main_window.
  FakeClock clock;
  KeyFilter filter{*qApp, clock};
  PictureStore store;
  QWidget main_window;
};

TEST_F(AuthorWindowTest, RussianLayoutOpensTheWindowAndShiftEscClosesIt) {
  main_window.show();
  Type(&main_window, RussianSequence);
  QPointer<AuthorWindow> seen;
  RunAuthorWindow([&](AuthorWindow& window) {
    seen = &window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("О программе Фокорама"));
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    EXPECT_EQ(window.size(), QSize(455, 256));
    // Equal minimum and maximum sizes fix the window at 455×256.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    const QPoint screen_centre = window.screen()->availableGeometry().center();
    // Centred before the frame is known, so a frame's width off at most.
    EXPECT_LE((window.geometry().center() - screen_centre).manhattanLength(), 6);

    auto* image = window.findChild<QLabel*>(QStringLiteral("Image"));
    ASSERT_NE(image, nullptr);
    // The picture fills the left 205×256, the size of PictureStore's window pictures; the text
    // starts 2 px to its right.
    EXPECT_EQ(image->geometry(), QRect(0, 0, 205, 256));
    EXPECT_EQ(image->toolTip(), QStringLiteral("Щелкните по картинке для смены фото"));
    auto* text = window.findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->geometry(), QRect(207, 0, 250, 256));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Фокорама")));

    // The hint stays up as long as the pointer rests on the picture.
    QHelpEvent hint(QEvent::ToolTip, QPoint(20, 20), image->mapToGlobal(QPoint(20, 20)));
    // A ToolTip help event sent to the label makes it show its tooltip, so QToolTip::text can be
    // compared with it.
    QCoreApplication::sendEvent(image, &hint);
    EXPECT_EQ(image->toolTipDuration(), HintHidePause);
    EXPECT_EQ(QToolTip::text(), image->toolTip());

    EXPECT_EQ(Shown(window), store.Image(7));
    // The window opens on Image7, and each click moves on through the cycle 7 → 1 → 6 → 7 → 1.
    for (const int expected : {1, 6, 7, 1}) {
      Click(window);
      EXPECT_EQ(Shown(window), store.Image(expected)) << "after a click, Image" << expected;
    }
    // A double click, as the window system delivers it (press, release,
    // double click, release), changes the picture once.
    auto* picture = window.findChild<QLabel*>(QStringLiteral("Image"));
    const QPointF at(20, 20);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      // Buttons held are LeftButton for press and double click, NoButton for release. After the
      // clicks above the picture is Image1, so one change must give Image6, not Image7.
      const bool down = type != QEvent::MouseButtonRelease;
      QMouseEvent e(type, at, picture->mapToGlobal(at), Qt::LeftButton,
                    down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(picture, &e);
    }
    EXPECT_EQ(Shown(window), store.Image(6)) << "a double click is one change";

    // Esc alone leaves the window open.
    SendKey(&window, QEvent::KeyPress, EscKey);
    SendKey(&window, QEvent::KeyRelease, EscKey);
    // The tick and processEvents give any pending close its chance; the window must still be
    // visible after Esc without Shift.
    TickAfter(10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    // The keys are left down, so the watcher's own timer sees Shift+Esc and closes the window;
    // AuthorWindowClosed then ends RunAuthorWindow.
    PressShiftEsc(window);
  });
  // The QPointer goes null only once the window object has been deleted.
  EXPECT_TRUE(seen.isNull()) << "the closed window is destroyed";
  EXPECT_FALSE(filter.Watcher().AuthorWindowOpen());
}

TEST_F(AuthorWindowTest, LatinKeysWithoutScanCodesAndKeypadDigitsOpenIt) {
  main_window.show();
  // The keypad entries sent as Insert, Home or Down with KeypadModifier stand for pad digits, as
  // the KeyOfEvent table shows for Home and Insert.
  Type(&main_window, LatinPadSequence);
  // As by its close button.
  RunAuthorWindow([](AuthorWindow& window) { window.close(); });
}

TEST_F(AuthorWindowTest, PicturesGoOnFromOneOpeningToTheNext) {
  main_window.show();
  Type(&main_window, RussianSequence);
  RunAuthorWindow([&](AuthorWindow& window) {
    Click(window);
    EXPECT_EQ(Shown(window), store.Image(1));
    window.close();
  });
  // Releasing the held last key and ticking lets the watcher see every key up before the sequence
  // is typed again.
  SendKey(&main_window, QEvent::KeyRelease, RussianSequence.back());
  TickAfter(10);
  Type(&main_window, RussianSequence);
  RunAuthorWindow([&](AuthorWindow& window) {
    // The first opening clicked once to Image1. The second opens on Image7, yet its first click
    // gives Image6: the cycle position carries over while the start picture does not.
    EXPECT_EQ(Shown(window), store.Image(7)) << "every opening starts with Image7";
    Click(window);
    EXPECT_EQ(Shown(window), store.Image(6));
    window.close();
  });
}

TEST_F(AuthorWindowTest, OpensOnTopOfAnotherModalDialog) {
  main_window.show();
  QDialog other(&main_window);
  // exec below blocks in the dialog's modal loop; the zero-delay timer runs this body inside that
  // loop, with the dialog open.
  QTimer::singleShot(0, &other, [&] {
    Type(&other, RussianSequence);
    RunAuthorWindow([&](AuthorWindow& window) {
      EXPECT_EQ(QApplication::activeModalWidget(), &window);
      // The author window is parented to the dialog the keys went to.
      EXPECT_EQ(window.parentWidget(), &other);
      PressShiftEsc(window);
    });
    EXPECT_TRUE(other.isVisible()) << "Shift+Esc closes only the author window";
    // reject ends the dialog's exec, which ends the test.
    other.reject();
  });
  other.exec();
}

TEST_F(AuthorWindowTest, KeyUpBetweenTwoTicksIsNotSeen) {
  main_window.show();
  SendKey(&main_window, QEvent::KeyPress, ShiftKey);
  SendKey(&main_window, QEvent::KeyPress, {Qt::Key_F, 41}, Qt::ShiftModifier);
  TickAfter(10);
  SendKey(&main_window, QEvent::KeyRelease, {Qt::Key_F, 41}, Qt::ShiftModifier);
  SendKey(&main_window, QEvent::KeyRelease, ShiftKey, Qt::ShiftModifier);
  // O goes down and up between two ticks, so no tick ever samples it down and the count stays 1.
  // The next O press, held through a tick, makes it 2.
  SendKey(&main_window, QEvent::KeyPress, {Qt::Key_O, 32});
  SendKey(&main_window, QEvent::KeyRelease, {Qt::Key_O, 32});
  TickAfter(10);
  EXPECT_EQ(filter.Watcher().AcceptedKeys(), 1);
  SendKey(&main_window, QEvent::KeyPress, {Qt::Key_O, 32});
  TickAfter(10);
  EXPECT_EQ(filter.Watcher().AcceptedKeys(), 2);
}

TEST_F(AuthorWindowTest, TimerSleepsWhileNoTickCanChangeAnything) {
  main_window.show();
  // Ticking reports whether the filter's timer runs.
  EXPECT_FALSE(filter.Ticking()) << "nothing down at the start";
  const Stroke o{Qt::Key_O, 32};
  SendKey(&main_window, QEvent::KeyPress, o);
  EXPECT_TRUE(filter.Ticking()) << "any key down";
  SendKey(&main_window, QEvent::KeyRelease, o);
  EXPECT_FALSE(filter.Ticking()) << "all up, nothing accepted";

  SendKey(&main_window, QEvent::KeyPress, ShiftKey);
  SendKey(&main_window, QEvent::KeyPress, {Qt::Key_F, 41}, Qt::ShiftModifier);
  TickAfter(10);
  SendKey(&main_window, QEvent::KeyRelease, {Qt::Key_F, 41}, Qt::ShiftModifier);
  SendKey(&main_window, QEvent::KeyRelease, ShiftKey, Qt::ShiftModifier);
  EXPECT_TRUE(filter.Ticking()) << "keys up, the first key accepted";
  // F was accepted at the tick, time T. At T+4980 progress remains; by T+5000 it is cleared and
  // the timer stops.
  TickAfter(4980);
  EXPECT_TRUE(filter.Ticking()) << "the 5 s have not run out";
  TickAfter(20);
  EXPECT_EQ(filter.Watcher().AcceptedKeys(), 0);
  EXPECT_FALSE(filter.Ticking()) << "progress cleared";

  // The window opens with the last key down; with every key up the watcher
  // sleeps behind it, and Shift+Esc wakes it to close the window.
  Type(&main_window, RussianSequence);
  // This tick sees the last key down, and the release that follows leaves every key up while the
  // window is open.
  TickAfter(10);
  SendKey(&main_window, QEvent::KeyRelease, RussianSequence.back());
  RunAuthorWindow([&](AuthorWindow& window) {
    // All keys up with the window open, nothing a tick could change: the timer sleeps. Pressing
    // Shift+Esc restarts it.
    EXPECT_FALSE(filter.Ticking());
    PressShiftEsc(window);
    EXPECT_TRUE(filter.Ticking());
  });
}

TEST_F(AuthorWindowTest, AutoRepeatKeepsTheKeyDown) {
  const Stroke o{Qt::Key_O, 32};
  SendKey(&main_window, QEvent::KeyPress, o);
  // A release flagged as auto-repeat does not count as letting go; only the final unflagged
  // release clears the key.
  SendKey(&main_window, QEvent::KeyRelease, o, {}, true);
  EXPECT_TRUE(filter.IsDown(Key::O));
  SendKey(&main_window, QEvent::KeyPress, o, {}, true);
  SendKey(&main_window, QEvent::KeyRelease, o);
  EXPECT_FALSE(filter.IsDown(Key::O));
}

TEST_F(AuthorWindowTest, ShiftFollowsItsOwnKeyAndTheModifiers) {
  // Shift counts as down from its own key code or from ShiftModifier on any other key; its release
  // counts even though ShiftModifier is still set on it.
  SendKey(&main_window, QEvent::KeyPress, ShiftKey);  // as QTest sends it: no modifier yet
  EXPECT_TRUE(filter.IsDown(Key::Shift));
  SendKey(&main_window, QEvent::KeyRelease, ShiftKey, Qt::ShiftModifier);
  EXPECT_FALSE(filter.IsDown(Key::Shift));
  SendKey(&main_window, QEvent::KeyPress, {Qt::Key_F, 41}, Qt::ShiftModifier);
  EXPECT_TRUE(filter.IsDown(Key::Shift));
}

TEST_F(AuthorWindowTest, LeavingTheProgramForgetsTheKeys) {
  SendKey(&main_window, QEvent::KeyPress, ShiftKey);
  SendKey(&main_window, QEvent::KeyPress, {Qt::Key_O, 32}, Qt::ShiftModifier);
  // Sent straight to qApp; the application going inactive clears every key held, Shift included.
  QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
  QCoreApplication::sendEvent(qApp, &inactive);
  EXPECT_FALSE(filter.IsDown(Key::O));
  EXPECT_FALSE(filter.IsDown(Key::Shift));
}

struct EventCase {
  const char* name;
  Stroke stroke;
  Key key;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const EventCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyOfEventTable : public testing::TestWithParam<EventCase> {};

TEST_P(KeyOfEventTable, FindsThePhysicalKey) {
  const EventCase& c = GetParam();
  // The same native fields as SendKey; KeyOfEvent gets only the Qt key, modifiers and scan code.
  const QKeyEvent event(QEvent::KeyPress, c.stroke.key, c.stroke.mods, c.stroke.scan, 0, 0);
  EXPECT_EQ(KeyOfEvent(event), c.key);
}

// The keycode decides when present: AZERTY A on keycode 24 is Q. KeypadModifier gives PadKey, even
// for navigation keys such as Home. Keys outside the watched set give Key::Count. With no keycode,
// Latin letters, digits and Escape fall back to the Qt key, while a Cyrillic letter gives Count.
const EventCase EventCases[] = {
    {"Russian A on the F key", {0x410, 41}, Key::F},
    {"Russian O on the J key is J", {0x41E, 44}, Key::J},
    {"Russian SHCHA on the O key", {0x429, 32}, Key::O},
    {"Russian YA on the Z key", {0x42F, 52}, Key::Z},
    {"Latin Q by keycode", {Qt::Key_Q, 24}, Key::Q},
    {"Latin M by keycode", {Qt::Key_M, 58}, Key::M},
    {"AZERTY A on the Q key is Q", {Qt::Key_A, 24}, Key::Q},
    {"top row 1 by keycode", {Qt::Key_1, 10}, DigitKey(1)},
    {"top row 0 by keycode", {Qt::Key_0, 19}, DigitKey(0)},
    {"top row 7 on the AZERTY layout", {0xE8, 16}, DigitKey(7)},
    {"keypad 7 with NumLock", {Qt::Key_7, 79, Qt::KeypadModifier}, PadKey(7)},
    {"keypad 7 without NumLock", {Qt::Key_Home, 79, Qt::KeypadModifier}, PadKey(7)},
    {"keypad 0 without NumLock", {Qt::Key_Insert, 90, Qt::KeypadModifier}, PadKey(0)},
    {"keypad 5 without NumLock", {Qt::Key_Clear, 84, Qt::KeypadModifier}, PadKey(5)},
    {"keypad 3 with NumLock", {Qt::Key_3, 89, Qt::KeypadModifier}, PadKey(3)},
    {"Escape by keycode", {Qt::Key_Escape, 9}, Key::Escape},
    {"Home of the editing block", {Qt::Key_Home, 110}, Key::Count},
    {"F1", {Qt::Key_F1, 67}, Key::Count},
    {"Latin F without keycode", {Qt::Key_F, 0}, Key::F},
    {"top row 5 without keycode", {Qt::Key_5, 0}, DigitKey(5)},
    {"keypad 5 without keycode", {Qt::Key_5, 0, Qt::KeypadModifier}, PadKey(5)},
    {"keypad 8 without NumLock or keycode", {Qt::Key_Up, 0, Qt::KeypadModifier}, PadKey(8)},
    {"arrow up without keycode", {Qt::Key_Up, 0}, Key::Count},
    {"Escape without keycode", {Qt::Key_Escape, 0}, Key::Escape},
    {"Cyrillic letter without keycode", {0x410, 0}, Key::Count},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyOfEventTable, testing::ValuesIn(EventCases),
                         [](const testing::TestParamInfo<EventCase>& info) {
                           // Every non-alphanumeric character becomes '_', since gtest test names
                           // allow only letters, digits and underscores; "top row 1 by keycode"
                           // becomes top_row_1_by_keycode.
                           std::string name;
                           for (const char ch : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// The three pictures the window cycles through, Image1, Image6 and Image7, are 205×256 RGB888 and
// pairwise distinct; Image2 to Image5 are 32×32.
TEST(PictureStoreTest, HoldsThreeDistinctPicturesOfTheWindowsSize) {
  const PictureStore store;
  for (const int n : {1, 6, 7}) {
    EXPECT_EQ(store.Image(n).size(), QSize(205, 256)) << "Image" << n;
    EXPECT_EQ(store.Image(n).format(), QImage::Format_RGB888) << "Image" << n;
  }
  for (const int n : {2, 3, 4, 5}) EXPECT_EQ(store.Image(n).size(), QSize(32, 32)) << "Image" << n;
  EXPECT_NE(store.Image(1), store.Image(6));
  EXPECT_NE(store.Image(6), store.Image(7));
  EXPECT_NE(store.Image(1), store.Image(7));
}

}  // namespace
}  // namespace foko
