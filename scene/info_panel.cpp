#include "scene/info_panel.h"

#include "scene/construction.h"

namespace foko {

// Placeholders until the information panel lands.
InfoPanel ComposeInfo(const TScene&, bool, char) { return {}; }
std::string FormatValue(double, int32_t, char) { return {}; }
void RisInfo(DrawContext&, bool) {}

}  // namespace foko
