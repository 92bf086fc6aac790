// Drawing a scene into a picture file without a window (--export): the
// picture the window would show and save, on the offscreen platform.
#pragma once

#include <QSize>

#include "lesson/scene_file.h"
#include "output/command_line.h"
#include "output/export.h"
#include "scene/scene.h"

namespace foko {

// The picture the window shows for the scene on a drawing area of `area`
// pixels at the scene's zoom, on a screen of device pixel ratio 1.
Picture ScenePicture(const SavedScene& scene, QSize area, const StyleSet& styles,
                     char decimalSeparator);

// --export: the scene file (or the start values) drawn with the user's
// styles into the picture file. Needs a QGuiApplication; writes its
// messages to the standard error, one line each. The exit code: 0 done,
// 1 not done, 2 a wrong argument.
// Without --size the picture has the size defaultArea (the window's drawing
// area at the window's design size).
int ExportScene(const CommandLine& line, QSize defaultArea);

}  // namespace foko
