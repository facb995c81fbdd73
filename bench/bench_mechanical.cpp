// The mechanical modules on the largest of their bombs (bomb 219: gauge, pin, clock,
// hourglass, two wires, a button and a switch), headless: setting the bomb up (instantiating
// its template and preparing it for play), and one 1/60 s frame of Play while the bomb turns
// and the hourglass's balls roll, measured as the game logic (the bomb's turn and every
// module's per-frame hook) and the physics step apart.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/base/fake_module_host.h"

namespace {

constexpr const char* kBomb = "bombs/general/bomb_219";

struct MechanicalBomb {
  game::testing::FakeModuleHost host;
  game::testing::ScopedModuleHost scope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};

  MechanicalBomb() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0.0F, 0.0F, -4.0F});
    cam->AddComponent<engine::Camera>();
    content.LoadTemplate(kBomb);  // parsed once, as the game does when the level loads
  }
  engine::Object* SetUp() {
    engine::Object* bomb = content.Instantiate(kBomb);
    if (bomb == nullptr) return nullptr;
    auto* info = bomb->GetComponent<game::BombInfo>();
    info->SetupModuleCompletion({.currentLevel = 36}, host);
    for (const auto& m : info->modules) {
      if (auto* module = m ? m->GetComponent<game::ModuleClass>() : nullptr) module->SetupModuleLayers();
    }
    physics->SyncTransforms();  // the bodies and shapes are built in Bullet too
    return bomb;
  }
};

void BM_SetUpTheLargestMechanicalBomb(benchmark::State& state) {
  MechanicalBomb f;
  for (auto _ : state) {
    engine::Object* bomb = f.SetUp();
    if (bomb == nullptr) {
      state.SkipWithError("bomb 219 did not load");
      break;
    }
    benchmark::DoNotOptimize(bomb);
    state.PauseTiming();
    f.world.Destroy(bomb);
    f.world.TickFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetUpTheLargestMechanicalBomb)->Unit(benchmark::kMillisecond);

/// A bomb in Play, turning about the line of sight by 3 degrees a frame: the balls roll.
struct TurningBomb : MechanicalBomb {
  engine::Object* bomb = nullptr;
  std::vector<game::ModuleClass*> modules;
  TurningBomb() {
    bomb = SetUp();
    if (bomb == nullptr) return;
    world.TickFrames(30);  // the modules start, the balls settle
    for (const auto& m : bomb->GetComponent<game::BombInfo>()->modules) {
      if (auto* module = m ? m->GetComponent<game::ModuleClass>() : nullptr) modules.push_back(module);
    }
  }
  void Turn() { bomb->transform().Rotate({0.0F, 0.0F, 3.0F}, engine::Space::World); }
};

void BM_PlayFrameGameLogic(benchmark::State& state) {
  TurningBomb f;
  if (f.bomb == nullptr || f.modules.size() != 8) {
    state.SkipWithError("bomb 219 did not load");
    return;
  }
  for (auto _ : state) {
    f.Turn();
    for (game::ModuleClass* module : f.modules) module->Update();
    state.PauseTiming();
    f.physics->PhysicsStep(f.world, 1.0F / 60.0F);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayFrameGameLogic)->Unit(benchmark::kMicrosecond);

void BM_PlayFramePhysicsStep(benchmark::State& state) {
  TurningBomb f;
  if (f.bomb == nullptr) {
    state.SkipWithError("bomb 219 did not load");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    f.Turn();
    state.ResumeTiming();
    f.physics->PhysicsStep(f.world, 1.0F / 60.0F);
  }
}
BENCHMARK(BM_PlayFramePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
