// Scene files (.fokorama): everything the window's controls hold and the
// presentation zoom, as a small UTF-8 text with one key=value per line, so
// that a teacher can prepare the scenes of a lesson and edit them by hand.
// Reading and writing the text are pure; loading and saving add the file
// system (saved crash-safe like the settings file).
//
// Format 2, the one written:
//
//   fokorama-scene=2          the first line: what the file is, its format
//   lens=converging           or diverging (SpeedButton1 / SpeedButton2)
//   object=segment            or point (SpeedButton3 / SpeedButton4)
//   focal-length=5            the three edits (Edit1, Edit2, Edit3): the
//   scale=10                  focal length F, the scale k in pixels per
//   decimals=2                unit and «знак», the decimals shown
//   distance=150              the sliders' positions: a1 = distance × F/50,
//   height-h1=150             0 … 500; h1 = height-h1 / 10 and
//   height-h3=0               h3 = height-h3 / 10, 0 … 200 each
//   rays-1=yes                the ten check boxes, yes ticked, no not:
//   …                         rays-1 … rays-5 «Л. 1» … «Л. 5» (the five
//   rays-5=yes                steps of the construction, the last the
//   point-o=no                image), point-o «Т. O», labels-ab «Л. AB»,
//   labels-ab=no              points-c «Т. C», points-d «Т. D»,
//   points-c=no               labels-a1b1 «Л. A1B1»
//   points-d=no
//   labels-a1b1=no
//   zoom=100                  the picture's zoom in per cent
//   end=fokorama-scene        the last line: the file is whole
//
// An edit holding a number is written with a point as the decimal separator
// whatever the saving desktop uses, and opened with the opening desktop's
// separator; the rest of the text stays as typed ("5,00" on a Russian
// desktop is written 5.00). An edit holding anything else is written under
// the key with -text (focal-length-text=, scale-text=, decimals-text=) and
// opened exactly as typed; a file holds one of the two keys for each edit.
// A number key whose value is no number written with a point is refused.
// An edit's value is everything after the first '=', blanks included.
// A file without its end line, or without a line break after it, was cut
// short and is refused; after the end line only blank lines and comments
// may follow.
//
// Format 1, still read: the same first line with 1, lens= and object= as
// above, Edit1= … Edit3= the edits' texts exactly as typed (the saving
// desktop's separator), TrackBar1= … TrackBar3= the sliders, CheckBox1= …
// CheckBox10= the boxes with 1 or 0, zoom=, and no end line.
//
// In both, blank lines and lines starting with # are comments; unknown keys
// are ignored, so a newer program's file still opens; every known key must
// be there once. Text a message quotes from a file is cut short and shows
// its control characters escaped, so a message stays one short line.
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

// The scene a file's bytes hold, its edits' numbers with decimalSeparator
// (the opening desktop's). Slider positions beyond their range are clamped
// as the slider would; an edit's text is cut where typing would stop.
SceneReadResult ReadSceneFile(std::string_view bytes, char decimalSeparator);
// The file's lines (saved with CR LF like every line list), in format 2; an
// edit is a number when it is one with decimalSeparator (the saving
// desktop's).
LineList WriteSceneFile(const SavedScene& scene, char decimalSeparator);

// The one message for a file that could not be opened as a scene: its name
// and why (a reason of ReadSceneFile, or one of reading the file).
std::string OpenSceneMessage(std::string_view name, std::string_view reason);
// Why a file over kSceneFileMaxBytes is not opened.
inline constexpr std::string_view kSceneTooLarge = "файл больше 1 МБ, сцена так велика не бывает";

// ok, or the one message (Russian, UTF-8) for the user.
struct SceneFileResult {
  bool ok = true;
  std::string message;
};

// Reads the file at path (UTF-8 bytes) into scene; scene stays as it was
// when it fails.
SceneFileResult LoadSceneFile(const std::string& path, char decimalSeparator, SavedScene& scene);
// Writes the scene to path so that the file is always whole, old or new.
SceneFileResult SaveSceneFile(const SavedScene& scene, char decimalSeparator,
                              const std::string& path);

}  // namespace foko
