#include <gtest/gtest.h>

#include <bitset>
#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "util/key_watcher.h"

namespace foko {
namespace {

class FakeKeys : public KeyState {
 public:
  bool IsDown(Key key) const override { return down.test(static_cast<size_t>(key)); }
  std::bitset<KeyCount> down;
};

class FakeClock : public WatchClock {
 public:
  WatchTime Now() const override { return now; }
  WatchTime now = WatchTime{} + std::chrono::hours(1);
};

Key KeyByName(const std::string& name) {
  if (name == "Shift") return Key::Shift;
  if (name == "Esc") return Key::Escape;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return LetterKey(name[0]);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return DigitKey(name[0] - '0');
  if (name.size() == 2 && name[0] == 'p') return PadKey(name[1] - '0');
  ADD_FAILURE() << "unknown key " << name;
  return Key::Count;
}

// Runs a script of ticks and returns the actions taken, in order, as words.
// Tokens: "Shift+F" (keys down at one tick, joined by +), "." (a tick with no
// key down), "~4990" (the clock moves on by that many ms; otherwise every
// tick is 10 ms after the one before), "closed" (the author window closes).
// With skip_idle_ticks, a tick is left out, as the program's timer leaves it
// out, when the watcher says before it that it needs no ticks.
std::string RunScript(TFotoAutor& watcher, FakeClock& clock, const std::string& script,
                      bool skip_idle_ticks = false) {
  FakeKeys keys;
  std::string actions;
  std::istringstream tokens(script);
  for (std::string token; tokens >> token;) {
    if (token[0] == '~') {
      clock.now += std::chrono::milliseconds(std::stoi(token.substr(1)));
      continue;
    }
    if (token == "closed") {
      watcher.AuthorWindowClosed();
      continue;
    }
    keys.down.reset();
    if (token != ".") {
      std::istringstream names(token);
      for (std::string name; std::getline(names, name, '+');) {
        const Key key = KeyByName(name);
        if (key != Key::Count) keys.down.set(static_cast<size_t>(key));
      }
    }
    clock.now += std::chrono::milliseconds(10);
    if (skip_idle_ticks && !WatchTicksNeeded(watcher, keys)) continue;
    switch (watcher.CheckKeys(keys, clock)) {
      case WatchAction::None:
        break;
      case WatchAction::OpenAuthorWindow:
        actions += actions.empty() ? "open" : " open";
        break;
      case WatchAction::CloseAuthorWindow:
        actions += actions.empty() ? "close" : " close";
        break;
    }
  }
  return actions;
}

const std::string Letters = "Shift+F O K U S I R";
const std::string Digits = "1 9 0 7 2 0 2 3";
const std::string Pad = "p1 p9 p0 p7 p2 p0 p2 p3";
const std::string Sequence = Letters + " " + Digits;

struct Case {
  const char* name;
  std::string script;
  std::string actions;  // expected, in order
  int accepted;         // keys accepted after the script
  bool open;            // whether the watcher counts the window as open
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class KeyWatcherTable : public testing::TestWithParam<Case> {};

TEST_P(KeyWatcherTable, Runs) {
  const Case& c = GetParam();
  TFotoAutor watcher;
  FakeClock clock;
  EXPECT_EQ(RunScript(watcher, clock, c.script), c.actions);
  EXPECT_EQ(watcher.AcceptedKeys(), c.accepted);
  EXPECT_EQ(watcher.AuthorWindowOpen(), c.open);
}

// Every key of the sequence with a pause of the given length before it.
std::string Slow(const std::string& pause) {
  std::istringstream tokens(Sequence);
  std::string out;
  for (std::string token; tokens >> token;) out += pause + " " + token + " ";
  return out;
}

const Case Cases[] = {
    {"nothing pressed", ". . .", "", 0, false},
    {"whole sequence with top-row digits", Sequence, "open", 0, true},
    {"whole sequence with keypad digits", Letters + " " + Pad, "open", 0, true},
    {"keypad and top row mixed", Letters + " p1 9 p0 7 p2 0 p2 3", "open", 0, true},
    {"each key held for several ticks", "Shift+F Shift+F O O O K U U S I R 1 1 9 0 7 7 2 0 2 3",
     "open", 0, true},
    {"ticks with no key down between the keys",
     "Shift+F . O . K . U . S . I . R . 1 . 9 . 0 . 7 . 2 . 0 . 2 . 3", "open", 0, true},
    {"4.98 s before every key, over a minute in all", Slow("~4980"), "open", 0, true},
    {"a 5 s pause before the last key loses the sequence", Letters + " 1 9 0 7 2 0 2 ~4990 3", "",
     0, false},
    {"a 5 s pause in the middle, then the rest", Letters + " ~4990 " + Digits, "", 0, false},
    {"last accepted key 4.99 s ago keeps the progress", Letters + " ~4980 .", "", 7, false},
    {"last accepted key 5 s ago loses the progress", Letters + " ~4990 .", "", 0, false},
    {"wrong keys in between are ignored", "Shift+F A O Q K 5 U S Z I p4 R 1 Esc 9 0 7 B 2 0 2 3",
     "open", 0, true},
    {"wrong keys together with the right one", "Shift+F O+X K+Y U+1 S I R 1 9 0 7 2 0 2 3+Z",
     "open", 0, true},
    {"Shift held for every key",
     "Shift+F Shift+O Shift+K Shift+U Shift+S Shift+I Shift+R "
     "Shift+1 Shift+9 Shift+0 Shift+7 Shift+2 Shift+0 Shift+2 Shift+p3",
     "open", 0, true},
    {"first key without Shift does not start", "F O K U S I R " + Digits, "", 0, false},
    {"Shift alone does not start", "Shift O K", "", 0, false},
    {"keys out of order are not accepted", "Shift+F K O U", "", 2, false},
    {"a key of a later step does not skip ahead", "Shift+F O K S", "", 3, false},
    {"keys before the first are ignored", "O K 1 " + Sequence, "open", 0, true},
    {"Shift+F again keeps the progress", "Shift+F O K Shift+F U S I R " + Digits, "open", 0, true},
    {"Shift+F renews the pause", Letters + " ~4900 Shift+F ~4900 " + Digits, "open", 0, true},
    {"part of the sequence", Letters + " 1 9 0", "", 10, false},
    {"Shift+Esc with the window closed does nothing", "Shift+Esc Shift+Esc", "", 0, false},
    {"Shift+Esc with the window open closes it", Sequence + " Shift+Esc", "open close", 0, true},
    {"Esc without Shift leaves the window open", Sequence + " Esc", "open", 0, true},
    {"Shift+Esc asks on every tick until the window is gone",
     Sequence + " Shift+Esc Shift+Esc closed Shift+Esc", "open close close", 0, false},
    {"sequence completed while open waits in the last state", Sequence + " " + Sequence, "open", 15,
     true},
    {"closing within 5 s of the last key opens again at the next tick",
     Sequence + " " + Sequence + " ~4900 closed .", "open open", 0, true},
    {"closing 5 s after the last key does not open again",
     Sequence + " " + Sequence + " ~4990 . closed .", "open", 0, false},
    {"closed and typed again opens again", Sequence + " closed " + Sequence, "open open", 0, true},
};

std::string TestName(const char* name) {
  std::string out;
  for (const char ch : std::string(name))
    out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out;
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyWatcherTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// Leaving out the ticks the program sleeps through gives the same actions
// and the same end state as ticking every 10 ms.
class IdleTicks : public testing::TestWithParam<Case> {};

TEST_P(IdleTicks, LeftOutChangeNothing) {
  const Case& c = GetParam();
  TFotoAutor every_tick;
  TFotoAutor sleeping;
  FakeClock clock_every;
  FakeClock clock_sleeping;
  EXPECT_EQ(RunScript(sleeping, clock_sleeping, c.script, true),
            RunScript(every_tick, clock_every, c.script));
  EXPECT_EQ(sleeping.AcceptedKeys(), every_tick.AcceptedKeys());
  EXPECT_EQ(sleeping.AuthorWindowOpen(), every_tick.AuthorWindowOpen());
}

// Besides the sequences above, those where a tick with no key down matters.
const Case IdleCases[] = {
    {"expired progress is cleared before Shift+F starts again", "Shift+F O K . ~5000 . Shift+F U",
     "", 1, false},
    {"expired progress is cleared while the keys are up", "Shift+F O K ~5000 . . . Shift+F U S", "",
     1, false},
    {"a long idle pause, then the whole sequence", ". . ~600000 . . " + Sequence, "open", 0, true},
    {"the window opens again after closing with no key down",
     Sequence + " " + Sequence + " . . closed . .", "open open", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Sequences, IdleTicks, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return TestName(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Pauses, IdleTicks, testing::ValuesIn(IdleCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return TestName(info.param.name);
                         });

// The idle cases hold the answers of every tick too.
TEST(IdleCases, RunAsWritten) {
  for (const Case& c : IdleCases) {
    TFotoAutor watcher;
    FakeClock clock;
    EXPECT_EQ(RunScript(watcher, clock, c.script), c.actions) << c.name;
    EXPECT_EQ(watcher.AcceptedKeys(), c.accepted) << c.name;
    EXPECT_EQ(watcher.AuthorWindowOpen(), c.open) << c.name;
  }
}

struct NeedCase {
  const char* name;
  std::string script;  // run first, every tick
  std::string down;    // keys down now, joined by +, or empty
  bool needed;
};

void PrintTo(const NeedCase& c, std::ostream* os) {
  *os << c.name;
}

class TicksNeededTable : public testing::TestWithParam<NeedCase> {};

TEST_P(TicksNeededTable, Decides) {
  const NeedCase& c = GetParam();
  TFotoAutor watcher;
  FakeClock clock;
  RunScript(watcher, clock, c.script);
  FakeKeys keys;
  std::istringstream names(c.down);
  for (std::string name; std::getline(names, name, '+');) {
    const Key key = KeyByName(name);
    if (key != Key::Count) keys.down.set(static_cast<size_t>(key));
  }
  EXPECT_EQ(WatchTicksNeeded(watcher, keys), c.needed);
}

const NeedCase NeedCases[] = {
    {"at the start with no key down", "", "", false},
    {"at the start with Shift down", "", "Shift", true},
    {"at the start with a letter of no step down", "", "Q", true},
    {"at the start with a keypad digit down", "", "p7", true},
    {"at the start with Esc down", "", "Esc", true},
    {"after keys that started nothing", "O K 1 Q", "", false},
    {"first key accepted, keys up", "Shift+F .", "", true},
    {"seven keys accepted, keys up", Letters + " .", "", true},
    {"5 s passed but not yet cleared", Letters + " ~5000", "", true},
    {"cleared 5 s after the last key", Letters + " ~4990 .", "", false},
    {"author window open, keys up", Sequence + " .", "", false},
    {"author window open, Shift+Esc down", Sequence, "Shift+Esc", true},
    {"sequence complete again while the window is open", Sequence + " " + Sequence, "", true},
    {"window closed, keys up", Sequence + " closed .", "", false},
};

INSTANTIATE_TEST_SUITE_P(States, TicksNeededTable, testing::ValuesIn(NeedCases),
                         [](const testing::TestParamInfo<NeedCase>& info) {
                           return TestName(info.param.name);
                         });

}  // namespace
}  // namespace foko
