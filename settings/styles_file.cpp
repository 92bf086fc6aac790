#include "settings/styles_file.h"

namespace foko {

// Placeholders until the settings file lands.
TLineStyle ReadLineStyle(const LineList&, std::string_view, const TLineStyle& def, Reporter&) {
  return def;
}
void NaborOpen(const LineList&, StyleSet& slots, Reporter&) { slots = DefaultStyles; }
void WriteStyleKeys(LineList&, const StyleSet&) {}
std::string SettingsPathFor(const std::string& programFolder, const std::string&) {
  return programFolder + "/" + std::string(kSettingsFileName);
}

}  // namespace foko
