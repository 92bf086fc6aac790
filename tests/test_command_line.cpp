// The program's arguments: what each list asks for, and the one line a
// wrong one prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/command_line.h"

namespace foko {
namespace {

// One argument list that must parse: `name` becomes the test's name through the lambda that ends
// the instantiation, `args` holds only the arguments after the program name, and `expected` is
// compared whole with the parsed result.
struct GoodCase {
  const char* name;
  std::vector<std::string> args;
  CommandLine expected;
};

// Builds the expected result of a scene or export run. The defaults leave no export, no size and
// no help, so `Line("")` is what an empty argument list must give: an empty scene name stands for
// no scene at all.
CommandLine Line(std::string scene, std::string exportPath = {},
                 std::optional<PixelSize> size = std::nullopt, bool help = false) {
  CommandLine line;
  line.scene = std::move(scene);
  line.exportPath = std::move(exportPath);
  line.size = size;
  line.help = help;
  return line;
}

// Builds the expected result of a worksheet run with scene and export left empty. An unset `tasks`
// or `seed` means the option was absent, which differs from a given zero: `--seed=0` must yield 0,
// not nothing.
CommandLine Worksheet(std::string path, std::optional<int> tasks = std::nullopt,
                      std::optional<uint64_t> seed = std::nullopt) {
  CommandLine line;
  line.worksheetPath = std::move(path);
  line.tasks = tasks;
  line.seed = seed;
  return line;
}

class GoodArguments : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodArguments, AskForWhatTheySay) {
  // The result holds either a parsed line or an error text. The `ASSERT` stops the test before
  // `*r.line` is read when parsing failed, and prints the error.
  const CommandLineResult r = ParseCommandLine(GetParam().args);
  ASSERT_TRUE(r.line) << r.error;
  EXPECT_EQ(*r.line, GetParam().expected);
}

// The cases fix several rules. Options and the scene may come in any order, and `--opt value` and
// `--opt=value` are alike. The size separator may be x, X or ×, and 10000 is still allowed. After
// `--` every word is a scene name even if dashed, and a lone `-` is a name. `--help` parses even
// when another rule, such as `--size` needing `--export`, is broken.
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
        GoodCase{"Worksheet",
                 {"--worksheet", "out.pdf", "--tasks", "12", "--seed", "999999999"},
                 Worksheet("out.pdf", 12, 999999999)},
        GoodCase{"WorksheetAnyOrderWithEquals",
                 {"--seed=0", "--tasks=1", "--worksheet=Карточки 7А.pdf"},
                 Worksheet("Карточки 7А.pdf", 1, 0)},
        GoodCase{"WorksheetAlone", {"--worksheet", "a.pdf"}, Worksheet("a.pdf")},
        GoodCase{"WorksheetTwoVariantsWithProblems",
                 {"--problems", "--worksheet", "a.pdf", "--variants", "2"},
                 [] {
                   // Immediately invoked lambda, used because `Worksheet` takes no parameters for
                   // `variants` or `problems`.
                   CommandLine line = Worksheet("a.pdf");
                   line.variants = 2;
                   line.problems = true;
                   return line;
                 }()},
        GoodCase{"WorksheetOneVariant",
                 {"--worksheet", "a.pdf", "--variants=1"},
                 [] {
                   CommandLine line = Worksheet("a.pdf");
                   line.variants = 1;
                   return line;
                 }()},
        GoodCase{"HelpWinsOverWhatIsMissing",
                 {"--size", "5x5", "--help"},
                 Line("", "", PixelSize{5, 5}, true)}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// One argument list that must fail; `says` need only occur somewhere in the error, so a case pins
// just the part it is about.
struct BadCase {
  const char* name;
  std::vector<std::string> args;
  std::string says;  // a part of the error
};

class BadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, AreNamedInOneUsageLine) {
  const CommandLineResult r = ParseCommandLine(GetParam().args);
  ASSERT_FALSE(r.line);
  // A substring test, so the wording around `says` may change without breaking the case.
  EXPECT_NE(r.error.find(GetParam().says), std::string::npos) << r.error;
  // The printed line must stay a single line even when an argument held a line break. The
  // `UnknownOptionWithALineBreak` case shows that such a break appears in the error as a backslash
  // and `n`.
  const std::string line = BadArgumentLine(r.error);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // Errors stay short because long arguments are cut. In `LongSceneNamesAreCutShort` each name is
  // 209 characters, and the error keeps only the last 59 of the second, after an ellipsis.
  EXPECT_LT(r.error.size(), 300u) << r.error;
  // `rfind` with position 0 is a prefix test. The line must begin with the program name, then the
  // error, a period, and then the start of the usage line.
  EXPECT_EQ(line.rfind("fokorama: " + r.error + ". Использование: fokorama ", 0), 0u) << line;
}

