// The real program under its own X server: found by its title, sized, and
// checked on a screenshot of its window.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A child process, ended with SIGTERM and reaped when it goes out of scope.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(20ms);
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }

  // Starts argv[0] from PATH; fd3, when given, becomes the child's fd 3.
  bool Start(const std::vector<std::string>& args, int fd3 = -1) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    const int rc = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) pid_ = -1;
    return rc == 0;
  }

  bool Running() const {
    int status = 0;
    return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
  }

 private:
  pid_t pid_ = -1;
};

// Output of a shell command, or nothing when it failed.
std::optional<std::string> Shell(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), p)) out += buffer.data();
  if (pclose(p) != 0) return std::nullopt;
  return out;
}

// Starts Xvfb on a display number it picks itself; the number, or nothing.
std::optional<int> StartXvfb(Child& xvfb) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const bool started = xvfb.Start(
      {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, fds[1]);
  close(fds[1]);
  std::string number;
  pollfd pfd{fds[0], POLLIN, 0};
  while (started && poll(&pfd, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) return std::nullopt;
  return std::stoi(number);
}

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

TEST(EndToEnd, WindowShowsAxisMarksAndLens) {
  const fs::path work = fs::temp_directory_path() / ("fokorama-e2e-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "home");
  // A copy of the program in a folder of its own: no settings file beside it.
  const fs::path program = work / "fokorama";
  fs::copy_file(FOKORAMA_EXE, program);

  Child xvfb;
  const std::optional<int> display = StartXvfb(xvfb);
  ASSERT_TRUE(display) << "Xvfb did not start";
  setenv("DISPLAY", (":" + std::to_string(*display)).c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("HOME", (work / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (work / "home" / ".config").c_str(), 1);

  Child app;
  ASSERT_TRUE(app.Start({program.string()}));
  const std::optional<std::string> found =
      Shell("timeout 20 xdotool search --sync --onlyvisible --name '^Фокорама$' | head -n 1");
  ASSERT_TRUE(found && !found->empty()) << "no window titled Фокорама";
  const std::string window = found->substr(0, found->find('\n'));
  ASSERT_TRUE(Shell("xdotool windowsize " + window + " 1000 500"));

  // The picture comes with the redraws after the resize; poll for it.
  const std::string shotPath = (work / "shot.png").string();
  std::string why;
  bool ok = false;
  for (int attempt = 0; attempt < 40 && !ok; ++attempt) {
    std::this_thread::sleep_for(250ms);
    ASSERT_TRUE(app.Running()) << "the program ended";
    if (!Shell("import -window " + window + " " + shotPath)) continue;
    QImage shot(QString::fromStdString(shotPath));
    ok = PictureAsExpected(shot, &why);
  }
  EXPECT_TRUE(ok) << why << " (screenshot in " << shotPath << ")";
  if (ok) fs::remove_all(work);
}

}  // namespace
