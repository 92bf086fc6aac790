// The real program under its own X server: found by its title, sized, and
// checked on a screenshot of its window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/x_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using foko::testing::Child;
using foko::testing::FindWindow;
using foko::testing::Shell;
using foko::testing::StartXvfb;
using foko::testing::VisibleWindows;

int Count(const QImage& image, QRect area, QColor colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (QColor(image.pixel(x, y)) == colour) ++n;
  return n;
}

// The drawing area sits at (80, 0); at a client size of 1000 × 500 it is
// 920 × 420, so with F = 5 and k = 10 the lens centre is at (460, 210) of
// the area: axis on row 210, 2F marks at 360 and 560, lens on column 460.
constexpr int kAreaLeft = 80;
constexpr QColor kAxis(0, 0, 0), kTick(255, 0, 0), kLens(128, 0, 0);

bool PictureAsExpected(const QImage& shot, std::string* why) {
  if (shot.width() < 1000 || shot.height() < 500) {
    *why = "screenshot " + std::to_string(shot.width()) + "x" + std::to_string(shot.height());
    return false;
  }
  const int axis = Count(shot, QRect(kAreaLeft, 210, 920, 1), kAxis);
  const int ticks = Count(shot, QRect(kAreaLeft + 360, 205, 1, 4), kTick) +
                    Count(shot, QRect(kAreaLeft + 560, 205, 1, 4), kTick) +
                    Count(shot, QRect(kAreaLeft + 360, 212, 1, 4), kTick) +
                    Count(shot, QRect(kAreaLeft + 560, 212, 1, 4), kTick);
  const int lens = Count(shot, QRect(kAreaLeft + 460, 90, 1, 110), kLens);
  *why = "axis " + std::to_string(axis) + "/920, 2F marks " + std::to_string(ticks) + "/16, lens " +
         std::to_string(lens) + "/110";
  return axis > 800 && ticks == 16 && lens > 100;
}

// The program started under its own X server with a client size of
// 1000 × 500; the work folder goes when the test passed.
class EndToEnd : public ::testing::Test {
 protected:
  // extraEnv: NAME=value pairs for the program (and the tools).
  void Start(const std::vector<std::pair<std::string, std::string>>& extraEnv = {}) {
    fs::remove_all(work);
    fs::create_directories(work / "home");
    // A copy of the program in a folder of its own: no settings file beside it.
    const fs::path program = work / "fokorama";
    fs::copy_file(FOKORAMA_EXE, program);

    const std::optional<int> display = StartXvfb(xvfb);
    ASSERT_TRUE(display) << "Xvfb did not start";
    setenv("DISPLAY", (":" + std::to_string(*display)).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("HOME", (work / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "home" / ".config").c_str(), 1);
    for (const auto& [name, value] : extraEnv) setenv(name.c_str(), value.c_str(), 1);

    ASSERT_TRUE(app.Start({program.string()}));
    window = FindWindow("Фокорама");
    ASSERT_FALSE(window.empty()) << "no window titled Фокорама";
    ASSERT_TRUE(Shell("xdotool windowsize " + window + " 1000 500"));
  }

  void TearDown() override {
    if (!HasFailure()) fs::remove_all(work);
  }

  // A screenshot of the window once check accepts it and the picture is
  // the same as on the one before (the picture comes with the redraws that
  // follow a change, perhaps some keys behind; an edit's cursor blinks
  // outside it); the last one taken otherwise.
  QImage ShotWhen(const std::function<bool(const QImage&)>& check) {
    QImage shot, previous;
    for (int attempt = 0; attempt < 40; ++attempt) {
      std::this_thread::sleep_for(250ms);
      if (!app.Running()) {
        ADD_FAILURE() << "the program ended";
        return shot;
      }
      if (!Shell("import -window " + window + " " + shotPath)) continue;
      previous = shot;
      shot = QImage(QString::fromStdString(shotPath));
      const QRect area(kAreaLeft, 0, 920, 420);
      if (!shot.isNull() && shot.copy(area) == previous.copy(area) && check(shot)) break;
    }
    return shot;
  }

  // The program's visible top-level windows other than hints.
  std::vector<std::string> Windows() { return VisibleWindows(app.Pid()); }

  const fs::path work = fs::temp_directory_path() / ("fokorama-e2e-" + std::to_string(getpid()));
  const std::string shotPath = (work / "shot.png").string();
  Child xvfb;
  Child app;
  std::string window;
};

TEST_F(EndToEnd, WindowShowsAxisMarksAndLens) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::string why;
  const QImage shot = ShotWhen([&why](const QImage& s) { return PictureAsExpected(s, &why); });
  EXPECT_TRUE(PictureAsExpected(shot, &why)) << why << " (screenshot in " << shotPath << ")";
}

// The red line's band at the bottom-left of the area: how many pure red
// pixels, and how far right the last one lies (0 for none).
struct RedLine {
  int pixels = 0;
  int right = 0;
};
RedLine RedLineOf(const QImage& shot) {
  RedLine line;
  for (int y = 420 - 24; y < 420 - 4; ++y)
    for (int x = kAreaLeft + 8; x < kAreaLeft + 920; ++x)
      if (QColor(shot.pixel(x, y)) == QColor(255, 0, 0)) {
        ++line.pixels;
        line.right = std::max(line.right, x);
      }
  return line;
}

