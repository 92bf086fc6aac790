// What a message shows of a text it quotes: a short excerpt on one line,
// cut between characters, with what would break or disguise the line
// escaped.
#include <gtest/gtest.h>

#include <string>

#include "util/excerpt.h"

namespace foko {
namespace {

// The number of characters of a valid UTF-8 text; -1 when it is not valid.
int Characters(const std::string& text) {
  int n = 0;
  // Each step counts one character and moves i on by the byte length Utf8At reports, so
  // Repeat("ж", 60), 120 bytes, counts as 60; a length of 0 returns -1 at once, before the loop
  // could stop advancing.
  for (size_t i = 0; i < text.size(); ++n) {
    const Utf8Char c = Utf8At(text, i);
    if (c.length == 0) return -1;
    i += c.length;
  }
  return n;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The last row shows that escapes count against the limit: 59 letters plus the two-character \n
// would make 61, so the excerpt ends after the letters with the ellipsis.
TEST(Excerpt, QuotesShortTextsWholeAndCutsLongOnesBetweenCharacters) {
  const struct {
    const char* name;
    std::string text, shown;
  } rows[] = {
      {"short text as it is", "линза", "«линза»"},
      {"exactly the limit", std::string(60, 'a'), "«" + std::string(60, 'a') + "»"},
      {"one over the limit", std::string(61, 'a'), "«" + std::string(60, 'a') + "…»"},
      {"Cyrillic cut after a whole letter", Repeat("ж", 1000), "«" + Repeat("ж", 60) + "…»"},
      {"line breaks and tabs escaped", "a\nb\r\tc", "«a\\nb\\r\\tc»"},
      {"bytes that are no UTF-8 escaped", "a\xFF\xC0z", "«a\\xFF\\xC0z»"},
      {"marks that reorder text escaped", "a\u202Eb\u2028c", "«a\\u202Eb\\u2028c»"},
      {"an escape that no longer fits ends the excerpt", std::string(59, 'a') + "\n",
       "«" + std::string(59, 'a') + "…»"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string shown = Excerpt(row.text);
    EXPECT_EQ(shown, row.shown);
    // The bound leaves room for the two quotes and the ellipsis around a full excerpt: the
    // 61-letter row shows 60 letters and counts 63 characters.
    EXPECT_LE(Characters(shown), static_cast<int>(kExcerptChars) + 3);
  }
}

TEST(PathExcerpt, KeepsTheEndOfALongPath) {
  const struct {
    const char* name;
    std::string path, shown;
  } rows[] = {
      {"short path whole", "/home/учитель/урок.fokorama", "«/home/учитель/урок.fokorama»"},
      {"long path keeps the file's name", "/" + std::string(100, 'x') + "/уроки/линза.fokorama",
       "«…" + std::string(59 - 21, 'x') + "/уроки/линза.fokorama»"},
      {"a line break in a name escaped", "/tmp/a\nb.png", "«/tmp/a\\nb.png»"},
      {"a name that is no UTF-8 shows its bytes", "/tmp/a\xFF.png", "«/tmp/a\\xFF.png»"},
      {"a cut never splits a letter", "/" + Repeat("ж", 500), "«…" + Repeat("ж", 59) + "»"},
      {"a megabyte of name", std::string(1 << 20, '/'), "«…" + std::string(59, '/') + "»"},
  };
  // A cut path keeps its tail: after the ellipsis come 59 characters, so the long row keeps 38 of
  // its x's before the 21 characters of "/уроки/линза.fokorama".
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PathExcerpt(row.path), row.shown);
  }
}

// Unlike Excerpt, OneLine neither quotes nor cuts: a tab, a stray byte and 100 letters pass
// unchanged, and only the line breaks become escapes.
TEST(OneLine, EscapesOnlyWhatBreaksTheLine) {
  EXPECT_EQ(OneLine("Ошибка\nвторая строка\r\n"), "Ошибка\\nвторая строка\\r\\n");
  EXPECT_EQ(OneLine("a\tb " + std::string(100, 'c')), "a\tb " + std::string(100, 'c'));
  EXPECT_EQ(OneLine("a\xFF"), "a\xFF");
}

}  // namespace
}  // namespace foko
