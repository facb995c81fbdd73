// The parking board: one 1/60 s frame of Play in the close-up while a car slides towards its
// border (the swipe check, the slide with its trigger sweep, the physics step with the
// board's borders).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/parking/parking_jam.h"
#include "game/modules/parking/parking_jam_item.h"

namespace {

class Board {
 public:
  Board() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }

  /// A fresh board in the close-up with its red car sliding up; false when it did not load.
  bool StartSlide() {
    if (module) world.Destroy(&module->object());
    engine::Object* o = content.Instantiate("modules/parking/parking_jam");
    if (!o) return false;
    o->transform().SetPosition({0, 0, 2});
    module = o->GetComponent<game::ParkingJam>();
    world.TickFrames(1);
    Tap(Screen(*module->m_startModuleObject));
    world.Tick(0.6);
    const game::ParkingJamItem* red = module->m_items.front().Item();
    const engine::Vec2 from = Screen(*red->Mesh());
    world.input().QueueMouseButton(0, true, from);
    world.TickFrames(20);
    for (int i = 1; i <= 8; ++i) {
      world.input().QueueMouseMove(from + engine::Vec2(0.0F, 10.0F * static_cast<float>(i)));
      world.TickFrames(1);
    }
    world.input().QueueMouseButton(0, false, from + engine::Vec2(0.0F, 80.0F));
    world.TickFrames(1);
    return module->isSliding();
  }

  game::testing::FakeModuleHost host;
  game::testing::ScopedModuleHost scope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
  game::ParkingJam* module = nullptr;

 private:
  engine::Vec2 Screen(const engine::Object& o) const {
    return engine::Vec2(camera->WorldToScreenPoint(o.transform().position()));
  }
  void Tap(engine::Vec2 at) {
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }
};

void BM_ParkingFrameWithACarSliding(benchmark::State& state) {
  Board board;
  if (!board.StartSlide()) {
    state.SkipWithError("the board did not start a slide");
    return;
  }
  for (auto _ : state) {
    if (!board.module->isSliding()) {
      state.PauseTiming();
      const bool sliding = board.StartSlide();
      state.ResumeTiming();
      if (!sliding) {
        state.SkipWithError("the board did not start a slide");
        return;
      }
    }
    board.world.TickFrames(1);
  }
}
BENCHMARK(BM_ParkingFrameWithACarSliding);

}  // namespace

BENCHMARK_MAIN();