// Typing a value a key at a time passes through values the picture cannot be
// drawn with ("0" on the way to "0,5", "1e30" on the way to "1e309"): no box
// opens to take the next key, and every key reaches its edit.
TEST_F(EndToEnd, TypingThroughValuesThatCannotBeDrawnOpensNoWindowAndLosesNoKey) {
  // A comma for the decimals, as on a Russian system.
  ASSERT_NO_FATAL_FAILURE(Start({{"LC_ALL", "ru_RU.UTF-8"}}));
  std::string why;
  const QImage start =
      ShotWhen([&why](const QImage& shot) { return PictureAsExpected(shot, &why); });
  ASSERT_TRUE(PictureAsExpected(start, &why)) << why;
  ASSERT_EQ(Windows().size(), 1u);

  // Into an edit (centre of its box at this size) and away with the pointer,
  // then all its text replaced by typing.
  auto type = [this](int editLeft, const std::string& text) {
    return Shell("xdotool windowfocus --sync " + window + " mousemove --window " + window + " " +
                 std::to_string(editLeft + 24) + " 481 click 1 mousemove --window " + window +
                 " 300 100 key ctrl+a type --delay 150 '" + text + "'")
        .has_value();
  };
  const int kEdit1Left = 230, kEdit2Left = 308;

  // k: "0" faults (a division by zero), "0," is no number, "0,5" draws. What
  // a lost key would leave instead shows: "0" or "0," a red line, "05" or
  // "5" the 2F marks 50 pixels from the lens, an untouched edit those of
  // k = 10 at 100.
  ASSERT_TRUE(type(kEdit2Left, "0,5"));
  auto marksAt = [](const QImage& shot, int offset) {
    return Count(shot, QRect(kAreaLeft + 460 - offset, 205, 1, 4), kTick) +
           Count(shot, QRect(kAreaLeft + 460 + offset, 212, 1, 4), kTick);
  };
  const QImage half = ShotWhen([&](const QImage& shot) {
    return RedLineOf(shot).pixels == 0 && marksAt(shot, 100) == 0 && marksAt(shot, 50) == 0;
  });
  EXPECT_EQ(Windows().size(), 1u) << "a box opened";
  EXPECT_EQ(RedLineOf(half).pixels, 0);
  EXPECT_EQ(marksAt(half, 100) + marksAt(half, 50), 0) << "k is not 0,5";
  EXPECT_GT(Count(half, QRect(kAreaLeft + 460, 90, 1, 110), kLens), 100) << "the lens";

  // F: "1e30" is too large for the screen, "1e309" no double at all; each a
  // different red line over the last picture drawn (F = 1000, the lens in
  // place). Taking the last key back gives the longer line of "1e30".
  ASSERT_TRUE(type(kEdit1Left, "1e309"));
  const QImage typed = ShotWhen([](const QImage& shot) { return RedLineOf(shot).pixels > 50; });
  EXPECT_EQ(Windows().size(), 1u) << "a box opened";
  const RedLine notANumber = RedLineOf(typed);
  EXPECT_GT(notANumber.pixels, 50);
  EXPECT_GT(Count(typed, QRect(kAreaLeft + 460, 90, 1, 110), kLens), 100) << "the lens";
  ASSERT_TRUE(Shell("xdotool key BackSpace"));
  const QImage back =
      ShotWhen([&](const QImage& shot) { return RedLineOf(shot).right > notANumber.right + 50; });
  EXPECT_EQ(Windows().size(), 1u) << "a box opened";
  EXPECT_GT(RedLineOf(back).right, notANumber.right + 50)
      << "the line of \"1e309\" is not shorter than that of \"1e30\": a key was lost";
  EXPECT_GT(Count(back, QRect(kAreaLeft + 460, 90, 1, 110), kLens), 100) << "the lens";
  if (HasFailure()) {
    half.save(QString::fromStdString((work / "k.png").string()));
    typed.save(QString::fromStdString((work / "f.png").string()));
    back.save(QString::fromStdString((work / "back.png").string()));
    ADD_FAILURE() << "screenshots in " << work;
  }
}

// The wheel over the picture and Ctrl+F change k, as the 2F marks show: two
// notches towards the user take k from 10 to 6,4 (marks 64 pixels from the
// lens), and fitting the start scene into the 920 × 420 area gives 12.
TEST_F(EndToEnd, WheelAndCtrlFChangeTheScale) {
  ASSERT_NO_FATAL_FAILURE(Start({{"LC_ALL", "ru_RU.UTF-8"}}));
  std::string why;
  const QImage start =
      ShotWhen([&why](const QImage& shot) { return PictureAsExpected(shot, &why); });
  ASSERT_TRUE(PictureAsExpected(start, &why)) << why;
  auto marksAt = [](const QImage& shot, int offset) {
    return Count(shot, QRect(kAreaLeft + 460 - offset, 205, 1, 4), kTick) +
           Count(shot, QRect(kAreaLeft + 460 + offset, 212, 1, 4), kTick);
  };
  ASSERT_TRUE(Shell("xdotool windowfocus --sync " + window + " mousemove --window " + window +
                    " 400 100 click 5 click 5"));
  const QImage wheeled = ShotWhen([&](const QImage& shot) { return marksAt(shot, 64) > 0; });
  EXPECT_GT(marksAt(wheeled, 64), 0) << "k is not 6,4";
  ASSERT_TRUE(Shell("xdotool key ctrl+f"));
  const QImage fitted = ShotWhen([&](const QImage& shot) { return marksAt(shot, 120) > 0; });
  EXPECT_GT(marksAt(fitted, 120), 0) << "k is not 12";
  EXPECT_EQ(Windows().size(), 1u);
  if (HasFailure()) {
    wheeled.save(QString::fromStdString((work / "wheel.png").string()));
    fitted.save(QString::fromStdString((work / "fit.png").string()));
    ADD_FAILURE() << "screenshots in " << work;
  }
}

}  // namespace
