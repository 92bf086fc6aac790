// The program's arguments: a scene file to open in the window, a scene
// drawn into a picture file without a window, or a worksheet written into a
// PDF file without a window. Pure: the strings in, what
// they ask for (or what is wrong with them) out. The options are the rows of
// one table in command_line.cpp; a new option is a row, a field here and,
// when it needs another option, the name of that one in its row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace foko {

// The longest side --size accepts, in pixels.
inline constexpr int kExportSideMax = 10000;

struct PixelSize {
  int width = 0, height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct CommandLine {
  std::string scene;       // a scene file to open; empty: the start values
  std::string exportPath;  // --export: draw into this picture file, show no window
  // --size WxH: the drawing area's size for --export; none: the window's.
  std::optional<PixelSize> size;
  bool help = false;  // --help: the usage line on the standard output
  // --worksheet OUT.pdf: write a worksheet there and show no window.
  std::string worksheetPath;
  std::optional<int> tasks;      // --tasks N, with --worksheet; none: the dialog's start
  std::optional<uint64_t> seed;  // --seed S, with --worksheet; none: a random one
  std::optional<int> variants;   // --variants 1|2, with --worksheet; none: one
  bool problems = false;         // --problems, with --worksheet: problems with numbers
  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

struct CommandLineResult {
  std::optional<CommandLine> line;  // empty when an argument is wrong
  std::string error;                // then: what is wrong, UTF-8, no final stop
};

// args without the program's own name (argv[1] …), as bytes.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// "Использование: fokorama [СЦЕНА.fokorama] [--export …]", from the table.
std::string UsageLine();
// The one line for a wrong argument: "fokorama: " error ". " usage.
std::string BadArgumentLine(const std::string& error);

}  // namespace foko
