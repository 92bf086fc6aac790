#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace foko {
namespace {

TEST(ParseCommandLine, WhatTheArgumentsAskFor) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    CommandLine expected;
  };
  CommandLine full;
  full.worksheetPath = "out.pdf";
  full.tasks = 12;
  full.seed = 999999999;
  CommandLine pathOnly;
  pathOnly.worksheetPath = "Карточки 7А.pdf";
  CommandLine help;
  help.help = true;
  CommandLine zero;
  zero.worksheetPath = "a.pdf";
  zero.tasks = 1;
  zero.seed = 0;
  const Case cases[] = {
      {"nothing: the window", {}, CommandLine{}},
      {"all three", {"--worksheet", "out.pdf", "--tasks", "12", "--seed", "999999999"}, full},
      {"any order, values after '='",
       {"--seed=999999999", "--tasks=12", "--worksheet=out.pdf"},
       full},
      {"a path alone, not ASCII", {"--worksheet", "Карточки 7А.pdf"}, pathOnly},
      {"the smallest values", {"--worksheet", "a.pdf", "--tasks", "1", "--seed", "0"}, zero},
      {"help", {"--help"}, help},
  };
  for (const Case& c : cases) {
    const CommandLineResult r = ParseCommandLine(c.args);
    ASSERT_TRUE(r.line) << c.name << ": " << r.error;
    EXPECT_EQ(*r.line, c.expected) << c.name;
  }
}

TEST(ParseCommandLine, WrongArgumentsSayWhatIsWrong) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {"unknown option", {"--colour"}, "неизвестный параметр «--colour»"},
      {"stray word", {"--worksheet", "a.pdf", "b.pdf"}, "лишний параметр «b.pdf»"},
      {"no file name", {"--worksheet"}, "после «--worksheet» нужно имя файла"},
      {"empty file name", {"--worksheet="}, "«--worksheet»: нужно имя файла, а не «»"},
      {"no count",
       {"--worksheet", "a.pdf", "--tasks"},
       "после «--tasks» нужно число заданий от 1 до 12"},
      {"count 0",
       {"--worksheet", "a.pdf", "--tasks", "0"},
       "«--tasks»: нужно число заданий от 1 до 12, а не «0»"},
      {"count 13",
       {"--worksheet", "a.pdf", "--tasks", "13"},
       "«--tasks»: нужно число заданий от 1 до 12, а не «13»"},
      {"count with a sign",
       {"--worksheet", "a.pdf", "--tasks", "+3"},
       "«--tasks»: нужно число заданий от 1 до 12, а не «+3»"},
      {"count not a number",
       {"--worksheet", "a.pdf", "--tasks", "3x"},
       "«--tasks»: нужно число заданий от 1 до 12, а не «3x»"},
      {"seed too large",
       {"--worksheet", "a.pdf", "--seed", "1000000000"},
       "«--seed»: нужен номер варианта от 0 до 999999999, а не «1000000000»"},
      {"seed beyond 64 bits",
       {"--worksheet", "a.pdf", "--seed", "99999999999999999999999"},
       "«--seed»: нужен номер варианта от 0 до 999999999, а не «99999999999999999999999»"},
      {"negative seed",
       {"--worksheet", "a.pdf", "--seed", "-1"},
       "«--seed»: нужен номер варианта от 0 до 999999999, а не «-1»"},
      {"twice",
       {"--worksheet", "a.pdf", "--tasks", "2", "--tasks", "3"},
       "«--tasks» указан дважды"},
      {"tasks without a worksheet",
       {"--tasks", "3"},
       "«--tasks» действует только вместе с «--worksheet»"},
      {"seed without a worksheet",
       {"--seed", "3"},
       "«--seed» действует только вместе с «--worksheet»"},
      {"help with a value", {"--help=yes"}, "«--help» не принимает значения"},
  };
  for (const Case& c : cases) {
    const CommandLineResult r = ParseCommandLine(c.args);
    EXPECT_FALSE(r.line) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
  }
}

TEST(ParseCommandLine, TheUsageLineNamesEveryOption) {
  EXPECT_EQ(UsageLine(),
            "Использование: fokorama [--worksheet КАРТОЧКИ.pdf] [--tasks N] [--seed ВАРИАНТ] "
            "[--help]");
  EXPECT_EQ(BadArgumentLine("неизвестный параметр «-x»"),
            "fokorama: неизвестный параметр «-x». " + UsageLine());
}

}  // namespace
}  // namespace foko
