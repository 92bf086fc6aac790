/*
 * Tests LineList, which splits text into lines and joins them with CR LF, and the key-line helpers
 * that find, read and write the value after a key anywhere in a line. ListOf builds a list by
 * Append and LinesOf reads it back through Count and Line, so every check compares plain string
 * vectors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "util/line_list.h"

namespace foko {
namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const LineList& list) {
  Lines lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Line(i));
  return lines;
}

LineList ListOf(const Lines& lines) {
  LineList list;
  for (const std::string& line : lines) list.Append(line);
  return list;
}

TEST(LineList, SetTextSplitsAtEveryKindOfBreak) {
  using namespace std::string_view_literals;
  const struct {
    const char* name;
    // A string_view, with the sv literals, keeps the NUL inside the NUL cases; a plain const char*
    // would end the text there.
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"last line without a break", "a\r\nb", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"empty lines kept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
      {"empty text", "", {}},
      {"only CR", "\r\r", {"", ""}},
      {"NUL ends the text", "a\r\nb\0c\r\nd"sv, {"a", "b"}},
      {"NUL first", "\0a\r\n"sv, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from "old" shows that SetText replaces the list rather than appending to it.
    LineList list = ListOf({"old"});
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines);
  }
}

// An empty list gives no text, while one empty line still gives its CR LF.
TEST(LineList, TextEndsEveryLineWithCrLf) {
  EXPECT_EQ(ListOf({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
  EXPECT_EQ(ListOf({""}).Text(), "\r\n");
  EXPECT_EQ(LineList().Text(), "");
}

// Of the two lines holding "k=", index 2 is found, read and rewritten, and "k=1" is left as it
// was.
TEST(KeyLines, LaterLineWinsForReadingAndWriting) {
  LineList list = ListOf({"k=1", "other", "k=2", "tail"});
  EXPECT_EQ(FindKeyLine(list, "k="), 2);
  EXPECT_EQ(ReadKeyValue(list, "k=", "d"), "2");
  WriteKeyValue(list, "k=", "3");
  EXPECT_EQ(LinesOf(list), (Lines{"k=1", "other", "k=3", "tail"}));
}

TEST(KeyLines, KeyInsideALineCounts) {
  LineList list = ListOf({"; old k=5 end", "x"});
  EXPECT_EQ(ReadKeyValue(list, "k=", "d"), "5 end");
  // Writing replaces the whole line with key plus value, dropping the text around the key.
  WriteKeyValue(list, "k=", "7");
  EXPECT_EQ(LinesOf(list), (Lines{"k=7", "x"}));
}

TEST(KeyLines, ValueIsTheRestAfterTheFirstOccurrence) {
  EXPECT_EQ(ReadKeyValue(ListOf({"k=a k=b"}), "k=", "d"), "a k=b");
  EXPECT_EQ(ReadKeyValue(ListOf({"k= 1 "}), "k=", "d"), " 1 ");
}

TEST(KeyLines, EmptyValueIsNotTheDefault) {
  EXPECT_EQ(ReadKeyValue(ListOf({"k="}), "k=", "d"), "");
}

TEST(KeyLines, MissingKeyGivesDefaultAndWritingAppendsOneLine) {
  LineList list = ListOf({"a", "K=1"});
  // Matching is case-sensitive, so "K=1" is no match and the write appends a new line.
  EXPECT_EQ(FindKeyLine(list, "k="), -1);
  EXPECT_EQ(ReadKeyValue(list, "k=", "d"), "d");
  WriteKeyValue(list, "k=", "9");
  EXPECT_EQ(LinesOf(list), (Lines{"a", "K=1", "k=9"}));
}

TEST(KeyLines, EmptyKeyIsInNoLine) {
  const LineList list = ListOf({"a", ""});
  EXPECT_EQ(FindKeyLine(list, ""), -1);
  EXPECT_EQ(ReadKeyValue(list, "", "d"), "d");
}

}  // namespace
}  // namespace foko
