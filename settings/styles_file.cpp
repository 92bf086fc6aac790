#include "settings/styles_file.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "util/cp1251.h"
#include "util/files.h"
#include "util/text_to_int.h"

namespace foko {
namespace {

constexpr std::string_view kColorSuffix = "_цвет=";
constexpr std::string_view kWidthSuffix = "_толщина=";
constexpr std::string_view kSolidSuffix = "_стиль=";

// The key as it stands in the file: CP1251 bytes.
std::string FileKey(std::string_view elementName, std::string_view suffix) {
  return Utf8ToCp1251(std::string(elementName) + std::string(suffix));
}

// A folder this process may create files in and rename files within.
bool FolderWritable(const std::string& folder) {
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

TLineStyle ReadLineStyle(const LineList& list, std::string_view elementName, const TLineStyle& def,
                         Reporter& reporter) {
  TLineStyle style;
  const std::string colorText =
      ReadKeyValue(list, FileKey(elementName, kColorSuffix), std::to_string(def.Color));
  style.Color = static_cast<TColor>(Low32(TextToInt(colorText, reporter)));
  const std::string widthText =
      ReadKeyValue(list, FileKey(elementName, kWidthSuffix), std::to_string(def.Width));
  style.Width = Low32(TextToInt(widthText, reporter));
  style.Solid =
      ReadKeyValue(list, FileKey(elementName, kSolidSuffix), def.Solid ? "1" : "0") == "1";
  return style;
}

void NaborOpen(const LineList& list, StyleSet& slots, Reporter& reporter) {
  for (int i = 0; i < kStyleCount; ++i) {
    slots[i] = ReadLineStyle(list, kElementNames[i], DefaultStyles[i], reporter);
  }
}

void WriteStyleKeys(LineList& list, const StyleSet& styles) {
  for (int i = 0; i < kStyleCount; ++i) {
    const TLineStyle& s = styles[i];
    WriteKeyValue(list, FileKey(kElementNames[i], kColorSuffix),
                  std::to_string(static_cast<int32_t>(s.Color)));
    WriteKeyValue(list, FileKey(kElementNames[i], kWidthSuffix), std::to_string(s.Width));
    WriteKeyValue(list, FileKey(kElementNames[i], kSolidSuffix), s.Solid ? "1" : "0");
  }
}

std::string SettingsPathFor(const std::string& programFolder, const std::string& configFolder) {
  const std::string inProgram = programFolder + "/" + std::string(kSettingsFileName);
  const std::string inConfig = configFolder + "/" + std::string(kSettingsFileName);
  const bool programHasFile = FilePresent(inProgram);
  if (FolderWritable(programFolder) && (!programHasFile || access(inProgram.c_str(), W_OK) == 0)) {
    return inProgram;
  }
  // The program's folder cannot take a save: the user's own copy wins over a
  // read-only one, and a read-only one over none at all.
  if (FilePresent(inConfig)) return inConfig;
  if (programHasFile) return inProgram;
  // Made now so that the first save has a folder to write into.
  std::error_code ignored;
  std::filesystem::create_directories(configFolder, ignored);
  return inConfig;
}

}  // namespace foko
