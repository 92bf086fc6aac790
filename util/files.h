// The program's folder, file presence, and whole-file reading and writing of
// line lists.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/line_list.h"

namespace foko {

inline constexpr int OpenAttempts = 300;
inline constexpr size_t TextBlockSize = 61440;

struct PathParts {
  std::string folder, name, extension;
};
// Splits at the last '/' or '\' and at the last '.' after it. The folder is
// empty for a path without a separator or with one only in front.
PathParts SplitPath(std::string_view path);

// Lowers A–Z and the CP1251 capitals А–Я, Ё; other bytes stay.
std::string LowerText(std::string_view cp1251);

// Folder of the running executable, without a trailing slash.
std::string ProgramFolder();

// True when path names a regular file (never a folder; a link to a regular
// file counts) whose name matches exactly after LowerText. Names are UTF-8 on
// disk and are lowered in their CP1251 form; a name with a character that has
// no CP1251 form is compared as it is.
bool FilePresent(const std::string& path);

// The file FilePresent finds for path: the entry of exactly that name when
// there is one, else one whose name differs only in the case of A–Z, А–Я, Ё.
std::optional<std::string> FindPresentFile(const std::string& path);

// Opening a file is tried again only after a transient failure (EINTR,
// EAGAIN, EBUSY, ETXTBSY), at most attempts times in all, with a pause of 0
// to 9 ms (chosen at random) after every such failure.
struct OpenRetry {
  int attempts = OpenAttempts;
  // Takes the pause in milliseconds; empty means sleep for it.
  std::function<void(int milliseconds)> pause;
};

// Calls open until it gives a descriptor or fails for good; -1 with errno set
// when it never succeeded.
int OpenWithRetry(const std::function<int()>& open, const OpenRetry& retry);

// Reads the file into list; false (and an empty list) when it is missing or
// cannot be read. A NUL byte ends the text.
bool LoadTextFile(LineList& list, const std::string& path);
bool LoadTextFile(LineList& list, const std::string& path, const OpenRetry& retry);

// How reading a whole file of limited size ended.
enum class ReadStatus { Read, Missing, NotAFile, Denied, TooLarge, Failed };

// Reads the regular file at path (exactly that name) into content, all of
// it or nothing: a file longer than limit bytes is TooLarge and is not read
// beyond the limit. Like LoadTextFile it never waits on a pipe or device.
ReadStatus ReadFileUpTo(const std::string& path, size_t limit, std::string& content);

// Whether a file may be read at path without waiting: nothing is there, or
// a regular file (a link is followed). A FIFO or device is not read at all.
bool RegularOrMissing(const std::string& path);

// What a save to a path would write, and whether it may. Every writer of
// the program (pictures, worksheets, scene files, the settings files) asks
// this one rule: only a regular file is ever replaced; a link is followed
// only to a regular file; a folder, device, FIFO or socket, or a link to
// one, and a link that leads nowhere are refused and left as they are; so
// is a file kept read-only: one this process may not write, and one whose
// mode lets nobody write it, even when running as root.
struct OutputTarget {
  std::string path;     // the file written: path, or the regular file a link names
  bool exists = false;  // a regular file is there now
  dev_t device = 0;     // and which one
  ino_t inode = 0;
  // Why nothing may be written there, in Russian, without the path, no
  // final stop; empty when a save may go ahead.
  std::string problem;
  int error = 0;  // the errno that goes with the problem
};
OutputTarget CheckOutputTarget(const std::string& path);

// Writes bytes to path (exactly those bytes of the name) so that the file on
// disk is always either the old one or the new one, whole: the bytes go to a
// new file beside it, which then replaces the old one, once CheckOutputTarget
// allows it and the file is still the one checked. Once the new file is in
// place the save counts as done, whether or not the folder could be synced.
// On failure returns false and puts the reason (Russian, lower case, no
// final stop) into *error when given. Left-over files of saves that were
// killed midway are removed.
bool SaveFileBytes(std::string_view bytes, const std::string& path, std::string* error = nullptr);
// The same for list's text, up to its first NUL.
bool SaveTextFile(const LineList& list, const std::string& path, std::string* error = nullptr);

// Steps of a save that tests replace to make them fail.
struct SaveHooks {
  OpenRetry retry;
  // Makes the folder's new entry lasting (fsync when empty).
  std::function<int(int folderFd)> syncFolder;
};
bool SaveFileBytes(std::string_view bytes, const std::string& path, std::string* error,
                   const SaveHooks& hooks);
bool SaveTextFile(const LineList& list, const std::string& path, std::string* error,
                  const SaveHooks& hooks);

// Whether a save can put a file at path as things stand: CheckOutputTarget
// allows it and the folder lets this process create files.
bool SaveCanSucceed(const std::string& path);

// Whether name is one of the temporary files that saving the file named
// target (a name, not a path) makes beside it.
bool IsSaveTempName(std::string_view name, std::string_view target);

}  // namespace foko
