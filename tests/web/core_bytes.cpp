// The web page's picture drawn natively, for the check that the core
// compiled to WebAssembly draws the same bytes (core_bytes.js): prints one
// line per scene of a grid, the scene's controls and a hash of the picture
// (texts left out: the browser lays them out), or writes one picture's
// bytes to a file.
//
//   web_core_bytes                 the grid, one line per scene
//   web_core_bytes --dump N FILE   the RGBA bytes of scene N
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "web/web_lesson.h"

namespace {

struct Scene {
  int width, height;  // CSS pixels; the device's are ratio times as many
  std::string edit1, edit2, edit3;
  int trackBar1, trackBar2, trackBar3;
  bool diverging, point;
  int checks;  // bit i − 1: CheckBox i
  int ratio = 1;
};

std::vector<Scene> Grid() {
  std::vector<Scene> out;
  for (const bool diverging : {false, true})
    for (const bool point : {false, true})
      for (const int distance : {0, 25, 50, 75, 100, 150, 400})
        for (const int checks : {0x01F, 0x3FF, 0})
          out.push_back({920, 420, "5", "10", "2", distance, 150, 60, diverging, point, checks});
  // Values the panel rounds, odd inputs and faults, and a large picture.
  out.push_back({920, 420, "3,7", "23,5", "3", 137, 99, 13, false, false, 0x3FF});
  out.push_back({920, 420, "5", "0", "2", 150, 150, 0, false, false, 0x1F});
  out.push_back({920, 420, "5", "1e300", "2", 150, 150, 0, false, false, 0x1F});
  out.push_back({920, 420, "5", "1e-300", "2", 150, 150, 0, false, true, 0x3FF});
  out.push_back({920, 420, "1e300", "1e-300", "18", 150, 150, 0, true, false, 0x3FF});
  out.push_back({920, 420, "пять", "10", "2", 150, 150, 0, false, false, 0x1F});
  out.push_back({1920, 1080, "5", "10", "2", 150, 150, 0, false, false, 0x3FF});
  out.push_back({1920, 1080, "5", "25", "2", 60, 200, 200, true, true, 0x3FF});
  // Magnified: a screen of device pixel ratio 2.
  out.push_back({920, 420, "5", "10", "2", 150, 150, 60, false, false, 0x3FF, 2});
  out.push_back({960, 540, "5", "10", "2", 75, 150, 60, true, true, 0x3FF, 2});
  return out;
}

uint32_t Hash(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

const foko::DevicePicture& Draw(foko::WebLesson& lesson, const Scene& s) {
  foko::SceneControls c;
  c.Edit1 = s.edit1;
  c.Edit2 = s.edit2;
  c.Edit3 = s.edit3;
  c.TrackBar1 = s.trackBar1;
  c.TrackBar2 = s.trackBar2;
  c.TrackBar3 = s.trackBar3;
  c.SpeedButton2Down = s.diverging;
  c.SpeedButton3Down = !s.point;
  c.SpeedButton4Down = s.point;
  for (const foko::Check box : foko::kChecks)
    c.checks[box] = ((s.checks >> foko::CheckSet::Index(box)) & 1) != 0;
  lesson.SetControls(c);
  lesson.Redraw(s.width, s.height, s.ratio * s.width, s.ratio * s.height, s.ratio);
  return lesson.Picture();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Scene> grid = Grid();
  // One picture for the whole grid, each scene drawn over the last, as the
  // page draws them.
  foko::WebLesson lesson(nullptr);
  if (argc == 4 && std::strcmp(argv[1], "--dump") == 0) {
    const size_t n = std::stoul(argv[2]);
    if (n >= grid.size()) return 2;
    const foko::DevicePicture* drawn = nullptr;
    for (size_t i = 0; i <= n; ++i) drawn = &Draw(lesson, grid[i]);
    const foko::DevicePicture& picture = *drawn;
    std::ofstream(argv[3], std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.Pixels()),
               std::streamsize{4} * picture.Width() * picture.Height());
    return 0;
  }
  for (const Scene& s : grid) {
    const foko::DevicePicture& picture = Draw(lesson, s);
    const size_t bytes = size_t{4} * static_cast<size_t>(picture.Width() * picture.Height());
    std::printf("%d\t%d\t%s\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%08x\n", s.width, s.height,
                s.edit1.c_str(), s.edit2.c_str(), s.edit3.c_str(), s.trackBar1, s.trackBar2,
                s.trackBar3, s.diverging, s.point, s.checks, s.ratio,
                static_cast<int>(lesson.Result().outcome), Hash(picture.Pixels(), bytes));
  }
  return 0;
}
