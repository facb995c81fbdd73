// A player's cold start: from spawning `defuse` (headless, real-time loop, a fresh data
// folder as on a first launch) to the first playable bomb, which is when the loading screen
// reports its completion ("Loading complete" on the log). The process is then stopped with
// SIGTERM, as a shell would stop it.
//   build/bench/bench_cold_start
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_once.h"
#include "engine/testing/temp_dir.h"

namespace {

/// Runs one start; the seconds to the first playable bomb, or a negative number.
double OneColdStart() {
  const engine::testing::TempDir data{"defuse-bench-cold"};
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dataDir = data.string();
    execl(DEFUSE_BINARY, DEFUSE_BINARY, "--headless", "--data", dataDir.c_str(), "--seed", "1",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  FILE* log = fdopen(pipeFds[0], "r");
  double seconds = -1;
  char line[1024];
  while (log && std::fgets(line, sizeof line, log)) {
    if (std::string(line).find("Loading complete") != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
  }
  kill(pid, SIGTERM);
  while (log && std::fgets(line, sizeof line, log)) {
  }
  if (log) std::fclose(log);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

void BM_ColdStartToFirstPlayableBomb(benchmark::State& state) {
  for (auto _ : state) {
    const double seconds = OneColdStart();
    if (seconds < 0) {
      state.SkipWithError("defuse did not report a completed loading");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ColdStartToFirstPlayableBomb)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Pick(5, 1));

}  // namespace

BENCHMARK_MAIN();
