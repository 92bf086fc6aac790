#include "util/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "util/cp1251.h"
#include "util/excerpt.h"

namespace foko {
namespace {

constexpr std::string_view kSeparators = "/\\";

// The folder to open for path and the name of its entry there.
struct FolderEntry {
  std::string folder, entry;
};

FolderEntry SplitFolderEntry(std::string_view path) {
  const size_t s = path.find_last_of(kSeparators);
  if (s == std::string_view::npos) return {".", std::string(path)};
  if (s == 0) return {"/", std::string(path.substr(1))};
  return {std::string(path.substr(0, s)), std::string(path.substr(s + 1))};
}

bool IsTransient(int err) {
  return err == EINTR || err == EAGAIN || err == EBUSY || err == ETXTBSY;
}

// A name as FilePresent compares it: lowered in its CP1251 form, or as it is.
struct NameKey {
  bool lowered = false;
  std::string bytes;
  friend bool operator==(const NameKey&, const NameKey&) = default;
};

NameKey KeyOf(std::string_view utf8Name) {
  if (std::optional<std::string> cp = Utf8ToCp1251Exact(utf8Name)) return {true, LowerText(*cp)};
  return {false, std::string(utf8Name)};
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Closes now and tells whether the system accepted it.
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

// The system's reason in the user's words; the rare ones as the system
// words them.
std::string ErrorWords(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "нет прав";
    case ENOENT:
      return "такой папки нет";
    case ENOTDIR:
      return "часть пути — не папка";
    case ENOSPC:
      return "диск заполнен";
    case EDQUOT:
      return "превышена квота на диске";
    case EROFS:
      return "диск только для чтения";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case EIO:
      return "ошибка чтения или записи диска";
    default:
      return std::strerror(err);
  }
}

std::string Reason(std::string_view what, int err) {
  return std::string(what) + ": " + ErrorWords(err);
}

// Why the folder of a file cannot be opened.
std::string FolderProblem(const std::string& folder, int err) {
  if (err == ENOENT) return "папка " + PathExcerpt(folder) + " не существует";
  if (err == ENOTDIR) return PathExcerpt(folder) + " — не папка";
  return Reason("не удалось открыть папку " + PathExcerpt(folder), err);
}

constexpr size_t kTempNameStemMax = 100;

std::string TempPrefix(std::string_view target) {
  return "." + std::string(target.substr(0, kTempNameStemMax)) + ".";
}

// The process that made a temporary file of target, when name is one.
std::optional<pid_t> TempOwner(std::string_view name, std::string_view target) {
  const std::string prefix = TempPrefix(target);
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view middle =
      name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  const size_t dot = middle.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view pidText = middle.substr(0, dot);
  const std::string_view tag = middle.substr(dot + 1);
  if (tag.size() != 8 || tag.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
    return std::nullopt;
  }
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  if (ec != std::errc() || end != pidText.data() + pidText.size() || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

std::string TempName(std::string_view target, std::mt19937& rng) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag;
  for (int i = 0; i < 8; ++i) tag.push_back(kHex[rng() % 16]);
  return TempPrefix(target) + std::to_string(getpid()) + "." + tag + ".tmp";
}

// Removes temporary files of target left by saves whose process is gone.
void RemoveStaleTemps(int dirFd, std::string_view target) {
  const int copy = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return;
  DirPtr dir(fdopendir(copy));
  if (!dir) {
    ::close(copy);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* e = readdir(dir.get())) {
    const std::optional<pid_t> owner = TempOwner(e->d_name, target);
    if (owner && *owner != getpid() && kill(*owner, 0) != 0 && errno == ESRCH) {
      stale.emplace_back(e->d_name);
    }
  }
  for (const std::string& name : stale) unlinkat(dirFd, name.c_str(), 0);
}

// What a thing that is not a regular file is, for a message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "папка";
  if (S_ISFIFO(mode)) return "канал (FIFO)";
  if (S_ISSOCK(mode)) return "сокет";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "устройство";
  if (S_ISLNK(mode)) return "ссылка";
  return "не обычный файл";
}

// A file a save leaves alone: its mode lets nobody write it, which even
// root respects here, or this process may not write it.
bool KeptReadOnly(const std::string& path, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) {
    errno = EACCES;
    return true;
  }
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

int OpenFolder(const std::string& folder, const OpenRetry& retry) {
  return OpenWithRetry([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
                       retry);
}

bool ReadAll(int fd, std::string& content) {
  std::vector<char> block(TextBlockSize);
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    content.append(block.data(), static_cast<size_t>(n));
  }
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const size_t piece = std::min(text.size(), TextBlockSize);
    const ssize_t n = ::write(fd, text.data(), piece);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

PathParts SplitPath(std::string_view path) {
  const size_t s = path.find_last_of(kSeparators);
  const size_t nameStart = s == std::string_view::npos ? 0 : s + 1;
  size_t d = path.rfind('.');
  if (d == std::string_view::npos || d < nameStart) d = path.size();
  PathParts parts;
  if (s != std::string_view::npos && s > 0) parts.folder = std::string(path.substr(0, s));
  parts.name = std::string(path.substr(nameStart, d - nameStart));
  if (d < path.size()) parts.extension = std::string(path.substr(d + 1));
  return parts;
}

std::string LowerText(std::string_view cp1251) {
  std::string out(cp1251);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) {
      c = static_cast<char>(b + 32);
    } else if (b == 0xA8) {
      c = static_cast<char>(0xB8);
    }
  }
  return out;
}

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return ".";
    if (static_cast<size_t>(n) < buffer.size()) {
      return SplitPath(std::string_view(buffer.data(), static_cast<size_t>(n))).folder;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> FindPresentFile(const std::string& path) {
  const auto [folder, entry] = SplitFolderEntry(path);
  if (entry.empty()) return std::nullopt;
  DirPtr dir(opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  const NameKey wanted = KeyOf(entry);
  const auto isFile = [&](const char* name) {
    struct stat st {};
    return fstatat(dirfd(dir.get()), name, &st, 0) == 0 && S_ISREG(st.st_mode);
  };
  std::optional<std::string> variant;
  while (const dirent* e = readdir(dir.get())) {
    const std::string_view name = e->d_name;
    if (name == entry) {
      if (isFile(e->d_name)) return path;
      continue;
    }
    if ((!variant || name < *variant) && KeyOf(name) == wanted && isFile(e->d_name)) {
      variant = std::string(name);
    }
  }
  if (!variant) return std::nullopt;
  return (folder == "/" ? "/" : folder + "/") + *variant;
}

bool FilePresent(const std::string& path) {
  return FindPresentFile(path).has_value();
}

int OpenWithRetry(const std::function<int()>& open, const OpenRetry& retry) {
  std::optional<std::mt19937> rng;
  for (int attempt = 1;; ++attempt) {
    const int fd = open();
    if (fd >= 0) return fd;
    const int err = errno;
    if (!IsTransient(err)) return -1;
    if (!rng) rng.emplace(std::random_device{}());
    const int ms = std::uniform_int_distribution<int>(0, 9)(*rng);
    if (retry.pause) {
      retry.pause(ms);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    if (attempt >= retry.attempts) {
      errno = err;
      return -1;
    }
  }
}

bool LoadTextFile(LineList& list, const std::string& path) {
  return LoadTextFile(list, path, OpenRetry{});
}

bool LoadTextFile(LineList& list, const std::string& path, const OpenRetry& retry) {
  list.Clear();
  const std::optional<std::string> found = FindPresentFile(path);
  if (!found) return false;
  // Not blocking: a pipe or a device that took the file's place after the
  // look above must not hang the program, so only what was opened counts.
  Fd fd(OpenWithRetry([&] { return ::open(found->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); },
                      retry));
  if (fd.get() < 0) return false;
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A read that fails midway gives nothing rather than part of the file, so
  // that a later save cannot cut the file short.
  std::string content;
  if (!ReadAll(fd.get(), content)) return false;
  list.SetText(content);
  return true;
}

ReadStatus ReadFileUpTo(const std::string& path, size_t limit, std::string& content) {
  content.clear();
  Fd fd(OpenWithRetry([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); },
                      OpenRetry{}));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
    if (errno == EACCES || errno == EPERM) return ReadStatus::Denied;
    return ReadStatus::Failed;
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return ReadStatus::Failed;
  if (!S_ISREG(st.st_mode)) return ReadStatus::NotAFile;
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit)
    return ReadStatus::TooLarge;
  // The file may grow while it is read: one byte past the limit tells.
  std::vector<char> block(TextBlockSize);
  for (;;) {
    const size_t room = limit + 1 - content.size();
    const ssize_t n = ::read(fd.get(), block.data(), std::min(block.size(), room));
    if (n < 0) {
      if (errno == EINTR) continue;
      content.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) return ReadStatus::Read;
    content.append(block.data(), static_cast<size_t>(n));
    if (content.size() > limit) {
      content.clear();
      return ReadStatus::TooLarge;
    }
  }
}

bool RegularOrMissing(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  return S_ISREG(st.st_mode);
}

OutputTarget CheckOutputTarget(const std::string& path) {
  OutputTarget t;
  t.path = path;
  const auto refuse = [&](int err, std::string why) {
    t.error = err;
    t.problem = std::move(why);
    return t;
  };
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    const int err = errno;
    // A missing file is made; a missing folder is the save's to report.
    if (err == ENOENT || err == ENOTDIR) return t;
    return refuse(err, "не удалось проверить файл");
  }
  if (S_ISLNK(st.st_mode)) {
    // Followed only to a regular file: a link to a device must not make
    // the save write into the device or replace it, and one that leads
    // nowhere must not create a file somewhere else.
    if (stat(path.c_str(), &st) != 0) {
      const int err = errno;
      if (err == ENOENT || err == ENOTDIR)
        return refuse(err, "ссылка ведёт на несуществующий файл");
      return refuse(err, "не удалось проверить, куда ведёт ссылка");
    }
    if (!S_ISREG(st.st_mode))
      return refuse(S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
                    std::string("ссылка ведёт не на файл, а на ") +
                        (S_ISDIR(st.st_mode) ? "папку" : KindOf(st.st_mode)));
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return refuse(errno, "не удалось проверить, куда ведёт ссылка");
    t.path = real;
    std::free(real);
  } else if (!S_ISREG(st.st_mode)) {
    return refuse(S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
                  std::string("на этом месте не файл, а ") + KindOf(st.st_mode));
  }
  t.exists = true;
  t.device = st.st_dev;
  t.inode = st.st_ino;
  if (KeptReadOnly(t.path, st)) return refuse(errno, "файл защищён от записи");
  return t;
}

bool SaveTextFile(const LineList& list, const std::string& path, std::string* error) {
  return SaveTextFile(list, path, error, SaveHooks{});
}

bool SaveTextFile(const LineList& list, const std::string& path, std::string* error,
                  const SaveHooks& hooks) {
  std::string text = list.Text();
  if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return SaveFileBytes(text, path, error, hooks);
}

bool SaveFileBytes(std::string_view bytes, const std::string& path, std::string* error) {
  return SaveFileBytes(bytes, path, error, SaveHooks{});
}

bool SaveFileBytes(std::string_view bytes, const std::string& path, std::string* error,
                   const SaveHooks& hooks) {
  const OpenRetry& retry = hooks.retry;
  // Every failure passes the errno it saw, taken before the message is built.
  const auto fail = [&](int err, std::string_view what) {
    if (error) *error = Reason(what, err);
    return false;
  };

  const OutputTarget checked = CheckOutputTarget(path);
  // The checks' own words say it all; the system's add nothing.
  if (!checked.problem.empty()) {
    if (error) *error = checked.problem;
    return false;
  }
  const std::string& target = checked.path;
  const auto [folder, entry] = SplitFolderEntry(target);
  // Our own words, not the system's (it has none of its own for these).
  const auto say = [&](std::string_view what) {
    if (error) *error = what;
    return false;
  };
  if (entry.empty()) return say("не указано имя файла");

  Fd dir(OpenFolder(folder, retry));
  if (dir.get() < 0) {
    const int err = errno;
    if (error) *error = FolderProblem(folder, err);
    return false;
  }

  struct stat old {};
  const bool hadOld = fstatat(dir.get(), entry.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!hadOld && errno != ENOENT) {
    const int err = errno;
    return fail(err, "не удалось проверить файл");
  }
  // What is there now must be what was checked: nothing, or that very file.
  if (hadOld != checked.exists ||
      (hadOld &&
       (!S_ISREG(old.st_mode) || old.st_dev != checked.device || old.st_ino != checked.inode)))
    return say("файл подменили во время сохранения");

  std::mt19937 rng(std::random_device{}());
  std::string tempName;
  Fd temp;
  int createErr = 0;
  for (int tries = 0; tries < 100 && temp.get() < 0; ++tries) {
    tempName = TempName(entry, rng);
    temp.Reset(OpenWithRetry(
        [&] {
          return openat(dir.get(), tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        },
        retry));
    createErr = errno;
    if (temp.get() < 0 && createErr != EEXIST) break;
  }
  if (temp.get() < 0) {
    if (createErr == EACCES || createErr == EPERM) {
      if (error) *error = "нет прав на запись в папку " + PathExcerpt(folder);
      return false;
    }
    return fail(createErr, "не удалось создать файл в папке " + PathExcerpt(folder));
  }

  // Until the rename every failure takes the temporary file away again.
  const auto failTemp = [&](std::string_view what) {
    const int err = errno;
    temp.Close();
    unlinkat(dir.get(), tempName.c_str(), 0);
    return fail(err, what);
  };
  if (hadOld) {
    struct stat now {};
    if (fstat(temp.get(), &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
      // Works only with the rights to do so; otherwise the file becomes ours.
      [[maybe_unused]] const int chowned = fchown(temp.get(), old.st_uid, old.st_gid);
    }
    if (fchmod(temp.get(), old.st_mode & 07777) != 0)
      return failTemp("не удалось передать права файла");
  }

  constexpr std::string_view writeFailed = "не удалось записать данные";
  if (!WriteAll(temp.get(), bytes)) return failTemp(writeFailed);
  if (fsync(temp.get()) != 0) return failTemp(writeFailed);
  if (!temp.Close()) return failTemp(writeFailed);
  if (renameat(dir.get(), tempName.c_str(), dir.get(), entry.c_str()) != 0) {
    return failTemp("не удалось заменить файл");
  }
  // The new file is in place and every reader now gets it: the save has
  // succeeded. A failing sync of the folder only leaves it less sure to
  // outlast a power cut, which no message could help with.
  if (hooks.syncFolder) {
    hooks.syncFolder(dir.get());
  } else {
    fsync(dir.get());
  }
  RemoveStaleTemps(dir.get(), entry);
  if (error) error->clear();
  return true;
}

bool SaveCanSucceed(const std::string& path) {
  const OutputTarget checked = CheckOutputTarget(path);
  if (!checked.problem.empty()) return false;
  const auto [folder, entry] = SplitFolderEntry(checked.path);
  if (entry.empty()) return false;
  Fd dir(OpenFolder(folder, OpenRetry{}));
  if (dir.get() < 0) return false;
  // The temporary file needs the rights to create an entry in the folder.
  return faccessat(dir.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

bool IsSaveTempName(std::string_view name, std::string_view target) {
  return TempOwner(name, target).has_value();
}

}  // namespace foko
