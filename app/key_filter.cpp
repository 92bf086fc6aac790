#include "app/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <chrono>

#include "app/author_window.h"

namespace foko {

namespace {

class SteadyClock : public WatchClock {
 public:
  WatchTime Now() const override { return std::chrono::steady_clock::now(); }
};

// XKB keycodes (evdev code + 8) of a PC keyboard, by physical key.
Key KeyOfKeycode(quint32 code) {
  constexpr char rowQ[] = "QWERTYUIOP";  // keycodes 24..33
  constexpr char rowA[] = "ASDFGHJKL";   // 38..46
  constexpr char rowZ[] = "ZXCVBNM";     // 52..58
  if (code == 9) return Key::Escape;
  if (code >= 10 && code <= 18) return DigitKey(int(code) - 9);
  if (code == 19) return DigitKey(0);
  if (code >= 24 && code <= 33) return LetterKey(rowQ[code - 24]);
  if (code >= 38 && code <= 46) return LetterKey(rowA[code - 38]);
  if (code >= 52 && code <= 58) return LetterKey(rowZ[code - 52]);
  // The keypad keeps its keycodes with NumLock on or off.
  switch (code) {
    case 90:
      return PadKey(0);
    case 87:
    case 88:
    case 89:
      return PadKey(int(code) - 86);
    case 83:
    case 84:
    case 85:
      return PadKey(int(code) - 79);
    case 79:
    case 80:
    case 81:
      return PadKey(int(code) - 72);
    default:
      return Key::Count;
  }
}

// Keypad keys with NumLock off arrive as movement keys.
Key PadKeyWithoutNumLock(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Insert:
      return PadKey(0);
    case Qt::Key_End:
      return PadKey(1);
    case Qt::Key_Down:
      return PadKey(2);
    case Qt::Key_PageDown:
      return PadKey(3);
    case Qt::Key_Left:
      return PadKey(4);
    case Qt::Key_Clear:
      return PadKey(5);
    case Qt::Key_Right:
      return PadKey(6);
    case Qt::Key_Home:
      return PadKey(7);
    case Qt::Key_Up:
      return PadKey(8);
    case Qt::Key_PageUp:
      return PadKey(9);
    default:
      return Key::Count;
  }
}

}  // namespace

Key KeyOfEvent(const QKeyEvent& event) {
  if (event.nativeScanCode() != 0) return KeyOfKeycode(event.nativeScanCode());
  const int key = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return LetterKey(char('A' + (key - Qt::Key_A)));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    return keypad ? PadKey(key - Qt::Key_0) : DigitKey(key - Qt::Key_0);
  }
  if (key == Qt::Key_Escape) return Key::Escape;
  return keypad ? PadKeyWithoutNumLock(key) : Key::Count;
}

std::unique_ptr<QObject> LibraryStartUp(QApplication& app) {
  // Windows can be told not to show its critical-error boxes (a drive that is
  // not ready and the like); Linux has no such boxes, so nothing to switch off.
  static const SteadyClock clock;  // stateless, shared by every caller
  return std::make_unique<KeyFilter>(app, clock);
}

bool KeyFilter::KeyTable::IsDown(Key key) const {
  if (key == Key::Shift) return shift;
  return down.test(static_cast<size_t>(key));
}

KeyFilter::KeyFilter(QApplication& app, const WatchClock& clock) : clock_(clock) {
  app.installEventFilter(this);
  // The watcher ticks also behind any modal window, the author window's own
  // included, but only while a tick can change something: from the first key
  // pressed until the keys are up and the progress is done with. Otherwise
  // the program sleeps.
  watchTimer_.setInterval(10);
  connect(&watchTimer_, &QTimer::timeout, this, &KeyFilter::Tick);
}

void KeyFilter::StartOrStopTimer() {
  if (!WatchTicksNeeded(watcher_, keys_)) {
    watchTimer_.stop();
  } else if (!watchTimer_.isActive()) {
    watchTimer_.start();
  }
}

void KeyFilter::Tick() {
  switch (watcher_.CheckKeys(keys_, clock_)) {
    case WatchAction::None:
      break;
    case WatchAction::OpenAuthorWindow:
      // Not from inside this handler: a timer does not fire again while its
      // own handler runs a modal loop, and Shift+Esc needs the ticks.
      QMetaObject::invokeMethod(this, &KeyFilter::ShowAuthorWindow, Qt::QueuedConnection);
      break;
    case WatchAction::CloseAuthorWindow:
      if (authorWindow_) authorWindow_->reject();
      break;
  }
  StartOrStopTimer();
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      KeyEvent(*static_cast<QKeyEvent*>(event));
      StartOrStopTimer();
      break;
    case QEvent::ApplicationStateChange:
      // Keys released while another program has the focus never reach us.
      if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
          Qt::ApplicationActive) {
        keys_.down.reset();
        keys_.shift = false;
      }
      break;
    case QEvent::ToolTip:
      // A tooltip stays up as long as the pointer rests on its widget.
      if (auto* widget = qobject_cast<QWidget*>(watched);
          widget && widget->toolTipDuration() < 0 && !widget->toolTip().isEmpty()) {
        widget->setToolTipDuration(HintHidePause);
      }
      break;
    default:
      break;
  }
  return false;
}

void KeyFilter::KeyEvent(const QKeyEvent& event) {
  // Auto-repeat sends release and press pairs while the key stays down.
  if (event.isAutoRepeat()) return;
  const bool press = event.type() == QEvent::KeyPress;
  if (event.key() == Qt::Key_Shift) {
    // Platforms differ on whether Shift's own events carry the Shift
    // modifier, so its press and release speak for themselves.
    keys_.shift = press;
    return;
  }
  keys_.shift = event.modifiers().testFlag(Qt::ShiftModifier);
  const Key key = KeyOfEvent(event);
  if (key != Key::Count && key != Key::Shift) keys_.down.set(static_cast<size_t>(key), press);
}

void KeyFilter::ShowAuthorWindow() {
  // With the active modal dialog as its parent the window stays on top of it.
  QWidget* parent = QApplication::activeModalWidget();
  if (!parent) parent = QApplication::activeWindow();
  authorWindow_ = new AuthorWindow(authorPictureNumber_, parent);
  emit AuthorWindowOpening(authorWindow_);
  authorWindow_->exec();
  watcher_.AuthorWindowClosed();
  // The parent may have taken the window with it already.
  delete authorWindow_.data();
  emit AuthorWindowClosed();
}

}  // namespace foko
