// An ordered list of 8-bit text lines (Windows-1251, never converted).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foko {

class LineList {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int i) const { return lines_.at(static_cast<size_t>(i)); }
  void SetLine(int i, std::string text) { lines_.at(static_cast<size_t>(i)) = std::move(text); }
  void Append(std::string text) { lines_.push_back(std::move(text)); }
  void Clear() { lines_.clear(); }

  // Every line followed by CR LF; an empty list gives an empty text.
  std::string Text() const;
  // CR LF, lone CR and lone LF end a line; a final break adds no empty line;
  // a NUL byte ends the text.
  void SetText(std::string_view text);

 private:
  std::vector<std::string> lines_;
};

// Index of the last line containing key, or -1. An empty key is in no line.
int FindKeyLine(const LineList& list, std::string_view key);
// The rest of that line after the key's first occurrence, or def.
std::string ReadKeyValue(const LineList& list, std::string_view key, std::string_view def);
// Replaces the last line holding key by key + value, or appends that line.
void WriteKeyValue(LineList& list, std::string_view key, std::string_view value);

}  // namespace foko
