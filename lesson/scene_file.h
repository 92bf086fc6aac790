// Scene files (.fokorama): everything the window's controls hold and the
// presentation zoom, as a small UTF-8 text with one key=value per line, so
// that a teacher can prepare the scenes of a lesson. Reading and writing the
// text are pure; loading and saving add the file system (saved crash-safe
// like the settings file).
//
//   fokorama-scene=1          the first line: what the file is, its format
//   lens=converging           or diverging (SpeedButton1 / SpeedButton2)
//   object=segment            or point (SpeedButton3 / SpeedButton4)
//   Edit1=5                   the edits' texts, as typed: F, k, «знак»
//   TrackBar1=150             the sliders' positions
//   CheckBox1=1               the ten check boxes, 1 ticked, 0 not
//   zoom=100                  the picture's zoom in per cent
//
// Blank lines and lines starting with # are comments; unknown keys are
// ignored, so a newer program's file still opens. Every known key must be
// there once: a file cut short misses the last ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "scene/redraw.h"
#include "util/line_list.h"

namespace foko {

inline constexpr std::string_view kSceneFileExtension = "fokorama";
// Larger files are not scenes; they are not even read.
inline constexpr size_t kSceneFileMaxBytes = 1024 * 1024;
// An edit holds at most this many UTF-16 units (a line edit's own limit);
// a longer text in a file is cut there, as typing would stop.
inline constexpr int kEditMaxLength = 32767;

struct SavedScene {
  SceneControls controls;
  int zoom = 100;  // per cent, as written; the window keeps only its steps
  friend bool operator==(const SavedScene&, const SavedScene&) = default;
};

struct SceneReadResult {
  std::optional<SavedScene> scene;  // empty when the text is no scene
  std::string reason;               // then: why, in Russian, no final stop
};

// The scene a file's bytes hold. Slider positions beyond their range are
// clamped as the slider would; the edits' texts are taken as typed.
SceneReadResult ReadSceneFile(std::string_view bytes);
// The file's lines (saved with CR LF like every line list).
LineList WriteSceneFile(const SavedScene& scene);

// ok, or the one message (Russian, UTF-8) for the user.
struct SceneFileResult {
  bool ok = true;
  std::string message;
};

// Reads the file at path (UTF-8 bytes) into scene; scene stays as it was
// when it fails.
SceneFileResult LoadSceneFile(const std::string& path, SavedScene& scene);
// Writes the scene to path so that the file is always whole, old or new.
SceneFileResult SaveSceneFile(const SavedScene& scene, const std::string& path);

}  // namespace foko
