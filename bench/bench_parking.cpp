// The parking board: one 1/60 s frame of Play in the close-up while a car slides towards its
// border (the swipe check, the slide with its trigger sweep, the physics step with the
// board's borders), on the hard 8 x 8 board of bomb 315 (14 blocks).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/parking/parking_board.h"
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

  /// A fresh board in the close-up with a car sliding off; false when it did not load.
  bool StartSlide() {
    if (module) world.Destroy(&module->object());
    engine::Object* o = content.Instantiate("modules/parking/parking_jam");
    o->transform().SetPosition({0, 0, 2});
    module = o->GetComponent<game::ParkingJam>();
    // Bomb 315's board laid out in place of the prefab's.
    module->m_rows = 8;
    module->m_cells = 8;
    module->m_items = HardBoard();
    module->Generate();
    world.TickFrames(1);
    Tap(Screen(*module->m_startModuleObject));
    world.Tick(0.6);
    // The first car whose way out towards index 0 is free, swiped that way.
    const std::vector<game::BoardBlock> blocks = module->Board();
    size_t car = 0;
    while (car < blocks.size() && !game::ParkingBoard::CanLeave(blocks, car, true, module->m_rows, module->m_cells)) {
      ++car;
    }
    if (car == blocks.size() || !module->isInit()) return false;
    const game::ParkingJamItem* item = module->m_items[car].Item();
    const engine::Vec3 at = item->Mesh()->transform().position();
    const engine::Vec2 from = Screen(at);
    const engine::Vec2 way = glm::normalize(Screen(at + item->transform().TransformDirection({0, 0, -0.05F})) - from);
    world.input().QueueMouseButton(0, true, from);
    world.TickFrames(20);
    for (int i = 1; i <= 8; ++i) {
      world.input().QueueMouseMove(from + way * (10.0F * static_cast<float>(i)));
      world.TickFrames(1);
    }
    world.input().QueueMouseButton(0, false, from + way * 80.0F);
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
  /// The blocks of bomb 315's board, read from its file.
  static std::vector<game::ParkingJamItemSettings> HardBoard() {
    std::ifstream in(std::string(DEFUSE_CONTENT_DIR) + "/bombs/general/bomb_315.json");
    std::stringstream text;
    text << in.rdbuf();
    const engine::Json bomb = engine::Json::parse(text.str(), nullptr, false, true);
    const engine::Json& board = bomb["children"][0]["children"][0]["overrides"][""]["components"]["ParkingJam"];
    std::vector<game::ParkingJamItemSettings> items;
    for (const engine::Json& b : board["m_items"]) {
      game::ParkingJamItemSettings s;
      s.m_id = b["m_id"].get<int>();
      for (const auto& [name, type] : engine::EnumNames<game::ParkingJamItemType>::Table()) {
        if (b["m_type"] == name) s.m_type = type;
      }
      s.m_align = b["m_align"] == "Horizontal" ? game::Align::Horizontal : game::Align::Vertical;
      s.m_items = b["m_items"].get<std::vector<int>>();
      items.push_back(s);
    }
    return items;
  }

  engine::Vec2 Screen(const engine::Object& o) const { return Screen(o.transform().position()); }
  engine::Vec2 Screen(engine::Vec3 at) const { return engine::Vec2(camera->WorldToScreenPoint(at)); }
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
