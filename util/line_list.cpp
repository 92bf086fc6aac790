#include "util/line_list.h"

namespace foko {

std::string LineList::Text() const {
  size_t size = 0;
  for (const std::string& line : lines_) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void LineList::SetText(std::string_view text) {
  lines_.clear();
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines_.emplace_back(text.substr(start, i - start));
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines_.emplace_back(text.substr(start));
}

int FindKeyLine(const LineList& list, std::string_view key) {
  if (key.empty()) return -1;
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (list.Line(i).find(key) != std::string::npos) return i;
  }
  return -1;
}

std::string ReadKeyValue(const LineList& list, std::string_view key, std::string_view def) {
  const int i = FindKeyLine(list, key);
  if (i < 0) return std::string(def);
  const std::string& line = list.Line(i);
  return line.substr(line.find(key) + key.size());
}

void WriteKeyValue(LineList& list, std::string_view key, std::string_view value) {
  int i = FindKeyLine(list, key);
  if (i < 0) {
    list.Append({});
    i = list.Count() - 1;
  }
  std::string line(key);
  line += value;
  list.SetLine(i, std::move(line));
}

}  // namespace foko
