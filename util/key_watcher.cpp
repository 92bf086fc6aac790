#include "util/key_watcher.h"

#include <algorithm>

namespace foko {

namespace {

static_assert(sizeof(SequenceLetters) - 1 + sizeof(SequenceDigits) - 1 == SequenceLength);

// Whether the key of the given step is down. For a digit step the top-row
// digit and the keypad digit count alike; Shift is not looked at.
bool StepKeyDown(const KeyState& keys, int step) {
  constexpr int letters = sizeof(SequenceLetters) - 1;
  if (step < letters) return keys.IsDown(LetterKey(SequenceLetters[step]));
  const int digit = SequenceDigits[step - letters] - '0';
  return keys.IsDown(DigitKey(digit)) || keys.IsDown(PadKey(digit));
}

}  // namespace

WatchAction TFotoAutor::CheckKeys(const KeyState& keys, const WatchClock& clock) {
  const WatchTime now = clock.Now();
  // The first key restarts the sequence whenever it is held with Shift.
  if (keys.IsDown(Key::Shift) && StepKeyDown(keys, 0)) {
    StepDone[0] = true;
    LastStepTime = now;
  }
  if (now < LastStepTime + StepWindow) {
    // In order, so that a step accepted now counts for the steps after it.
    for (int i = 0; i < SequenceLength - 1; ++i) {
      const bool before_done =
          std::all_of(StepDone.begin(), StepDone.begin() + i + 1, [](bool done) { return done; });
      if (before_done && StepKeyDown(keys, i + 1)) {
        StepDone[i + 1] = true;
        LastStepTime = now;
      }
    }
    // A sequence completed while the window is open stays complete, so the
    // window opens again if it closes before the pause runs out.
    if (AcceptedKeys() == SequenceLength && !author_window_open_) {
      StepDone.fill(false);
      author_window_open_ = true;
      return WatchAction::OpenAuthorWindow;
    }
  } else {
    StepDone.fill(false);
  }
  if (author_window_open_ && keys.IsDown(Key::Shift) && keys.IsDown(Key::Escape)) {
    return WatchAction::CloseAuthorWindow;
  }
  return WatchAction::None;
}

bool WatchTicksNeeded(const TFotoAutor& watcher, const KeyState& keys) {
  if (watcher.AcceptedKeys() > 0) return true;
  for (int key = 0; key < KeyCount; ++key) {
    if (keys.IsDown(static_cast<Key>(key))) return true;
  }
  return false;
}

int TFotoAutor::AcceptedKeys() const {
  const auto first_missing = std::find(StepDone.begin(), StepDone.end(), false);
  return static_cast<int>(first_missing - StepDone.begin());
}

}  // namespace foko
