// Start-up time: from the creation of the world (in-process, not the process start) to
// LoadingController's OnLoadCompleteEvent, with the game's real loading scene, headless.
// Frames are stepped by a sleep-free loop at 60 frames per second with the real elapsed
// time as their delta, the way the game loop steps them. The game scene is an empty
// stand-in, since the loaders' scenes do not delay completion.
//
// The content's own timing is the splash (m_screenTime, 2.5 s) plus the final fill and
// the hold (0.5 s each); "over_content_ms" is how much later than that loading completed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/app/startup/loading_controller.h"
#include "game/app/startup/startup_test_world.h"
#include "bench/bench_once.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_StartupToLoadComplete(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    game::testing::StartupWorld w;
    w.CopyRealLoadingScene();
    w.WritePlaceholderScene("Bomb3D_Casual");
    w.world->LoadSceneAsync("Loading");
    bool complete = false;
    bool subscribed = false;
    double contentSeconds = 0;
    Clock::time_point last = Clock::now();
    const auto frame = std::chrono::duration<double>(1.0 / 60.0);
    while (!complete && Clock::now() - begin < std::chrono::seconds(20)) {
      const Clock::time_point now = Clock::now();
      if (now - last < frame) continue;  // busy wait for the next frame
      w.world->Frame(std::chrono::duration<float>(now - last).count());
      last = now;
      game::LoadingController* c = subscribed ? nullptr : w.container.TryResolve<game::LoadingController>();
      if (c) {
        c->OnLoadCompleteEvent.Add([&complete] { complete = true; });
        contentSeconds =
            (c->m_useCustomSplashScreen && c->m_splashScreenController ? c->m_splashScreenController->m_screenTime
                                                                       : 0.0) +
            game::LoadingController::kFinalFillSeconds + game::LoadingController::kHoldSeconds;
        subscribed = true;
        state.counters["scene_built_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(seconds);
    state.counters["content_s"] = contentSeconds;
    state.counters["over_content_ms"] = (seconds - contentSeconds) * 1000.0;
    if (!complete) state.SkipWithError("loading never completed");
  }
}
BENCHMARK(BM_StartupToLoadComplete)->UseManualTime()->Iterations(1)->Repetitions(bench::Pick(3, 1))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
