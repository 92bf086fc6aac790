// `fokorama --export` of a settings file whose dotted pens are very wide (a
// value the file may hold: the program imposes no range on widths read from
// it), at --size 10000x10000: wall time and the program's peak memory, as a
// user would see them. Each iteration runs the built program once, beside a
// settings file of its own, in a scratch folder.
//
//   build/bench/bench_wide_export --benchmark_repetitions=3
//
// wide_export/<format>/<width>   time: wall time of one run;
//                                peak_MB: the run's largest resident size
// Target: SVG and PDF within 2 s and 200 MB for widths 1000 and 100000. A
// PNG of 10000 × 10000 holds its 400 MB of pixels whatever the pens.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/styles_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "util/cp1251.h"

namespace foko {
namespace {

namespace fs = std::filesystem;

// The six styles dotted and `width` pixels wide.
std::string WideSettings(int width) {
  std::string text;
  for (std::string_view name : kElementNames) {
    text += Utf8ToCp1251(std::string(name) + "_толщина=") + std::to_string(width) + "\r\n";
    text += Utf8ToCp1251(std::string(name) + "_стиль=") + "0\r\n";
  }
  return text;
}

void WideExport(benchmark::State& state, const std::string& extension) {
  const int width = static_cast<int>(state.range(0));
  TempFolder folder("foko_wide_export");
  const std::string program = folder.Path() + "/fokorama";
  fs::copy_file(FOKORAMA_EXE, program);
  if (!WriteBytes(folder.Path() + "/" + std::string(kSettingsFileName), WideSettings(width))) {
    state.SkipWithError("no settings file");
    return;
  }
  const std::string out = folder.Path() + "/wide." + extension;
  double peakMb = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("XDG_CONFIG_HOME", (folder.Path() + "/config").c_str(), 1);
      execl(program.c_str(), program.c_str(), "--export", out.c_str(), "--size=10000x10000",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the export failed");
      return;
    }
    peakMb = std::max(peakMb, usage.ru_maxrss / 1024.0);
  }
  state.counters["peak_MB"] = peakMb;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(out)) / (1024 * 1024);
}

void Register() {
  for (const char* extension : {"svg", "pdf", "png"}) {
    benchmark::RegisterBenchmark((std::string("wide_export/") + extension).c_str(), WideExport,
                                 std::string(extension))
        ->Arg(1000)
        ->Arg(100000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
}

}  // namespace
}  // namespace foko

int main(int argc, char** argv) {
  foko::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
