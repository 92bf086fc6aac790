// Start-up of the utility library: the key watcher behind the hidden author
// window, which also keeps every hint up as long as the pointer rests on it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <bitset>
#include <memory>

#include "util/key_watcher.h"

class QApplication;
class QKeyEvent;

namespace foko {

class AuthorWindow;

// Runs once before the main window is created; the returned object is the
// key watcher and must live until the program ends. Nothing is seeded here:
// the file helpers' retry pauses have a generator of their own.
std::unique_ptr<QObject> LibraryStartUp(QApplication& app);

// How long a tooltip stays up while the pointer rests on its widget, in ms
// (the toolkit's own pause is seconds). The key watcher's event filter is the
// one place that sets it.
inline constexpr int HintHidePause = 1000000;

// Which of the watcher's keys a key event is about, or Key::Count for none.
// Letters and digits are found by the physical key (the native scan code,
// an XKB keycode on Linux), so any keyboard layout types the sequence; events
// without a scan code fall back to Qt's key code for Latin letters and digits.
Key KeyOfEvent(const QKeyEvent& event);

// Watches the program's own key events for the hidden sequence and opens and
// closes the author window. It also gives every tooltip the long duration.
class KeyFilter : public QObject {
  Q_OBJECT

 public:
  KeyFilter(QApplication& app, const WatchClock& clock);

  bool IsDown(Key key) const { return keys_.IsDown(key); }
  bool Ticking() const { return watchTimer_.isActive(); }
  const TFotoAutor& Watcher() const { return watcher_; }

  // One tick of the watcher; the 10 ms timer calls it while ticks matter.
  void Tick();

 signals:
  // Right before the author window's modal loop starts, and after it ended
  // and the window is gone.
  void AuthorWindowOpening(AuthorWindow* window);
  void AuthorWindowClosed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class KeyTable : public KeyState {
   public:
    bool IsDown(Key key) const override;
    std::bitset<KeyCount> down;
    bool shift = false;
  };

  void KeyEvent(const QKeyEvent& event);
  void ShowAuthorWindow();
  void StartOrStopTimer();

  const WatchClock& clock_;
  KeyTable keys_;
  TFotoAutor watcher_;
  int authorPictureNumber_ = 3;
  QPointer<AuthorWindow> authorWindow_;
  QTimer watchTimer_;
};

}  // namespace foko
