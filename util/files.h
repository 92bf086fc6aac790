// The program's folder, file presence, and whole-file reading and writing of
// line lists.
#pragma once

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

// Writes list's text (up to its first NUL) to path so that the file on disk is
// always either the old one or the new one, whole: the text goes to a new
// file beside it, which then replaces the old one. A file kept read-only is
// not replaced: one this process may not write, and one whose mode lets
// nobody write it, even when running as root. Once the new file is in place
// the save counts as done, whether or not the folder could be synced. On
// failure returns false and puts the reason into *error when given. Left-over
// files of saves that were killed midway are removed.
bool SaveTextFile(const LineList& list, const std::string& path, std::string* error = nullptr);

// Steps of a save that tests replace to make them fail.
struct SaveHooks {
  OpenRetry retry;
  // Makes the folder's new entry lasting (fsync when empty).
  std::function<int(int folderFd)> syncFolder;
};
bool SaveTextFile(const LineList& list, const std::string& path, std::string* error,
                  const SaveHooks& hooks);

// Whether SaveTextFile can put a file at path as things stand: the folder
// lets this process create files, and no folder and no file kept read-only
// (see SaveTextFile) is in the way.
bool SaveCanSucceed(const std::string& path);

// Whether name is one of the temporary files that saving the file named
// target (a name, not a path) makes beside it.
bool IsSaveTempName(std::string_view name, std::string_view target);

}  // namespace foko
