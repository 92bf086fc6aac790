// The step a user feels: from a key that moves the distance slider to the
// frame handed to the window system, in the real window on a real display
// (scripts/window_step.sh runs it in Xvfb at 3840 × 2160). Each iteration
// presses → or ← on the slider (in turn, so the object moves back and forth
// between two positions), then lets the window repaint and waits until the
// X server has taken the frame (a round trip).
//
// window_step/<path>/<scene>   time to the server's round trip;
//   counters: draw_us  the key handled, the picture drawn (the benchmark
//                      bench_redraw measures this part alone),
//             paint_us the repaint handed over (the area copied into the
//                      window's buffer, the buffer's changed part sent),
//             p95_us, max_us  of the whole step, over the repetition's
//                      iterations (the time column is their mean).
// <path>: 100 (zoom 100 %), zoom200 (200 %) on a screen of device pixel
// ratio 1; ratio2 (100 %) when run with QT_SCALE_FACTOR=2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "tests/support/recording_reporter.h"

namespace foko {
namespace {

using Clock = std::chrono::steady_clock;

double Micro(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

struct Window {
  QTemporaryDir folder;
  RecordingReporter reporter;
  std::unique_ptr<TForm1> form;

  explicit Window(bool allTicked, int zoom) {
    MainWindowEnv env;
    env.settingsPath = folder.filePath(QStringLiteral("none.ini")).toStdString();
    env.reporter = &reporter;
    form = std::make_unique<TForm1>(std::move(env));
    form->setGeometry(form->screen()->availableGeometry());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) std::fprintf(stderr, "window not shown\n");
    form->activateWindow();
    if (allTicked)
      for (int n = 1; n <= 10; ++n)
        if (auto* box = form->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n)))
          box->setChecked(true);
    form->SetZoom(zoom);
    // The redraws that follow a start and a resize are over before timing.
    if (auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1")))
      while (timer->isActive()) QTest::qWait(50);
    QGuiApplication::sync();
  }
  QSlider* Slider() const { return form->findChild<QSlider*>(QStringLiteral("TrackBar1")); }
};

void Step(benchmark::State& state, bool allTicked, int zoom) {
  Window w(allTicked, zoom);
  QSlider* slider = w.Slider();
  if (!slider) {
    state.SkipWithError("no slider");
    return;
  }
  slider->setFocus();
  // Two presses first, so that both pictures have been drawn once.
  for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left}) {
    QTest::keyClick(slider, k);
    QGuiApplication::sync();
  }
  double draw = 0, paint = 0;
  std::vector<double> whole;
  bool right = true;
  for (auto _ : state) {
    const int before = slider->value();
    const Clock::time_point t0 = Clock::now();
    QTest::keyClick(slider, right ? Qt::Key_Right : Qt::Key_Left);
    const Clock::time_point t1 = Clock::now();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const Clock::time_point t2 = Clock::now();
    QGuiApplication::sync();  // the server has done every request sent
    const Clock::time_point t3 = Clock::now();
    if (slider->value() == before) {
      state.SkipWithError("the slider did not move");
      break;
    }
    right = !right;
    whole.push_back(Micro(t3 - t0));
    draw += Micro(t1 - t0);
    paint += Micro(t2 - t1);
    state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
  }
  state.counters["draw_us"] = benchmark::Counter(draw, benchmark::Counter::kAvgIterations);
  state.counters["paint_us"] = benchmark::Counter(paint, benchmark::Counter::kAvgIterations);
  if (!whole.empty()) {
    std::sort(whole.begin(), whole.end());
    state.counters["p95_us"] = whole[whole.size() * 95 / 100];
    state.counters["max_us"] = whole.back();
  }
}

void RegisterAll(double ratio) {
  struct Path {
    const char* name;
    int zoom;
  };
  const std::vector<Path> paths = ratio == 1 ? std::vector<Path>{{"100", 100}, {"zoom200", 200}}
                                             : std::vector<Path>{{"ratio2", 100}};
  for (const Path& p : paths)
    for (bool ticked : {true, false}) {
      const std::string name =
          std::string("window_step/") + p.name + (ticked ? "/segment" : "/default");
      benchmark::RegisterBenchmark(name.c_str(), Step, ticked, p.zoom)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace
}  // namespace foko

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const QScreen* screen = QGuiApplication::primaryScreen();
  std::printf("screen %dx%d device pixels, ratio %g\n",
              static_cast<int>(screen->geometry().width() * screen->devicePixelRatio()),
              static_cast<int>(screen->geometry().height() * screen->devicePixelRatio()),
              screen->devicePixelRatio());
  foko::RegisterAll(screen->devicePixelRatio());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
