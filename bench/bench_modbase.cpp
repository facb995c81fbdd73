// The module protocol's share of a frame: twelve active modules on a bomb, idle and while
// the player taps them (each tap casts one ray from the main camera).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/module_class.h"

namespace {

class BenchModule : public game::ModuleClass {
  DEFUSE_COMPONENT(BenchModule)

 public:
  int interactions = 0;
  void Awake() override {
    ModuleClass::Awake();
    SetInteractionArray({&object()});
  }
  void Interact(engine::Object& /*hit*/) override { ++interactions; }
};
DEFUSE_COMPONENT_TYPE(BenchModule)

struct Bomb {
  game::testing::FakeModuleHost host;
  game::testing::ScopedModuleHost scope{host};
  engine::World world;
  engine::Camera* camera = nullptr;
  std::vector<BenchModule*> modules;

  Bomb() {
    world.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    for (int i = 0; i < 12; ++i) {
      engine::Object* o = world.CreateObject("module");
      o->transform().SetPosition({static_cast<float>(i % 4) - 1.5F, static_cast<float>(i / 4) - 1.0F, 6.0F});
      o->AddComponent<engine::BoxCollider>()->size = engine::Vec3(0.8F);
      modules.push_back(o->AddComponent<BenchModule>());
    }
    world.TickFrames(1);
  }
};

void BM_PlayFrameIdle(benchmark::State& state) {
  Bomb bomb;
  for (auto _ : state) bomb.world.Frame(1.0F / 60.0F);
}
BENCHMARK(BM_PlayFrameIdle);

// Every other frame a press or a release lands on one of the modules, so half the frames
// carry a ray cast.
void BM_PlayFrameTapping(benchmark::State& state) {
  Bomb bomb;
  size_t next = 0;
  bool down = false;
  for (auto _ : state) {
    const auto at = engine::Vec2(bomb.camera->WorldToScreenPoint(bomb.modules[next]->transform().position()));
    down = !down;
    bomb.world.input().QueueMouseButton(0, down, at);
    if (!down) next = (next + 1) % bomb.modules.size();
    bomb.world.Frame(1.0F / 60.0F);
  }
  benchmark::DoNotOptimize(bomb.modules[0]->interactions);
}
BENCHMARK(BM_PlayFrameTapping);

}  // namespace
BENCHMARK_MAIN();
