// Texts that a message quotes: whatever a file, an argument or a path holds,
// a message shows at most a short excerpt of it on one line, so that a huge
// or strange text can neither flood a message box nor split a line that a
// script reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace foko {

// How much of a text a message quotes, in characters.
inline constexpr size_t kExcerptChars = 60;

struct Utf8Char {
  size_t length = 0;  // 0: no valid UTF-8 character starts here
  uint32_t code = 0;
};

// The UTF-8 character at text[i] (overlong forms, surrogates and values
// past U+10FFFF are not valid).
Utf8Char Utf8At(std::string_view text, size_t i);

// «text»: its first kExcerptChars characters, "…" where it is cut (never
// inside a character). Control characters, line and paragraph separators and
// the marks that reorder text are shown escaped (\n, \u2028), and so is
// every byte that is no UTF-8 (\xFF), so that two different texts never
// look alike.
std::string Excerpt(std::string_view text);

// «path» like Excerpt, but a long path keeps its end, where the file's own
// name is: «…/уроки/оптика/линза.fokorama».
std::string PathExcerpt(std::string_view path);

// The text on one line: only the characters that would break or reorder the
// line are escaped, nothing is cut (for the toolkit's own notes on the
// standard error).
std::string OneLine(std::string_view text);

}  // namespace foko
