// The program's name: the main window's caption, the title of its message
// boxes and documents, the application name (and so the configuration
// folder), and the name the error texts sign with.
#pragma once

namespace foko {

inline constexpr const char* kProgramName = "Фокорама";

}  // namespace foko
