// Cost of one complete redraw onto the QImage canvas, beside the cost of only
// clearing the same image. Scenes and sizes are tables: a new case is one row.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/qimage_canvas.h"
#include "scene/redraw.h"

namespace foko {
namespace {

struct BenchScene {
  const char* name;
  SceneControls controls;
  StyleSet styles = DefaultStyles;
};

struct BenchSize {
  int width, height;
};

std::vector<BenchScene> Scenes() {
  return {
      {"lens_start", SceneControls{}},
  };
}

const BenchSize kSizes[] = {{920, 420}, {1920, 1080}};

std::string SizeName(const BenchSize& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void Redraw(benchmark::State& state, const BenchScene& scene, BenchSize size) {
  QImageCanvas canvas(QSize(size.width, size.height));
  TScene s;
  for (auto _ : state) {
    const RedrawResult r = SpeedButton1Click(scene.controls, ',', s, scene.styles, canvas);
    if (r.outcome == RedrawOutcome::InputError) {
      state.SkipWithError(r.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(canvas.image().constBits());
  }
}

void FillWhite(benchmark::State& state, BenchSize size) {
  QImageCanvas canvas(QSize(size.width, size.height));
  for (auto _ : state) {
    canvas.Clear();
    benchmark::DoNotOptimize(canvas.image().constBits());
  }
}

void RegisterAll() {
  for (const BenchSize& size : kSizes) {
    benchmark::RegisterBenchmark(("fill_white/" + SizeName(size)).c_str(), FillWhite, size)
        ->Unit(benchmark::kMicrosecond);
    for (const BenchScene& scene : Scenes())
      benchmark::RegisterBenchmark(
          ("redraw/" + std::string(scene.name) + "/" + SizeName(size)).c_str(), Redraw, scene, size)
          ->Unit(benchmark::kMicrosecond);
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
