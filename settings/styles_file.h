// The settings file "Настройки программы.ini": its 18 keys and the loading of
// the six line styles from the settings list.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scene/scene.h"
#include "util/line_list.h"
#include "util/reporter.h"

namespace foko {

inline constexpr std::string_view kSettingsFileName = "Настройки программы.ini";

// Element names of the six slots, in slot order (UTF-8).
inline constexpr std::array<std::string_view, kStyleCount> kElementNames = {
    "Ось", "Штрихи", "Линза", "Предмет", "Изображение", "Лучи"};

// The style of one element from list; a missing key takes def's field.
TLineStyle ReadLineStyle(const LineList& list, std::string_view elementName,
                         const TLineStyle& def, Reporter& reporter);
// Fills all six slots from list.
void NaborOpen(const LineList& list, StyleSet& slots, Reporter& reporter);
// Writes the 18 keys of styles into list, in key-table order.
void WriteStyleKeys(LineList& list, const StyleSet& styles);

// Where the settings file lives: in the program's folder, unless that folder
// holds no settings file and cannot be written, then in configFolder.
std::string SettingsPathFor(const std::string& programFolder, const std::string& configFolder);

}  // namespace foko
