#include "util/files.h"

namespace foko {

// Placeholders until the file helpers land.
PathParts SplitPath(std::string_view) { return {}; }
std::string LowerText(std::string_view s) { return std::string(s); }
std::string ProgramFolder() { return "."; }
bool FilePresent(const std::string&) { return false; }
bool LoadTextFile(LineList& list, const std::string&) {
  list.Clear();
  return false;
}
bool SaveTextFile(const LineList&, const std::string&, std::string*) { return false; }

}  // namespace foko
