#include "app/command_line.h"

#include <charconv>
#include <string_view>

#include "scene/worksheet.h"

namespace foko {
namespace {

// A whole decimal number from min to max, digits only.
std::optional<uint64_t> Number(std::string_view text, uint64_t min, uint64_t max) {
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
    return std::nullopt;
  return v;
}

struct Option {
  const char* name;
  const char* value;    // the value's name in the usage line, or null for none
  const char* partner;  // the option this one goes with, or null
  // Takes the value into the line; false when it is not one the option takes.
  bool (*apply)(CommandLine& line, std::string_view value);
  const char* wrong;  // what the value must be, for the message
  bool (*given)(const CommandLine& line);
};

constexpr Option kOptions[] = {
    {"--worksheet", "КАРТОЧКИ.pdf", nullptr,
     [](CommandLine& l, std::string_view v) {
       l.worksheetPath = v;
       return !v.empty();
     },
     "нужно имя файла", [](const CommandLine& l) { return !l.worksheetPath.empty(); }},
    {"--tasks", "N", "--worksheet",
     [](CommandLine& l, std::string_view v) {
       const auto n = Number(v, kWorksheetTasksMin, kWorksheetTasksMax);
       if (n) l.tasks = static_cast<int>(*n);
       return n.has_value();
     },
     "нужно число заданий от 1 до 12", [](const CommandLine& l) { return l.tasks.has_value(); }},
    {"--seed", "ВАРИАНТ", "--worksheet",
     [](CommandLine& l, std::string_view v) {
       l.seed = Number(v, 0, kWorksheetSeedMax);
       return l.seed.has_value();
     },
     "нужен номер варианта от 0 до 999999999",
     [](const CommandLine& l) { return l.seed.has_value(); }},
    {"--help", nullptr, nullptr,
     [](CommandLine& l, std::string_view) {
       l.help = true;
       return true;
     },
     "", [](const CommandLine& l) { return l.help; }},
};

const Option* Find(std::string_view name) {
  for (const Option& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

std::string Quoted(std::string_view s) {
  return "«" + std::string(s) + "»";
}

CommandLineResult Wrong(std::string error) {
  return {std::nullopt, std::move(error)};
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string_view name = arg, value;
    bool inlineValue = false;
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = std::string_view(arg).substr(0, eq);
      value = std::string_view(arg).substr(eq + 1);
      inlineValue = true;
    }
    const Option* option = Find(name);
    if (!option) {
      if (arg.rfind("-", 0) == 0) return Wrong("неизвестный параметр " + Quoted(name));
      return Wrong("лишний параметр " + Quoted(arg));
    }
    if (option->given(line)) return Wrong(Quoted(name) + " указан дважды");
    if (option->value && !inlineValue) {
      if (i + 1 >= args.size()) return Wrong("после " + Quoted(name) + " " + option->wrong);
      value = args[++i];
    } else if (!option->value && inlineValue) {
      return Wrong(Quoted(name) + " не принимает значения");
    }
    if (!option->apply(line, value))
      return Wrong(Quoted(name) + ": " + option->wrong + ", а не " + Quoted(value));
  }
  for (const Option& o : kOptions)
    if (o.partner && o.given(line) && !Find(o.partner)->given(line))
      return Wrong(Quoted(o.name) + " действует только вместе с " + Quoted(o.partner));
  return {line, {}};
}

std::string UsageLine() {
  std::string usage = "Использование: fokorama";
  for (const Option& o : kOptions) {
    usage += std::string(" [") + o.name;
    if (o.value) usage += std::string(" ") + o.value;
    usage += "]";
  }
  return usage;
}

std::string BadArgumentLine(const std::string& error) {
  return "fokorama: " + error + ". " + UsageLine();
}

}  // namespace foko
