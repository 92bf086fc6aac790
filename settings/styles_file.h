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
TLineStyle ReadLineStyle(const LineList& list, std::string_view elementName, const TLineStyle& def,
                         Reporter& reporter);
// Fills all six slots from list.
void NaborOpen(const LineList& list, StyleSet& slots, Reporter& reporter);
// The one way the program reads its styles: the settings file at path read
// into list (kept for the settings dialog, which writes it back) and the six
// slots filled from it. A missing or unreadable file means the built-in
// styles, silently; a value the file cannot mean is told to reporter.
StyleSet LoadStyles(const std::string& path, LineList& list, Reporter& reporter);

// Writes the 18 keys of styles into list, in key-table order.
void WriteStyleKeys(LineList& list, const StyleSet& styles);

// Where one run of the program reads the settings file and saves it.
struct SettingsPlaces {
  std::string load, save;
  friend bool operator==(const SettingsPlaces&, const SettingsPlaces&) = default;
};

// The settings are kept where a save can succeed: in the program's folder
// when programSavable, else in the user's configuration folder. They are
// read from that same place, but from the program folder's file for as long
// as the configuration folder holds no copy of its own, so that the first
// copy starts from it. Without a configuration folder they stay in the
// program's folder.
SettingsPlaces ChooseSettingsPlaces(const std::string& programFolder,
                                    const std::string& configFolder, bool programSavable,
                                    bool configCopyPresent);

// Whether FindSettingsPlaces makes the configuration folder: the window
// does, so that the first save has a folder to write into; a run from the
// command line writes nothing but its output.
enum class FolderMaking { WhenNeeded, Never };

// The same for the two folders as they are now. Makes the configuration
// folder when the settings go there and making allows it.
SettingsPlaces FindSettingsPlaces(const std::string& programFolder, const std::string& configFolder,
                                  FolderMaking making = FolderMaking::WhenNeeded);

}  // namespace foko
