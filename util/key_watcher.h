// The key watcher's state machine for the hidden key sequence that opens the
// window about the program. It knows nothing of windows: it reads the keys
// and the time through small interfaces and says what to do.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace foko {

// The program's own names for the keys the watcher cares about. Letters and
// digits name physical keys, whatever the keyboard layout types on them.
enum class Key : std::uint8_t {
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Pad0, Pad1, Pad2, Pad3, Pad4, Pad5, Pad6, Pad7, Pad8, Pad9,
  Escape,
  Shift,
  // clang-format on
  Count  // number of keys above, not a key
};

inline constexpr int KeyCount = static_cast<int>(Key::Count);

inline constexpr Key LetterKey(char upper) {
  return static_cast<Key>(upper - 'A');
}
inline constexpr Key DigitKey(int digit) {
  return static_cast<Key>(int(Key::Digit0) + digit);
}
inline constexpr Key PadKey(int digit) {
  return static_cast<Key>(int(Key::Pad0) + digit);
}

class KeyState {
 public:
  virtual ~KeyState() = default;
  virtual bool IsDown(Key key) const = 0;
};

using WatchTime = std::chrono::steady_clock::time_point;

class WatchClock {
 public:
  virtual ~WatchClock() = default;
  virtual WatchTime Now() const = 0;
};

// The hidden sequence: Shift+F, then O K U S I R, then 1 9 0 7 2 0 2 3 on the
// top row or the keypad.
inline constexpr int SequenceLength = 15;
inline constexpr char SequenceLetters[] = "FOKUSIR";
inline constexpr char SequenceDigits[] = "19072023";

// Progress is lost when no key of the sequence is accepted for this long.
inline constexpr std::chrono::seconds StepWindow{5};

enum class WatchAction { None, OpenAuthorWindow, CloseAuthorWindow };

class TFotoAutor {
 public:
  // One tick of the watcher. When it answers OpenAuthorWindow the watcher
  // counts the window as open until AuthorWindowClosed is called.
  WatchAction CheckKeys(const KeyState& keys, const WatchClock& clock);

  void AuthorWindowClosed() { authorWindowOpen_ = false; }
  bool AuthorWindowOpen() const { return authorWindowOpen_; }

  // Number of keys of the sequence accepted so far, 0 to 15.
  int AcceptedKeys() const;

 private:
  std::array<bool, SequenceLength> stepDone_{};
  WatchTime lastStepTime_ = WatchTime::min();  // long in the past
  bool authorWindowOpen_ = false;
};

// Whether the watcher's timer has to run; asked after every tick and every
// key event. It need not run while no key is down and no key is accepted,
// because such a tick changes nothing: with Shift up the first key is not
// taken and the window is not closed; every later step needs the one before
// it; no flag is set, so none makes 15 and clearing them after the 5 s finds
// nothing to clear; the time of the last accepted key stays. All ticks until
// the next key press can be left out, and the program sleeps.
//
// Other ticks without a key down do count: the first one after the 5 s
// clears the progress, which the next key-down tick would keep if it holds
// Shift with the first key (that renews the 5 s before they are checked), and
// with all 15 keys accepted the tick after the author window closes opens it
// again. So the timer also runs while keys are accepted: at most 5 s after
// the last one, or until the window opens.
bool WatchTicksNeeded(const TFotoAutor& watcher, const KeyState& keys);

}  // namespace foko
