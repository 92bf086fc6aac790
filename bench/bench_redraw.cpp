// Cost of one complete redraw onto the QImage canvas, beside the cost of only
// filling the same image white (the floor no redraw can go below). Scenes and
// sizes are tables: a new case is one row.
//
//   build/bench/bench_redraw --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// fill_white/<size>          the floor
// redraw/<scene>/<size>      lens only, full segment and full point scene
//                            (converging and diverging)
// extreme/<input>/<size>     extreme inputs, beside redraw/default/<size>
// zoom200/<scene>/<size>     the window's canvas at zoom 200 % on an area of
//                            <size> pixels (ratio 1): the picture of half the
//                            area magnified as vectors
// ratio2/<scene>/<size>      zoom 100 % on a screen of device pixel ratio 2:
//                            <size> device pixels
// window/…, window_zoom200/…, window_ratio2/…
//                            the same three as the window redraws: the
//                            window's canvas, the last picture kept beside
//                            it (shown again should a redraw fail)
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/qimage_canvas.h"
#include "render/zoom_canvas.h"
#include "scene/redraw.h"
#include "settings/styles_file.h"
#include "tests/support/recording_reporter.h"
#include "util/cp1251.h"

namespace foko {
namespace {

constexpr CheckSet kAllTicked{true, true, true, true, true, true, true, true, true, true};

struct BenchScene {
  std::string name;
  SceneControls controls;
  StyleSet styles = DefaultStyles;
  RedrawOutcome expect = RedrawOutcome::Drawn;
  Constructions constructions = {};
};

struct BenchSize {
  int width, height;
};

const BenchSize kSizes[] = {{920, 420}, {1920, 1080}, {3840, 2160}};

std::string SizeName(const BenchSize& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

SceneControls SegmentScene() {
  SceneControls c;
  c.checks = kAllTicked;
  return c;
}

SceneControls PointScene() {
  SceneControls c = SegmentScene();
  c.SpeedButton3Down = false;
  c.SpeedButton4Down = true;
  return c;
}

SceneControls Diverging(SceneControls c) {
  c.SpeedButton2Down = true;
  return c;
}

SceneControls WithEdits(const char* f, const char* k, const char* digits = "2") {
  SceneControls c;
  c.Edit1 = f;
  c.Edit2 = k;
  c.Edit3 = digits;
  return c;
}

// The styles of a settings file edited by hand so that every element has the
// given width and line kind, read the way the program reads its file.
StyleSet StylesFromFile(const char* width, bool solid) {
  RecordingReporter silent;
  LineList file;
  for (std::string_view name : kElementNames) {
    file.Append(Utf8ToCp1251(std::string(name) + "_толщина=") + width);
    file.Append(Utf8ToCp1251(std::string(name) + "_стиль=") + (solid ? "1" : "0"));
  }
  StyleSet styles = DefaultStyles;
  NaborOpen(file, styles, silent);
  return styles;
}

// The lens picture alone: the constructions stop after the lens.
constexpr Constructions kLensOnly{RisLinza, RisLinza};

std::vector<BenchScene> Scenes() {
  return {
      {"lens", SceneControls{}, DefaultStyles, RedrawOutcome::Drawn, kLensOnly},
      {"segment", SegmentScene()},
      {"point", PointScene()},
      {"segment_diverging", Diverging(SegmentScene())},
      {"point_diverging", Diverging(PointScene())},
      {"default", SceneControls{}},
  };
}

// Each row is compared with redraw/default at the same size.
std::vector<BenchScene> Extremes() {
  const StyleSet wideDotted = StylesFromFile("2147483647", false);
  const StyleSet wideSolid = StylesFromFile("2147483647", true);
  const StyleSet negative = StylesFromFile("-2147483648", false);
  SceneControls pointWide = PointScene();
  return {
      {"k_1e-300", WithEdits("5", "1e-300")},
      {"f_1e300_k_1e-300", WithEdits("1e300", "1e-300")},
      {"k_1e300_fault", WithEdits("5", "1e300"), DefaultStyles, RedrawOutcome::Fault},
      {"k_-1e300_fault", WithEdits("5", "-1e300"), DefaultStyles, RedrawOutcome::Fault},
      // The refracted ray leaves the lens almost vertically: its end at the
      // area's edge is beyond any pixel coordinate, a fault of the redraw.
      {"f_1e-300_fault", WithEdits("1e-300", "10"), DefaultStyles, RedrawOutcome::Fault},
      {"digits_18", WithEdits("5", "10", "18")},
      {"width_max_dotted", SceneControls{}, wideDotted},
      {"width_max_solid", SceneControls{}, wideSolid},
      {"width_min_dotted", SceneControls{}, negative},
      {"point_width_max_dotted", PointScene(), wideDotted},
      {"point_width_max_solid", PointScene(), wideSolid},
  };
}

// One iteration each, kept out of line so that an instruction count under
// callgrind can be read per call (scripts/callgrind.sh).
[[gnu::noinline]] RedrawResult RedrawOnce(const BenchScene& scene, TScene& s,
                                          QImageCanvas& canvas) {
  return SpeedButton1Click(scene.controls, ',', s, scene.styles, canvas, scene.constructions);
}

[[gnu::noinline]] void FillOnce(QImage& image) {
  image.fill(Qt::white);
}

// The canvases keep their image from one redraw to the next and whiten only
// what the last picture drew; the first redraw on a new image fills it
// whole. Each benchmark measures the redraws that follow, as the window
// makes them while the user works, after one redraw outside the count.
void Settle(const BenchScene& scene, TScene& s, Canvas& canvas) {
  SpeedButton1Click(scene.controls, ',', s, scene.styles, canvas, scene.constructions);
  canvas.Flush();
}

void Redraw(benchmark::State& state, const BenchScene& scene, BenchSize size) {
  QImageCanvas canvas(QSize(size.width, size.height));
  TScene s;
  Settle(scene, s, canvas);
  for (auto _ : state) {
    const RedrawResult r = RedrawOnce(scene, s, canvas);
    if (r.outcome != scene.expect) {
      state.SkipWithError(("unexpected outcome: " + r.message).c_str());
      break;
    }
    benchmark::DoNotOptimize(canvas.image().constBits());
  }
}

// The window's canvas at a zoom and device pixel ratio; `size` is in device
// pixels, as fill_white's.
struct Magnified {
  const char* name;
  int percent;
  double ratio;
  bool keep = false;  // keep each complete picture, as the window does
};
const Magnified kMagnified[] = {
    {"zoom200", 200, 1},
    {"ratio2", 100, 2},
    {"window", 100, 1, true},
    {"window_zoom200", 200, 1, true},
    {"window_ratio2", 100, 2, true},
};

[[gnu::noinline]] RedrawResult RedrawAreaOnce(const BenchScene& scene, TScene& s,
                                              AreaCanvas& canvas) {
  return SpeedButton1Click(scene.controls, ',', s, scene.styles, canvas, scene.constructions);
}

void RedrawMagnified(benchmark::State& state, const BenchScene& scene, BenchSize size,
                     Magnified m) {
  const QSize area(static_cast<int>(size.width / m.ratio), static_cast<int>(size.height / m.ratio));
  AreaCanvas canvas(area);
  canvas.Fit(area, m.percent, m.ratio);
  if (canvas.image().size() != QSize(size.width, size.height)) {
    state.SkipWithError("the image is not of the benchmark's size");
    return;
  }
  TScene s;
  QImage kept;
  // Twice: a window that keeps its pictures draws into two buffers in turn.
  for (int i = 0; i < 2; ++i) {
    Settle(scene, s, canvas);
    if (m.keep) kept = canvas.image();
  }
  for (auto _ : state) {
    const RedrawResult r = RedrawAreaOnce(scene, s, canvas);
    if (r.outcome != scene.expect) {
      state.SkipWithError(("unexpected outcome: " + r.message).c_str());
      break;
    }
    benchmark::DoNotOptimize(canvas.image().constBits());
    if (m.keep) kept = canvas.image();
  }
}

// The floor: Qt's own fill of an image of the same size and format.
void FillWhite(benchmark::State& state, BenchSize size) {
  QImage image(QSize(size.width, size.height), QImage::Format_RGB32);
  for (auto _ : state) {
    FillOnce(image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

// FOKO_BENCH_ITERATIONS=n runs every benchmark exactly n times (for
// instruction counts); otherwise the library chooses.
void Configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond);
  if (const char* n = std::getenv("FOKO_BENCH_ITERATIONS")) b->Iterations(std::atoll(n));
}

void RegisterAll() {
  for (const BenchSize& size : kSizes) {
    Configure(
        benchmark::RegisterBenchmark(("fill_white/" + SizeName(size)).c_str(), FillWhite, size));
    for (const BenchScene& scene : Scenes())
      Configure(benchmark::RegisterBenchmark(
          ("redraw/" + scene.name + "/" + SizeName(size)).c_str(), Redraw, scene, size));
    for (const BenchScene& scene : Extremes())
      Configure(benchmark::RegisterBenchmark(
          ("extreme/" + scene.name + "/" + SizeName(size)).c_str(), Redraw, scene, size));
    if (size.width < 1920) continue;
    for (const Magnified& m : kMagnified)
      for (const BenchScene& scene : Scenes())
        Configure(benchmark::RegisterBenchmark(
            (std::string(m.name) + "/" + scene.name + "/" + SizeName(size)).c_str(),
            RedrawMagnified, scene, size, m));
  }
}

// Loads the font and fills the glyph cache once, so that the first benchmark
// does not pay for it.
void WarmUp() {
  QImageCanvas canvas(QSize(920, 420));
  TScene s;
  AreaCanvas magnified(QSize(920, 420));
  magnified.Fit(QSize(920, 420), 200, 1);
  for (const BenchScene& scene : Scenes()) {
    SpeedButton1Click(scene.controls, ',', s, scene.styles, canvas, scene.constructions);
    SpeedButton1Click(scene.controls, ',', s, scene.styles, magnified, scene.constructions);
  }
}

}  // namespace
}  // namespace foko

int main(int argc, char** argv) {
  // QFont needs a GUI application; no screen is needed to paint on an image.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  foko::RegisterAll();
  foko::WarmUp();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
