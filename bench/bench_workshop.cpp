// The workshop, headless, in the whole game driven through its automation commands: one
// frame of the room shown with twelve characters walking on the floor's navigation mesh and
// a running boost (the world frame is measured, so the figure is an upper bound of the
// room's logic, navigation included), the load of the workshop scene with its navigation
// bake, and the bake alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/runtime/application.h"
#include "engine/runtime/automation_driver.h"
#include "engine/testing/temp_dir.h"
#include "game/root/game_app.h"

namespace {

using engine::Json;

std::unique_ptr<engine::Application> Launch(const engine::testing::TempDir& data) {
  engine::ApplicationOptions o;
  o.headless = true;
  o.automation = true;
  o.contentDirectory = DEFUSE_CONTENT_DIR;
  o.dataDirectory = (data / "data").string();
  o.scene = game::kLoadingScene;
  o.seed = 3;
  o.seedGiven = true;
  auto app = std::make_unique<engine::Application>(o);
  app->onStart.Add([](engine::Application& a) { game::InstallGame(a); });
  if (!app->Init()) return nullptr;
  return app;
}

Json Send(engine::Application& app, const Json& request) {
  return Json::parse(app.automation().HandleLine(request.dump()));
}

void BM_RoomFrameWalkersBoosting(benchmark::State& state) {
  const engine::testing::TempDir data{"defuse-bench-workshop"};
  auto app = Launch(data);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  const std::string rich = R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins",)"
                           R"( "Value": 100000}]})";
  Send(*app, {{"cmd", "prefs"}, {"key", "User"}, {"value", rich}});
  Send(*app, {{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", 5}});
  Send(*app, {{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 1}});
  Send(*app, {{"cmd", "tick"}, {"seconds", 8}});
  Send(*app, {{"cmd", "tap"}, {"object", "MapCanvas/MapScreen/WorkshopButton"}});
  Send(*app, {{"cmd", "tick"}, {"seconds", 1}});
  for (int i = 0; i < 5; ++i) {  // every workers level: all four characters walk
    Send(*app, {{"cmd", "tap"}, {"object", "WorkshopCanvas/Hud/WorkersPanel"}});
    Send(*app, {{"cmd", "tick"}});
  }
  Send(*app, {{"cmd", "tap"}, {"object", "WorkshopCanvas/TapArea"}});
  Send(*app, {{"cmd", "tick"}, {"seconds", 1}});
  const Json room = Send(*app, {{"cmd", "state"}})["workshop"]["room"];
  if (!room.is_object() || !room["boost"]["active"].get<bool>()) {
    state.SkipWithError("the room is not shown with a boost");
    return;
  }
  engine::World& world = app->world();
  // The four characters of the content, and eight copies of them: twelve walkers.
  engine::Scene* scene = world.GetScene("Workshop");
  engine::Object* characters = scene ? scene->Find("WorkshopRoom/Characters") : nullptr;
  if (!characters || characters->childCount() < 4) {
    state.SkipWithError("the room has no characters");
    return;
  }
  const size_t authored = characters->childCount();
  for (size_t i = 0; i < 8; ++i) world.Instantiate(*characters->GetChild(i % authored), characters);
  Send(*app, {{"cmd", "tick"}, {"seconds", 2}});
  int walking = 0;
  for (const engine::NavMeshAgent* agent : characters->GetComponentsInChildren<engine::NavMeshAgent>()) {
    if (agent->hasPath()) ++walking;
  }
  if (characters->GetComponentsInChildren<engine::NavMeshAgent>().size() != 12) {
    state.SkipWithError("not twelve walkers");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    world.Frame(1.0F / 60.0F);
    // A tap every ten seconds keeps the 30-second boost running for the whole measurement.
    if (++frames % 600 == 0) {
      state.PauseTiming();
      Send(*app, {{"cmd", "tap"}, {"object", "WorkshopCanvas/TapArea"}});
      state.ResumeTiming();
    }
  }
  state.counters["walkers"] = 12;
  state.counters["with_a_path"] = walking;
}
BENCHMARK(BM_RoomFrameWalkersBoosting)->Unit(benchmark::kMicrosecond);

void BM_LoadWorkshopScene(benchmark::State& state) {
  const engine::testing::TempDir data{"defuse-bench-workshop-load"};
  auto app = Launch(data);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  Send(*app, {{"cmd", "tick"}, {"seconds", 1}});
  engine::World& world = app->world();
  for (auto _ : state) {
    // The scene loaded before (by the start-up, then by the last iteration) goes first.
    state.PauseTiming();
    if (world.GetScene("Workshop")) world.UnloadSceneAsync("Workshop");
    world.Frame(1.0F / 60.0F);
    world.Frame(1.0F / 60.0F);
    state.ResumeTiming();
    if (!world.LoadScene("Workshop", engine::LoadSceneMode::Additive)) {
      state.SkipWithError("the workshop scene did not load");
      return;
    }
    if (engine::NavMeshSurface::Active(world) == nullptr) {
      state.SkipWithError("the workshop floor was not baked with the load");
      return;
    }
  }
}
BENCHMARK(BM_LoadWorkshopScene)->Unit(benchmark::kMillisecond);

void BM_BakeWorkshopFloor(benchmark::State& state) {
  const engine::testing::TempDir data{"defuse-bench-workshop-bake"};
  auto app = Launch(data);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  Send(*app, {{"cmd", "tick"}, {"seconds", 8}});
  engine::NavMeshSurface* floor = engine::NavMeshSurface::Active(app->world());
  if (!floor) {
    state.SkipWithError("the workshop floor was not baked");
    return;
  }
  for (auto _ : state) {
    if (!floor->Bake().empty()) {
      state.SkipWithError("the bake failed");
      return;
    }
  }
  state.counters["polygons"] = floor->navMesh().polygonCount();
}
BENCHMARK(BM_BakeWorkshopFloor)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
