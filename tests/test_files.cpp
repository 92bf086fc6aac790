/*
 * Exercises the file helpers against a real temporary folder: path splitting, name lookup by
 * lowered CP1251 form, loading files into a LineList and saving them back with CRLF breaks.
 * FilesTest gives each test a fresh folder and lists its entries, so every test can check that no
 * temporary file of a save was left behind. Work that could hang, change process limits or needs
 * another user runs in a forked child, directly or through RunInChild, and is judged by exit
 * status or output text. Most save tests also check the failure reason and that a refused or
 * interrupted save keeps the old bytes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/save_loop_content.h"
#include "tests/support/temp_folder.h"
#include "util/cp1251.h"
#include "util/files.h"

namespace foko {
namespace {

namespace fs = std::filesystem;

// Target of most tests: Cyrillic letters, a space and an extension. The temporary names built in
// SaveRemovesTempsOfDeadProcessesOnly are derived from it.
const std::string kSettings = "Настройки программы.ini";

// Each test gets its own TempFolder. dir_ caches its path for Path() and Entries(), and TearDown
// destroys the TempFolder by resetting the optional.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("foko_files");
    // An empty path means the folder could not be made. A fatal failure in SetUp skips the test
    // body, so no test writes relative to the working directory.
    ASSERT_FALSE(folder_->Path().empty());
    dir_ = folder_->Path();
  }
  void TearDown() override { folder_.reset(); }

  // Plain concatenation, so name may hold its own slashes, as "нет/" + kSettings does for a path
  // under a missing folder.
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // The qualified call reaches the library's WriteBytes and not this static member of the same
  // name. A failed setup write stops the test and prints the path.
  static void WriteBytes(const std::string& path, std::string_view bytes) {
    ASSERT_TRUE(foko::WriteBytes(path, bytes)) << path;
  }
  // Names in the test folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // Only direct children are listed. Names stay raw bytes, so they compare with the UTF-8
    // literals the tests use.
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Counts the entries that IsSaveTempName takes for temporaries of target. It is only reported
  // after the kill test, which cannot demand that killed saves clean up.
  int TempCount(const std::string& target) const {
    int n = 0;
    for (const std::string& name : Entries()) n += IsSaveTempName(name, target) ? 1 : 0;
    return n;
  }

  std::optional<TempFolder> folder_;
  std::string dir_;
};

// Lines are converted from UTF-8 to CP1251, the encoding the files hold. LinesOf below converts
// them back, so expectations can be written in UTF-8.
LineList ListOf(std::initializer_list<std::string_view> utf8Lines) {
  LineList list;
  for (std::string_view line : utf8Lines) list.Append(Utf8ToCp1251(line));
  return list;
}

std::vector<std::string> LinesOf(const LineList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(Cp1251ToUtf8(list.Line(i)));
  return lines;
}

// A file in the root gets an empty folder rather than "/". A backslash separates like a slash. A
// dot inside a folder name is ignored, and a leading dot makes the whole name the extension.
TEST(SplitPath, SplitsAtTheLastSeparatorAndDot) {
  const struct {
    const char* name;
    std::string_view path;
    std::string folder, base, extension;
  } cases[] = {
      {"absolute path", "/a/b/c.ini", "/a/b", "c", "ini"},
      {"bare name", "c.ini", "", "c", "ini"},
      {"file in the root", "/c.ini", "", "c", "ini"},
      {"backslash and two dots", "a\\b.c.d", "a", "b.c", "d"},
      {"dot only in the folder", "a.b/c", "a.b", "c", ""},
      {"name that is all extension", "dir/.hidden", "dir", "", "hidden"},
      {"trailing dot", "a/b.", "a", "b", ""},
      {"Cyrillic name", "/п/Настройки программы.ini", "/п", "Настройки программы", "ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PathParts p = SplitPath(c.path);
    EXPECT_EQ(p.folder, c.folder);
    EXPECT_EQ(p.name, c.base);
    EXPECT_EQ(p.extension, c.extension);
  }
}

// Only Russian capitals with Ё and Latin A–Z are lowered. Ў, Ђ, Ї and the ASCII signs next to the
// letters ('@', '[') pass unchanged.
TEST(LowerText, LowersOnlyLatinAndRussianCapitals) {
  EXPECT_EQ(LowerText(Utf8ToCp1251("ФОКОРАМА Ёж Zz@[ ЎЂЇ Яя")),
            Utf8ToCp1251("фокорама ёж zz@[ ЎЂЇ яя"));
}

// The folder has no trailing slash and holds this binary under the name test_files.
TEST(ProgramFolder, HoldsTheRunningTest) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(FilePresent(folder + "/test_files"));
}

// "ўзор" exists but "Ўзор" must not find it, because Ў is not lowered. "ab✓" has no CP1251 form,
// so only its exact bytes match. "вњ“" exists so that the "✓" row shows those bytes are not
// matched by the name "✓".
TEST_F(FilesTest, FilePresentMatchesRegularFilesByLoweredName) {
  WriteBytes(Path(kSettings), "x");
  WriteBytes(Path("ўзор.txt"), "x");
  WriteBytes(Path("вњ“"), "x");
  WriteBytes(Path("ab✓"), "x");
  WriteBytes(Path(".скрытый"), "x");
  WriteBytes(Path("только чтение"), "x");
  // The mode only shows that a read-only file still counts as present; the chmod result is not
  // checked.
  chmod(Path("только чтение").c_str(), 0444);
  fs::create_directory(Path("Папка.ini"));
  fs::create_symlink(Path(kSettings), Path("ссылка"));
  fs::create_symlink(Path("Папка.ini"), Path("ссылка на папку"));
  fs::create_symlink(Path("нет такого"), Path("битая ссылка"));

  const struct {
    const char* name;
    std::string path;
    bool present;
  } cases[] = {
      {"exact name", Path(kSettings), true},
      {"capital Russian and Latin letters", Path("НАСТРОЙКИ ПРОГРАММЫ.INI"), true},
      {"differs only in Ў, which is not lowered", Path("Ўзор.txt"), false},
      {"hidden file", Path(".скрытый"), true},
      {"read-only file", Path("только чтение"), true},
      {"folder", Path("Папка.ini"), false},
      {"link to a file", Path("ссылка"), true},
      {"link to a folder", Path("ссылка на папку"), false},
      {"dangling link", Path("битая ссылка"), false},
      {"missing file", Path("нет такого"), false},
      {"missing folder", Path("нет/" + kSettings), false},
      {"name without a CP1251 form, exact", Path("ab✓"), true},
      {"name without a CP1251 form, other case", Path("AB✓"), false},
      {"bytes of ✓ read as CP1251 are another name", Path("✓"), false},
      {"path ending in a slash", dir_ + "/", false},
  };
  // The working directory is recorded so the test can show that FilePresent leaves it unchanged.
  const fs::path cwd = fs::current_path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FilePresent(c.path), c.present);
  }
  EXPECT_EQ(fs::current_path(), cwd);
}

// Loading strips each CRLF and saving writes CRLF after every line, so an all-CRLF CP1251 file
// with an empty line and ё, Ё, № comes back byte for byte. The single entry afterwards shows the
// save left no temporary file.
TEST_F(FilesTest, WindowsFileLoadsUnchangedAndSavesByteIdentical) {
  const std::string bytes =
      Utf8ToCp1251("; настройки\r\nОсь_цвет=255\r\n\r\nЛучи_стиль=0\r\nпросто строка ё Ё №\r\n");
  WriteBytes(Path(kSettings), bytes);
  LineList list;
  ASSERT_TRUE(LoadTextFile(list, Path(kSettings)));
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"; настройки", "Ось_цвет=255", "",
                                                     "Лучи_стиль=0", "просто строка ё Ё №"}));
  std::string error;
  ASSERT_TRUE(SaveTextFile(list, Path(kSettings), &error)) << error;
  EXPECT_EQ(ReadBytes(Path(kSettings)), bytes);
  EXPECT_EQ(Entries(), std::vector<std::string>{kSettings});
}

// A missing last break is added and lone LF and lone CR each end a line. A NUL ends the whole
// text, dropping "c\r\n"; the explicit length 8 keeps the NUL and what follows in the literal. An
// empty file saves as zero bytes.
TEST_F(FilesTest, OtherLineBreaksLoadLineByLineAndSaveWithCrLf) {
  const struct {
    const char* name;
    std::string bytes;
    std::string saved;
  } cases[] = {
      {"last line without a break", "a\r\nb", "a\r\nb\r\n"},
      {"lone LF and lone CR", "a\nb\rc", "a\r\nb\r\nc\r\n"},
      {"NUL ends the text", std::string("a\r\nb\0c\r\n", 8), "a\r\nb\r\n"},
      {"empty file", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path(kSettings), c.bytes);
    LineList list;
    ASSERT_TRUE(LoadTextFile(list, Path(kSettings)));
    ASSERT_TRUE(SaveTextFile(list, Path(kSettings)));
    EXPECT_EQ(ReadBytes(Path(kSettings)), c.saved);
  }
}

// The content must span more than three TextBlockSize blocks, so the reader goes through several
// blocks. The file is written in lower case and opened in capitals, so the load goes through the
// case lookup as well.
TEST_F(FilesTest, LoadReadsAcrossBlocksAndFindsTheCaseVariant) {
  const LineList big = SaveLoopContent(1);
  ASSERT_GT(big.Text().size(), 3 * TextBlockSize);
  WriteBytes(Path("настройки.ini"), big.Text());
  LineList list;
  ASSERT_TRUE(LoadTextFile(list, Path("НАСТРОЙКИ.INI")));
  EXPECT_EQ(list.Text(), big.Text());
}

// The list starts with one line, and a failed load must leave it empty, both for a missing file
// and for a folder.
TEST_F(FilesTest, LoadOfAMissingFileOrAFolderGivesAnEmptyList) {
  fs::create_directory(Path("папка"));
  for (const std::string& path : {Path(kSettings), Path("папка")}) {
    LineList list = ListOf({"старое"});
    EXPECT_FALSE(LoadTextFile(list, path));
    EXPECT_EQ(list.Count(), 0);
  }
}

// The second line's NUL ends the saved text there: "a\r\nb", with no break after b and no "d". The
// 0640 mode of the old file must also be the mode of what replaces it.
TEST_F(FilesTest, SaveStopsAtTheFirstNulAndKeepsPermissions) {
  WriteBytes(Path(kSettings), "old");
  ASSERT_EQ(chmod(Path(kSettings).c_str(), 0640), 0);
  LineList list;
  list.Append("a");
  list.Append(std::string("b\0c", 3));
  list.Append("d");
  ASSERT_TRUE(SaveTextFile(list, Path(kSettings)));
  EXPECT_EQ(ReadBytes(Path(kSettings)), "a\r\nb");
  EXPECT_EQ(fs::status(Path(kSettings)).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The path must stay a link and the new bytes must land in the file it names.
TEST_F(FilesTest, SaveThroughALinkReplacesTheFileItPointsTo) {
  fs::create_directory(Path("настоящая"));
  const std::string real = Path("настоящая/" + kSettings);
  WriteBytes(real, "old");
  fs::create_symlink(real, Path(kSettings));
  ASSERT_TRUE(SaveTextFile(ListOf({"новое"}), Path(kSettings)));
  EXPECT_TRUE(fs::is_symlink(Path(kSettings)));
  EXPECT_EQ(ReadBytes(real), Utf8ToCp1251("новое\r\n"));
}

// Each path fails for its own reason, and the error must contain the matching phrase. Afterwards
// the folder is still empty, the regular file keeps "keep", and the test folder holds only the two
// entries it had.
TEST_F(FilesTest, SaveThatCannotCreateTheFileFailsWithAReason) {
  fs::create_directory(Path(kSettings));
  WriteBytes(Path("файл"), "keep");
  const struct {
    const char* name;
    std::string path;
    const char* says;
  } cases[] = {
      {"folder where the file should be", Path(kSettings), "не файл, а папка"},
      {"path under a regular file", Path("файл/" + kSettings), "— не папка"},
      {"missing folder", Path("нет/" + kSettings), "не существует"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(SaveTextFile(ListOf({"a"}), c.path, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_directory(Path(kSettings)));
  EXPECT_TRUE(fs::is_empty(Path(kSettings)));
  EXPECT_EQ(ReadBytes(Path("файл")), "keep");
  EXPECT_EQ(Entries(), (std::vector<std::string>{kSettings, "файл"}));
}

TEST_F(FilesTest, WriteThatFailsMidwayLeavesTheOldFileAndNoTemp) {
  const std::string path = Path(kSettings);
  WriteBytes(path, "old\r\n");
  // A file size limit makes the writes fail for real, in a child so that the
  // limit does not stay with the test.
  const pid_t pid = fork();
  // The limit is set in the child so it does not stay with the test process.
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit limit{4096, 4096};
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the child,
    // so the save has to handle a real write error.
    signal(SIGXFSZ, SIG_IGN);
    // Exit code 3 means the limit could not be set, which keeps it apart from the codes 0, 1 and 2
    // explained at 278.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    std::string error;
    const bool saved = SaveTextFile(SaveLoopContent(1), path, &error);
    // _exit leaves the forked copy without running gtest's or static destructors. 0 means the save
    // failed and its reason quotes strerror(EFBIG).
    _exit(saved ? 1 : error.find(std::strerror(EFBIG)) != std::string::npos ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success; 2: reason missing";
  // Whatever the child did, the old file must hold its bytes and no temporary may remain.
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{kSettings});
}

TEST_F(FilesTest, SaveRemovesTempsOfDeadProcessesOnly) {
  // This child exits at once and is reaped, so its pid names a process that has ended.
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string deadTemp = "." + kSettings + "." + std::to_string(dead) + ".0123abcd.tmp";
  // getppid() is the process that ran this test binary and is still alive, so its temporary must
  // survive the save.
  const std::string liveTemp = "." + kSettings + "." + std::to_string(getppid()) + ".0123abcd.tmp";
  WriteBytes(Path(deadTemp), "half");
  WriteBytes(Path(liveTemp), "busy");
  ASSERT_TRUE(IsSaveTempName(deadTemp, kSettings));
  // The target's own name must not count as a temporary, or a save could delete the file it
  // replaces.
  EXPECT_FALSE(IsSaveTempName(kSettings, kSettings));
  EXPECT_FALSE(FilePresent(Path(kSettings)));

  ASSERT_TRUE(SaveTextFile(ListOf({"a"}), Path(kSettings)));
  // Names starting with "." sort before the Cyrillic target, so the dead process's temporary is
  // gone and the live one is kept.
  EXPECT_EQ(Entries(), (std::vector<std::string>{liveTemp, kSettings}));
}

TEST_F(FilesTest, SaveRefusesAFileWhoseModeLetsNobodyWrite) {
  // Root too: the file was made read-only on purpose.
  const struct {
    const char* name;
    mode_t mode;
  } cases[] = {
      {"read-only for all", 0444},
      {"readable and executable", 0555},
      {"no rights at all", 0000},
  };
  // None of these modes has a write bit. The save must refuse even when run as root, keep bytes
  // and mode, and leave no temporary. Mode 0644 is restored at the end of each case so the next
  // case's WriteBytes can overwrite the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path(kSettings), "old\r\n");
    ASSERT_EQ(chmod(Path(kSettings).c_str(), c.mode), 0);
    std::string error;
    EXPECT_FALSE(SaveTextFile(ListOf({"новое"}), Path(kSettings), &error));
    EXPECT_NE(error.find("защищён от записи"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(Path(kSettings)), "old\r\n");
    EXPECT_EQ(fs::status(Path(kSettings)).permissions(), static_cast<fs::perms>(c.mode));
    EXPECT_EQ(Entries(), std::vector<std::string>{kSettings});
    ASSERT_EQ(chmod(Path(kSettings).c_str(), 0644), 0);
  }
}

TEST_F(FilesTest, FailingFolderSyncAfterTheRenameStillCountsAsSaved) {
  WriteBytes(Path(kSettings), "old\r\n");
  SaveHooks hooks;
  int syncs = 0;
  // The hook counts calls and fails with EIO. The rename has already put the new text in place by
  // then, so the save must still return true.
  hooks.syncFolder = [&](int) {
    ++syncs;
    errno = EIO;
    return -1;
  };
  // Starts non-empty to show that a successful save clears the error string.
  std::string error = "earlier";
  EXPECT_TRUE(SaveTextFile(ListOf({"новое"}), Path(kSettings), &error, hooks));
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadBytes(Path(kSettings)), Utf8ToCp1251("новое\r\n"));
  EXPECT_EQ(Entries(), std::vector<std::string>{kSettings});
}

// Loads path in a child that an alarm stops when a load hangs; gives the
// number of loads that found a file, or "hung".
std::string LoadInChild(const std::string& path, int times = 1) {
  // false runs the child as the current user, not as the permission user. The alarm is re-armed
  // before each load, so the total may take longer than five seconds; only one load stuck over
  // five seconds lets SIGALRM end the child, and then RunInChild reports it as not finished.
  const ChildRun run = RunInChild(
      [&] {
        int loaded = 0;
        for (int i = 0; i < times; ++i) {
          alarm(5);  // for each load, however slow the build
          LineList list;
          loaded += LoadTextFile(list, path) ? 1 : 0;
        }
        return std::to_string(loaded);
      },
      false);
  return run.finished ? run.output : "hung";
}

// A FIFO with no writer blocks an ordinary open for reading, and /dev/zero never ends. Each of
// these, and a link to the FIFO, must be refused at once, so the child prints "0" rather than
// "hung".
TEST_F(FilesTest, LoadOfAPipeOrADeviceFailsAtOnce) {
  ASSERT_EQ(mkfifo(Path("канал").c_str(), 0666), 0);
  fs::create_symlink(Path("канал"), Path("ссылка на канал"));
  fs::create_symlink("/dev/zero", Path("нули"));  // never ends
  for (const char* name : {"канал", "ссылка на канал", "нули"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadInChild(Path(name)), "0");
  }
}

TEST_F(FilesTest, LoadNeverWaitsForAPipeThatTakesTheFilesPlace) {
  // A file and a pipe take turns at the path, so that loads also find the
  // file when they look and the pipe when they open.
  WriteBytes(Path("файл"), "a\r\n");
  ASSERT_EQ(mkfifo(Path("канал").c_str(), 0666), 0);
  const std::string path = Path(kSettings), file = Path("файл"), pipe = Path("канал"),
                    next = Path("следующий");
  // The swapper links the file or the pipe under a spare name, then renames it over path. rename
  // replaces atomically, so path is never missing; it only changes what it is. Any failed call
  // ends the swapper with 1, which the WIFSIGNALED check catches.
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    for (;;) {
      for (const std::string* source : {&file, &pipe}) {
        if (link(source->c_str(), next.c_str()) != 0 || rename(next.c_str(), path.c_str()) != 0) {
          _exit(1);
        }
      }
    }
  }
  // Many loads widen the window in which the type checked before opening differs from what is
  // opened. None may block, and at least one must find the regular file.
  const std::string loaded = LoadInChild(path, 20000);
  kill(swapper, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(swapper, &status, 0), swapper);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the swapper stopped by itself";
  ASSERT_NE(loaded, "hung");
  EXPECT_GT(std::stoi(loaded), 0) << "the file was never there";
  std::cout << loaded << " of 20000 loads found the file\n";
}

// Each case gets a fresh folder under /tmp that is handed to the permission user. In a child as
// that user, SaveCanSucceed's prediction must match the real save, and both must match the row. A
// read-only folder defeats even a writable file in it.
TEST(SaveAsAUser, SaveCanSucceedForetellsTheSave) {
  enum class Entry { kNone, kWritable, kReadOnly, kFolder };
  const struct {
    const char* name;
    bool folderWritable;
    Entry entry;
    bool saves;
  } cases[] = {
      {"writable folder, no file", true, Entry::kNone, true},
      {"writable folder and file", true, Entry::kWritable, true},
      {"read-only file in a writable folder", true, Entry::kReadOnly, false},
      {"folder in the file's place", true, Entry::kFolder, false},
      {"writable file in a read-only folder", false, Entry::kWritable, false},
      {"read-only file in a read-only folder", false, Entry::kReadOnly, false},
      {"read-only folder, no file", false, Entry::kNone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Under /tmp, so that the permission user can reach it.
    std::string root = "/tmp/foko_user_XXXXXX";
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    // mkdtemp makes the folder 0700; 0755 lets the permission user reach the folder inside it.
    ASSERT_EQ(chmod(root.c_str(), 0755), 0);
    const std::string folder = root + "/папка", path = folder + "/" + kSettings;
    ASSERT_TRUE(fs::create_directory(folder));
    if (c.entry == Entry::kFolder) {
      ASSERT_TRUE(fs::create_directory(path));
    } else if (c.entry != Entry::kNone) {
      ASSERT_TRUE(WriteBytes(path, "old\r\n"));
      ASSERT_TRUE(GiveToPermissionUser(path, c.entry == Entry::kWritable ? 0644 : 0444));
    }
    ASSERT_TRUE(GiveToPermissionUser(folder, c.folderWritable ? 0755 : 0555));

    const ChildRun run = RunInChild(
        [&] {
          const bool foretold = SaveCanSucceed(path);
          const bool saved = SaveTextFile(ListOf({"новое"}), path);
          return std::string(foretold ? "can" : "cannot") + (saved ? " saved" : " failed");
        },
        true);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.output, c.saves ? "can saved" : "cannot failed");
    // Only a file that existed beforehand has bytes to compare. A refused save must keep
    // "old\r\n".
    if (c.entry == Entry::kWritable || c.entry == Entry::kReadOnly) {
      EXPECT_EQ(ReadBytes(path), c.saves ? Utf8ToCp1251("новое\r\n") : "old\r\n");
    }
    int others = 0;
    // Counts everything but the target, so a temporary left by a failed save also fails the case.
    for (const auto& e : fs::directory_iterator(folder)) others += e.path() != path ? 1 : 0;
    EXPECT_EQ(others, 0) << "a temporary file was left";

    // Write permission is restored so the cleanup can remove the folder. Cleanup errors are
    // ignored so they cannot fail later cases.
    chmod(folder.c_str(), 0755);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // A path under a missing folder is predicted to fail without any child or setup.
  EXPECT_FALSE(SaveCanSucceed("/tmp/нет такой папки/" + kSettings));
}

// What a save finds at its path: a regular file (or a link to one) is
// replaced, anything else is refused in words and left exactly as it was.
// Each save runs in a child, so that a save waiting on a FIFO would fail the
// row instead of hanging the test.
TEST(OutputTargets, OnlyRegularFilesAreReplacedAndAllElseIsLeftAlone) {
  struct Row {
    const char* name;
    // Makes what stands at path (in folder); false when it cannot be made.
    std::function<bool(const std::string& folder, const std::string& path)> make;
    bool asUser;       // the save runs as the permission user
    const char* says;  // nullptr: the save succeeds
  };
  // Writes "old" and sets mode; both must succeed or the row's setup fails.
  const auto file = [](mode_t mode) {
    return [mode](const std::string&, const std::string& path) {
      return WriteBytes(path, "old") && chmod(path.c_str(), mode) == 0;
    };
  };
  const auto fifo = [](const std::string& at) { return mkfifo(at.c_str(), 0666) == 0; };
  // A private node of the null device: what a save writes into it is lost.
  const auto device = [](const std::string& at) {
    return mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  };
  // The link always points to folder + "/цель". An empty makeTarget leaves the target missing,
  // which gives a dangling link.
  const auto linkTo = [](std::function<bool(const std::string&)> makeTarget) {
    return [makeTarget](const std::string& folder, const std::string& path) {
      const std::string target = folder + "/цель";
      return (!makeTarget || makeTarget(target)) && symlink(target.c_str(), path.c_str()) == 0;
    };
  };
  const Row rows[] = {
      {"regular file", file(0644), false, nullptr},
      {"no file yet", [](const std::string&, const std::string&) { return true; }, false, nullptr},
      {"link to a regular file",
       linkTo([](const std::string& at) { return WriteBytes(at, "old"); }), false, nullptr},
      {"link that leads nowhere", linkTo({}), false, "ссылка ведёт на несуществующий файл"},
      {"FIFO", [&](const std::string&, const std::string& path) { return fifo(path); }, false,
       "не файл, а канал (FIFO)"},
      {"link to a FIFO", linkTo(fifo), false, "ссылка ведёт не на файл, а на канал"},
      {"device node", [&](const std::string&, const std::string& path) { return device(path); },
       false, "не файл, а устройство"},
      {"link to a device node", linkTo(device), false, "ссылка ведёт не на файл, а на устройство"},
      {"folder",
       [](const std::string&, const std::string& path) { return mkdir(path.c_str(), 0755) == 0; },
       false, "не файл, а папка"},
      {"socket",
       [](const std::string&, const std::string& path) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // sun_path needs room for the terminating NUL, so a path of its full size or longer
         // cannot be bound.
         if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
         // Binding creates the socket's node in the folder, and the node stays after the
         // descriptor is closed.
         const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return bound;
       },
       false, "не файл, а сокет"},
      {"read-only file, saved as root", file(0444), false, "защищён от записи"},
      {"another user's file, saved as the permission user", file(0644), true, "защищён от записи"},
  };
  // What stands at a path: its type, and a regular file's bytes and mode.
  const auto state = [](const std::string& path) {
    // lstat records a link's own mode rather than its target's. The mode number plus a regular
    // file's bytes are enough to notice any change.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return std::string("missing");
    std::string s = std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) s += ":" + ReadBytes(path);
    return s;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Under /tmp and handed to the permission user, so that only the
    // file's own rights count.
    TempFolder temp("foko_target");
    const std::string folder = temp.Path(), path = folder + "/рисунок.png";
    ASSERT_TRUE(GiveToPermissionUser(folder, 0755));
    ASSERT_TRUE(row.make(folder, path)) << std::strerror(errno);
    const std::string target = folder + "/цель";
    // The target is captured too, so a refused save through a link can be shown to leave the
    // target as well as the link as they were.
    const std::string before = state(path), targetBefore = state(target);
    const bool wasLink = fs::is_symlink(path);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());

    const ChildRun run = RunInChild(
        [&] {
          std::string error;
          const bool foretold = SaveCanSucceed(path);
          const bool saved = SaveFileBytes("new", path, &error);
          // The child's one line carries the prediction and either "saved" or the error text, so
          // both are checked from the parent.
          return std::string(foretold ? "can " : "cannot ") + (saved ? "saved" : error);
        },
        row.asUser, 10);
    ASSERT_TRUE(run.finished) << "the save hung or crashed";
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(folder)) after.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::sort(after.begin(), after.end());
    // On success the bytes land in the link's target when path is a link, and a link stays a link.
    if (!row.says) {
      EXPECT_EQ(run.output, "can saved");
      const std::string written = fs::is_symlink(path) ? target : path;
      EXPECT_EQ(ReadBytes(written), "new");
      EXPECT_EQ(fs::is_symlink(path), wasLink);
      continue;
    }
    // A refusal must be predicted, give the row's phrase, leave path and target unchanged in type,
    // mode and bytes, and add no names.
    EXPECT_TRUE(run.output.starts_with("cannot ")) << run.output;
    EXPECT_NE(run.output.find(row.says), std::string::npos) << run.output;
    EXPECT_EQ(state(path), before);
    EXPECT_EQ(state(target), targetBefore);
    EXPECT_EQ(after, names) << "a file was made or left behind";
  }
}

// The fake opener fails with err for the first failures calls, or every call when failures is -1,
// then returns 42. Per the table, EBUSY, EINTR, ETXTBSY and EAGAIN are retried with a pause after
// each failed attempt, the last included. ENOENT and EACCES give up after one call with no pause.
TEST(OpenWithRetry, RetriesOnlyTransientFailures) {
  const struct {
    const char* name;
    int err;
    int failures;  // before the open succeeds; -1 never
    int calls, pauses;
    bool opened;
  } cases[] = {
      {"busy file, all attempts", EBUSY, -1, OpenAttempts, OpenAttempts, false},
      {"interrupted twice", EINTR, 2, 3, 2, true},
      {"text file busy once", ETXTBSY, 1, 2, 1, true},
      {"try again, all attempts", EAGAIN, -1, OpenAttempts, OpenAttempts, false},
      {"missing file, no retry", ENOENT, -1, 1, 0, false},
      {"no permission, no retry", EACCES, -1, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    std::vector<int> pauses;
    OpenRetry retry;
    retry.pause = [&](int ms) { pauses.push_back(ms); };
    const int fd = OpenWithRetry(
        [&] {
          ++calls;
          // With failures = 2, calls 1 and 2 fail and call 3 returns 42, which gives 3 calls and 2
          // pauses.
          if (c.failures >= 0 && calls > c.failures) return 42;
          errno = c.err;
          return -1;
        },
        retry);
    EXPECT_EQ(fd, c.opened ? 42 : -1);
    if (!c.opened) {
      // After the last attempt errno must still be the open's error and not be overwritten by the
      // pause.
      EXPECT_EQ(errno, c.err);
    }
    EXPECT_EQ(calls, c.calls);
    ASSERT_EQ(static_cast<int>(pauses.size()), c.pauses);
    // Each pause must lie between 0 and 9 milliseconds.
    for (int ms : pauses) {
      EXPECT_GE(ms, 0);
      EXPECT_LE(ms, 9);
    }
  }
}

// A helper process saves to path. Once it has started it is killed after a random delay, and the
// file must then hold exactly the old or the new text, never a mix or a truncation. A helper that
// exits by itself means one of its saves failed.
TEST_F(FilesTest, KilledSavesLeaveTheOldOrTheNewFileWhole) {
  const std::string path = Path(kSettings);
  const std::string oldText = SaveLoopContent(0).Text();
  const std::string newText = SaveLoopContent(1).Text();
  ASSERT_TRUE(SaveTextFile(SaveLoopContent(0), path));

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  int sawNew = 0;
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(run);
    int ready[2];
    // With O_CLOEXEC the pipe's own descriptors close at exec. dup2 gives the helper a stdout
    // without that flag, so the helper holds only the write end, as its stdout.
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    // Prepared before fork, so the child only calls dup2, execl and _exit.
    const char* helper = SAVE_LOOP_HELPER;
    const char* target = path.c_str();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(ready[1], STDOUT_FILENO);
      execl(helper, helper, target, static_cast<char*>(nullptr));
      _exit(127);
    }
    // With the parent's write end closed, a helper that dies early gives end of file instead of a
    // read that waits.
    close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    // One byte within ten seconds means the helper has started; only then is the random delay
    // worth waiting.
    const bool started = poll(&p, 1, 10000) == 1 && read(ready[0], &byte, 1) == 1;
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    // The kill and waitpid come before the started check, so no helper outlives a failed
    // assertion.
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(ready[0]);
    ASSERT_TRUE(started) << "the helper did not start";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the helper stopped by itself: a save failed";

    const std::string onDisk = ReadBytes(path);
    ASSERT_TRUE(onDisk == oldText || onDisk == newText) << onDisk.size() << " bytes on disk";
    sawNew += onDisk == newText ? 1 : 0;
  }
  // Killed saves cannot clean up, so leftover temporaries are only reported here.
  std::cout << "new text on disk after " << sawNew << " of 40 kills, " << TempCount(kSettings)
            << " left-over temporary files\n";

  std::string error;
  // A normal save afterwards must clear every leftover, leaving only the target.
  ASSERT_TRUE(SaveTextFile(SaveLoopContent(0), path, &error)) << error;
  EXPECT_EQ(ReadBytes(path), oldText);
  EXPECT_EQ(Entries(), std::vector<std::string>{kSettings});
}

}  // namespace
}  // namespace foko
