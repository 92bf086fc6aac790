#include "util/line_list.h"

namespace foko {

// Placeholders until the line list lands.
std::string LineList::Text() const { return {}; }
void LineList::SetText(std::string_view) { lines_.clear(); }
int FindKeyLine(const LineList&, std::string_view) { return -1; }
std::string ReadKeyValue(const LineList&, std::string_view, std::string_view def) {
  return std::string(def);
}
void WriteKeyValue(LineList&, std::string_view, std::string_view) {}

}  // namespace foko
