// The program's folder, file presence, and whole-file reading and writing of
// line lists.
#pragma once

#include <string>
#include <string_view>

#include "util/line_list.h"

namespace foko {

inline constexpr int OpenAttempts = 300;
inline constexpr size_t TextBlockSize = 61440;

struct PathParts {
  std::string folder, name, extension;
};
PathParts SplitPath(std::string_view path);

// Lowers A–Z and the CP1251 capitals А–Я, Ё; other bytes stay.
std::string LowerText(std::string_view cp1251);

// Folder of the running executable, without a trailing slash.
std::string ProgramFolder();

// True when path names a regular file (never a folder) whose name matches
// exactly after LowerText.
bool FilePresent(const std::string& path);

// Reads the file into list; false (and an empty list) when it is missing or
// cannot be read.
bool LoadTextFile(LineList& list, const std::string& path);

// Writes list's text to path so that the file on disk is always either the
// old one or the new one, whole. On failure returns false and puts the
// system's reason into *error when given.
bool SaveTextFile(const LineList& list, const std::string& path, std::string* error = nullptr);

}  // namespace foko
