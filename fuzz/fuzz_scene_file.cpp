// A scene file, whatever its bytes, opened on a desktop with a decimal point
// and on one with a comma: the reader either gives a scene the controls can
// hold or one short line saying why not; a scene it gives is written and
// read again without change, opens on the other desktop with its numbers as
// numbers and its texts as typed, and its written file cut short is refused
// as cut short.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "lesson/scene_file.h"

namespace {

bool HoldsLineBreakOrControl(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t') || b == 0x7F) return true;
  }
  return false;
}

void CheckScene(const foko::SavedScene& scene) {
  const foko::SceneControls& c = scene.controls;
  FUZZ_CHECK(c.TrackBar1 >= 0 && c.TrackBar1 <= foko::kDistanceMax, "distance within the slider");
  FUZZ_CHECK(c.TrackBar2 >= 0 && c.TrackBar2 <= foko::kHeightMax, "h1 within the slider");
  FUZZ_CHECK(c.TrackBar3 >= 0 && c.TrackBar3 <= foko::kHeightMax, "h3 within the slider");
  FUZZ_CHECK(c.SpeedButton3Down != c.SpeedButton4Down, "one object button is down");
  for (const std::string* edit : {&c.Edit1, &c.Edit2, &c.Edit3}) {
    FUZZ_CHECK(!HoldsLineBreakOrControl(*edit), "an edit holds what can be typed");
    FUZZ_CHECK(edit->size() <= 4 * static_cast<size_t>(foko::kEditMaxLength),
               "an edit is no longer than a line edit takes");
  }
}

// An edit saved with one separator and opened with the other: a number
// stays the same number, anything else the same text.
void CheckEditMoved(const std::string& saved, char savedWith, const std::string& opened,
                    char openedWith) {
  const std::optional<double> number = foko::TextToFloat(saved, savedWith);
  if (number) {
    FUZZ_CHECK(foko::TextToFloat(opened, openedWith) == number, "a number stays the number");
  } else {
    FUZZ_CHECK(opened == saved, "a text that is no number stays as typed");
  }
}

void CheckOpened(std::string_view bytes, char separator) {
  const foko::SceneReadResult read = foko::ReadSceneFile(bytes, separator);
  if (!read.scene) {
    FUZZ_CHECK(!read.reason.empty(), "a file that is no scene says why");
    FUZZ_CHECK(!HoldsLineBreakOrControl(read.reason) && read.reason.find('\t') == std::string::npos,
               "in one line without control characters");
    FUZZ_CHECK(read.reason.size() < 600, "quoting no more than an excerpt of the file");
    return;
  }
  FUZZ_CHECK(bytes.size() <= foko::kSceneFileMaxBytes, "a huge file is no scene");
  CheckScene(*read.scene);
  const std::string written = foko::WriteSceneFile(*read.scene, separator).Text();
  const foko::SceneReadResult again = foko::ReadSceneFile(written, separator);
  FUZZ_CHECK(again.scene && *again.scene == *read.scene, "the scene survives a save and an open");
  FUZZ_CHECK(foko::WriteSceneFile(*again.scene, separator).Text() == written,
             "saving again changes nothing");

  const char other = separator == '.' ? ',' : '.';
  const foko::SceneReadResult moved = foko::ReadSceneFile(written, other);
  FUZZ_CHECK(moved.scene.has_value(), "a saved scene opens on the other desktop");
  const foko::SceneControls &was = read.scene->controls, &is = moved.scene->controls;
  CheckEditMoved(was.Edit1, separator, is.Edit1, other);
  CheckEditMoved(was.Edit2, separator, is.Edit2, other);
  CheckEditMoved(was.Edit3, separator, is.Edit3, other);

  // Cuts at the very end and one the input chooses.
  for (const size_t length :
       {written.size() - 1, written.size() - 2, bytes.size() % written.size()}) {
    if (length == 0) continue;
    const foko::SceneReadResult cut = foko::ReadSceneFile(written.substr(0, length), separator);
    FUZZ_CHECK(!cut.scene && cut.reason.starts_with("файл обрывается"),
               "a written file cut short is refused as cut short");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckOpened(bytes, '.');
  CheckOpened(bytes, ',');
  return 0;
}
