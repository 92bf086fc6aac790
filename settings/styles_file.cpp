#include "settings/styles_file.h"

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

SettingsPlaces ChooseSettingsPlaces(const std::string& programFolder,
                                    const std::string& configFolder, bool programSavable,
                                    bool configCopyPresent) {
  const std::string inProgram = programFolder + "/" + std::string(kSettingsFileName);
  if (programSavable || configFolder.empty()) return {inProgram, inProgram};
  const std::string inConfig = configFolder + "/" + std::string(kSettingsFileName);
  return {configCopyPresent ? inConfig : inProgram, inConfig};
}

StyleSet LoadStyles(const std::string& path, LineList& list, Reporter& reporter) {
  list.Clear();
  LoadTextFile(list, path);
  StyleSet styles = DefaultStyles;
  NaborOpen(list, styles, reporter);
  return styles;
}

SettingsPlaces FindSettingsPlaces(const std::string& programFolder, const std::string& configFolder,
                                  FolderMaking making) {
  const std::string inProgram = programFolder + "/" + std::string(kSettingsFileName);
  const bool programSavable = SaveCanSucceed(inProgram);
  const bool configCopyPresent =
      !configFolder.empty() && FilePresent(configFolder + "/" + std::string(kSettingsFileName));
  const SettingsPlaces places =
      ChooseSettingsPlaces(programFolder, configFolder, programSavable, configCopyPresent);
  if (places.save != inProgram && making == FolderMaking::WhenNeeded) {
    std::error_code ignored;
    std::filesystem::create_directories(configFolder, ignored);
  }
  return places;
}

}  // namespace foko
