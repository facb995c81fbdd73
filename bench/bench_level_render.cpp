// The render of a level-5 bomb with its HUD at 1080x1920: one frame of Play per iteration —
// game logic, the 3D bomb and the interface drawn and presented in the (hidden) window.
// Run under a display:  xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench_level_render
// Frames per second = 1 / the time per iteration.
#include <benchmark/benchmark.h>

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

void BM_LevelFiveFrame(benchmark::State& state) {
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
  Send(*app, {{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", 4}, {"type", "int"}});
  Send(*app, {{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
  Send(*app, {{"cmd", "tick"}, {"seconds", 8.0}});
  const engine::Json level = Send(*app, {{"cmd", "state"}})["level"];
  if (level.is_null() || level["levelIndex"] != 4) {
    state.SkipWithError("level 5 did not start");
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
BENCHMARK(BM_LevelFiveFrame)->Unit(benchmark::kMillisecond)->MinTime(bench::Pick(3.0, 0.001))->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
