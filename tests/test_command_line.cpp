// The program's arguments: what each list asks for, and the one line a
// wrong one prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace foko {
namespace {

struct GoodCase {
  const char* name;
  std::vector<std::string> args;
  CommandLine expected;
};

CommandLine Line(std::string scene, std::string exportPath = {},
                 std::optional<PixelSize> size = std::nullopt, bool help = false) {
  return CommandLine{std::move(scene), std::move(exportPath), size, help};
}

class GoodArguments : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodArguments, AskForWhatTheySay) {
  const CommandLineResult r = ParseCommandLine(GetParam().args);
  ASSERT_TRUE(r.line) << r.error;
  EXPECT_EQ(*r.line, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, GoodArguments,
    testing::Values(
        GoodCase{"Nothing", {}, Line("")},
        GoodCase{"SceneOnly", {"урок 1.fokorama"}, Line("урок 1.fokorama")},
        GoodCase{"Export", {"a.fokorama", "--export", "a.png"}, Line("a.fokorama", "a.png")},
        GoodCase{
            "ExportBeforeScene", {"--export", "a.svg", "a.fokorama"}, Line("a.fokorama", "a.svg")},
        GoodCase{"ExportWithoutScene", {"--export", "a.pdf"}, Line("", "a.pdf")},
        GoodCase{"SizeAfterExport",
                 {"a.fokorama", "--export", "a.png", "--size", "1200x800"},
                 Line("a.fokorama", "a.png", PixelSize{1200, 800})},
        GoodCase{"SizeBeforeExportWithEquals",
                 {"--size=1X1", "--export=a.png", "a.fokorama"},
                 Line("a.fokorama", "a.png", PixelSize{1, 1})},
        GoodCase{"SizeWithMultiplicationSignAtTheLimit",
                 {"--export", "a.png", "--size", "10000×10000"},
                 Line("", "a.png", PixelSize{10000, 10000})},
        GoodCase{"DashedNamesAfterDoubleDash",
                 {"--export=-a.png", "--", "--size"},
                 Line("--size", "-a.png")},
        GoodCase{"LoneDashIsAName", {"-"}, Line("-")},
        GoodCase{"HelpWinsOverWhatIsMissing",
                 {"--size", "5x5", "--help"},
                 Line("", "", PixelSize{5, 5}, true)}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;  // a part of the error
};

class BadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, AreNamedInOneUsageLine) {
  const CommandLineResult r = ParseCommandLine(GetParam().args);
  ASSERT_FALSE(r.line);
  EXPECT_NE(r.error.find(GetParam().says), std::string::npos) << r.error;
  const std::string line = BadArgumentLine(r.error);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.rfind("fokorama: " + r.error + ". Использование: fokorama ", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadArguments,
    testing::Values(
        BadCase{"UnknownOption", {"--exprot", "a.png"}, "неизвестный параметр «--exprot»"},
        BadCase{"UnknownShortOption", {"-e"}, "неизвестный параметр «-e»"},
        BadCase{"ExportWithoutFile", {"a.fokorama", "--export"}, "после «--export» нужно"},
        BadCase{"ExportFollowedByOption", {"--export", "--size", "1x1"}, "после «--export»"},
        BadCase{"EmptyExportFile", {"--export="}, "после «--export»"},
        BadCase{"SizeWithoutExport",
                {"a.fokorama", "--size", "10x10"},
                "«--size» действует только вместе с «--export»"},
        BadCase{"ExportTwice", {"--export", "a.png", "--export", "b.png"}, "указан дважды"},
        BadCase{"TwoScenes", {"a.fokorama", "b.fokorama"}, "«a.fokorama» и «b.fokorama»"},
        BadCase{"EmptySceneName", {""}, "пустое имя"},
        BadCase{"HelpWithValue", {"--help=1"}, "не принимает значения"},
        BadCase{"SizeZero", {"--export", "a.png", "--size", "0x10"}, "размер «0x10»"},
        BadCase{"SizeTooLarge", {"--export", "a.png", "--size", "10001x10"}, "от 1 до 10000"},
        BadCase{"SizeBeyondInt", {"--export", "a.png", "--size", "99999999999x1"}, "размер"},
        BadCase{"SizeNegative", {"--export", "a.png", "--size", "-5x5"}, "после «--size»"},
        BadCase{"SizeSigned", {"--export", "a.png", "--size=+5x5"}, "размер «+5x5»"},
        BadCase{"SizeOneNumber", {"--export", "a.png", "--size", "800"}, "размер «800»"},
        BadCase{"SizeWithBlanks", {"--export", "a.png", "--size", "8 x 6"}, "размер"},
        BadCase{"SizeWithTwoSeparators", {"--export", "a.png", "--size", "8x6x2"}, "размер"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(CommandLine, UsageLineNestsOptionsUnderTheOneTheyNeed) {
  EXPECT_EQ(UsageLine(),
            "Использование: fokorama [СЦЕНА.fokorama] [--export РИСУНОК.png|svg|pdf "
            "[--size ШИРИНАxВЫСОТА]] [--help]");
}

}  // namespace
}  // namespace foko
