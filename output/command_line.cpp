#include "output/command_line.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "lesson/worksheet.h"
#include "util/excerpt.h"

namespace foko {
namespace {

constexpr std::string_view kProgram = "fokorama";
constexpr std::string_view kSceneArgument = "СЦЕНА.fokorama";

// What the user typed, as a message shows it: a short excerpt on one line.
std::string Quoted(std::string_view text) {
  return Excerpt(text);
}

// Whether the name ends in the extension (".pdf"), in any case of ASCII.
bool EndsWithExtension(std::string_view name, std::string_view extension) {
  if (name.size() <= extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  for (size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(end[i])) != extension[i]) return false;
  return name[name.size() - extension.size() - 1] != '/';
}

// A side of --size: decimal digits only, 1 … kExportSideMax.
std::optional<int> Side(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kExportSideMax) return std::nullopt;
  return value;
}

bool TakeExport(CommandLine& line, std::string_view value, std::string&) {
  line.exportPath = std::string(value);
  return true;
}

bool TakeSize(CommandLine& line, std::string_view value, std::string& error) {
  // 1200x800, also with a capital X or the multiplication sign.
  for (const std::string_view by : {"x", "X", "×"}) {
    const size_t at = value.find(by);
    if (at == std::string_view::npos) continue;
    const std::optional<int> w = Side(value.substr(0, at));
    const std::optional<int> h = Side(value.substr(at + by.size()));
    if (w && h) {
      line.size = PixelSize{*w, *h};
      return true;
    }
    break;
  }
  error = "размер " + Quoted(value) + " не вида ШИРИНАxВЫСОТА с числами от 1 до " +
          std::to_string(kExportSideMax) + ", например 1200x800";
  return false;
}

// A whole decimal number from min to max, digits only.
std::optional<uint64_t> Number(std::string_view text, uint64_t min, uint64_t max) {
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
    return std::nullopt;
  return v;
}

bool TakeWorksheet(CommandLine& line, std::string_view value, std::string& error) {
  // A worksheet is a PDF: any other name may be a scene or a picture that
  // the sheet would replace.
  if (!EndsWithExtension(value, ".pdf")) {
    error = "карточки " + PathExcerpt(value) + " не записать: имя должно кончаться на .pdf";
    return false;
  }
  line.worksheetPath = std::string(value);
  return true;
}

bool TakeTasks(CommandLine& line, std::string_view value, std::string& error) {
  const std::optional<uint64_t> n = Number(value, kWorksheetTasksMin, kWorksheetTasksMax);
  if (n) {
    line.tasks = static_cast<int>(*n);
    return true;
  }
  error = "«--tasks»: нужно число заданий от " + std::to_string(kWorksheetTasksMin) + " до " +
          std::to_string(kWorksheetTasksMax) + ", а не " + Quoted(value);
  return false;
}

bool TakeSeed(CommandLine& line, std::string_view value, std::string& error) {
  line.seed = Number(value, 0, kWorksheetSeedMax);
  if (!line.seed)
    error = "«--seed»: нужен номер карточек от 0 до " + std::to_string(kWorksheetSeedMax) +
            ", а не " + Quoted(value);
  return line.seed.has_value();
}

bool TakeVariants(CommandLine& line, std::string_view value, std::string& error) {
  const std::optional<uint64_t> n = Number(value, 1, 2);
  if (n) {
    line.variants = static_cast<int>(*n);
    return true;
  }
  error = "«--variants»: нужно число вариантов 1 или 2, а не " + Quoted(value);
  return false;
}

bool TakeProblems(CommandLine& line, std::string_view, std::string&) {
  line.problems = true;
  return true;
}

bool TakeHelp(CommandLine& line, std::string_view, std::string&) {
  line.help = true;
  return true;
}

struct Option {
  std::string_view name;       // "--export"
  std::string_view valueName;  // as the usage line names the value; empty: takes none
  std::string_view needs;      // the option it works with only, or empty
  // Stores the value; false, with error set, when the value is not one.
  bool (*take)(CommandLine& line, std::string_view value, std::string& error);
};

// In the order of the usage line.
constexpr Option kOptions[] = {
    {"--export", "РИСУНОК.png|svg|pdf", "", TakeExport},
    {"--size", "ШИРИНАxВЫСОТА", "--export", TakeSize},
    {"--worksheet", "КАРТОЧКИ.pdf", "", TakeWorksheet},
    {"--tasks", "N", "--worksheet", TakeTasks},
    {"--seed", "НОМЕР", "--worksheet", TakeSeed},
    {"--variants", "1|2", "--worksheet", TakeVariants},
    {"--problems", "", "--worksheet", TakeProblems},
    {"--help", "", "", TakeHelp},
};

const Option* Find(std::string_view name) {
  for (const Option& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// "[--export РИСУНОК.png|svg|pdf [--size ШИРИНАxВЫСОТА]]": an option with
// the options that need it inside its brackets.
std::string UsageOf(const Option& option) {
  std::string text = "[" + std::string(option.name);
  if (!option.valueName.empty()) text += " " + std::string(option.valueName);
  for (const Option& o : kOptions)
    if (o.needs == option.name) text += " " + UsageOf(o);
  return text + "]";
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::vector<const Option*> given;
  const auto fail = [](std::string error) { return CommandLineResult{std::nullopt, error}; };
  bool optionsEnd = false;  // after "--" every argument is a file name
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (optionsEnd || arg.empty() || arg == "-" || arg.front() != '-') {
      if (arg.empty()) return fail("пустое имя файла сцены");
      if (!line.scene.empty())
        return fail("указано больше одного файла сцены: " + PathExcerpt(line.scene) + " и " +
                    PathExcerpt(arg));
      line.scene = std::string(arg);
      continue;
    }
    // --name value or --name=value.
    const size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const Option* option = Find(name);
    if (!option) return fail("неизвестный параметр " + Quoted(name));
    for (const Option* g : given)
      if (g == option) return fail("параметр " + Quoted(name) + " указан дважды");
    given.push_back(option);
    std::string_view value;
    if (option->valueName.empty()) {
      if (eq != std::string_view::npos)
        return fail("параметр " + Quoted(name) + " не принимает значения");
    } else if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size() && !args[i + 1].starts_with('-')) {
      // A value that looks like an option is one: "--export --size 1x1"
      // lacks its file. A name with a dash in front goes after '='.
      value = args[++i];
    }
    if (!option->valueName.empty() && value.empty())
      return fail("после " + Quoted(name) + " нужно указать " + std::string(option->valueName));
    std::string error;
    if (!option->take(line, value, error)) return fail(error);
  }
  if (line.help) return {line, {}};
  for (const Option* g : given) {
    if (g->needs.empty()) continue;
    bool found = false;
    for (const Option* other : given) found = found || other->name == g->needs;
    if (!found) return fail(Quoted(g->name) + " действует только вместе с " + Quoted(g->needs));
  }
  // A worksheet is made of its own tasks, never of a scene.
  if (!line.worksheetPath.empty() && (!line.scene.empty() || !line.exportPath.empty()))
    return fail("«--worksheet» не действует вместе с файлом сцены и «--export»");
  return {line, {}};
}

std::string UsageLine() {
  std::string text =
      "Использование: " + std::string(kProgram) + " [" + std::string(kSceneArgument) + "]";
  for (const Option& o : kOptions)
    if (o.needs.empty()) text += " " + UsageOf(o);
  return text;
}

std::string BadArgumentLine(const std::string& error) {
  return std::string(kProgram) + ": " + error + ". " + UsageLine();
}

}  // namespace foko
