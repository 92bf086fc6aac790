// Runs part of a test in a forked child: to drop to an unprivileged user, so
// that the kernel checks file modes even when the tests run as root, or to
// stop an operation that would hang the whole test.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace foko {

// The user whose rights the permission tests check: nobody when the tests run
// as root, else the user running them (whose rights the kernel checks anyway).
struct TestUser {
  uid_t uid;
  gid_t gid;
  bool drop;  // the child must switch to this user
};

inline TestUser PermissionUser() {
  if (geteuid() != 0) return {geteuid(), getegid(), false};
  const passwd* nobody = getpwnam("nobody");
  if (!nobody) return {65534, 65534, true};
  return {nobody->pw_uid, nobody->pw_gid, true};
}

// Hands path to PermissionUser() with mode; the owner stays when the tests do
// not run as root.
inline bool GiveToPermissionUser(const std::string& path, mode_t mode) {
  const TestUser user = PermissionUser();
  if (user.drop && chown(path.c_str(), user.uid, user.gid) != 0) return false;
  return chmod(path.c_str(), mode) == 0;
}

struct ChildRun {
  bool finished = false;  // the body returned (no signal, no alarm)
  std::string output;     // what the body returned
};

// Forks; the child becomes PermissionUser() when asUser is set, is killed by
// an alarm after seconds, runs body and hands its result back through a pipe.
// The body must not use the test framework's assertions.
inline ChildRun RunInChild(const std::function<std::string()>& body, bool asUser,
                           unsigned seconds = 20) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    close(fds[0]);
    if (asUser) {
      const TestUser user = PermissionUser();
      // Supplementary groups first: root's would otherwise stay.
      if (user.drop && (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 ||
                        setuid(user.uid) != 0 || geteuid() != user.uid)) {
        _exit(121);
      }
    }
    alarm(seconds);
    const std::string out = body();
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(122);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  ChildRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace foko
