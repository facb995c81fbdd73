// Wire modules: the per-frame cost of a bomb face full of wires, and laying and throwing
// away a drawn wire.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/wires/mesh_drawing.h"

namespace {

// Twenty wires in a 4 x 5 grid two units in front of the camera, all active, while the
// pointer moves: the frame every module's tap check runs in.
void BM_TwentyWiresFrame(benchmark::State& state) {
  game::testing::FakeModuleHost host;
  game::testing::ScopedModuleHost scope(host);
  engine::World world;
  world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content(world, DEFUSE_CONTENT_DIR);
  engine::Object* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  for (int i = 0; i < 20; ++i) {
    engine::Object* wire = content.Instantiate("modules/wires/wire");
    if (!wire) {
      state.SkipWithError("modules/wires/wire did not load");
      return;
    }
    wire->transform().SetPosition(
        {-0.9F + 0.6F * static_cast<float>(i % 4), -0.6F + 0.3F * static_cast<float>(i / 4), 2.0F});
  }
  world.TickFrames(2);
  float x = 0.0F;
  for (auto _ : state) {
    x = x > 1000.0F ? 0.0F : x + 7.0F;
    world.input().QueueMouseMove({x, 500.0F});
    world.TickFrames(1);
  }
}
BENCHMARK(BM_TwentyWiresFrame);

// A drawn wire of 40 segments across the board, then thrown away and removed at the frame's end.
void BM_DrawAndDropFortySegments(benchmark::State& state) {
  engine::World world;
  engine::Object* board = world.CreateObject("board");
  board->transform().SetPosition({0, 0, 2});
  auto* drawing = board->AddComponent<game::MeshDrawing>();
  drawing->_meshScale = {0.028F, 0.04F, 0.028F};
  drawing->CreateMeshParent();
  drawing->InitMesh();
  engine::Object* start = world.CreateObject("start", board);
  start->transform().SetLocalPosition({-0.8F, 0, 0});
  for (auto _ : state) {
    drawing->SetStartState(*start, start->transform().position());
    for (int i = 0; i < 40; ++i) {
      benchmark::DoNotOptimize(drawing->Draw(board->transform().TransformPoint({0.9F, 0.2F, 0})));
    }
    drawing->DestroyMeshes();
    world.TickFrames(1);
  }
}
BENCHMARK(BM_DrawAndDropFortySegments);

}  // namespace

BENCHMARK_MAIN();
