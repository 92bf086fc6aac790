// A scene file, whatever its bytes: the reader either gives a scene the
// controls can hold or one line saying why not, and a scene it gives is
// written and read again without change.
#include <cstddef>
#include <cstdint>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const foko::SceneReadResult read = foko::ReadSceneFile(bytes);
  if (!read.scene) {
    FUZZ_CHECK(!read.reason.empty(), "a file that is no scene says why");
    FUZZ_CHECK(read.reason.find('\n') == std::string::npos, "in one line");
    return 0;
  }
  FUZZ_CHECK(size <= foko::kSceneFileMaxBytes, "a huge file is no scene");
  CheckScene(*read.scene);
  const std::string written = foko::WriteSceneFile(*read.scene).Text();
  const foko::SceneReadResult again = foko::ReadSceneFile(written);
  FUZZ_CHECK(again.scene && *again.scene == *read.scene, "the scene survives a save and an open");
  FUZZ_CHECK(foko::WriteSceneFile(*again.scene).Text() == written, "saving again changes nothing");
  return 0;
}
