// Where the user's choices of the picture (the zoom, the lens formula and
// its letters, fitting the scale by itself) are remembered between sessions.
#pragma once

#include <QVariant>
#include <functional>

#include "lesson/notation.h"

namespace foko {

// Where the window finds the zoom it opens at and keeps the one the user
// chooses. Empty functions: 100 %, nothing remembered.
struct ZoomMemory {
  std::function<int()> load;
  std::function<void(int)> save;
};

// The user's own preferences (QSettings, organisation and application
// "Фокорама": ~/.config/Фокорама/Фокорама.conf on Linux), apart from the
// program's settings file.
ZoomMemory UserZoomMemory();

// Where the window finds whether the lens formula is shown over the picture,
// and keeps the user's choice. Empty functions: off, nothing remembered.
struct FormulaMemory {
  std::function<bool()> load;
  std::function<void(bool)> save;
};

// Beside the zoom in the user's own preferences (`[picture] formula`).
FormulaMemory UserFormulaMemory();

// Where the window finds the letters of the formula and the graphs, and
// keeps the user's choice. Empty functions: a1, a2, nothing remembered.
struct NotationMemory {
  std::function<Notation()> load;
  std::function<void(Notation)> save;
};

// Beside the zoom in the user's own preferences (`[picture] notation`,
// `a1a2` or `df`; anything else is a1, a2).
NotationMemory UserNotationMemory();

// Where the window finds whether «Вписывать автоматически» is on, and keeps
// the user's choice. Empty functions: off, nothing remembered.
struct AutoFitMemory {
  std::function<bool()> load;
  std::function<void(bool)> save;
};

// Beside the zoom in the user's own preferences (`[picture] autofit`).
AutoFitMemory UserAutoFitMemory();

// A value of the user's own preferences by its key ("group/name"), for
// what the user sets by hand there (the class session's port); invalid
// when it is not there, or something that is no regular file stands in the
// file's place.
QVariant UserPreference(const char* key);

}  // namespace foko
