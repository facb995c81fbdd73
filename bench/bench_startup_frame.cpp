// Process start to the first presented frame of the game window. Each iteration starts a
// fresh `defuse` process (hidden window, sandbox scene) and reads the time at which it
// reports its first presented frame, measured from just before the process was spawned.
// Run under a display:  xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench_startup_frame
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/bench_once.h"

#include "engine/testing/temp_dir.h"

namespace {

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  // Every iteration after the first starts over the data the first one stored.
  const engine::testing::TempDir data{"defuse-bench-startup"};
  char command[1024];
  std::snprintf(command, sizeof command,
                "%s --hidden --width 1080 --height 1920 --content %s --scene Sandbox "
                "--data %s --frames 1 --report-first-frame 2>/dev/null",
                DEFUSE_BINARY, DEFUSE_CONTENT_DIR, data.string().c_str());
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command, "r");
    if (!pipe) {
      state.SkipWithError("cannot start defuse");
      return;
    }
    char line[128] = {};
    double firstFrameMs = -1;
    while (std::fgets(line, sizeof line, pipe)) {
      if (std::string(line).rfind("first-frame", 0) == 0) {
        firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        break;
      }
    }
    while (std::fgets(line, sizeof line, pipe)) {
    }
    pclose(pipe);
    if (firstFrameMs < 0) {
      state.SkipWithError("defuse did not report a first frame");
      return;
    }
    state.SetIterationTime(firstFrameMs / 1000.0);
  }
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Pick(10, 1));

}  // namespace

BENCHMARK_MAIN();
