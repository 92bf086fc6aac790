// A picture in a few bytes: every drawing call of a redraw (with its pen,
// fill and font) hashed, so that a sweep over thousands of scenes can be
// compared with a recording made once. The recording's file holds one line
// per lens, object, focal length and pair of heights, with one hash per
// position of the distance slider:
//   converging segment F=5 h1=150 h3=0 <501 hashes of 8 hex digits>
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "scene/redraw.h"
#include "tests/support/construction_fixture.h"
#include "tests/support/recording_canvas.h"

namespace foko::testing {

// The scenes of the sweep: both lenses and objects, every check box on,
// every distance, heights at zero, small, middling and full.
inline constexpr std::array<int, 3> kSweepHeights1 = {0, 73, 200};
inline constexpr std::array<int, 3> kSweepHeights3 = {0, 1, 150};

struct SweepLine {
  bool diverging = false;
  bool point = false;
  std::string focalLength = kStartFocalLength;
  int h1 = 0, h3 = 0;

  std::string Key() const {
    return std::string(diverging ? "diverging" : "converging") + (point ? " point" : " segment") +
           " F=" + focalLength + " h1=" + std::to_string(h1) + " h3=" + std::to_string(h3);
  }
  SceneControls Controls(int distance) const {
    SceneControls c;
    c.Edit1 = focalLength;
    c.SpeedButton2Down = diverging;
    c.SpeedButton3Down = !point;
    c.SpeedButton4Down = point;
    c.TrackBar1 = distance;
    c.TrackBar2 = h1;
    c.TrackBar3 = h3;
    c.checks.fill(true);
    return c;
  }
};

// F = 5 with every pair of heights; a typed F below zero (the mirrored
// picture) with one.
inline std::vector<SweepLine> SweepLines() {
  std::vector<SweepLine> lines;
  for (bool diverging : {false, true})
    for (bool point : {false, true}) {
      for (int h1 : kSweepHeights1)
        for (int h3 : kSweepHeights3) lines.push_back({diverging, point, "5", h1, h3});
      lines.push_back({diverging, point, "-5", 150, 37});
    }
  return lines;
}

// FNV-1a over every field of every call.
class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (unsigned char b : bytes) {
      hash_ ^= b;
      hash_ *= 16777619u;
    }
  }
  void Add(int64_t v) { Add(std::to_string(v) + ";"); }
  uint32_t Value() const { return hash_; }

 private:
  uint32_t hash_ = 2166136261u;
};

inline uint32_t PictureDigest(const RecordingCanvas& canvas) {
  Fnv1a h;
  for (const CanvasCall& c : canvas.calls) {
    for (int64_t v :
         {int64_t{c.kind}, c.x1, c.y1, c.x2, c.y2, int64_t{c.color}, int64_t{c.pen.color},
          int64_t{c.pen.width}, int64_t(c.pen.style), int64_t{c.fill.color}, int64_t{c.fill.solid},
          int64_t{c.font.color}, int64_t{c.font.bold}, int64_t{c.font.pointSize}})
      h.Add(v);
    h.Add(c.text);
    h.Add("|");
  }
  return h.Value();
}

// The scene drawn whole by the redraw handler on a 920 × 420 area, each
// style slot in its own colour.
inline uint32_t SceneDigest(const SweepLine& line, int distance) {
  RecordingCanvas canvas(920, 420);
  TScene scene;
  SpeedButton1Click(line.Controls(distance), ',', scene, DistinctStyles(), canvas);
  return PictureDigest(canvas);
}

inline std::string Hex(uint32_t v) {
  char out[9];
  std::snprintf(out, sizeof out, "%08x", static_cast<unsigned>(v));
  return out;
}

}  // namespace foko::testing
