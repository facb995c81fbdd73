// The render of a level's bomb with its HUD at 1080x1920: one frame of Play per iteration —
// game logic, the 3D bomb and the interface drawn and presented in the (hidden) window.
// Run under a display:  xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench_level_render
// Frames per second = 1 / the time per iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/bench_once.h"
#include "engine/core/serialize.h"
#include "engine/runtime/application.h"
#include "engine/runtime/automation_driver.h"
#include "engine/testing/temp_dir.h"
#include "game/root/game_app.h"

namespace {

engine::Json Send(engine::Application& app, const engine::Json& request) {
  return engine::Json::parse(app.automation().HandleLine(request.dump()));
}

// One frame of Play of level `levelNumber` (1-based), started on a fresh profile.
void LevelFrame(benchmark::State& state, int levelNumber) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  // The game creates its data directory itself, as on a first launch.
  const engine::testing::TempDir temp{"defuse-bench-level-render"};
  const std::filesystem::path data = temp / "data";
  engine::ApplicationOptions o;
  o.automation = true;
  o.hiddenWindow = true;
  o.width = 1080;
  o.height = 1920;
  o.contentDirectory = DEFUSE_CONTENT_DIR;
  o.dataDirectory = data.string();
  o.scene = game::kLoadingScene;
  auto app = std::make_unique<engine::Application>(o);
  app->onStart.Add([](engine::Application& a) { game::InstallGame(a); });
  if (!app->Init()) {
    state.SkipWithError("the game did not start");
    return;
  }
  Send(*app, {{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", levelNumber - 1}, {"type", "int"}});
  Send(*app, {{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
  Send(*app, {{"cmd", "tick"}, {"seconds", 8.0}});
  const engine::Json level = Send(*app, {{"cmd", "state"}})["level"];
  if (level.is_null() || level["levelIndex"] != levelNumber - 1) {
    state.SkipWithError("the level did not start");
    return;
  }
  // The lobby may open the map first; its play button starts the level.
  const engine::Json map = Send(*app, {{"cmd", "state"}})["map"];
  if (map.is_object() && map["buttons"].contains("play")) {
    Send(*app, {{"cmd", "tap"}, {"object", map["buttons"]["play"]}});
    Send(*app, {{"cmd", "tick"}, {"seconds", 1.0}});
  }
  // Close the instruction panel through whichever of its touch areas takes the tap, then
  // press on the table (not over the interface): the clock starts and the level is in
  // Play, which is what a player looks at for most of a level.
  const auto instructionsOpen = [&] { return Send(*app, {{"cmd", "state"}})["level"]["instructionsOpen"] == true; };
  const engine::Json touch = Send(*app, {{"cmd", "find"}, {"name", "TouchScreen"}});
  for (const engine::Json& object : touch["objects"]) {
    if (!instructionsOpen()) break;
    Send(*app, {{"cmd", "tap"}, {"object", object["path"]}});
  }
  Send(*app, {{"cmd", "tap"}, {"at", {540, 1700}}});
  const engine::Json playing = Send(*app, {{"cmd", "state"}})["level"];
  if (playing["gameState"] != "Play" || playing["instructionsOpen"] != false) {
    state.SkipWithError("the level did not reach Play");
    return;
  }
  const engine::Json tick = {{"cmd", "tick"}};
  const std::string line = tick.dump();
  for (auto _ : state) app->automation().HandleLine(line);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_LevelFiveFrame(benchmark::State& state) { LevelFrame(state, 5); }
BENCHMARK(BM_LevelFiveFrame)->Unit(benchmark::kMillisecond)->MinTime(bench::Pick(3.0, 0.001))->UseRealTime();

// The first level of each visual setting (docs/levels.md): its table, lights and bomb body.
BENCHMARK_CAPTURE(LevelFrame, Default, 1)->Unit(benchmark::kMillisecond)->MinTime(bench::Pick(2.0, 0.001))->UseRealTime();
BENCHMARK_CAPTURE(LevelFrame, bigcity, 3)->Unit(benchmark::kMillisecond)->MinTime(bench::Pick(2.0, 0.001))->UseRealTime();
BENCHMARK_CAPTURE(LevelFrame, neon, 5)->Unit(benchmark::kMillisecond)->MinTime(bench::Pick(2.0, 0.001))->UseRealTime();
BENCHMARK_CAPTURE(LevelFrame, wildwest, 7)->Unit(benchmark::kMillisecond)->MinTime(bench::Pick(2.0, 0.001))->UseRealTime();
BENCHMARK_CAPTURE(LevelFrame, yakuza, 9)->Unit(benchmark::kMillisecond)->MinTime(bench::Pick(2.0, 0.001))->UseRealTime();

// A first launch, from creating the game to its first playable bomb (the first level's
// bomb in Ready or Play): the wall time of the work, frame by frame, and the game time the
// loading screen and the lobby take on their own (their pacing), reported as gameSeconds.
void BM_FirstLaunchToPlayableBomb(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  for (auto _ : state) {
    const engine::testing::TempDir temp{"defuse-bench-first-bomb"};
    const auto start = std::chrono::steady_clock::now();
    engine::ApplicationOptions o;
    o.automation = true;
    o.hiddenWindow = true;
    o.width = 1080;
    o.height = 1920;
    o.contentDirectory = DEFUSE_CONTENT_DIR;
    o.dataDirectory = (temp / "data").string();
    o.scene = game::kLoadingScene;
    auto app = std::make_unique<engine::Application>(o);
    app->onStart.Add([](engine::Application& a) { game::InstallGame(a); });
    if (!app->Init()) {
      state.SkipWithError("the game did not start");
      return;
    }
    int frames = 0;
    bool playable = false;
    for (; frames < 60 * 60 && !playable; ++frames) {
      Send(*app, {{"cmd", "tick"}});
      engine::Json now = Send(*app, {{"cmd", "state"}});  // not const: absent keys read as null
      if (now["map"].is_object() && now["map"]["buttons"].contains("play")) {
        Send(*app, {{"cmd", "tap"}, {"object", now["map"]["buttons"]["play"]}});
      }
      engine::Json& level = now["level"];
      playable = level.is_object() && (level["gameState"] == "Ready" || level["gameState"] == "Play");
    }
    if (!playable) {
      state.SkipWithError("no playable bomb within a minute of game time");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["gameSeconds"] = frames / 60.0;
  }
}
BENCHMARK(BM_FirstLaunchToPlayableBomb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Pick(3, 1));

}  // namespace

BENCHMARK_MAIN();
