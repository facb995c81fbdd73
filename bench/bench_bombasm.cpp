// Bomb assembly: preparing a freshly created 12-module bomb with two keys for play, the
// per-frame rotation check, and a frame in which a close-up move and turn run.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/bomb/chest_key_slot.h"
#include "game/modules/base/fake_module_host.h"

namespace {

// One dormant prototype bomb is built per fixture, and Make clones it and sets the clone up for
// play through the fake host. The assembly benchmark times Make alone, with teardown paused. The
// other two make one bomb beforehand and time only calls or frames on it. The module class here
// adds no behaviour to its base.
class BenchBombModule : public game::ModuleClass {
  DEFUSE_COMPONENT(BenchBombModule)
};
DEFUSE_COMPONENT_TYPE(BenchBombModule)

struct BombFixture {
  game::testing::FakeModuleHost host;
  // Declared after host, which it takes by reference, and before world: members are destroyed in
  // reverse order, so the world and its bombs go while both still exist.
  game::testing::ScopedModuleHost scope{host};
  engine::World world;
  engine::Object* prototype = nullptr;

  BombFixture() {
    prototype = world.CreateDormant("bomb", nullptr, &world.templates());
    auto* info = prototype->AddComponent<game::BombInfo>();
    for (int i = 0; i < 12; ++i) {
      engine::Object* module = world.CreateDormant("module", prototype, nullptr);
      module->AddComponent<BenchBombModule>();
      info->modules.emplace_back(module);
    }
    for (int i = 0; i < 2; ++i) world.CreateDormant("key", prototype, nullptr)->AddComponent<game::ChestKeySlot>();
  }
  game::BombInfo& Make() {
    auto& bomb = *world.Instantiate(*prototype)->GetComponent<game::BombInfo>();
    bomb.SetupModuleCompletion({.currentLevel = 4}, host);
    return bomb;
  }
};

void BM_AssembleBomb(benchmark::State& state) {
  BombFixture f;
  for (auto _ : state) {
    game::BombInfo& bomb = f.Make();
    benchmark::DoNotOptimize(&bomb);
    state.PauseTiming();
    f.world.Destroy(&bomb.object());
    f.world.TickFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AssembleBomb);

void BM_CanRotate(benchmark::State& state) {
  BombFixture f;
  game::BombInfo& bomb = f.Make();
  for (auto _ : state) benchmark::DoNotOptimize(bomb.CanRotate());
}
BENCHMARK(BM_CanRotate);

void BM_FrameWithCloseUp(benchmark::State& state) {
  BombFixture f;
  game::BombInfo& bomb = f.Make();
  f.world.TickFrames(1);
  int frame = 0;
  for (auto _ : state) {
    // Restart the moves every second so that they are always running.
    if (frame++ % 60 == 0) {
      bomb.ApplyPosition(engine::Vec3(0, 1, 0), 1.0F);
      // frame was already incremented, so the turns aim at 1, 61, 121 degrees and so on: each
      // restart has a different angle from the last, while the position target stays the same.
      bomb.ApplyRotation(engine::QuatFromEulerDegrees(engine::Vec3(0, frame % 360, 0)), 1.0F);
    }
    f.world.Frame(1.0F / 60.0F);
  }
}
BENCHMARK(BM_FrameWithCloseUp);

}  // namespace
BENCHMARK_MAIN();
