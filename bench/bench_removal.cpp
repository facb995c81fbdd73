// Removal modules on the largest removal bomb (bomb 227: eight modules and two screw plates,
// 24 screws-taps' worth of parts): one 1/60 s frame of Play while a plate and a battery fly
// off, headless; and instantiating and setting up the bomb.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/object_visual_removal.h"

namespace {

constexpr const char* kLargestBomb = "bombs/general/bomb_227";

struct BombWorld {
  game::testing::FakeModuleHost host;
  game::testing::ScopedModuleHost scope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};

  BombWorld() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0.0F, 4.45F, -5.5F});
    cam->transform().LookAt({0.0F, 0.0F, 0.0F});
  }

  /// The bomb built and set up as the controller does it; nullptr when it did not load.
  engine::Object* SetUpBomb() {
    engine::Object* root = content.Instantiate(kLargestBomb);
    if (!root) return nullptr;
    auto* bomb = root->GetComponent<game::BombInfo>();
    if (!bomb) return nullptr;
    bomb->SetupModuleCompletion({}, host);
    world.TickFrames(1);
    modules = bomb->Modules().size();
    return root;
  }
  size_t modules = 0;
};

void BM_RemovalPlayFrameLargestBomb(benchmark::State& state) {
  BombWorld w;
  engine::Object* bomb = w.SetUpBomb();
  if (!bomb) {
    state.SkipWithError("bomb 227 did not load");
    return;
  }
  if (w.modules != 8) {
    state.SkipWithError("bomb 227 has not its eight modules");
    return;
  }
  state.counters["modules"] = static_cast<double>(w.modules);
  // Parts in flight: the plate over the pack and the pack's first battery.
  auto* plate = bomb->Find("modules/plate_pack/panel")->GetComponent<game::ObjectVisualRemoval>();
  auto* cell = bomb->Find("modules/battery_pack/batteries/cell_0")->GetComponent<game::ObjectVisualRemoval>();
  float x = 0.0F;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 30 == 0) {
      plate->ResetRemoval();
      cell->ResetRemoval();
      plate->RemoveFromPlay();
      cell->RemoveFromPlay();
    }
    x = x > 1000.0F ? 0.0F : x + 7.0F;
    w.world.input().QueueMouseMove({x, 900.0F});
    w.world.TickFrames(1, 1.0F / 60.0F);
  }
}
BENCHMARK(BM_RemovalPlayFrameLargestBomb)->Unit(benchmark::kMicrosecond);

void BM_RemovalSetUpLargestBomb(benchmark::State& state) {
  BombWorld w;
  for (auto _ : state) {
    engine::Object* bomb = w.SetUpBomb();
    if (!bomb) {
      state.SkipWithError("bomb 227 did not load");
      return;
    }
    state.PauseTiming();
    w.world.Destroy(bomb);
    w.world.TickFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemovalSetUpLargestBomb)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
