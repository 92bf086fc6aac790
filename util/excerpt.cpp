#include "util/excerpt.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace foko {
namespace {

// A character a message must not show as it is: control characters, line
// and paragraph separators, and the marks that reorder text.
bool Unshowable(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E ||
         c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A byte that is no UTF-8 as \xNN.
std::string EscapedByte(unsigned char b) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(b));
  return hex;
}

std::string Escaped(uint32_t c) {
  switch (c) {
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    default:
      break;
  }
  if (c < 0x80) return EscapedByte(static_cast<unsigned char>(c));
  char hex[12];
  std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
  return hex;
}

// One character of the text as a message shows it, and how many characters
// that takes.
struct Shown {
  std::string text;
  size_t width = 1;
  size_t bytes = 1;  // of the text it stands for
};

Shown ShownAt(std::string_view text, size_t i) {
  const Utf8Char c = Utf8At(text, i);
  if (c.length == 0) {
    std::string e = EscapedByte(static_cast<unsigned char>(text[i]));
    const size_t width = e.size();
    return {std::move(e), width, 1};
  }
  if (Unshowable(c.code)) {
    std::string e = Escaped(c.code);
    const size_t width = e.size();
    return {std::move(e), width, c.length};
  }
  return {std::string(text.substr(i, c.length)), 1, c.length};
}

}  // namespace

Utf8Char Utf8At(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) return {1, b};
  size_t n = 0;
  uint32_t cp = 0, least = 0;
  if ((b & 0xE0) == 0xC0) {
    n = 2, cp = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, cp = b & 0x0F, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, cp = b & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (i + n > text.size()) return {};
  for (size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {n, cp};
}

std::string Excerpt(std::string_view text) {
  std::string shown = "«";
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    Shown c = ShownAt(text, i);
    if (chars + c.width > kExcerptChars) {
      shown += "…";
      break;
    }
    shown += c.text;
    chars += c.width;
    i += c.bytes;
  }
  return shown + "»";
}

std::string PathExcerpt(std::string_view path) {
  // A shown character stands for at most four bytes, so the end that can
  // be shown lies in the last 4 × kExcerptChars bytes; the look starts at a
  // character's first byte.
  size_t from = path.size() > 4 * kExcerptChars ? path.size() - 4 * kExcerptChars : 0;
  for (int k = 0; k < 3 && from > 0 && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80; ++k)
    ++from;
  std::vector<Shown> tail;
  size_t width = 0;
  for (size_t i = from; i < path.size();) {
    tail.push_back(ShownAt(path, i));
    width += tail.back().width;
    i += tail.back().bytes;
  }
  std::string shown = "«";
  if (from == 0 && width <= kExcerptChars) {
    for (const Shown& c : tail) shown += c.text;
    return shown + "»";
  }
  // The last characters that fit beside the "…" in front.
  size_t kept = 0, first = tail.size();
  while (first > 0 && kept + tail[first - 1].width <= kExcerptChars - 1) {
    --first;
    kept += tail[first].width;
  }
  shown += "…";
  for (size_t k = first; k < tail.size(); ++k) shown += tail[k].text;
  return shown + "»";
}

std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = Utf8At(text, i);
    if (c.length != 0 && Unshowable(c.code) && c.code != '\t') {
      line += Escaped(c.code);
      i += c.length;
    } else {
      const size_t n = std::max<size_t>(c.length, 1);
      line.append(text.substr(i, n));
      i += n;
    }
  }
  return line;
}

}  // namespace foko
