// Drawing a scene into a picture file without a window (--export): the
// picture the window would show and save, on the offscreen platform.
#pragma once

#include <QSize>
#include <optional>

#include "lesson/scene_file.h"
#include "output/command_line.h"
#include "output/export.h"
#include "scene/scene.h"

namespace foko {

// The picture the window shows for the scene on a drawing area of `area`
// pixels at the scene's zoom, on a screen of device pixel ratio 1.
Picture ScenePicture(const SavedScene& scene, QSize area, const StyleSet& styles,
                     char decimalSeparator);

// The picture of the scene for a file of the format that is at most limit
// pixels in each direction (--size): the drawing area is the limit, shared
// out by the format's magnification ("@2x": half the area, drawn twice as
// finely); none when even that cannot fit.
std::optional<Picture> LimitedScenePicture(const SavedScene& scene, QSize limit,
                                           PictureFormat format, const StyleSet& styles,
                                           char decimalSeparator);

// --export: the scene file (or the start values) drawn with the user's
// styles into the picture file. Needs a QGuiApplication; writes its
// messages to the standard error, one line each. The exit code: 0 done,
// 1 not done, 2 a wrong argument. --size is the most the file may have:
// its pixels (an SVG's or PDF's size at 96 per inch) are at most that in
// each direction, whatever the scene's zoom and the name's mark. Without
// --size the picture has the size defaultArea (the window's drawing area at
// the window's design size).
int ExportScene(const CommandLine& line, QSize defaultArea);

}  // namespace foko
