// The real program under an X server of the test's own: child processes,
// shell commands (xdotool, import, zbarimg) and Xvfb on a display number it
// picks itself. Shared by the tests that start the built program.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace foko::testing {

// A child process, ended with SIGTERM and reaped when it goes out of scope.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    if (!Wait(std::chrono::seconds(1))) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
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
    ended_ = rc != 0;
    return rc == 0;
  }

  bool Running() {
    if (pid_ <= 0 || ended_) return false;
    ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return !ended_;
  }
  // Whether it ended within `limit`, polled every 20 ms.
  bool Wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (Running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !Running();
  }
  // How it ended, as waitpid tells it; meaningful once it has.
  int Status() const { return status_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool ended_ = true;
  int status_ = 0;
};

// Output of a shell command, or nothing when it failed.
inline std::optional<std::string> Shell(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), p)) out += buffer.data();
  if (pclose(p) != 0) return std::nullopt;
  return out;
}

// Starts Xvfb on a display number it picks itself; the number, or nothing.
inline std::optional<int> StartXvfb(Child& xvfb) {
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

// The first visible window whose title is exactly `title`, waited for up to
// `seconds`; empty when none came.
inline std::string FindWindow(const std::string& title, int seconds = 20) {
  const std::optional<std::string> found =
      Shell("timeout " + std::to_string(seconds) +
            " xdotool search --sync --onlyvisible --name '^" + title + "$' | head -n 1");
  return found ? found->substr(0, found->find('\n')) : std::string();
}

// The visible top-level windows of a process, other than tooltips.
inline std::vector<std::string> VisibleWindows(pid_t pid) {
  std::vector<std::string> windows;
  const std::optional<std::string> ids =
      Shell("xdotool search --onlyvisible --pid " + std::to_string(pid) + " || true");
  if (!ids) return windows;
  size_t at = 0;
  while (at < ids->size()) {
    const size_t end = ids->find('\n', at);
    const std::string id = ids->substr(at, end == std::string::npos ? end : end - at);
    at = end == std::string::npos ? ids->size() : end + 1;
    if (id.empty()) continue;
    const std::optional<std::string> type = Shell("xprop -id " + id + " _NET_WM_WINDOW_TYPE");
    if (type && type->find("TOOLTIP") != std::string::npos) continue;
    windows.push_back(id);
  }
  return windows;
}

}  // namespace foko::testing
