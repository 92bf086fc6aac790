/*
 * Checks the CP1251 conversions against glibc's iconv. Each high byte must give iconv's UTF-8 and
 * convert back to itself. Byte 0x98, which iconv refuses, maps to U+0098 both ways. The full byte
 * range survives a round trip, and UTF-8 with no CP1251 form, or malformed UTF-8, becomes question
 * marks, where the exact variant returns nothing.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

#include "util/cp1251.h"

namespace foko {
namespace {

// glibc's own conversion of one CP1251 byte, or nothing where it has none.
std::optional<std::string> IconvFromCp1251(char byte) {
  // A fresh converter for each byte keeps no conversion state between calls; `iconv_open` returns
  // -1 cast to `iconv_t` when this pair of charsets is not available.
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {byte};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  // Returns `(size_t)-1` when the byte has no mapping, which becomes `nullopt`; `out` has room for
  // any one converted character.
  const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1)) return std::nullopt;
  // The converted length is the part of `out` that was used, `sizeof out` minus what is left.
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp1251, HighBytesAgreeWithIconv) {
  // One check up front, so a system without CP1251 fails once with a clear message instead of once
  // per byte.
  ASSERT_TRUE(IconvFromCp1251('\xC0').has_value()) << "iconv lacks CP1251";
  for (int b = 0x80; b <= 0xFF; ++b) {
    // 0x98 has no iconv conversion and is checked by the next test.
    if (b == 0x98) continue;
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    const std::optional<std::string> expected = IconvFromCp1251(byte[0]);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(Cp1251ToUtf8(byte), *expected);
    EXPECT_EQ(Utf8ToCp1251(*expected), byte);
  }
}

TEST(Cp1251, UnassignedByte98StandsForU0098) {
  EXPECT_FALSE(IconvFromCp1251('\x98').has_value());
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xC2\x98");
  EXPECT_EQ(Utf8ToCp1251("\xC2\x98"), "\x98");
}

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b <= 0xFF; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
  // Bytes below 0x80 must pass through unchanged.
  EXPECT_EQ(Cp1251ToUtf8(all.substr(0, 0x80)), all.substr(0, 0x80));
}

TEST(Cp1251, KnownWords) {
  EXPECT_EQ(Utf8ToCp1251("Ось_цвет="), "\xCE\xF1\xFC_\xF6\xE2\xE5\xF2=");
  EXPECT_EQ(Cp1251ToUtf8("\xA8\xEB\xEA\xE0 \xB9 1"), "Ёлка № 1");
}

TEST(Cp1251, CharactersWithoutAFormBecomeQuestionMarks) {
  const struct {
    const char* name;
    std::string_view utf8;
    std::string_view cp1251;
  } cases[] = {
      {"check mark", "a✓b", "a?b"},           {"emoji, four bytes", "😀", "?"},
      {"Latin letter with accent", "é", "?"}, {"stray continuation byte", "\x80", "?"},
      {"invalid lead byte", "\xFF", "?"},     {"sequence cut short", "\xD0", "?"},
      {"overlong NUL", "\xC0\x80", "??"},     {"surrogate half", "\xED\xA0\x80", "???"},
  };
  // A character that is valid but absent from CP1251 gives one `?` however many bytes it takes, as
  // the check mark (3 bytes) and the emoji (4 bytes) show. Malformed input gives one `?` per byte,
  // so the overlong NUL gives two and the surrogate half three.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251);
    EXPECT_FALSE(Utf8ToCp1251Exact(c.utf8).has_value());
  }
  // The exact variant succeeds when every character has a CP1251 form.
  EXPECT_EQ(Utf8ToCp1251Exact("Ёж"), "\xA8\xE6");
}

}  // namespace
}  // namespace foko
