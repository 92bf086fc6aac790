// The same numbers and drawing calls natively and in WebAssembly: the
// redraw handler over a grid of scenes (every position of the distance
// slider, nine pairs of heights, both lenses and objects, six focal
// lengths, three scales, the decimals in turn), each scene's panel texts,
// stored values (F, A1, A2, H1 … H4, bit for bit), outcome, red line and
// every drawing call with its pixel coordinates hashed. Built for both
// targets from this one source; core_sweep.js runs both and compares.
//
//   core_sweep                 one line per lens, object, F, k and heights:
//                              its key and 501 hashes
//   core_sweep --every N       the same for every N-th line only (the
//                              sanitizers' slower build)
//   core_sweep --detail L D    everything of line L at distance D, one
//                              value or call a line
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene/redraw.h"
#include "tests/support/recording_canvas.h"

namespace {

using foko::CanvasCall;

struct Line {
  bool diverging, point;
  std::string F, k;
  int h1, h3;
};

std::vector<Line> Lines() {
  const char* fs[] = {"5", "17,5", "0,1", "1e-3", "123456,789", "-5"};
  const char* ks[] = {"10", "3,3", "1e5"};
  const int heights[][2] = {{0, 0},   {1, 0},   {73, 1},  {150, 37}, {200, 200},
                            {0, 150}, {99, 13}, {150, 0}, {37, 199}};
  std::vector<Line> out;
  for (const bool diverging : {false, true})
    for (const bool point : {false, true})
      for (const char* f : fs)
        for (const char* k : ks)
          for (const auto& h : heights) out.push_back({diverging, point, f, k, h[0], h[1]});
  return out;
}

// The decimals go round with the distance, so that every scene class
// meets each of them.
const char* Decimals(size_t line, int distance) {
  static const char* kDecimals[] = {"0", "2", "7", "18"};
  return kDecimals[(line + static_cast<size_t>(distance)) % 4];
}

uint64_t Bits(double v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Every value and call of a scene as lines of text.
std::vector<std::string> Record(const Line& l, size_t index, int distance) {
  foko::SceneControls c;
  c.Edit1 = l.F;
  c.Edit2 = l.k;
  c.Edit3 = Decimals(index, distance);
  c.TrackBar1 = distance;
  c.TrackBar2 = l.h1;
  c.TrackBar3 = l.h3;
  c.SpeedButton2Down = l.diverging;
  c.SpeedButton3Down = !l.point;
  c.SpeedButton4Down = l.point;
  c.checks.fill(true);
  foko::RecordingCanvas canvas(920, 420);
  foko::TScene scene;
  const foko::RedrawResult r = SpeedButton1Click(c, ',', scene, foko::DefaultStyles, canvas);
  std::vector<std::string> out;
  char buf[256];
  std::snprintf(buf, sizeof buf, "outcome %d %s", static_cast<int>(r.outcome), r.message.c_str());
  out.push_back(buf);
  const std::pair<const char*, double> values[] = {
      {"F", scene.F},   {"A1", scene.A1}, {"A2", scene.A2}, {"H1", scene.H1},
      {"H2", scene.H2}, {"H3", scene.H3}, {"H4", scene.H4}, {"K", scene.K}};
  for (const auto& [name, v] : values) {
    std::snprintf(buf, sizeof buf, "%s %016llx", name, static_cast<unsigned long long>(Bits(v)));
    out.push_back(buf);
  }
  std::snprintf(buf, sizeof buf, "X0 %d Y0 %d", static_cast<int>(scene.X0),
                static_cast<int>(scene.Y0));
  out.push_back(buf);
  for (const CanvasCall& k : canvas.calls) {
    std::snprintf(buf, sizeof buf,
                  "call %d %lld %lld %lld %lld c%06x pen %06x/%d/%d fill %06x/%d font %06x/%d/%d ",
                  static_cast<int>(k.kind), static_cast<long long>(k.x1),
                  static_cast<long long>(k.y1), static_cast<long long>(k.x2),
                  static_cast<long long>(k.y2), static_cast<unsigned>(k.color),
                  static_cast<unsigned>(k.pen.color), static_cast<int>(k.pen.width),
                  static_cast<int>(k.pen.style), static_cast<unsigned>(k.fill.color),
                  static_cast<int>(k.fill.solid), static_cast<unsigned>(k.font.color),
                  static_cast<int>(k.font.bold), static_cast<int>(k.font.pointSize));
    out.push_back(buf + k.text);
  }
  return out;
}

uint32_t Hash(const std::vector<std::string>& lines) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (const std::string& line : lines) {
    for (const unsigned char b : line) h = (h ^ b) * 16777619u;
    h = (h ^ '\n') * 16777619u;
  }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Line> lines = Lines();
  if (argc == 4 && std::strcmp(argv[1], "--detail") == 0) {
    const size_t l = std::stoul(argv[2]);
    const int d = std::stoi(argv[3]);
    if (l >= lines.size()) return 2;
    for (const std::string& s : Record(lines[l], l, d)) std::printf("%s\n", s.c_str());
    return 0;
  }
  size_t every = 1;
  if (argc == 3 && std::strcmp(argv[1], "--every") == 0) every = std::max(1ul, std::stoul(argv[2]));
  std::string out;
  for (size_t i = 0; i < lines.size(); i += every) {
    const Line& l = lines[i];
    out = std::string(l.diverging ? "diverging" : "converging") +
          (l.point ? " point" : " segment") + " F=" + l.F + " k=" + l.k +
          " h1=" + std::to_string(l.h1) + " h3=" + std::to_string(l.h3);
    for (int d = 0; d <= foko::kDistanceMax; ++d) {
      char hex[10];
      std::snprintf(hex, sizeof hex, " %08x", static_cast<unsigned>(Hash(Record(l, i, d))));
      out += hex;
    }
    std::printf("%s\n", out.c_str());
  }
  return 0;
}
