// The level controller: one frame of Play on a bomb of twelve modules, headless — the
// controller's countdown and turning step plus every module's per-frame check. The whole
// world frame is measured, so the figure is an upper bound of the game logic.
#include <benchmark/benchmark.h>

#include "game/levels/controller/level_test_world.h"

namespace {

void BM_PlayFrameTwelveModules(benchmark::State& state) {
  game::testing::LevelTestWorld w("defuse-bench-level");
  w.levels->levels = {{1, {1}}};
  w.timers->DefaultTimer = 1.0e7F;  // the countdown never ends during the run
  w.WriteBomb(1, 12, R"("modulesToSolve": 12)");
  w.WriteScene();
  w.Load();
  w.harness.Tick(2);
  w.CloseInstructions();
  w.TapEmpty();
  if (w.controller().currentGameState() != game::GameState::Play) state.SkipWithError("the level did not start");
  for (auto _ : state) w.harness.Tick();
}
BENCHMARK(BM_PlayFrameTwelveModules)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
