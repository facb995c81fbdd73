// The code modules on the largest bomb that carries them (bomb 205: two keypads, a row of
// lock drums and four other modules), headless: one 1/60 s frame of Play with every drum
// turning, and instantiating the bomb from its template and setting it up for play.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/codes/cylinder_locks.h"

namespace {

constexpr const char* kBomb = "bombs/general/bomb_205";

struct CodesBombFixture {
  game::testing::FakeModuleHost host;
  game::testing::ScopedModuleHost scope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary library{world, DEFUSE_CONTENT_DIR};

  game::BombInfo* Make() {
    engine::Object* root = library.Instantiate(kBomb);
    auto* bomb = root ? root->GetComponent<game::BombInfo>() : nullptr;
    if (bomb) bomb->SetupModuleCompletion({.currentLevel = 28}, host);
    return bomb;
  }
};

void BM_CodesBombPlayFrameDrumsTurning(benchmark::State& state) {
  CodesBombFixture f;
  game::BombInfo* bomb = f.Make();
  if (!bomb) {
    state.SkipWithError("bomb 205 did not load");
    return;
  }
  f.world.TickFrames(2);  // the modules start
  auto rows = f.world.FindObjectsOfType<game::CylinderLocks>();
  if (rows.empty()) state.SkipWithError("no lock drums");
  for (auto _ : state) {
    // A drum that has come to rest starts its next turn, so all of them always turn.
    for (game::CylinderLocks* row : rows) {
      for (game::CylinderLock* drum : row->Drums()) drum->RotateLock();
    }
    f.world.Frame(1.0F / 60.0F);
  }
  int turning = 0;
  for (const game::CylinderLocks* row : rows) {
    for (const game::CylinderLock* drum : row->Drums()) turning += drum->IsTurning() ? 1 : 0;
  }
  state.counters["drums_turning"] = turning;
}
BENCHMARK(BM_CodesBombPlayFrameDrumsTurning)->Unit(benchmark::kMicrosecond);

void BM_CodesBombInstantiateAndSetUp(benchmark::State& state) {
  CodesBombFixture f;
  if (!f.library.LoadTemplate(kBomb)) state.SkipWithError("bomb 205 did not load");
  for (auto _ : state) {
    game::BombInfo* bomb = f.Make();
    f.world.TickFrames(1);  // the first frame: the drums and codes are set up on start
    benchmark::DoNotOptimize(bomb);
    state.PauseTiming();
    if (bomb) f.world.Destroy(&bomb->object());
    f.world.TickFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CodesBombInstantiateAndSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
