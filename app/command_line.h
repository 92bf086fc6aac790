// The program's arguments: a worksheet written into a PDF file without a
// window. Pure: the strings in, what they ask for (or what is wrong with
// them) out. The options are the rows of one table in command_line.cpp; a
// new option is a row and a field here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace foko {

struct CommandLine {
  // --worksheet OUT.pdf: write a worksheet there and show no window.
  std::string worksheetPath;
  std::optional<int> tasks;      // --tasks N, with --worksheet; none: the dialog's start
  std::optional<uint64_t> seed;  // --seed S, with --worksheet; none: a random one
  bool help = false;             // --help: the usage line on the standard output
  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

struct CommandLineResult {
  std::optional<CommandLine> line;  // empty when an argument is wrong
  std::string error;                // then: what is wrong, UTF-8, no final stop
};

// args without the program's own name (argv[1] …), as bytes.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// "Использование: fokorama [--worksheet …]", from the table.
std::string UsageLine();
// The one line for a wrong argument: "fokorama: " error ". " usage.
std::string BadArgumentLine(const std::string& error);

}  // namespace foko