// The failures fix the parser's rules. A value-taking option needs a non-empty value that does not
// begin with a dash, which is why `--size -5x5` reports a missing value rather than a bad size.
// Size needs export, and the worksheet options need `--worksheet`. A worksheet excludes a scene
// and an export, and needs a name ending in `.pdf` with something before it. Tasks must be 1..12,
// seed 0..999999999 and variants 1 or 2; signs are refused, and values too large for the type are
// echoed as given.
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
        BadCase{"SizeWithTwoSeparators", {"--export", "a.png", "--size", "8x6x2"}, "размер"},
        BadCase{"WorksheetWithoutFile", {"--worksheet"}, "после «--worksheet» нужно"},
        BadCase{"WorksheetNamedLikeAScene",
                {"--worksheet", "урок.fokorama"},
                "карточки «урок.fokorama» не записать: имя должно кончаться на .pdf"},
        BadCase{"WorksheetOnlyCalledPdf", {"--worksheet", "pdf"}, "должно кончаться на .pdf"},
        BadCase{"UnknownOptionWithALineBreak", {"--a\nb"}, "неизвестный параметр «--a\\nb»"},
        BadCase{"LongSceneNamesAreCutShort",
                {std::string(200, 'a') + ".fokorama", std::string(200, 'b') + ".fokorama"},
                "«…" + std::string(50, 'b') + ".fokorama»"},
        BadCase{"TasksZero",
                {"--worksheet", "a.pdf", "--tasks", "0"},
                "«--tasks»: нужно число заданий от 1 до 12, а не «0»"},
        BadCase{"TasksThirteen", {"--worksheet", "a.pdf", "--tasks", "13"}, "а не «13»"},
        BadCase{"TasksSigned", {"--worksheet", "a.pdf", "--tasks=+3"}, "а не «+3»"},
        BadCase{"TasksNotANumber", {"--worksheet", "a.pdf", "--tasks", "3x"}, "а не «3x»"},
        BadCase{"SeedTooLarge",
                {"--worksheet", "a.pdf", "--seed", "1000000000"},
                "«--seed»: нужен номер карточек от 0 до 999999999, а не «1000000000»"},
        BadCase{"SeedBeyond64Bits",
                {"--worksheet", "a.pdf", "--seed", "99999999999999999999999"},
                "а не «99999999999999999999999»"},
        BadCase{"VariantsThree",
                {"--worksheet", "a.pdf", "--variants", "3"},
                "«--variants»: нужно число вариантов 1 или 2, а не «3»"},
        BadCase{"VariantsZero", {"--worksheet", "a.pdf", "--variants=0"}, "а не «0»"},
        BadCase{"ProblemsWithValue", {"--worksheet", "a.pdf", "--problems=4"}, "не принимает"},
        BadCase{"VariantsWithoutWorksheet",
                {"--variants", "2"},
                "«--variants» действует только вместе с «--worksheet»"},
        BadCase{"ProblemsWithoutWorksheet",
                {"--problems"},
                "«--problems» действует только вместе с «--worksheet»"},
        BadCase{"TasksWithoutWorksheet",
                {"--tasks", "3"},
                "«--tasks» действует только вместе с «--worksheet»"},
        BadCase{"SeedWithoutWorksheet",
                {"--seed", "3"},
                "«--seed» действует только вместе с «--worksheet»"},
        BadCase{"WorksheetWithScene",
                {"--worksheet", "a.pdf", "b.fokorama"},
                "«--worksheet» не действует вместе с файлом сцены"},
        BadCase{"WorksheetWithExport",
                {"--worksheet", "a.pdf", "--export", "b.png"},
                "не действует вместе с файлом сцены и «--export»"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Options that work only together with another are bracketed inside that option's brackets, so
// `--size` sits within `--export` and the worksheet options within `--worksheet`.
TEST(CommandLine, UsageLineNestsOptionsUnderTheOneTheyNeed) {
  EXPECT_EQ(UsageLine(),
            "Использование: fokorama [СЦЕНА.fokorama] [--export РИСУНОК.png|svg|pdf "
            "[--size ШИРИНАxВЫСОТА]] [--worksheet КАРТОЧКИ.pdf [--tasks N] [--seed НОМЕР] "
            "[--variants 1|2] [--problems]] [--help]");
}

}  // namespace
}  // namespace foko
